#pragma once
// The command tiles on the board of one level: picking up, dropping, locking, loading.
#include <vector>

#include "platform/files.h"
#include "rules/command_tile.h"

class TCommandTileManager {
  public:
    // The first tile on the cell, or nullptr.
    TCommandTile* FindAt(int x, int y);
    const TCommandTile* FindAt(int x, int y) const;
    void Add(int x, int y, int command, int locked);
    // Takes the unlocked tile off the cell and gives its command; 0 when there is none.
    int PickUp(int x, int y);
    void Load(platform::TBinaryReader& stream);
    void LockAll();

    const std::vector<TCommandTile>& GetTiles() const { return tiles; }

    template <class W>
    void WriteState(W& out) const {
        out(static_cast<int32_t>(tiles.size()));
        for (const TCommandTile& t : tiles) {
            out(t.GetX(), t.GetY(), t.GetCommand(), t.GetLocked());
        }
    }

  private:
    std::vector<TCommandTile> tiles;
};
