#include "platform/clock.h"

#include <chrono>

namespace platform {
namespace {
bool manual = false;
int64_t manualNow = 0;
// Thirtieths of a millisecond not yet added by AdvanceFrameClock.
int64_t frameRemainder = 0;
const auto start = std::chrono::steady_clock::now();
}  // namespace

int64_t Millis() {
    if (manual) {
        return manualNow;
    }
    // Start at 1 s so that a real reading is never 0, which the game uses for "not started".
    return 1000 + std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
}

void SetManualClock(int64_t ms) {
    manual = true;
    manualNow = ms;
    frameRemainder = 0;
}

void AdvanceFrameClock() {
    const int64_t thirtieths = frameRemainder + 1000;
    AdvanceManualClock(thirtieths / 30);
    frameRemainder = thirtieths % 30;
}

void AdvanceManualClock(int64_t ms) {
    if (!manual) {
        manualNow = Millis();
        manual = true;
    }
    manualNow += ms;
}

TClockState SaveClock() { return {Millis(), frameRemainder}; }

void RestoreClock(const TClockState& saved) {
    manual = true;
    manualNow = saved.now;
    frameRemainder = saved.frameRemainder;
}

void UseRealClock() { manual = false; }

bool IsManualClock() { return manual; }

}  // namespace platform
