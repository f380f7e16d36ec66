#pragma once
// How often a still screen is drawn. Each frame shown costs a whole-screen flip, which a
// software renderer pays for in full, so a screen that stands still (the menu, the options,
// the help, the closing screen, the end of the set, the editor, the browsing selector) is
// drawn whole only when it would look different from its last drawing, and once every so
// often all the same; otherwise not at all, and nothing is flipped.
#include <cstdint>
#include <vector>

class TStillScene {
  public:
    // However little changes, a still screen is drawn whole this often.
    static constexpr int64_t WholeRedrawMs = 1000;

    // The next question is answered "whole": the screen has just come on top.
    void Forget() { scene.clear(); }
    // True when `now` is due a whole drawing: `shown` (everything the screen is drawn from)
    // differs from the last drawing's, the clock went back, or wholeEvery has passed.
    bool WholeDue(const std::vector<int64_t>& shown, int64_t now,
                  int64_t wholeEvery = WholeRedrawMs);
    // Between whole drawings, whether the moving parts are due: every frame within busyMs
    // of the last change, every idleFrameMs after that.
    bool MovingDue(int64_t now, int64_t busyMs, int64_t idleFrameMs);

  private:
    std::vector<int64_t> scene;
    int64_t drawn = 0;
    int64_t drawnWhole = 0;
    int64_t changed = 0;
};
