#pragma once
// The command tiles on the board of one level: picking up, dropping, locking, loading.
//
// A robot asks for the tile on every cell it enters, so the tiles are found by cell through
// an index beside the list (the first tile of each cell in list order, as a walk of the list
// finds it). The index is not state: it is made from the list when first asked, kept up as
// tiles are added, made again after one is taken away, and a copy (a snapshot) carries none,
// so that the hundreds of states kept for rewinding hold the tiles and nothing more.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/files.h"
#include "rules/command_tile.h"

class TCommandTileManager {
  public:
    TCommandTileManager() = default;
    // A copy holds the same tiles in the same order and no index until asked.
    TCommandTileManager(const TCommandTileManager& other) : tiles(other.tiles) {}
    TCommandTileManager& operator=(const TCommandTileManager& other);
    TCommandTileManager(TCommandTileManager&&) = default;
    TCommandTileManager& operator=(TCommandTileManager&&) = default;

    // The first tile on the cell, or nullptr. A tile found here keeps its cell: only its
    // command and lock may be changed through it.
    TCommandTile* FindAt(int x, int y);
    const TCommandTile* FindAt(int x, int y) const;
    void Add(int x, int y, int command, int locked);
    // Takes the unlocked tile off the cell and gives its command; 0 when there is none.
    int PickUp(int x, int y);
    void Load(platform::TBinaryReader& stream);
    void LockAll();

    const std::vector<TCommandTile>& GetTiles() const { return tiles; }
    bool HasIndex() const { return indexed; }
    // The heap the tiles and the index hold.
    size_t HeldBytes() const;

    template <class W>
    void WriteState(W& out) const {
        out(static_cast<int32_t>(tiles.size()));
        for (const TCommandTile& t : tiles) {
            out(t.GetX(), t.GetY(), t.GetCommand(), t.GetLocked());
        }
    }

  private:
    static uint64_t Key(int x, int y) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    }
    // The position in the list of the first tile on the cell, or -1.
    long IndexOf(int x, int y) const;
    void EnsureIndex() const;
    void DropIndex();

    std::vector<TCommandTile> tiles;
    mutable std::unordered_map<uint64_t, size_t> byCell;
    mutable bool indexed = false;
};
