#pragma once
// A command shown in screen space: a palette entry, or the command the player carries
// under the pointer.
#include "app/core/board_context.h"

class TCommandIcon {
  public:
    explicit TCommandIcon(const TBoardContext& board) : board(board) {}

    int GetX() const { return x; }
    void SetX(int v) { x = v; }
    int GetY() const { return y; }
    void SetY(int v) { y = v; }
    int GetCommand() const { return command; }
    void SetCommand(int v) { command = v; }
    // The current level's stock of this icon's kind.
    int GetStock() const;
    void SetStock(int n) const;
    // Drawn with the presentation work.
    void Draw(int held) const;
    // The current level's rule: 1 when a carried command may be dropped on the cell.
    int CanDropAt(int x, int y) const;
    // The board cell a carried command would land on, marked as allowed or refused; false
    // when the command is not over the board.
    bool DrawDropTarget() const;
    int IsMouseOver() const;

  private:
    TBoardContext board;
    int x = 0;
    int y = 0;
    int command = 0;
};
