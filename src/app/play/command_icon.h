#pragma once
// A command shown in screen space: a palette entry, or the command the player carries
// under the pointer.
#include "app/core/board_context.h"

class TLevel;

class TCommandIcon {
  public:
    explicit TCommandIcon(const TBoardContext& board) : board(board) {}

    int GetX() const { return x; }
    void SetX(int v) { x = v; }
    int GetY() const { return y; }
    void SetY(int v) { y = v; }
    int GetCommand() const { return command; }
    void SetCommand(int v) { command = v; }
    // The level's stock of this icon's kind.
    static int GetStock(const TLevel& level, int command);
    int GetStock(const TLevel& level) const { return GetStock(level, command); }
    void SetStock(TLevel& level, int n) const;
    // Drawn with the presentation work, over the board of `level`.
    void Draw(const TLevel& level, int held) const;
    // The level's rule: 1 when a carried command may be dropped on the cell.
    static int CanDropAt(const TLevel& level, int x, int y);
    // The board cell a carried command would land on, marked as allowed or refused; false
    // when the command is not over the board.
    bool DrawDropTarget(const TLevel& level) const;
    int IsMouseOver() const;

  private:
    TBoardContext board;
    int x = 0;
    int y = 0;
    int command = 0;
};
