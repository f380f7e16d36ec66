#pragma once
// Draws a level's board through its 16x16-cell window: the map's three layers, command
// tiles, bombs, laser beams, robots, the player and the cell effects, then the game frame
// with the pause texts or the scroll buttons. It reads the level and never changes it; the
// window itself (where it stands and how it scrolls) is the level's, moved by the
// application through the level.
#include <cstdint>
#include <string>

#include "platform/graphics.h"
#include "rules/direction.h"
#include "rules/level_event.h"

class TAssets;
class TLevel;
class TRobot;
class TTileGraphics;
class TLaser;
class TBoardWindow;

// The names of the keys the frame's rims teach, as the player bound them.
struct TRimKeys {
    std::string fast = "F";
    std::string rewind = "BACKSPACE";
    std::string restart = "R";
    std::string menu = "ESC";
    std::string step = "TAB";
    std::string scroll = "ARROWS";
    std::string pause = "SPACEBAR";
    std::string hint = "H";
};

class TBoardView {
  public:
    // Draws with these pictures; both outlive the view.
    TBoardView(const TAssets& assets, const TTileGraphics& tiles) : assets(assets), tiles(tiles) {}

    int GetCellSize() const { return cellSize; }
    int GetColumns() const { return columns; }
    int GetRows() const { return rows; }
    int GetVisibleWidth() const { return visibleWidth; }
    int GetVisibleHeight() const { return visibleHeight; }

    // A map narrower or lower than the window is drawn centred in it: these are the pixels
    // between the window's edge and the map's (0 for a map that fills the window).
    int GetOffsetX(const TLevel& level) const;
    int GetOffsetY(const TLevel& level) const;

    // The board of a level, then (DrawFrame) the frame over it.
    void DrawBoard(const TLevel& level);
    void DrawFrame(bool paused);
    void SetRimKeys(const TRimKeys& keys) { rimKeys = keys; }
    const TRimKeys& GetRimKeys() const { return rimKeys; }
    void DrawCell(const TLevel& level, int column, int row, int layer);
    bool IsOnBoard(int x, int y) const;

    // The parts of the board scene, in the order DrawBoard draws them.
    void DrawCommandTiles(const TLevel& level);
    void DrawBombs(const TLevel& level);
    void DrawBeams(const TLevel& level);
    void DrawBeam(const TLevel& level, const TLaser& laser, int glowWidth);
    void DrawRobot(const TLevel& level, const TRobot& robot);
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
    bool CellAtScreen(const TLevel& level, int x, int y, int& cx, int& cy) const;
    // Where map pixel (x, y) of the level shows on the screen, through its window.
    int MapToScreenX(const TLevel& level, int x) const;
    int MapToScreenY(const TLevel& level, int y) const;

  private:
    const TAssets& assets;
    const TTileGraphics& tiles;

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
    TRimKeys rimKeys;
};
