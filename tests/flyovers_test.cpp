#include "app/flyovers.h"

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "assets/assets.h"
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
    for (int i = 0; i < 200 && flyovers.GetImage(0); ++i) {
        platform::AdvanceManualClock(33);
        flyovers.Update();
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

}  // namespace
