/*
 * Keeps the command tiles lying on the board and moves them to and from the palette's held icon.
 * PickUp turns an unlocked tile into a held icon and erases it; Drop does the reverse once
 * TCommandIcon::CanDropAt agrees. The lock flag decides what may be taken: loaded tiles start
 * locked, dropped ones unlocked, and LockAll closes those present at the time.
 */
#include "objects/command_tile_manager.h"

#include <memory>

#include "app/command_palette.h"
#include "app/globals.h"
#include "app/side_panel.h"
#include "assets/assets.h"
#include "assets/sound_player.h"
#include "objects/command_icon.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "world/app_links.h"
#include "world/board_view.h"
#include "world/coordinates_converter.h"
#include "world/level.h"

// The pointer goes straight into the vector, so it must not be kept across Add, PickUp, Drop or
// Load, which can move or erase elements.
TCommandTile* TCommandTileManager::FindAt(int x, int y) {
    for (TCommandTile& t : tiles) {
        if (t.GetX() == x && t.GetY() == y) {
            return &t;
        }
    }
    return nullptr;
}

const TCommandTile* TCommandTileManager::FindAt(int x, int y) const {
    for (const TCommandTile& t : tiles) {
        if (t.GetX() == x && t.GetY() == y) {
            return &t;
        }
    }
    return nullptr;
}

void TCommandTileManager::Add(int x, int y, int command, int locked) {
    tiles.emplace_back(x, y, command, locked);
}

void TCommandTile::Draw() const {
    const auto image = Assets ? Assets->GetCommandImage() : nullptr;
    if (!image || !BoardView) {
        return;
    }
    using C = TCoordinatesConverter;
    const int cell = BoardView->GetCellSize();
    const int sx = C::Convert(C::Map, C::View, C::Pixels, C::Pixels, C::Horizontal, x * cell);
    const int sy = C::Convert(C::Map, C::View, C::Pixels, C::Pixels, C::Vertical, y * cell);
    if (!BoardView->IsOnBoard(sx, sy)) {
        return;
    }
    // Picture 0 is the empty tile and goes down first; the command's own picture is painted over
    // it.
    platform::DrawImage(*image, sx, sy, 0);
    // A command byte naming no picture in the strip keeps just the empty tile.
    if (command >= 1 && command < image->GetFrameCount()) {
        platform::DrawImage(*image, sx, sy, command);
    }
}

void TCommandTileManager::DrawAll() const {
    for (const TCommandTile& t : tiles) {
        t.Draw();
    }
}

void TCommandTileManager::PickUp(int x, int y) {
    if (App) {
        PickUp(x, y, App->GetPanel().GetPalette());
    }
}

void TCommandTileManager::Drop(int x, int y) {
    if (App) {
        Drop(x, y, App->GetPanel().GetPalette());
    }
}

void TCommandTileManager::PickUp(int x, int y, TCommandPalette& palette) {
    TCommandTile* tile = FindAt(x, y);
    if (!tile || tile->GetLocked()) {
        return;
    }
    auto icon = std::make_shared<TCommandIcon>();
    // The command has to be copied before the erase below, after which the tile pointer no longer
    // refers to this tile.
    icon->SetCommand(tile->GetCommand());
    palette.SetHeld(icon);
    // The pointer's distance from the start of the array is the index: the third tile gives 2.
    tiles.erase(tiles.begin() + (tile - tiles.data()));
    if (auto* s = GameSounds()) {
        s->PlayPickupCommand();
    }
}

void TCommandTileManager::Drop(int x, int y, TCommandPalette& palette) {
    std::shared_ptr<TCommandIcon> held = palette.GetHeld();
    if (!held) {
        return;
    }
    if (!TCommandIcon::CanDropAt(x, y)) {
        // Sound off means every effect, the refusal too.
        if (TSoundPlayer* sounds = GameSounds()) {
            sounds->PlayError();
        }
        // The icon stays held after a refusal, so the drop can be tried on another cell.
        return;
    }
    // Unlocked, so the tile can be picked up again until LockAll runs.
    Add(x, y, held->GetCommand(), 0);
    palette.SetHeld(nullptr);
    if (auto* s = GameSounds()) {
        s->PlayDropCommand();
    }
}

void TCommandTileManager::Load(platform::TBinaryReader& stream) {
    const int count = stream.ReadI32();
    // The end-of-data test stops a count larger than the stream holds; a zero or negative count
    // reads no tiles. Tiles already present stay, as loading only appends.
    for (int i = 0; i < count && !stream.AtEnd(); ++i) {
        const int column = stream.ReadByte();
        const int row = stream.ReadByte();
        const int command = stream.ReadByte();
        // Kinds outside 1..11 have no picture and no meaning for robots.
        if (command >= 1 && command <= 11) {
            Add(column, row, command, 1);
        }
    }
}

void TCommandTileManager::LockAll() {
    for (TCommandTile& t : tiles) {
        t.SetLocked(1);
    }
}
