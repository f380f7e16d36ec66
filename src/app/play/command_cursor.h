#pragma once
// Laying command tiles without a mouse. While the game is paused, Enter brings up a focus on
// the command palette (Tab, with the cursor away, steps the game a frame); the arrows choose a command and Enter takes it, which
// moves the focus to a cell cursor on the board; the arrows walk the cursor (the view
// follows it) and Enter drops the command there, or picks up a tile lying there. Tab
// switches between the palette and the board, Escape puts a carried command back or, with
// nothing carried, puts the cursor away so that the arrows scroll the view again.
// Every press goes through the same code as the mouse click it stands for.
#include <cstdint>

class TCommandPalette;

class TBoardView;
class TLevel;

// A value (rewind keeps copies of it): the level it works on and the view it is seen
// through are handed to each call.
class TCommandCursor {
  public:
    enum Place { Off = 0, Palette = 1, Board = 2 };

    // The play the cursor serves: its palette, and the board's click that a press stands for.
    class THost {
      public:
        virtual ~THost() = default;
        virtual TCommandPalette& CursorPalette() = 0;
        virtual void CursorClickBoard(int x, int y) = 0;
    };

    // Reads this frame's keys while paused. True when the cursor took them: the arrows
    // then belong to it and do not scroll the view.
    bool Update(int64_t now, TLevel& level, const TBoardView& view, THost& host);
    // The palette focus or the cell cursor, over whatever is on screen.
    void Draw(const TLevel& level, const TBoardView& view, THost& host) const;
    // Away, and back to the player's cell next time (a level started, the game resumed).
    // The palette shows a carried command at the pointer again.
    void Reset(THost* host = nullptr);

    int GetPlace() const { return place; }
    int GetKind() const { return kind; }
    int GetCellX() const { return cellX; }
    int GetCellY() const { return cellY; }
    // The screen position of the cursor cell's top-left corner.
    int CellScreenX(const TLevel& level, const TBoardView& view) const;
    int CellScreenY(const TLevel& level, const TBoardView& view) const;

  private:
    void Enter(const TLevel& level);
    void MoveKind(int dx, int dy);
    void MoveCell(int dx, int dy, TLevel& level, const TBoardView& view);
    void PressPalette(TLevel& level);
    void PressBoard(const TLevel& level, const TBoardView& view);
    void PutBack(TLevel& level);
    void ShowHeldAtCursor(const TLevel& level, const TBoardView& view) const;

    // The host of the call in progress (Update, Draw, Reset), for the steps it makes.
    mutable THost* host = nullptr;
    int place = Off;
    int kind = 1;
    int cellX = -1;
    int cellY = -1;
    int heldKey = 0;
    int64_t repeatTimer = 0;
};
