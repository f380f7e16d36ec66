// The rewind store, with a small state whose every frame follows from the one before: going
// back to any frame through the store and running forward gives that frame's state exactly;
// the states kept are dense near the present, sparse and bounded further back, within the
// budget; and a future that was rewound away never comes back.
#include "app/play/rewind_store.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct TCounter {
    int64_t frame = 0;
    uint64_t value = 1;
    bool operator==(const TCounter& o) const { return frame == o.frame && value == o.value; }
};

// One game frame of the small state; `input` stands for the frame's input.
TCounter Step(TCounter s, uint64_t input = 0) {
    s.value = (s.value ^ (input + static_cast<uint64_t>(s.frame))) * 1099511628211ull;
    ++s.frame;
    return s;
}

constexpr size_t StateBytes = 1000;

TRewindStore<TCounter> Store(size_t budget = 1000000) {
    return TRewindStore<TCounter>(
        budget, [](const TCounter&) { return StateBytes; }, 30);
}

// Goes back to `frame` the way rewind does: the nearest state kept, then frames run forward.
TCounter Rebuild(const TRewindStore<TCounter>& store, int64_t frame, int64_t* replayed) {
    int64_t at = -1;
    const TCounter* saved = store.FindAtOrBefore(frame, &at);
    EXPECT_NE(saved, nullptr);
    TCounter s = *saved;
    *replayed = frame - at;
    while (s.frame < frame) {
        s = Step(s);
    }
    return s;
}

TEST(RewindStore, EveryFrameOfALongAttemptCanBeRebuiltExactlyAndCheaplyNearThePresent) {
    auto store = Store();
    std::vector<TCounter> straight;
    TCounter s;
    for (int64_t f = 0; f < 18000; ++f) {  // ten minutes
        straight.push_back(s);
        store.Save(f, s);
        s = Step(s);
    }
    const int64_t now = 17999;
    int64_t replayed = 0;
    for (int64_t back : {0, 1, 29, 30, 31, 59, 60, 61, 200, 1000, 5000, 17000, 17999}) {
        EXPECT_EQ(Rebuild(store, now - back, &replayed), straight[now - back]) << back;
        // Dense for a second; further back, the frames to run grow with the age, slowly.
        if (back < 30) {
            EXPECT_EQ(replayed, 0) << back;
        }
        EXPECT_LE(replayed, back / 7 + 1) << back;
    }
    // A second back from the present costs at most one state copy and no frames; the whole
    // ten minutes sit in a couple of hundred states.
    EXPECT_LE(store.GetCount(), 250u);
    EXPECT_EQ(store.GetFrames().front(), 0);
    EXPECT_EQ(store.GetFrames().back(), now);
}

TEST(RewindStore, StaysWithinItsBudgetAndKeepsTheStart) {
    auto store = Store(60 * StateBytes);
    TCounter s;
    for (int64_t f = 0; f < 5000; ++f) {
        store.Save(f, s);
        s = Step(s);
        ASSERT_LE(store.GetBytes(), store.GetBudget()) << f;
    }
    const std::vector<int64_t> frames = store.GetFrames();
    EXPECT_EQ(frames.front(), 0);
    EXPECT_EQ(frames.back(), 4999);
    // Coarser everywhere, yet still finer near the present than far back.
    const int64_t nearGap = frames[frames.size() - 1] - frames[frames.size() - 2];
    const int64_t farGap = frames[2] - frames[1];
    EXPECT_LT(nearGap, farGap);
    int64_t replayed = 0;
    TCounter check;
    for (int64_t f = 0; f < 2500; ++f) {
        check = Step(check);
    }
    EXPECT_EQ(Rebuild(store, 2500, &replayed), check);
}

TEST(RewindStore, SavingAfterGoingBackCutsTheFuture) {
    auto store = Store();
    TCounter s;
    for (int64_t f = 0; f <= 100; ++f) {
        store.Save(f, s);
        s = Step(s);
    }
    int64_t replayed = 0;
    TCounter back = Rebuild(store, 50, &replayed);
    // Other input from frame 50 on: the old frames 51..100 must never be found again.
    back = Step(back, 12345);
    store.Save(51, back);
    int64_t at = 0;
    const TCounter* found = store.FindAtOrBefore(100, &at);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(at, 51);
    EXPECT_EQ(*found, back);
    EXPECT_EQ(store.GetFrames().back(), 51);

    store.CutAfter(20);
    EXPECT_EQ(store.GetFrames().back(), 20);
    EXPECT_EQ(store.FindAtOrBefore(-1), nullptr);
}

}  // namespace
