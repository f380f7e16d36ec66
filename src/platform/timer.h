#pragma once
// The fixed-rate frame timer of the main loop.
#include <cstdint>

namespace platform {

// Ticks at a fixed rate. Each tick's deadline is computed from the start time and the
// tick number, never from the previous wake-up, so the average rate stays exact over
// minutes however late any single wake-up is.
class TFrameTimer {
public:
    explicit TFrameTimer(int hertz);
    // Blocks until the next tick is due. If the loop fell more than a few ticks behind
    // (a debugger pause, say) the schedule is re-based instead of racing to catch up.
    void Wait();
    int64_t GetTicks() const { return ticks; }

private:
    int64_t hertz;
    int64_t startNs;
    int64_t ticks = 0;
};

}  // namespace platform
