#pragma once
// A bomb: what the map's top-layer code 6 cannot carry (origin cell, fuse, lighting time).
#include <cstdint>

class TLevel;

class TBomb {
  public:
    int GetColumn() const { return column; }
    void SetColumn(int v) { column = v; }
    int GetRow() const { return row; }
    void SetRow(int v) { row = v; }
    int GetOriginColumn() const { return originColumn; }
    void SetOriginColumn(int v) { originColumn = column = v; }
    int GetOriginRow() const { return originRow; }
    void SetOriginRow(int v) { originRow = row = v; }
    int GetState() const { return state; }
    void SetState(int v) { state = v; }
    int64_t GetFuse() const { return fuse; }
    void SetFuse(int64_t v) { fuse = v; }
    int64_t GetLitTime() const { return litTime; }
    void SetLitTime(int64_t v) { litTime = v; }

    // Lights an unlit bomb at the given time; its fuse animation starts on its cell.
    void Light(TLevel& level, int64_t time);

    template <class W>
    void WriteState(W& out) const {
        out(column, row, originColumn, originRow, state, fuse, litTime);
    }

  private:
    int column = 0;
    int row = 0;
    int originColumn = 0;
    int originRow = 0;
    int state = 0;
    int64_t fuse = 0;
    int64_t litTime = 0;
};
