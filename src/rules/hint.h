#pragma once
// A help text tied to a board cell.
#include <string>

class THint {
  public:
    int GetX() const { return x; }
    void SetX(int v) { x = v; }
    int GetY() const { return y; }
    void SetY(int v) { y = v; }
    const std::string& GetText() const { return text; }
    void SetText(const std::string& v) { text = v; }

  private:
    std::string text;
    int x = 0;
    int y = 0;
};
