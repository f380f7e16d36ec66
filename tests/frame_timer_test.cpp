// The frame timer's non-blocking schedule, which a browser page's animation frames drive:
// ticks come at the timer's own rate whatever rate the host calls at, and a stall is
// forgiven rather than raced through.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/timer.h"

namespace {

constexpr int64_t Ms = 1000000;

struct TFakeClock {
    int64_t now = 5000 * Ms;  // any start: the schedule is relative to the first reading
};

TEST(FrameTimerTest, TicksDueFollowTheScheduleFromTheStart) {
    TFakeClock clock;
    const int64_t start = clock.now;
    platform::TFrameTimer timer(30, [&] { return clock.now; });
    struct TStep {
        int64_t atMs;
        int due;
    };
    // Tick n is due at n * 33.33 ms; a call between deadlines gets nothing.
    const TStep steps[] = {{0, 1}, {10, 0}, {33, 0}, {34, 1}, {50, 0}, {100, 2}, {134, 1},
                           {140, 0}, {166, 0}, {167, 1}};
    for (const TStep& step : steps) {
        clock.now = start + step.atMs * Ms;
        EXPECT_EQ(timer.TakeDueTicks(3), step.due) << "at " << step.atMs << " ms";
    }
    EXPECT_EQ(timer.GetTicks(), 6);
}

TEST(FrameTimerTest, AHostCallingAtSixtyHertzGetsExactlyThirtyTicksASecond) {
    TFakeClock clock;
    const int64_t start = clock.now;
    platform::TFrameTimer timer(30, [&] { return clock.now; });
    int64_t taken = 0;
    // A minute of callbacks 1/60 s apart, each a little late by a varying amount.
    for (int call = 0; call < 3600; ++call) {
        clock.now = start + call * 1000 * Ms / 60 + (call % 7) * Ms;
        const int due = timer.TakeDueTicks(3);
        EXPECT_LE(due, 1) << "call " << call;
        taken += due;
    }
    EXPECT_EQ(taken, 1800);
}

TEST(FrameTimerTest, AStallIsReBasedInsteadOfCaughtUp) {
    TFakeClock clock;
    const int64_t start = clock.now;
    platform::TFrameTimer timer(30, [&] { return clock.now; });
    EXPECT_EQ(timer.TakeDueTicks(3), 1);
    // A hidden tab: ten seconds without a call give one tick, not three hundred.
    clock.now = start + 10000 * Ms;
    EXPECT_EQ(timer.TakeDueTicks(3), 1);
    EXPECT_EQ(timer.TakeDueTicks(3), 0);
    // From there the period holds again.
    clock.now += 20 * Ms;
    EXPECT_EQ(timer.TakeDueTicks(3), 0);
    clock.now += 14 * Ms;
    EXPECT_EQ(timer.TakeDueTicks(3), 1);
    // A backlog beyond what the host takes at once is also forgiven, not kept.
    clock.now += 4 * 34 * Ms;
    EXPECT_EQ(timer.TakeDueTicks(2), 1);
    clock.now += 10 * Ms;
    EXPECT_EQ(timer.TakeDueTicks(2), 0);
}

}  // namespace
