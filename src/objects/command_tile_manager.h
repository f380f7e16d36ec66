#pragma once
// The command tiles on the board of one level: picking up, dropping, locking, loading.
#include <vector>

#include "objects/command_tile.h"
#include "platform/files.h"

class TCommandPalette;

class TCommandTileManager {
  public:
    // The first tile on the cell, or nullptr.
    TCommandTile* FindAt(int x, int y);
    const TCommandTile* FindAt(int x, int y) const;
    void Add(int x, int y, int command, int locked);
    void DrawAll() const;
    // Both use the side panel's palette of the running game.
    void PickUp(int x, int y);
    void Drop(int x, int y);
    // The same with a given palette.
    void PickUp(int x, int y, TCommandPalette& palette);
    void Drop(int x, int y, TCommandPalette& palette);
    void Load(platform::TBinaryReader& stream);
    void LockAll();

    const std::vector<TCommandTile>& GetTiles() const { return tiles; }

  private:
    std::vector<TCommandTile> tiles;
};
