/*
 * Moves the player one cell at a time and carries out what the step causes. Move checks the edges
 * and the target cell, may start a scroll, changes the position and hands over to Arrive, which
 * handles keys, save points, the exit, ice and hints. The moving methods use CurrentLevel without
 * a check, so a level must be current, while the view, sounds, panel and application links may be
 * absent.
 */
#include "sim/player.h"

#include <algorithm>

#include "app/screen_effect.h"
#include "app/side_panel.h"
#include "assets/assets.h"
#include "assets/sound_player.h"
#include "levels/progress_store.h"
#include "platform/graphics.h"
#include "world/app_links.h"
#include "world/board_view.h"
#include "world/coordinates_converter.h"
#include "world/level.h"

void TPlayer::CenterView() {
    if (!BoardView) {
        return;
    }
    // A player in column 20 gets first column 12 and so stands eight cells in; in column 5 the
    // difference is negative and the view stays at 0.
    BoardView->SetFirstColumn(std::max(0, column - 8));
    BoardView->SetFirstRow(std::max(0, row - 8));
}

void TPlayer::Draw() const {
    if (!Assets || !BoardView) {
        return;
    }
    const auto image = Assets->GetPlayerImage(facing);
    if (!image) {
        return;
    }
    using C = TCoordinatesConverter;
    const int cell = BoardView->GetCellSize();
    const int sx = C::Convert(C::Map, C::View, C::Pixels, C::Pixels, C::Horizontal, column * cell);
    const int sy = C::Convert(C::Map, C::View, C::Pixels, C::Pixels, C::Vertical, row * cell);
    if (BoardView->IsOnBoard(sx, sy)) {
        platform::DrawImage(*image, sx, sy);
    }
}

// Returns 0 for a bad direction or the edge of the map, 1 for a refused step or a plain arrival, 2
// on ice and 3 on an ice bend.
int TPlayer::Move(int direction, int byKey) {
    if (direction < 1 || direction > 4) {
        return 0;
    }
    // Set before any check, so the player turns even when the step is then refused.
    facing = direction;
    const TTileMap& map = CurrentLevel->GetMap();
    // The outermost ring is out of reach from inside: on a map 20 wide, a step right from column
    // 18 stops here because 18 + 2 == 20.
    if ((direction == 1 && row == 1) || (direction == 4 && column == 1) ||
        (direction == 2 && column + 2 == map.GetWidth()) ||
        (direction == 3 && row + 2 == map.GetHeight())) {
        return 0;
    }
    const int c = column + TTileMap::DirX(direction);
    const int r = row + TTileMap::DirY(direction);
    // A start cell on the map's rim must not let the player walk off the board.
    if (!map.InBounds(c, r)) {
        return 0;
    }
    if (IsBarred(c, r, direction)) {
        // Nothing moves and nothing else sounds, so the refusal gets a sound of its own.
        if (byKey) {
            if (TSoundPlayer* sounds = GameSounds()) {
                sounds->PlayBump();
            }
        }
        return 1;
    }
    if (!CanEnter(c, r, direction)) {
        return 1;
    }
    if (BoardView) {
        // Indexed by direction, which is 1 to 4 by now, so entry 0 is only a filler.
        static const int scrollCode[5] = {0, 3, 4, 1, 2};
        const bool vertical = direction == 1 || direction == 3;
        // Tested before column and row change, so the decision rests on the cell being left.
        if (vertical ? AtScrollRow() : AtScrollColumn()) {
            BoardView->StartAutoScroll(48, scrollCode[direction]);
        }
    }
    column = c;
    row = r;
    return Arrive(direction, byKey);
}

