/*
 * Keeps a tile's cell, command and lock as plain values, so the manager can hold tiles directly in
 * a vector.
 */
#pragma once
// A command tile lying on a board cell.

class TCommandTile {
  public:
    TCommandTile() = default;
    TCommandTile(int x, int y, int command, int locked)
        : command(command), x(x), y(y), locked(locked) {}

    int GetX() const { return x; }
    void SetX(int v) { x = v; }
    int GetY() const { return y; }
    void SetY(int v) { y = v; }
    int GetCommand() const { return command; }
    void SetCommand(int v) { command = v; }
    int GetLocked() const { return locked; }
    void SetLocked(int v) { locked = v; }

  private:
    int command = 0;
    int x = 0;
    int y = 0;
    // Anything but 0 keeps PickUp from taking the tile.
    int locked = 0;
};
