#pragma once
// A command shown in screen space: a palette entry, or the command the player carries
// under the pointer.

class TCommandIcon {
  public:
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
    static int CanDropAt(int x, int y);
    int IsMouseOver() const;

  private:
    int x = 0;
    int y = 0;
    int command = 0;
};
