#pragma once
// Draws a level's board through its 16x16-cell window: the map's three layers, command
// tiles, bombs, laser beams, robots, the player and the cell effects, then the game frame
// with the pause texts or the scroll buttons. It reads the level and never changes it; the
// window itself (where it stands and how it scrolls) is the level's.
#include <cstdint>

#include "platform/graphics.h"
#include "rules/direction.h"
#include "rules/level_event.h"

class TLevel;
class TRobot;
class TLaser;
class TBoardWindow;

class TBoardView {
  public:
    int GetCellSize() const { return cellSize; }
    int GetColumns() const { return columns; }
    int GetRows() const { return rows; }
    int GetVisibleWidth() const { return visibleWidth; }
    int GetVisibleHeight() const { return visibleHeight; }

    // The window of the level on screen (CurrentLevel), read and moved through here by the
    // application and the coordinate conversions; without a level, the top left corner.
    int GetFirstColumn() const;
    int GetFirstRow() const;
    int GetShiftX() const;
    int GetShiftY() const;
    void SetFirstColumn(int c);
    void SetFirstRow(int r);
    void ScrollRight(int pixels);
    void ScrollLeft(int pixels);
    void ScrollDown(int pixels);
    void ScrollUp(int pixels);
    TDirection GetScrollDirection() const;
    // A map narrower or lower than the window is drawn centred in it: these are the pixels
    // between the window's edge and the map's (0 for a map that fills the window).
    int GetOffsetX() const;
    int GetOffsetY() const;
    int GetOffsetX(const TLevel& level) const;
    int GetOffsetY(const TLevel& level) const;

    // The board of the level on screen, then (DrawFrame) the frame over it.
    void Draw();
    void DrawBoard(const TLevel& level);
    void DrawFrame(bool paused);
    void DrawCell(const TLevel& level, int column, int row, int layer);
    void SaveGraphicsState();
    void RestoreGraphicsState();
    bool IsOnBoard(int x, int y) const;

    // The parts of the board scene, in the order DrawBoard draws them.
    void DrawCommandTiles(const TLevel& level);
    void DrawBombs(const TLevel& level);
    void DrawBeams(const TLevel& level);
    void DrawBeam(const TLevel& level, const TLaser& laser, int glowWidth);
    void DrawRobot(const TLevel& level, const TRobot& robot);
    // The robot's picture in the strip: its kind, facing and walking frame, or standing.
    static int RobotFrame(const TRobot& robot);
    void DrawPlayer(const TLevel& level);
    void DrawCellEffects(const TLevel& level);
    void DrawSavedSign(const TLevel& level);

    // Feedback the application hands over from the level's events: how the player died
    // (drawn on the player's picture) and the save point just reached (a sign at its cell
    // for SavedSignMs). Cleared when a level starts.
    void SetDeathCause(TDeathCause cause) { deathCause = cause; }
    TDeathCause GetDeathCause() const { return deathCause; }
    void ShowSavedSign(int column, int row, int64_t now);
    bool SavedSignShowing(int64_t now) const;
    void ClearFeedback();
    static constexpr int64_t SavedSignMs = 2500;

    // The whole map of a level, not its window, at `cellPixels` pixels a cell with its top
    // left at (x, y): the three layers as the board shows them, the command tiles, the
    // robots and the player. The level previews are drawn with it.
    void DrawPicture(const TLevel& level, int x, int y, int cellPixels);

    // The map cell under screen pixel (x, y), as a click there finds it; false over no cell.
    static bool CellAtScreen(const TLevel& level, int x, int y, int& cx, int& cy);

  private:
    // The picture of a map code at (x, y), as the board shows it; false for the codes that
    // are drawn from their own lists (bombs, the one-shot animations).
    static bool DrawCode(int x, int y, int code, int layer);

    TDeathCause deathCause = TDeathCause::None;
    int64_t savedTime = -1;
    int savedColumn = 0;
    int savedRow = 0;

    int drawnWidth = 864;
    int drawnHeight = 864;
    int visibleWidth = 768;
    int visibleHeight = 768;
    int columns = 18;
    int rows = 18;
    int layerCount = 3;
    int cellSize = 48;
    platform::TColor savedColor;
    platform::TBlend savedBlend = platform::TBlend::Masked;
    double savedAlpha = 1;
    double savedScaleX = 1;
    double savedScaleY = 1;
    platform::TViewport savedViewport;
};
