/*
 * Keeps the laser emitters in step with the map, moves them when pushed and kills a player who
 * stands in a lit beam. MoveLaser changes the object and the top layer together and then has the
 * beams recomputed, since they are traced on the map. Recomputing is also what sets fire to cells;
 * Tick only animates the glow and checks the player.
 */
#include "rules/laser_manager.h"

#include "rules/level.h"

void TLaserManager::ApplyInitialPushes(TLevel& level) {
    items.ForEach([this, &level](const std::shared_ptr<TLaser>& laser) {
        if (laser->GetInitialPush() != TDirection::None) {
            // MoveLaser looks an emitter up by its current cell, which equals the start cell only
            // until the first move, so this belongs at the beginning of play.
            MoveLaser(level, laser->GetStartX(), laser->GetStartY(), laser->GetInitialPush(),
                      false);
        }
    });
}

// Moves the emitter one cell without testing the target; PushLaser does that beforehand. Returns 2
// on ice and 3 on an ice bend; elsewhere 1 for a continued move and 0 for a fresh one. With
// isContinue set no slide is stopped or started here.
int TLaserManager::MoveLaser(TLevel& level, int x, int y, TDirection dir, bool isContinue) {
    std::shared_ptr<TLaser> laser = FindAt(x, y);
    if (!laser) {
        return 0;
    }
    TTileMap& map = level.GetMap();
    const int x2 = x + StepX(dir);
    const int y2 = y + StepY(dir);
    laser->SetX(x2);
    laser->SetY(y2);
    map.SetTop(x2, y2, map.GetTop(x, y));
    map.Clear(x, y, TTileMap::Top);
    RecomputeBeams(level);
    TSlideManager& sliders = level.GetSliders();
    if (!isContinue) {
        // The old slide must end before a new one starts below, or the emitter would have two.
        sliders.StopLaserSlide(level, laser);
    }
    if (map.IsIce(x2, y2)) {
        if (!isContinue) {
            sliders.StartLaserSlide(laser, dir);
        }
        return 2;
    }
    if (!map.IsIceBend(x2, y2)) {
        return isContinue ? 1 : 0;
    }
    if (isContinue) {
        return 3;
    }
    sliders.StartLaserSlide(laser, TSlideManager::BendTurn(map, x2, y2, dir));
    return 3;
}

void TLaserManager::Tick(TLevel& level) {
    const int64_t now = level.Now();
    if (glowLastTime == 0) {
        glowLastTime = now;
        return;
    }
    if (now - glowLastTime > glowInterval) {
        glowLastTime = now;
        glowWidth += glowStep;
        // The width runs 1, 2, 3, 4, 3, 2, 1, 2 and so on: 5 is turned into 3 and 0 into 2, so
        // neither end is shown twice.
        if (glowWidth > 4) {
            glowWidth = 3;
            glowStep = -1;
        }
        if (glowWidth == 0) {
            glowWidth = 2;
            glowStep = 1;
        }
    }
    TPlayer& player = level.GetPlayer();
    if (!player.GetDead() && IsInLitBeam(player.GetColumn(), player.GetRow())) {
        level.Sound(TSoundCue::Burnt);
        player.Die(level, TDeathCause::Beam);
    }
}

std::shared_ptr<TLaser> TLaserManager::FindAt(int x, int y) const {
    return items.FindFirst([x, y](const TLaser& l) { return l.GetX() == x && l.GetY() == y; });
}

std::shared_ptr<TLaser> TLaserManager::FindByStart(int x, int y) const {
    return items.FindFirst(
        [x, y](const TLaser& l) { return l.GetStartX() == x && l.GetStartY() == y; });
}

void TLaserManager::RemoveAt(TLevel& level, int x, int y) {
    std::shared_ptr<TLaser> laser = FindAt(x, y);
    if (laser) {
        items.Remove(laser.get());
    }
    // The top layer is cleared even when no emitter was found.
    level.GetMap().Clear(x, y, TTileMap::Top);
}

bool TLaserManager::IsInALitBeam(int x, int y) const {
    for (const auto& laser : items) {
        if (laser->GetLit() == 2 && laser->IsInBeam(x, y)) {
            return true;
        }
    }
    return false;
}

void TLaserManager::RecomputeBeams(TLevel& level) {
    items.ForEach([&level](const std::shared_ptr<TLaser>& laser) {
        laser->ComputeBeam(level.GetMap());
        laser->BurnBeam(level);
    });
}

void TLaserManager::LoadRecords(int count, const uint8_t* buffer) {
    for (int i = 0; i < count; ++i) {
        // Five bytes a record, so the buffer must hold 5 * count. The beam ends are not in the
        // file and wait for RecomputeBeams.
        const uint8_t* r = buffer + 5 * i;
        auto laser = std::make_shared<TLaser>();
        laser->SetStartX(r[0]);
        laser->SetStartY(r[1]);
        laser->SetFacing(r[2]);
        laser->SetLit(r[3]);
        laser->SetInitialPush(r[4]);
        items.Append(laser);
    }
}
