#include "rules/command_tile_manager.h"

#include "rules/held_bytes.h"

TCommandTileManager& TCommandTileManager::operator=(const TCommandTileManager& other) {
    if (this != &other) {
        tiles = other.tiles;
        DropIndex();
    }
    return *this;
}

void TCommandTileManager::EnsureIndex() const {
    if (indexed) {
        return;
    }
    byCell.reserve(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i) {
        // emplace keeps the first tile of a cell, as the walk of the list found it.
        byCell.emplace(Key(tiles[i].GetX(), tiles[i].GetY()), i);
    }
    indexed = true;
}

void TCommandTileManager::DropIndex() {
    // Swapped out, not cleared: a cleared map would keep its buckets.
    std::unordered_map<uint64_t, size_t>().swap(byCell);
    indexed = false;
}

long TCommandTileManager::IndexOf(int x, int y) const {
    if (tiles.empty()) {
        return -1;
    }
    EnsureIndex();
    const auto it = byCell.find(Key(x, y));
    return it == byCell.end() ? -1 : static_cast<long>(it->second);
}

TCommandTile* TCommandTileManager::FindAt(int x, int y) {
    const long i = IndexOf(x, y);
    return i < 0 ? nullptr : &tiles[static_cast<size_t>(i)];
}

const TCommandTile* TCommandTileManager::FindAt(int x, int y) const {
    const long i = IndexOf(x, y);
    return i < 0 ? nullptr : &tiles[static_cast<size_t>(i)];
}

void TCommandTileManager::Add(int x, int y, int command, int locked) {
    tiles.emplace_back(x, y, command, locked);
    if (indexed) {
        byCell.emplace(Key(x, y), tiles.size() - 1);
    }
}

int TCommandTileManager::PickUp(int x, int y) {
    TCommandTile* tile = FindAt(x, y);
    if (!tile || tile->GetLocked()) {
        return 0;
    }
    const int command = tile->GetCommand();
    tiles.erase(tiles.begin() + (tile - tiles.data()));
    // Every tile after it has moved up one place; a pick-up is the player's, a few a level.
    DropIndex();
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

size_t TCommandTileManager::HeldBytes() const {
    // A node per cell (the link, the key and the place) and the bucket array; an empty
    // map holds no array of its own.
    size_t bytes = held_bytes::Vector(tiles);
    if (!byCell.empty()) {
        bytes += byCell.size() *
                     held_bytes::Block(sizeof(void*) + sizeof(std::pair<const uint64_t, size_t>)) +
                 held_bytes::Block(byCell.bucket_count() * sizeof(void*));
    }
    return bytes;
}
