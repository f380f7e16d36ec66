/*
 * Checks how flying pictures move, leave the board, enter it and are drawn, using slots of one
 * TFlyovers over a 20 by 20 board. Motion follows the manual clock, so a test calls Update once to
 * set the starting time, advances the clock and calls Update again to see a step. An empty image
 * in a slot means that its flyer is gone.
 */
#include "app/flyovers.h"

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "assets/assets.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/random.h"

namespace {

class FlyoversTest : public app_fixture::TAppTest {
  protected:
    void SetUp() override {
        TAppTest::SetUp();
        CurrentLevel->GetMap().SetWidth(20);
        CurrentLevel->GetMap().SetHeight(20);
        CurrentLevel->GetMap().SetLayers(3);
    }
    TFlyovers flyovers;
};

TEST_F(FlyoversTest, ACloudDriftsOnePixelPerFrameAtSpeedThirty) {
    flyovers.Place(0, Assets->GetCloudImage(), 0, 100, 100, 30, 0.7);
    flyovers.Update();  // starts the clock
    platform::AdvanceManualClock(33);
    flyovers.Update();
    // 30 pixels a second over 33 ms is 0.99 pixels, so x goes from 100 to 100.99.
    EXPECT_NEAR(flyovers.GetX(0), 100.99, 1e-4);
    EXPECT_NEAR(flyovers.GetY(0), 100.0, 1e-4);
}

TEST_F(FlyoversTest, ACraftFromTheLeftCrossesTheBoardAndIsCulledPastTheRightEdge) {
    const auto ufo = Assets->GetUfoImage();
    ASSERT_TRUE(ufo);
    flyovers.Place(0, ufo, 0, -ufo->GetWidth(), 300, 400, 1.0);
    flyovers.Update();
    platform::AdvanceManualClock(33);
    flyovers.Update();
    EXPECT_GT(flyovers.GetX(0), -ufo->GetWidth());
    EXPECT_TRUE(flyovers.GetImage(0));
    // At speed 400 a step is 13.2 pixels, so 200 steps cover 2640, well over the board's 960; the
    // limit only stops an endless loop.
    for (int i = 0; i < 200 && flyovers.GetImage(0); ++i) {
        platform::AdvanceManualClock(33);
        flyovers.Update();
        // The update just made may have emptied the slot, so x is checked only while the craft
        // remains.
        if (flyovers.GetImage(0)) {
            EXPECT_LT(flyovers.GetX(0), 20 * 48);
        }
    }
    EXPECT_FALSE(flyovers.GetImage(0));
    EXPECT_EQ(flyovers.GetAllGone(), 1);
    // With every slot free the next update only starts a new batch; it moves later.
    flyovers.Update();
    EXPECT_EQ(flyovers.GetAllGone(), 0);
}

TEST_F(FlyoversTest, CraftFromEveryEdgeFlyInInsteadOfBeingCulledAtOnce) {
    platform::SeedRandom(7);
    int seenHeadings[4] = {};
    for (int round = 0; round < 200; ++round) {
        flyovers.SpawnCraft(0);
        const int heading = flyovers.GetHeading(0);
        // Without this the first update of a round could move the new craft by time left from the
        // previous round.
        flyovers.ResetTimer();
        flyovers.Update();
        platform::AdvanceManualClock(33);
        flyovers.Update();
        ASSERT_TRUE(flyovers.GetImage(0)) << "a craft with heading " << heading << " vanished";
        seenHeadings[heading / 90] += 1;
    }
    for (int count : seenHeadings) {
        EXPECT_GT(count, 0);
    }
}

TEST_F(FlyoversTest, AJetFlyingLeftIsDrawnUnturnedAfterOneThatTurned) {
    ASSERT_TRUE(platform::OpenDisplay(platform::TDisplayOptions{.headless = true}));
    platform::ResetGraphicsState();
    platform::ClearScreen();
    const auto jet = Assets->GetJetImage();
    flyovers.Place(0, jet, 90, 100, 100, 300, 1.0);
    flyovers.Place(1, jet, 180, 400, 400, 300, 1.0);
    flyovers.Draw();
    int checked = 0;
    for (int y = 0; y < jet->GetHeight(); ++y) {
        for (int x = 0; x < jet->GetWidth(); ++x) {
            const uint32_t want = jet->GetPixel(0, x, y);
            // Only fully opaque pixels keep their exact colour on screen; black ones are left out
            // too.
            if (want >> 24 == 0xFF && (want & 0xFFFFFF) != 0) {
                ++checked;
                ASSERT_EQ(platform::ReadPixel(400 + x, 400 + y) & 0xFFFFFF, want & 0xFFFFFF)
                    << x << "," << y;
            }
        }
    }
    // Guards against passing with hardly any pixels compared.
    EXPECT_GT(checked, 20);
    EXPECT_EQ(platform::GetRotation(), 0.0);
    platform::CloseDisplay();
}

}  // namespace
