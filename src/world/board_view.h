#pragma once
// The 16x16-cell window onto the current level's map: where it stands, how it scrolls
// (by hand while paused, by itself when the player walks near the middle), and the
// geometry every drawing part uses.
#include <cstdint>

#include "platform/graphics.h"

class TBoardView {
  public:
    int GetCellSize() const { return cellSize; }
    int GetShiftX() const { return shiftX; }
    int GetShiftY() const { return shiftY; }
    int GetColumns() const { return columns; }
    int GetRows() const { return rows; }
    int GetVisibleWidth() const { return visibleWidth; }
    int GetVisibleHeight() const { return visibleHeight; }
    int GetFirstColumn() const { return firstColumn; }
    void SetFirstColumn(int c);
    int GetFirstRow() const { return firstRow; }
    void SetFirstRow(int r);
    // A map narrower or lower than the window is drawn centred in it: these are the pixels
    // between the window's edge and the map's (0 for a map that fills the window).
    int GetOffsetX() const;
    int GetOffsetY() const;

    void UpdateAutoScroll();
    // The board scene is drawn with the presentation work.
    void Draw();
    void DrawCell(int column, int row, int layer);
    void DrawOverWater(int x, int y, int code);
    void SaveGraphicsState();
    void RestoreGraphicsState();
    void ScrollRight(int pixels);
    void ScrollLeft(int pixels);
    void ScrollDown(int pixels);
    void ScrollUp(int pixels);
    bool IsOnBoard(int x, int y) const;
    void StartAutoScroll(int distance, int direction);
    void StopAutoScroll();
    void ResetAutoScrollTimer() { scrollLastTime = 0; }

    int GetScrollDirection() const { return scrollDirection; }
    int GetScrollProgress() const { return scrollProgress; }

  private:
    // The window may not run past the right or bottom edge of the map.
    static int LastFirstColumn();
    static int LastFirstRow();

    int drawnWidth = 864;
    int drawnHeight = 864;
    int visibleWidth = 768;
    int visibleHeight = 768;
    int firstColumn = 0;
    int firstRow = 0;
    int columns = 18;
    int rows = 18;
    int layerCount = 3;
    int cellSize = 48;
    int shiftX = 0;
    int shiftY = 0;
    platform::TColor savedColor;
    platform::TBlend savedBlend = platform::TBlend::Masked;
    double savedAlpha = 1;
    double savedScaleX = 1;
    double savedScaleY = 1;
    platform::TViewport savedViewport;
    int scrollInterval = 25;
    int64_t scrollLastTime = 0;
    int scrollStep = 12;
    int scrollDirection = -1;
    int scrollProgress = 0;
};
