/*
 * Tracks the map's bombs in a list and takes them from lighting to explosion; state 1 is unlit, 2
 * is lit. Update polls the list, lights bombs standing in a lit beam and explodes those whose fuse
 * has run out. Explode clears the bomb's own cell and sends Blast over the eight around it, where
 * another bomb is only lit, so a chain runs on through later polls.
 */
#include "rules/bomb_manager.h"

#include "rules/level.h"

// When the clock jumps by delta, adding the same delta keeps each lit bomb's burnt time, now minus
// its lit time, unchanged.
void TBombManager::ShiftLitTimes(int64_t delta) {
    for (const auto& bomb : bombs) {
        bomb->SetLitTime(bomb->GetLitTime() + delta);
    }
}

void TBombManager::ScanMap(const TTileMap& map) {
    // Each cell is visited once, so a cell of the map cannot get a second bomb here; asking
    // the list about every one would make a board of bombs load in quadratic time.
    const bool empty = bombs.Empty();
    for (int c = 0; c < map.GetWidth(); ++c) {
        for (int r = 0; r < map.GetHeight(); ++r) {
            if (!map.IsBomb(c, r)) {
                continue;
            }
            // The flag is taken before the loop because the first Append already makes the list
            // non-empty.
            if (empty) {
                Append(c, r, -1);
            } else {
                AddBomb(c, r, -1);
            }
        }
    }
}

// Moves the bomb in the list and on the map together, without checking that the target cell is
// free. The result tells where it landed: 0 for no bomb found or a push onto a cell without ice, 1
// for a slide reaching such a cell, 2 for ice, 3 for an ice bend.
int TBombManager::MoveBomb(TLevel& level, int column, int row, TDirection direction, bool sliding) {
    std::shared_ptr<TBomb> bomb = FindAt(column, row);
    if (!bomb) {
        return 0;
    }
    TTileMap& map = level.GetMap();
    const int c = column + StepX(direction);
    const int r = row + StepY(direction);
    bomb->SetColumn(c);
    bomb->SetRow(r);
    map.RemoveBombCode(column, row);
    map.PlaceBomb(c, r);
    // The fuse animation belongs to a cell, not to the bomb, so it has to be carried along.
    if (bomb->GetState() == 2) {
        level.GetCellEffects().MoveEffect(column, row, c, r);
    }
    TSlideManager& sliders = level.GetSliders();
    // A fresh push ends any earlier slide before a new one is registered below; a move made by a
    // slide leaves that slide registered.
    if (!sliding) {
        sliders.StopBombSlide(level, bomb);
    }
    if (map.IsIce(c, r)) {
        if (!sliding) {
            sliders.StartBombSlide(bomb, direction);
        }
        return 2;
    }
    if (!map.IsIceBend(c, r)) {
        return sliding ? 1 : 0;
    }
    if (sliding) {
        return 3;
    }
    sliders.StartBombSlide(bomb, TSlideManager::BendTurn(map, c, r, direction));
    return 3;
}

void TBombManager::AddBomb(int column, int row, int64_t fuse) {
    if (FindAt(column, row)) {
        return;
    }
    Append(column, row, fuse);
}

void TBombManager::Append(int column, int row, int64_t fuse) {
    auto bomb = std::make_shared<TBomb>();
    // The origin setters also set the current cell. MoveBomb changes only the current one, so
    // FindByOrigin still finds a pushed bomb.
    bomb->SetOriginColumn(column);
    bomb->SetOriginRow(row);
    bomb->SetFuse(fuse == -1 ? defaultFuse : fuse);
    bomb->SetState(1);
    bombs.Append(bomb);
}

std::shared_ptr<TBomb> TBombManager::FindAt(int column, int row) const {
    return bombs.FindFirst(
        [column, row](const TBomb& b) { return b.GetColumn() == column && b.GetRow() == row; });
}

std::shared_ptr<TBomb> TBombManager::FindByOrigin(int column, int row) const {
    return bombs.FindFirst([column, row](const TBomb& b) {
        return b.GetOriginColumn() == column && b.GetOriginRow() == row;
    });
}

void TBombManager::Update(TLevel& level) {
    const int64_t now = level.Now();
    if (lastPoll == 0) {
        lastPoll = now;
        return;
    }
    if (now - lastPoll <= interval) {
        return;
    }
    TLaserManager& lasers = level.GetLasers();
    bombs.ForEach([&](const std::shared_ptr<TBomb>& bomb) {
        if (lasers.IsInLitBeam(bomb->GetColumn(), bomb->GetRow())) {
            LightAt(level, bomb->GetColumn(), bomb->GetRow());
        }
        // A bomb lit at 1000 with fuse 5000 explodes at the first poll past 6000; one lit by the
        // beam just above has burnt for 0 and waits for a later poll.
        if (bomb->GetState() == 2 && now - bomb->GetLitTime() > bomb->GetFuse()) {
            // Out of the list first: the blast must not find this bomb again.
            bombs.Remove(bomb.get());
            // A slide left registered would push whatever bomb later rests on this cell.
            level.GetSliders().StopBombSlide(level, bomb);
            Explode(level, *bomb);
        }
    });
    lastPoll = now;
}

void TBombManager::LightListedAt(TLevel& level, int column, int row) {
    std::shared_ptr<TBomb> bomb = FindAt(column, row);
    if (bomb && bomb->GetState() == 1) {
        bomb->Light(level, level.Now());
    }
}

void TBombManager::Explode(TLevel& level, const TBomb& bomb) {
    const int c = bomb.GetColumn();
    const int r = bomb.GetRow();
    level.GetMap().RemoveBombCode(c, r);
    level.SpawnCellEffect(c, r, tiles::effect::Blast);
    level.Sound(TSoundCue::Explosion, c, r);
    for (const TCellStep& s : kAround) {
        Blast(level, c + s.dx, r + s.dy);
    }
}

void TBombManager::Blast(TLevel& level, int column, int row) {
    TTileMap& map = level.GetMap();
    level.SpawnCellEffect(column, row, tiles::effect::Blast);
    if (!map.InBounds(column, row)) {
        return;
    }
    if (map.IsBomb(column, row)) {
        LightAt(level, column, row);
    }
    if (map.IsLaser(column, row)) {
        level.GetLasers().RemoveAt(level, column, row);
    }
    if (map.IsWall(column, row)) {
        map.RemoveWall(column, row);
    }
    if (map.IsBlock(column, row)) {
        map.RemoveBlockCode(column, row);
    }
    if (map.IsLockedDoor(column, row)) {
        map.OpenLockedDoor(column, row);
    }
    if (map.IsDoor(column, row)) {
        map.DestroyDoor(column, row);
    }
    level.GetFires().Ignite(level, column, row);
    level.GetRobots().KillRobotsNear(level, column, row);
    TPlayer& player = level.GetPlayer();
    if (player.GetColumn() == column && player.GetRow() == row) {
        player.Die(level, TDeathCause::Explosion);
    }
    // What was removed above may have been stopping a beam, so the beams are worked out again
    // after each cell.
    level.GetLasers().RecomputeBeams(level);
}
