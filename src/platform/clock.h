#pragma once
// The game's one millisecond clock. Game code never reads the system time any other
// way, so tests and the headless runner can set time by hand.
#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start (real clock) or the value set by hand.
int64_t Millis();

// Switches to the hand-set clock and sets it; later calls of Millis return ms until changed.
void SetManualClock(int64_t ms);
// Moves the hand-set clock forward (switches to it first if needed).
void AdvanceManualClock(int64_t ms);
// Moves the hand-set clock on by one 30 Hz frame. Frames are 33 or 34 ms so that thirty of
// them make exactly one second; a SetManualClock starts the count afresh.
void AdvanceFrameClock();
// The hand-set clock with its share of a frame not yet added: rewinding puts it back with
// the game it goes back to, so that the frames after it last exactly as long as before.
struct TClockState {
    int64_t now = 0;
    int64_t frameRemainder = 0;
};
TClockState SaveClock();
// Switches to the hand-set clock and sets it.
void RestoreClock(const TClockState& saved);
// Back to the real clock.
void UseRealClock();
bool IsManualClock();

}  // namespace platform
