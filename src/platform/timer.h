#pragma once
// The fixed-rate frame timer of the main loop.
#include <cstdint>
#include <functional>

namespace platform {

// Ticks at a fixed rate. Each tick's deadline is computed from the start time and the
// tick number, never from the previous wake-up, so the average rate stays exact over
// minutes however late any single wake-up is.
class TFrameTimer {
public:
    // The clock gives nanoseconds on any steady scale; tests hand in one they move by hand.
    explicit TFrameTimer(int hertz, std::function<int64_t()> clock = nullptr);
    // Blocks until the next tick is due. If the loop fell more than a few ticks behind
    // (a debugger pause, say) the schedule is re-based instead of racing to catch up.
    void Wait();
    // For a host that calls back at its own rate and must never block (a browser page's
    // animation frames): how many ticks are due now, at most maxTicks, counted as done. The
    // first call gives the tick of the start. Falling more than a few ticks behind re-bases
    // the schedule as Wait does, and so does a backlog beyond maxTicks.
    int TakeDueTicks(int maxTicks);
    int64_t GetTicks() const { return ticks; }

private:
    std::function<int64_t()> clock;
    int64_t hertz;
    int64_t startNs;
    int64_t ticks = 0;
};

}  // namespace platform
