#pragma once
// The 16x16-cell window the player sees of the board. It belongs to the rules because
// walking depends on it: a step near the middle of the window scrolls it by one cell, and
// the player cannot walk again until that scroll has run. The board view draws through it;
// the application scrolls it by hand while the game is paused.
#include <cstdint>

#include "rules/direction.h"

class TTileMap;
class TPlayer;

class TBoardWindow {
  public:
    static constexpr int CellSize = 48;
    static constexpr int VisibleCells = 16;

    int GetFirstColumn() const { return firstColumn; }
    int GetFirstRow() const { return firstRow; }
    int GetShiftX() const { return shiftX; }
    int GetShiftY() const { return shiftY; }
    void SetFirstColumn(int c, const TTileMap& map);
    void SetFirstRow(int r, const TTileMap& map);
    // True when the cell lies in the visible 16x16 cells.
    bool InView(int column, int row) const;

    // The automatic scroll moves the window the way the player walks.
    void StartAutoScroll(TDirection direction, TPlayer& player);
    void StopAutoScroll(TPlayer& player);
    void UpdateAutoScroll(int64_t now, const TTileMap& map, TPlayer& player);
    void ResetAutoScrollTimer() { scrollLastTime = 0; }
    TDirection GetScrollDirection() const { return scrollDirection; }
    int GetScrollProgress() const { return scrollProgress; }

    void ScrollRight(int pixels, const TTileMap& map);
    void ScrollLeft(int pixels);
    // `rowsPast`: how many rows further than its usual last row the window may go (by
    // hand, while something along the board's foot hides the last open row).
    void ScrollDown(int pixels, const TTileMap& map, int rowsPast = 0);
    void ScrollUp(int pixels);

    bool operator==(const TBoardWindow& o) const;
    template <class W>
    void WriteState(W& out) const {
        out(firstColumn, firstRow, shiftX, shiftY, scrollLastTime,
            StoredScrollCode(scrollDirection), scrollProgress);
    }
    // The state's bytes (and so every recorded hash) count the scroll the old way, by how
    // the board moves under the window: 1 down, 2 left, 3 up, 4 right, -1 for none. Only
    // the bytes keep that count; this converts at that boundary and nowhere else.
    static int32_t StoredScrollCode(TDirection windowMoves);

  private:
    // The window may not run past the right or bottom edge of the map.
    static int LastFirstColumn(const TTileMap& map);
    static int LastFirstRow(const TTileMap& map);

    int firstColumn = 0;
    int firstRow = 0;
    int shiftX = 0;
    int shiftY = 0;
    int scrollInterval = 25;
    int64_t scrollLastTime = 0;
    int scrollStep = 12;
    TDirection scrollDirection = TDirection::None;
    int scrollProgress = 0;
};
