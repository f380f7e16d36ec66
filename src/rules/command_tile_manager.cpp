/*
 * Keeps the tiles in a vector in the order they were added and searches it from the front, so the
 * first tile on a cell counts.
 */
#include "rules/command_tile_manager.h"

// The pointer goes into the vector: adding or picking up a tile may make it invalid.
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

// Looks only at the first tile on the cell; if that one is locked, the result is 0.
int TCommandTileManager::PickUp(int x, int y) {
    TCommandTile* tile = FindAt(x, y);
    if (!tile || tile->GetLocked()) {
        return 0;
    }
    const int command = tile->GetCommand();
    // The command is read before this, because erasing ends the tile behind the pointer.
    tiles.erase(tiles.begin() + (tile - tiles.data()));
    return command;
}

// Appends to the tiles already held. All three bytes are read even for a tile that is dropped, so
// the next one starts at the right place.
void TCommandTileManager::Load(platform::TBinaryReader& stream) {
    const int count = stream.ReadI32();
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
