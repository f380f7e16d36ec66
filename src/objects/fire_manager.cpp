/*
 * Runs the fires of the current level, all of whose work needs CurrentLevel to be set. Ignite
 * admits a cell and AddFire records the fire both in the list and on the map. Update then passes
 * over the list at intervals, and each fire's age decides whether it spreads, burns out or both.
 */
#include "objects/fire_manager.h"

#include "assets/sound_player.h"
#include "platform/clock.h"
#include "world/app_links.h"
#include "world/level.h"

void TFireManager::Ignite(int x, int y) {
    if (FindAt(x, y)) {
        return;
    }
    const TTileMap& map = CurrentLevel->GetMap();
    if (!map.IsBurnableGround(x, y) && !map.IsFlammable(x, y)) {
        return;
    }
    // The fire is recorded before bombs are lit, so another Ignite on this cell would stop at the
    // FindAt test.
    AddFire(x, y);
    CurrentLevel->GetBombs().LightAt(x, y);
}

std::shared_ptr<TFire> TFireManager::FindAt(int x, int y) const {
    return fires.FindFirst([x, y](const TFire& f) { return f.GetX() == x && f.GetY() == y; });
}

void TFireManager::AddFire(int x, int y) {
    auto fire = std::make_shared<TFire>();
    fire->SetX(x);
    fire->SetY(y);
    fire->SetStartTime(platform::Millis());
    CurrentLevel->GetMap().PlaceFire(x, y);
    fires.Append(fire);
}

void TFireManager::BurnOut(const TFire& fire) {
    TTileMap& map = CurrentLevel->GetMap();
    const int x = fire.GetX();
    const int y = fire.GetY();
    map.RemoveFireCode(x, y);
    if (map.IsBurnableGround(x, y)) {
        map.PlacePlainFloor(x, y);
    }
    if (map.IsFlammable(x, y)) {
        map.RemoveFlammable(x, y);
    }
    // Removal comes last because it can release the fire that the reference points to.
    fires.Remove(&fire);
}

void TFireManager::Spread(const TFire& fire) {
    const TTileMap& map = CurrentLevel->GetMap();
    for (int d = 1; d <= 8; ++d) {
        const int nx = fire.GetX() + TTileMap::DirX(d);
        const int ny = fire.GetY() + TTileMap::DirY(d);
        if (map.InBounds(nx, ny)) {
            Ignite(nx, ny);
        }
    }
}

void TFireManager::Update() {
    const int64_t now = platform::Millis();
    // Zero means not started: the first call after ResetTimers only sets the reference time.
    if (lastUpdate == 0) {
        lastUpdate = now;
        return;
    }
    if (now - lastUpdate <= updatePeriod) {
        return;
    }
    fires.ForEach([this, now](const std::shared_ptr<TFire>& fire) {
        if (auto* s = GameSounds()) {
            s->PlayFireCrackle(fire->GetX(), fire->GetY());
        }
        // From 1000 ms on, a fire tries its neighbours again in every pass until it burns out. A
        // fire first seen at 2600 ms spreads and burns out in the same pass.
        if (now - fire->GetStartTime() >= spreadDelay) {
            Spread(*fire);
        }
        if (now - fire->GetStartTime() >= burnTime) {
            BurnOut(*fire);
        }
    });
    lastUpdate = now;
}
