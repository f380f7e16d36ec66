/*
 * Checks how a screen effect turns elapsed time into progress and progress into pixels. The first
 * tests need no display: they set the manual clock, start one effect, and alternate Update with
 * clock steps. The first Update after a start only fixes the starting time, so progress begins to
 * move with the second. The last two tests draw on a headless display and read single pixels back,
 * one for the zoom's size and one for the area the static covers.
 */
#include "app/widgets/screen_effect.h"

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "assets/assets.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "test_support.h"

namespace {

// Runs updates 33 ms apart (the 30 Hz frame) and records the progress after each.
std::vector<double> RunFrames(TScreenEffect& effect, int updates) {
    // The clock moves after the reading, so the first value belongs to the caller's own time. On
    // return the clock is already 33 ms past the last update, and a further Update steps at once.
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
    TScreenEffect effect{test_support::EmptyCatalogue()};
    effect.FadeIn(nullptr);
    const auto seen = RunFrames(effect, 4);
    EXPECT_EQ(seen, (std::vector<double>{0, 2, 4, 6}));
    int frames = 4;
    // A 33 ms gap holds two whole 15 ms units, and the 3 ms left over are dropped. Were they
    // carried, the fade would end after 47 updates instead of 52. The limit of 200 makes an effect
    // that never finishes fail the test instead of hanging it.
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
    TScreenEffect effect{test_support::EmptyCatalogue()};
    effect.FadeOut(nullptr);
    EXPECT_EQ(RunFrames(effect, 3), (std::vector<double>{100, 98, 96}));
    // From 96, two units an update need 48 more to reach 0, well inside the limit.
    for (int i = 0; i < 100 && effect.IsFinished() == 0; ++i) {
        effect.Update();
        platform::AdvanceManualClock(33);
    }
    EXPECT_EQ(effect.IsFinished(), 1);
    EXPECT_EQ(effect.GetProgress(), 0);
}

TEST(ScreenEffect, StaticHoldsAtFullStrengthUntilFinished) {
    platform::SetManualClock(1000000);
    TScreenEffect effect{test_support::EmptyCatalogue()};
    effect.Static(48, 48, 672, 672);
    // 199 gaps of two units are far more than the 100 that end a fade, yet the static must go on
    // until Finish.
    RunFrames(effect, 200);
    EXPECT_EQ(effect.GetProgress(), 100);
    EXPECT_EQ(effect.IsFinished(), 0);
    effect.Finish();
    EXPECT_EQ(effect.IsFinished(), 1);
}

TEST(ScreenEffect, ZoomScaleFollowsProgress) {
    platform::SetManualClock(1000000);
    TScreenEffect effect{test_support::EmptyCatalogue()};
    effect.Zoom(nullptr, 0, 0, 768, 768, 1.0, 8.0);
    EXPECT_DOUBLE_EQ(effect.CurrentZoomScale(), 1.0);
    RunFrames(effect, 26);  // 25 steps of 2 units
    EXPECT_EQ(effect.GetProgress(), 50);
    // Halfway from 1.0 to 8.0: 1 + 7 * 0.5 = 4.5.
    EXPECT_DOUBLE_EQ(effect.CurrentZoomScale(), 4.5);
}

TEST(ScreenEffect, SlowFramesAdvanceByWholeStepUnitsAndShortGapsWait) {
    platform::SetManualClock(1000000);
    TScreenEffect effect{test_support::EmptyCatalogue()};
    effect.FadeIn(nullptr);
    effect.Update();  // starts the clock
    platform::AdvanceManualClock(15);
    effect.Update();  // not more than 15 ms: nothing
    EXPECT_EQ(effect.GetProgress(), 0);
    // The update that did nothing must leave the start time alone. Counting from it instead, 31 ms
    // would give 2 units, not 3.
    platform::AdvanceManualClock(31);  // 46 ms since the start: 3 units
    effect.Update();
    EXPECT_EQ(effect.GetProgress(), 3);
}

class ScreenEffectDrawing : public test_support::THeadlessDisplayTest {
  protected:
    void SetUp() override {
        // This override replaces the base SetUp, so it has to call it to get the display.
        THeadlessDisplayTest::SetUp();
        platform::SetManualClock(1000000);
    }
};

TEST_F(ScreenEffectDrawing, ZoomAtProgressFiftyDrawsAtScaleFourAndAHalf) {
    // A 100x100 picture, so the drawn size tells the scale.
    auto picture = platform::CreateImage(100, 100);
    uint32_t* p = picture->LockFrame(0);
    std::fill(p, p + 100 * 100, 0xFF40C080u);
    picture->UnlockFrame(0);
    TScreenEffect effect{test_support::EmptyCatalogue()};
    effect.Zoom(picture, 0, 0, 768, 768, 1.0, 8.0);
    // Without this update the 750 ms would not count, as nothing would have fixed the start.
    effect.Update();
    platform::AdvanceManualClock(750);  // 50 units of 15 ms
    effect.Update();
    ASSERT_EQ(effect.GetProgress(), 50);
    effect.Draw();
    // At 4.5 the 100 pixels become 450, so 448 is still inside the picture and 451 just outside
    // it. The mask drops the alpha byte.
    EXPECT_EQ(platform::ReadPixel(448, 448) & 0xFFFFFF, 0x40C080u);
    EXPECT_EQ(platform::ReadPixel(451, 10) & 0xFFFFFF, 0u);
    EXPECT_EQ(platform::ReadPixel(10, 451) & 0xFFFFFF, 0u);
    // The drawing state is left as it was found.
    EXPECT_EQ(platform::GetScaleX(), 1.0);
}

class StaticDrawing : public app_fixture::TAppTest {};

TEST_F(StaticDrawing, TheDeathStaticDarkensOnlyItsSquare) {
    ASSERT_TRUE(platform::OpenDisplay(platform::TDisplayOptions{.headless = true}));
    TScreenEffect& effect = app->GetEffect();
    effect.Static(48, 48, 672, 672);
    effect.Update();
    // 1600 ms are 106 units of 15 ms.
    platform::AdvanceManualClock(1600);  // past full strength
    effect.Update();
    for (int frame = 0; frame < 5; ++frame) {
        platform::ResetGraphicsState();
        // White shows any darkening, and clearing on every pass keeps one frame's shade out of the
        // next count.
        platform::SetClearColor(255, 255, 255);
        platform::ClearScreen();
        effect.Draw();
        int darkened = 0;
        for (int y = 0; y < 768; y += 3) {
            for (int x = 0; x < 1024; x += 3) {
                // The square runs from 48 to 48 + 672 = 720, end excluded. Sampling every third
                // pixel gives 224 points a side, hence the 224 * 224 below.
                const bool inside = x >= 48 && x < 720 && y >= 48 && y < 720;
                const uint32_t pixel = platform::ReadPixel(x, y) & 0xFFFFFF;
                if (!inside) {
                    ASSERT_EQ(pixel, 0xFFFFFFu) << x << "," << y;
                } else {
                    darkened += pixel != 0xFFFFFFu;
                }
            }
        }
        // Shade blending at full strength darkens most of the square.
        EXPECT_GT(darkened, 224 * 224 / 2);
    }
    // Puts black back in place of the white set in the loop.
    platform::SetClearColor(0, 0, 0);
    platform::CloseDisplay();
}

}  // namespace
