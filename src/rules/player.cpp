/*
 * Carries out one player step and reports its outcome. A step is first tested against the board's
 * rim and the target cell, which may react by being pushed, unlocked or started; only a free cell
 * changes the position, and the effects of the new cell follow from there. Callers learn the
 * outcome from the returned number, the dead and won flags and the events emitted on the level.
 */
#include "rules/player.h"

#include <algorithm>

#include "rules/level.h"

// With the player in column 12 the window starts at column 4, an offset of 8, which is one of the
// two offsets that AtScrollColumn accepts; in column 5 the start is held at 0.
void TPlayer::CenterView(TLevel& level) const {
    TBoardWindow& window = level.GetWindow();
    window.SetFirstColumn(std::max(0, column - 8), level.GetMap());
    window.SetFirstRow(std::max(0, row - 8), level.GetMap());
}

int TPlayer::Move(TLevel& level, TDirection direction, int byKey) {
    if (direction == TDirection::None) {
        return 0;
    }
    // Set before any refusal, so the player turns even when the step fails.
    facing = direction;
    const TTileMap& map = level.GetMap();
    // The outermost ring is not walkable: on a map 20 wide, a step right from column 18 is
    // refused, since 18 + 2 == 20.
    if ((direction == TDirection::Up && row == 1) ||
        (direction == TDirection::Left && column == 1) ||
        (direction == TDirection::Right && column + 2 == map.GetWidth()) ||
        (direction == TDirection::Down && row + 2 == map.GetHeight())) {
        return 0;
    }
    const int c = column + StepX(direction);
    const int r = row + StepY(direction);
    // A start cell on the map's rim must not let the player walk off the board.
    if (!map.InBounds(c, r)) {
        return 0;
    }
    if (IsBarred(level, c, r, direction)) {
        // Nothing moves and nothing else sounds, so the refusal gets a sound of its own.
        if (byKey) {
            level.Sound(TSoundCue::Bump);
        }
        return 1;
    }
    // A push, an unlock or a started robot uses up the step: the player stays put and the result
    // is 1, as after a plain move.
    if (!CanEnter(level, c, r, direction)) {
        return 1;
    }
    // Tested before the position changes, so the offset is that of the cell being left.
    if (IsVertical(direction) ? AtScrollRow(level) : AtScrollColumn(level)) {
        level.GetWindow().StartAutoScroll(direction, *this);
    }
    column = c;
    row = r;
    return Arrive(level, direction, byKey);
}

int TPlayer::Arrive(TLevel& level, TDirection direction, int byKey) {
    TTileMap& map = level.GetMap();
    if (byKey) {
        level.Sound(TSoundCue::Footstep);
    }
    if (map.IsKey(column, row)) {
        level.GetKeyRing().PickUp(level, column, row);
    }
    if (map.IsSavePoint(column, row)) {
        level.Sound(TSoundCue::SavePoint);
        TLevelEvent e;
        e.kind = TLevelEvent::SavePoint;
        e.x = column;
        e.y = row;
        level.Emit(e);
    }
    // No return here: the ground under the exit still decides the result.
    if (map.IsExit(column, row)) {
        TLevelEvent e;
        e.kind = TLevelEvent::Completed;
        e.x = column;
        e.y = row;
        level.Emit(e);
        level.GetSliders().StopPlayerSlide(level);
        Win(level);
    }
    // Without byKey no slide is started; the 2 or 3 alone tells the caller what ground was
    // reached.
    if (map.IsIce(column, row)) {
        if (byKey) {
            level.GetSliders().StartPlayerSlide(*this, direction);
        }
        return 2;
    }
    if (map.IsIceBend(column, row)) {
        if (byKey) {
            level.GetSliders().StartPlayerSlide(
                *this, TSlideManager::BendTurn(map, column, row, direction));
        }
        return 3;
    }
    if (map.IsHint(column, row)) {
        TLevelEvent e;
        e.kind = TLevelEvent::HintShown;
        e.x = column;
        e.y = row;
        level.Emit(e);
        level.Sound(TSoundCue::Hint);
        return 1;
    }
    return 1;
}

bool TPlayer::AtScrollColumn(const TLevel& level) const {
    const int c = column - level.GetWindow().GetFirstColumn();
    return c == 8 || c == 9;
}

bool TPlayer::AtScrollRow(const TLevel& level) const {
    const int r = row - level.GetWindow().GetFirstRow();
    return r == 8 || r == 9;
}

bool TPlayer::IsBarred(const TLevel& level, int c, int r, TDirection direction) const {
    const TTileMap& map = level.GetMap();
    return level.GetLasers().IsInLitBeam(c, r) || map.IsDeepWater(c, r) || map.IsFire(c, r) ||
           map.IsWall(c, r) || TSlideManager::BendBlocks(map, c, r, direction) ||
           map.IsFlammable(c, r) || map.IsBurnableGround(c, r) || map.IsDoorClosed(c, r);
}

// Not a pure query: it sets off at most one reaction in the target cell, and answers false even if
// the push succeeds.
bool TPlayer::CanEnter(TLevel& level, int c, int r, TDirection direction) {
    TTileMap& map = level.GetMap();
    if (IsBarred(level, c, r, direction)) {
        return false;
    }
    if (level.GetKeyRing().TryUnlock(level, c, r)) {
        return false;
    }
    if (level.GetRobots().StartStoppedRobot(c, r, direction)) {
        return false;
    }
    if (map.IsBlock(c, r)) {
        level.PushBlock(c, r, direction, false);
        return false;
    }
    if (map.IsBomb(c, r)) {
        level.PushBomb(c, r, direction, false);
        return false;
    }
    if (map.IsLaser(c, r)) {
        level.PushLaser(c, r, direction, false);
        return false;
    }
    return true;
}

void TPlayer::Win(TLevel& level) {
    level.Sound(TSoundCue::Winner);
    won = 1;
    TLevelEvent e;
    e.kind = TLevelEvent::Won;
    e.x = column;
    e.y = row;
    level.Emit(e);
}

// Does not check for an earlier death, so each call emits another Died event; TRobot::ProcessCell
// tests GetDead first.
void TPlayer::Die(TLevel& level, TDeathCause cause) {
    dead = 1;
    TLevelEvent e;
    e.kind = TLevelEvent::Died;
    e.code = static_cast<int>(cause);
    e.x = column;
    e.y = row;
    level.Emit(e);
}
