/*
 * Stores which animation plays on which cell and how far it has got; the manager sets the values
 * and advances the frame.
 */
#pragma once
// A one-shot animation played over one board cell (door, death, drill, fuse, explosion).
#include <cstdint>

class TCellEffect {
  public:
    int64_t GetStartTime() const { return start; }
    void SetStartTime(int64_t v) { start = v; }
    int64_t GetLastFrameTime() const { return lastFrameChange; }
    void SetLastFrameTime(int64_t v) { lastFrameChange = v; }
    int GetFrame() const { return frame; }
    void SetFrame(int v) { frame = v; }
    int GetKind() const { return code; }
    void SetKind(int v) { code = v; }
    int GetX() const { return x; }
    void SetX(int v) { x = v; }
    int GetY() const { return y; }
    void SetY(int v) { y = v; }

  private:
    int64_t start = 0;
    int code = 0;
    int x = 0;
    int y = 0;
    // The age of the current frame counts from here, not from start; both are equal when the
    // effect is added.
    int64_t lastFrameChange = 0;
    int frame = 0;
};
