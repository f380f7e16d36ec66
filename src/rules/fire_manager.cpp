/*
 * Sets cells alight, passes the fire to their neighbours and burns them out, all timed by the
 * level's clock. Update does the timing: a fire that is old enough goes to Spread, which sends its
 * neighbours through Ignite, and one at its end goes to BurnOut. A fire is both an object in the
 * list and a code on the map, so AddFire and BurnOut change the two together.
 */
#include "rules/fire_manager.h"

#include "rules/level.h"

void TFireManager::Ignite(TLevel& level, int x, int y) {
    // The map first: a fire robot asks at every pass, nearly always of a cell that cannot
    // burn, and the fires are a list.
    const TTileMap& map = level.GetMap();
    if (!map.IsBurnableGround(x, y) && !map.IsFlammable(x, y)) {
        return;
    }
    // Spread asks again at every pass, so without this test a burning cell would gather fires with
    // ever later start times.
    if (FindAt(x, y)) {
        return;
    }
    AddFire(level, x, y);
    level.GetBombs().LightAt(level, x, y);
}

std::shared_ptr<TFire> TFireManager::FindAt(int x, int y) const {
    return fires.FindFirst([x, y](const TFire& f) { return f.GetX() == x && f.GetY() == y; });
}

void TFireManager::AddFire(TLevel& level, int x, int y) {
    auto fire = std::make_shared<TFire>();
    fire->SetX(x);
    fire->SetY(y);
    fire->SetStartTime(level.Now());
    level.GetMap().PlaceFire(x, y);
    fires.Append(fire);
}

void TFireManager::BurnOut(TLevel& level, const TFire& fire) {
    TTileMap& map = level.GetMap();
    const int x = fire.GetX();
    const int y = fire.GetY();
    map.RemoveFireCode(x, y);
    if (map.IsBurnableGround(x, y)) {
        map.PlacePlainFloor(x, y);
    }
    if (map.IsFlammable(x, y)) {
        map.RemoveFlammable(x, y);
    }
    fires.Remove(&fire);
}

void TFireManager::Spread(TLevel& level, const TFire& fire) {
    const TTileMap& map = level.GetMap();
    for (const TCellStep& s : kAround) {
        const int nx = fire.GetX() + s.dx;
        const int ny = fire.GetY() + s.dy;
        if (map.InBounds(nx, ny)) {
            Ignite(level, nx, ny);
        }
    }
}

void TFireManager::Update(TLevel& level) {
    const int64_t now = level.Now();
    // Zero means that no pass has been timed yet: this call only starts the clock.
    if (lastUpdate == 0) {
        lastUpdate = now;
        return;
    }
    if (now - lastUpdate <= updatePeriod) {
        return;
    }
    fires.ForEach([this, &level, now](const std::shared_ptr<TFire>& fire) {
        level.Sound(TSoundCue::FireCrackle, fire->GetX(), fire->GetY());
        if (now - fire->GetStartTime() >= spreadDelay) {
            Spread(level, *fire);
        }
        // Spreading comes first, so a fire past both limits still reaches its neighbours.
        if (now - fire->GetStartTime() >= burnTime) {
            BurnOut(level, *fire);
        }
    });
    lastUpdate = now;
}
