#include "platform/timer.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {
int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// How far behind the schedule may fall before it is re-based instead of caught up.
constexpr int64_t MaxLagTicks = 5;
}  // namespace

TFrameTimer::TFrameTimer(int hz, std::function<int64_t()> clockNs)
    : clock(clockNs ? std::move(clockNs) : std::function<int64_t()>(NowNs)),
      hertz(hz > 0 ? hz : 1),
      startNs(clock()) {}

void TFrameTimer::Wait() {
    ++ticks;
    // Exact: tick n is due n/hertz seconds after the start, with no rounding carried over.
    const int64_t periodNs = 1000000000LL / hertz;
    const int64_t deadline = startNs + ticks * 1000000000LL / hertz;
    const int64_t now = clock();
    if (now - deadline > MaxLagTicks * periodNs) {
        startNs = now - ticks * 1000000000LL / hertz;
        return;
    }
    if (deadline > now) {
        std::this_thread::sleep_for(std::chrono::nanoseconds(deadline - now));
    }
}

int TFrameTimer::TakeDueTicks(int maxTicks) {
    const int64_t now = clock();
    // Ticks 0..n are due once tick n's deadline has come; `ticks` of them are done.
    const int64_t passed = now < startNs ? -1 : (now - startNs) * hertz / 1000000000LL;
    int64_t due = passed + 1 - ticks;
    if (due <= 0) {
        return 0;
    }
    if (due > MaxLagTicks || due > maxTicks) {
        // The one tick taken now is due now: later ticks keep the period from here on.
        startNs = now - ticks * 1000000000LL / hertz;
        due = 1;
    }
    ticks += due;
    return static_cast<int>(due);
}

}  // namespace platform
