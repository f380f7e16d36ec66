#include "app/screen_effect.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

// Runs updates 33 ms apart (the 30 Hz frame) and records the progress after each.
std::vector<double> RunFrames(TScreenEffect& effect, int updates) {
    std::vector<double> seen;
    for (int i = 0; i < updates; ++i) {
        effect.Update();
        seen.push_back(effect.GetProgress());
        platform::AdvanceManualClock(33);
    }
    return seen;
}

TEST(ScreenEffect, FadeInCountsUpTwoUnitsAFrameAndFinishesAtExactlyHundred) {
    platform::SetManualClock(1000000);
    TScreenEffect effect;
    effect.FadeIn(nullptr);
    const auto seen = RunFrames(effect, 4);
    EXPECT_EQ(seen, (std::vector<double>{0, 2, 4, 6}));
    int frames = 4;
    while (effect.IsFinished() == 0 && frames < 200) {
        effect.Update();
        platform::AdvanceManualClock(33);
        ++frames;
    }
    EXPECT_EQ(effect.IsFinished(), 1);
    EXPECT_EQ(effect.GetProgress(), 100);
    // The update that passes 100 is the 51st step: 50 steps of 2 reach exactly 100.
    EXPECT_EQ(frames, 52);
}

TEST(ScreenEffect, FadeOutCountsDownAndFinishesAtExactlyZero) {
    platform::SetManualClock(1000000);
    TScreenEffect effect;
    effect.FadeOut(nullptr);
    EXPECT_EQ(RunFrames(effect, 3), (std::vector<double>{100, 98, 96}));
    for (int i = 0; i < 100 && effect.IsFinished() == 0; ++i) {
        effect.Update();
        platform::AdvanceManualClock(33);
    }
    EXPECT_EQ(effect.IsFinished(), 1);
    EXPECT_EQ(effect.GetProgress(), 0);
}

TEST(ScreenEffect, StaticHoldsAtFullStrengthUntilFinished) {
    platform::SetManualClock(1000000);
    TScreenEffect effect;
    effect.Static(48, 48, 672, 672);
    RunFrames(effect, 200);
    EXPECT_EQ(effect.GetProgress(), 100);
    EXPECT_EQ(effect.IsFinished(), 0);
    effect.Finish();
    EXPECT_EQ(effect.IsFinished(), 1);
}

TEST(ScreenEffect, ZoomScaleFollowsProgress) {
    platform::SetManualClock(1000000);
    TScreenEffect effect;
    effect.Zoom(nullptr, 0, 0, 768, 768, 1.0, 8.0);
    EXPECT_DOUBLE_EQ(effect.CurrentZoomScale(), 1.0);
    RunFrames(effect, 26);  // 25 steps of 2 units
    EXPECT_EQ(effect.GetProgress(), 50);
    EXPECT_DOUBLE_EQ(effect.CurrentZoomScale(), 4.5);
}

TEST(ScreenEffect, SlowFramesAdvanceByWholeStepUnitsAndShortGapsWait) {
    platform::SetManualClock(1000000);
    TScreenEffect effect;
    effect.FadeIn(nullptr);
    effect.Update();  // starts the clock
    platform::AdvanceManualClock(15);
    effect.Update();  // not more than 15 ms: nothing
    EXPECT_EQ(effect.GetProgress(), 0);
    platform::AdvanceManualClock(31);  // 46 ms since the start: 3 units
    effect.Update();
    EXPECT_EQ(effect.GetProgress(), 3);
}

}  // namespace
