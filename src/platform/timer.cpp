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
}  // namespace

TFrameTimer::TFrameTimer(int hz) : hertz(hz > 0 ? hz : 1), startNs(NowNs()) {}

void TFrameTimer::Wait() {
    ++ticks;
    // Exact: tick n is due n/hertz seconds after the start, with no rounding carried over.
    const int64_t periodNs = 1000000000LL / hertz;
    const int64_t deadline = startNs + ticks * 1000000000LL / hertz;
    const int64_t now = NowNs();
    if (now - deadline > 5 * periodNs) {
        startNs = now - ticks * 1000000000LL / hertz;
        return;
    }
    if (deadline > now) {
        std::this_thread::sleep_for(std::chrono::nanoseconds(deadline - now));
    }
}

}  // namespace platform
