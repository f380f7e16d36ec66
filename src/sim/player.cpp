#include "sim/player.h"

#include <algorithm>

#include "app/screen_effect.h"
#include "app/side_panel.h"
#include "assets/assets.h"
#include "assets/sound_player.h"
#include "levels/progress_store.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "world/app_links.h"
#include "world/board_view.h"
#include "world/coordinates_converter.h"
#include "world/level.h"

void TPlayer::CenterView() {
    if (!BoardView) {
        return;
    }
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
    DrawSavedSign();
    if (!BoardView->IsOnBoard(sx, sy)) {
        return;
    }
    if (dead == 0) {
        platform::DrawImage(*image, sx, sy);
        return;
    }
    // The picture tells what happened: scorched by a beam, blackened by a blast, flattened
    // by a robot, blue from the water, red from the fire.
    BoardView->SaveGraphicsState();
    switch (deathCause) {
        case TDeathCause::Beam:
            platform::SetColor(255, 110, 70);
            break;
        case TDeathCause::Explosion:
            platform::SetColor(80, 70, 60);
            break;
        case TDeathCause::Water:
            platform::SetColor(90, 140, 255);
            break;
        case TDeathCause::Fire:
            platform::SetColor(255, 80, 40);
            break;
        default:
            platform::SetColor(190, 190, 190);
            break;
    }
    if (deathCause == TDeathCause::Robot) {
        platform::DrawImageStretched(*image, sx - 4, sy + cell / 2, cell + 8, cell / 2);
    } else {
        platform::DrawImage(*image, sx, sy);
    }
    // A red cross over the cell, whatever the cause.
    platform::SetColor(230, 30, 30);
    platform::SetBlend(platform::TBlend::Alpha);
    platform::SetAlpha(1.0);
    for (int k = -1; k <= 1; ++k) {
        platform::DrawLine(sx + 8 + k, sy + 8, sx + cell - 8 + k, sy + cell - 8);
        platform::DrawLine(sx + cell - 8 + k, sy + 8, sx + 8 + k, sy + cell - 8);
    }
    BoardView->RestoreGraphicsState();
}

void TPlayer::DrawSavedSign() const {
    if (savedTime == 0 || platform::Millis() - savedTime > SavedSignMs) {
        return;
    }
    // A green ring widening out of the save point's cell, and a tag over it.
    using C = TCoordinatesConverter;
    const int cell = BoardView->GetCellSize();
    const int sx = C::Convert(C::Map, C::View, C::Pixels, C::Pixels, C::Horizontal, savedColumn * cell);
    const int sy = C::Convert(C::Map, C::View, C::Pixels, C::Pixels, C::Vertical, savedRow * cell);
    const double t = double(platform::Millis() - savedTime) / SavedSignMs;
    BoardView->SaveGraphicsState();
    platform::SetBlend(platform::TBlend::Alpha);
    platform::SetColor(40, 220, 90);
    platform::SetAlpha(1.0 - t);
    const int grow = static_cast<int>(t * 16);
    for (int k = 0; k < 3; ++k) {
        const double l = sx - grow - k, r = sx + cell + grow + k;
        const double top = sy - grow - k, bottom = sy + cell + grow + k;
        platform::DrawLine(l, top, r, top);
        platform::DrawLine(l, bottom, r, bottom);
        platform::DrawLine(l, top, l, bottom);
        platform::DrawLine(r, top, r, bottom);
    }
    platform::SetAlpha(0.85);
    platform::SetColor(20, 110, 45);
    platform::FillRect(sx - 6, sy - 16, cell + 12, 13);
    platform::SetColor(255, 255, 255);
    platform::SetAlpha(1.0);
    platform::DrawText(sx + cell / 2 - platform::TextWidth("SAVED") / 2.0, sy - 14, "SAVED");
    BoardView->RestoreGraphicsState();
}

int TPlayer::Move(int direction, int byKey) {
    if (direction < 1 || direction > 4) {
        return 0;
    }
    facing = direction;
    const TTileMap& map = CurrentLevel->GetMap();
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
        static const int scrollCode[5] = {0, 3, 4, 1, 2};
        const bool vertical = direction == 1 || direction == 3;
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
        level.GetKeyRing().PickUp(column, row);
    }
    if (map.IsSavePoint(column, row)) {
        if (sounds) {
            sounds->PlaySavePoint();
        }
        savedTime = platform::Millis();
        savedColumn = column;
        savedRow = row;
        if (auto* panel = GamePanel()) {
            panel->SetMessage(SavePointMessage);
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
        if (byKey) {
            level.GetSliders().StartPlayerSlide(direction);
        }
        return 2;
    }
    if (map.IsIceBend(column, row)) {
        if (byKey) {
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

bool TPlayer::IsBarred(int c, int r, int direction) const {
    TLevel& level = *CurrentLevel;
    const TTileMap& map = level.GetMap();
    return level.GetLasers().IsInLitBeam(c, r) || map.IsDeepWater(c, r) || map.IsFire(c, r) ||
           map.IsWall(c, r) || TSlideManager::BendBlocks(map, c, r, direction) ||
           map.IsFlammable(c, r) || map.IsBurnableGround(c, r) || map.IsDoorClosed(c, r);
}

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

const char* TPlayer::DeathMessageFor(TDeathCause cause) {
    switch (cause) {
        case TDeathCause::Beam:
            return "A laser beam burnt you! Press R or click Restart to try again.";
        case TDeathCause::Robot:
            return "A robot ran you over! Press R or click Restart to try again.";
        case TDeathCause::Explosion:
            return "You were caught in an explosion! Press R or click Restart to try again.";
        case TDeathCause::Water:
            return "You fell into the water! Press R or click Restart to try again.";
        case TDeathCause::Fire:
            return "You walked into the fire! Press R or click Restart to try again.";
        default:
            return DeathMessage;
    }
}

void TPlayer::Die(TDeathCause cause) {
    dead = 1;
    deathCause = cause;
    if (App) {
        // The static covers the board inside its rim; a centred small map gets it only over
        // itself, not over the void around it.
        const int ox = BoardView ? BoardView->GetOffsetX() : 0;
        const int oy = BoardView ? BoardView->GetOffsetY() : 0;
        App->GetEffect().Static(48 + ox, 48 + oy, 672 - 2 * ox, 672 - 2 * oy);
    }
    if (auto* panel = GamePanel()) {
        panel->SetMessage(DeathMessageFor(cause));
    }
}
