/*
 * Records which cell burns and since when; spreading and burning out are both measured from that
 * start.
 */
#pragma once
// One burning cell.
#include <cstdint>

class TFire {
  public:
    int GetX() const { return x; }
    void SetX(int v) { x = v; }
    int GetY() const { return y; }
    void SetY(int v) { y = v; }
    int64_t GetStartTime() const { return start; }
    void SetStartTime(int64_t v) { start = v; }

  private:
    int x = 0;
    int y = 0;
    int64_t start = 0;
};
