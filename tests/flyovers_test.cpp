#include "app/play/flyovers.h"

#include <gtest/gtest.h>

#include <algorithm>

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
        Level().GetMap().SetWidth(20);
        Level().GetMap().SetHeight(20);
        Level().GetMap().SetLayers(3);
        flyovers = std::make_unique<TFlyovers>(app->GetBoardContext());
    }
    std::unique_ptr<TFlyovers> flyovers;
};

TEST_F(FlyoversTest, ACloudDriftsOnePixelPerFrameAtSpeedThirty) {
    flyovers->Place(0, app->GetServices().assets.GetCloudImage(), 0, 100, 100, 30, 0.7);
    flyovers->Update(Level());  // starts the clock
    platform::AdvanceManualClock(33);
    flyovers->Update(Level());
    EXPECT_NEAR(flyovers->GetX(0), 100.99, 1e-4);
    EXPECT_NEAR(flyovers->GetY(0), 100.0, 1e-4);
}

TEST_F(FlyoversTest, ACraftFromTheLeftCrossesTheBoardAndIsCulledPastTheRightEdge) {
    const auto ufo = app->GetServices().assets.GetUfoImage();
    ASSERT_TRUE(ufo);
    flyovers->Place(0, ufo, 0, -ufo->GetWidth(), 300, 400, 1.0);
    flyovers->Update(Level());
    platform::AdvanceManualClock(33);
    flyovers->Update(Level());
    EXPECT_GT(flyovers->GetX(0), -ufo->GetWidth());
    EXPECT_TRUE(flyovers->GetImage(0));
    for (int i = 0; i < 200 && flyovers->GetImage(0); ++i) {
        platform::AdvanceManualClock(33);
        flyovers->Update(Level());
        if (flyovers->GetImage(0)) {
            EXPECT_LT(flyovers->GetX(0), 20 * 48);
        }
    }
    EXPECT_FALSE(flyovers->GetImage(0));
    EXPECT_EQ(flyovers->GetAllGone(), 1);
    // With every slot free the next update only starts a new batch; it moves later.
    flyovers->Update(Level());
    EXPECT_EQ(flyovers->GetAllGone(), 0);
}

TEST_F(FlyoversTest, CraftFromEveryEdgeFlyInInsteadOfBeingCulledAtOnce) {
    platform::SeedRandom(7);
    int seenHeadings[4] = {};
    for (int round = 0; round < 200; ++round) {
        flyovers->SpawnCraft(Level(), 0);
        const int heading = flyovers->GetHeading(0);
        flyovers->ResetTimer();
        flyovers->Update(Level());
        platform::AdvanceManualClock(33);
        flyovers->Update(Level());
        ASSERT_TRUE(flyovers->GetImage(0)) << "a craft with heading " << heading << " vanished";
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
    const auto jet = app->GetServices().assets.GetJetImage();
    // Both over the outer ring, where flyovers are shown: the first up the left side, the
    // second along the top (of which the ring's 48 rows are looked at).
    flyovers->Place(0, jet, 90, 10, 300, 300, 1.0);
    flyovers->Place(1, jet, 180, 400, 0, 300, 1.0);
    flyovers->Draw(Level());
    int checked = 0;
    for (int y = 0; y < std::min(48, jet->GetHeight()); ++y) {
        for (int x = 0; x < jet->GetWidth(); ++x) {
            const uint32_t want = jet->GetPixel(0, x, y);
            if (want >> 24 == 0xFF && (want & 0xFFFFFF) != 0) {
                ++checked;
                ASSERT_EQ(platform::ReadPixel(400 + x, y) & 0xFFFFFF, want & 0xFFFFFF)
                    << x << "," << y;
            }
        }
    }
    EXPECT_GT(checked, 20);
    EXPECT_EQ(platform::GetRotation(), 0.0);
    platform::CloseDisplay();
}

// Turned off in Options: what is in the air goes, nothing new starts and nothing is drawn.
TEST_F(FlyoversTest, TurnedOffNoneIsStartedOrDrawn) {
    ASSERT_TRUE(platform::OpenDisplay(platform::TDisplayOptions{.headless = true}));
    flyovers->Place(0, app->GetServices().assets.GetCloudImage(), 0, 0, 0, 30, 1.0);
    flyovers->SetEnabled(false);
    EXPECT_FALSE(flyovers->GetImage(0));
    for (int frame = 0; frame < 300; ++frame) {
        platform::AdvanceManualClock(33);
        flyovers->Update(Level());
        for (int i = 0; i < TFlyovers::Slots; ++i) {
            ASSERT_FALSE(flyovers->GetImage(i)) << "frame " << frame;
        }
    }
    platform::ResetGraphicsState();
    platform::ClearScreen();
    flyovers->Draw(Level());
    for (int y = 0; y < 768; y += 4) {
        for (int x = 0; x < 1024; x += 4) {
            ASSERT_EQ(platform::ReadPixel(x, y) & 0xFFFFFF, 0u) << x << "," << y;
        }
    }
    // On again, the next update starts a batch as at the start of a level.
    flyovers->SetEnabled(true);
    flyovers->Update(Level());
    EXPECT_EQ(flyovers->GetAllGone(), 0);
    platform::CloseDisplay();
}

// Clouds and jets once crossed tiles and robots. They are drawn only over the frame and the
// outer ring: whatever lies under a sprite, no pixel of the inner cells changes.
TEST_F(FlyoversTest, NoneIsDrawnOverTheInnerCellsOfTheBoard) {
    ASSERT_TRUE(platform::OpenDisplay(platform::TDisplayOptions{.headless = true}));
    const platform::TViewport inner = flyovers->HiddenRect(Level());
    ASSERT_GT(inner.width, 0);
    ASSERT_GT(inner.height, 0);
    const auto cloud = app->GetServices().assets.GetCloudImage();
    const auto jet = app->GetServices().assets.GetJetImage();
    ASSERT_TRUE(cloud && jet);
    const struct {
        platform::TImagePtr image;
        int heading;
        double x, y;
    } cases[] = {
        {cloud, 0, 0, 0},            // over the top left corner of the ring
        {cloud, 0, 5 * 48, 5 * 48},  // well inside
        {jet, 0, 15 * 48, 10},       // along the top ring
        {jet, 90, 10, 8 * 48},       // up the left ring, turned
    };
    int outside = 0;
    for (const auto& c : cases) {
        platform::ResetGraphicsState();
        platform::ClearScreen();
        flyovers->Place(0, c.image, c.heading, c.x, c.y, 30, 1.0);
        flyovers->Draw(Level());
        for (int y = 0; y < 768; y += 2) {
            for (int x = 0; x < 1024; x += 2) {
                const bool lit = (platform::ReadPixel(x, y) & 0xFFFFFF) != 0;
                const bool inside = x >= inner.x && x < inner.x + inner.width &&
                                    y >= inner.y && y < inner.y + inner.height;
                ASSERT_FALSE(lit && inside) << c.x << "," << c.y << ": pixel " << x << "," << y;
                outside += lit ? 1 : 0;
            }
        }
    }
    EXPECT_GT(outside, 100) << "the sprites over the ring are drawn there";
    platform::CloseDisplay();
}

}  // namespace