int TPlayer::Arrive(int direction, int byKey) {
    TLevel& level = *CurrentLevel;
    TTileMap& map = level.GetMap();
    TSoundPlayer* sounds = GameSounds();
    if (byKey && sounds) {
        sounds->PlayFootstep();
    }
    if (map.IsKey(column, row)) {
        // The position is already the new one here; Arrive works on the cell just entered.
        level.GetKeyRing().PickUp(column, row);
    }
    if (map.IsSavePoint(column, row)) {
        if (sounds) {
            sounds->PlaySavePoint();
        }
        if (App) {
            App->GetProgress().SetSavePoint(App->LevelNumber(), column, row);
            App->GetProgress().WriteSavePoints();
        }
    }
    if (map.IsExit(column, row)) {
        if (App) {
            App->GetProgress().SetCompletion(App->LevelNumber(), 1);
            App->GetProgress().WriteCompletions();
        }
        level.GetSliders().StopPlayerSlide();
        Win();
    }
    if (map.IsIce(column, row)) {
        // Only a key step starts a slide. Any other arrival on ice just reports 2 and leaves the
        // sliding as it is.
        if (byKey) {
            level.GetSliders().StartPlayerSlide(direction);
        }
        return 2;
    }
    if (map.IsIceBend(column, row)) {
        if (byKey) {
            // On a bend the slide begins in the direction BendTurn gives for this cell, not in the
            // one the player stepped in.
            level.GetSliders().StartPlayerSlide(
                TSlideManager::BendTurn(map, column, row, direction));
        }
        return 3;
    }
    if (map.IsHint(column, row)) {
        if (auto* panel = GamePanel()) {
            panel->ShowHintAt(column, row);
        }
        if (sounds) {
            sounds->PlayHint();
        }
        return 1;
    }
    return 1;
}

bool TPlayer::AtScrollColumn() const {
    const int c = TCoordinatesConverter::Convert(
        TCoordinatesConverter::Map, TCoordinatesConverter::View, TCoordinatesConverter::Cells,
        TCoordinatesConverter::Cells, 1, column);
    return c == 8 || c == 9;
}

bool TPlayer::AtScrollRow() const {
    const int r = TCoordinatesConverter::Convert(
        TCoordinatesConverter::Map, TCoordinatesConverter::View, TCoordinatesConverter::Cells,
        TCoordinatesConverter::Cells, 2, row);
    return r == 8 || r == 9;
}

// Changes nothing, so Move can ask it first to pick the bump sound and CanEnter can ask it again.
bool TPlayer::IsBarred(int c, int r, int direction) const {
    TLevel& level = *CurrentLevel;
    const TTileMap& map = level.GetMap();
    return level.GetLasers().IsInLitBeam(c, r) || map.IsDeepWater(c, r) || map.IsFire(c, r) ||
           map.IsWall(c, r) || TSlideManager::BendBlocks(map, c, r, direction) ||
           map.IsFlammable(c, r) || map.IsBurnableGround(c, r) || map.IsDoorClosed(c, r);
}

// Not a pure test: unlocking, starting a robot or pushing happens in here and uses up the step. At
// most one of them takes effect per call, in this order.
bool TPlayer::CanEnter(int c, int r, int direction) {
    TLevel& level = *CurrentLevel;
    TTileMap& map = level.GetMap();
    if (IsBarred(c, r, direction)) {
        return false;
    }
    if (level.GetKeyRing().TryUnlock(c, r)) {
        return false;
    }
    if (level.GetRobots().StartStoppedRobot(c, r, direction)) {
        return false;
    }
    if (map.IsBlock(c, r)) {
        // The answer is false whatever the push achieved, so the player stays put and needs
        // another step to follow the block.
        map.PushBlock(c, r, direction, false);
        return false;
    }
    if (map.IsBomb(c, r)) {
        map.PushBomb(c, r, direction, false);
        return false;
    }
    if (map.IsLaser(c, r)) {
        map.PushLaser(c, r, direction, false);
        return false;
    }
    return true;
}

void TPlayer::Win() {
    if (auto* s = GameSounds()) {
        s->PlayWinner();
    }
    won = 1;
    if (auto* panel = GamePanel()) {
        panel->SetMessage(ExitMessage);
    }
}

void TPlayer::Die() {
    dead = 1;
    if (App) {
        // The static covers the board inside its rim; a centred small map gets it only over
        // itself, not over the void around it.
        const int ox = BoardView ? BoardView->GetOffsetX() : 0;
        const int oy = BoardView ? BoardView->GetOffsetY() : 0;
        // The offset is taken off both sides. With an offset of 96 the area starts at 144 and is
        // 480 wide, ending at 624; with 0 it runs from 48 to 720.
        App->GetEffect().Static(48 + ox, 48 + oy, 672 - 2 * ox, 672 - 2 * oy);
    }
    if (auto* panel = GamePanel()) {
        panel->SetMessage(DeathMessage);
    }
}
