#pragma once
// What a switch acts on: a door, a laser, a bomb or a robot, named by a cell.
#include "platform/files.h"

class TSwitchTarget {
  public:
    enum Kind { Door = 1, Laser = 2, Bomb = 3, Robot = 4 };

    int GetColumn() const { return column; }
    void SetColumn(int v) { column = v; }
    int GetRow() const { return row; }
    void SetRow(int v) { row = v; }
    int GetKind() const { return kind; }
    void SetKind(int v) { kind = v; }
    void Load(platform::TBinaryReader& stream) {
        column = stream.ReadByte();
        row = stream.ReadByte();
        kind = stream.ReadByte();
    }

  private:
    int column = 0;
    int row = 0;
    int kind = 0;
};
