/*
 * Moves one sliding object a cell at a time. Update decides when a step is due, by the interval
 * the slide manager holds. Step then asks the player or the level to move the object, and the
 * result code decides whether the slide ends, waits, goes on or turns at a bend.
 */
#include "rules/slide.h"

#include "rules/level.h"

void TSlide::Update(TLevel& level) {
    const int64_t now = level.Now();
    // Zero means not yet timed: the first update only stamps the clock. Stamped at 1000 with an
    // interval of 175, the slide is not due at 1175 but is at 1176.
    if (lastStep == 0) {
        lastStep = now;
        return;
    }
    if (now - lastStep > level.GetSliders().GetStepInterval()) {
        Step(level);
        lastStep = now;
    }
}

void TSlide::Step(TLevel& level) {
    TTileMap& map = level.GetMap();
    const TDirection d = direction;
    int r = 0;
    switch (kind) {
        case Player:
            level.GetPlayer().CenterView(level);
            r = level.GetPlayer().Move(level, d, 0);
            break;
        case Block:
            r = level.PushBlock(blockColumn, blockRow, d, true);
            break;
        case Laser:
            r = laser ? level.PushLaser(laser->GetX(), laser->GetY(), d, true) : 1;
            break;
        case Bomb:
            r = bomb ? level.PushBomb(bomb->GetColumn(), bomb->GetRow(), d, true) : 1;
            break;
        default:
            r = 1;
            break;
    }
    // A player whose move is refused at the rim of the board would otherwise stay
    // registered for ever with walking locked: the level could not be played on.
    if (r == 1 || (r == 0 && kind == Player)) {
        level.GetSliders().StopSlide(level, *this);
        return;
    }
    // Other results, such as 0 for a block, keep the slide registered to try again after the next
    // interval.
    if (r != 2 && r != 3) {
        return;
    }
    int cx = 0;
    int cy = 0;
    switch (kind) {
        case Player:
            cx = level.GetPlayer().GetColumn();
            cy = level.GetPlayer().GetRow();
            break;
        case Block:
            // No object holds a block's cell for the slide, so it is tracked here; StopBlockSlide
            // finds the slide by it.
            blockColumn += StepX(d);
            blockRow += StepY(d);
            cx = blockColumn;
            cy = blockRow;
            break;
        case Laser:
            cx = laser->GetX();
            cy = laser->GetY();
            break;
        case Bomb:
            cx = bomb->GetColumn();
            cy = bomb->GetRow();
            break;
    }
    if (r == 3) {
        direction = TSlideManager::BendTurn(map, cx, cy, d);
    }
    level.Sound(TSoundCue::IceSlide, cx, cy);
}
