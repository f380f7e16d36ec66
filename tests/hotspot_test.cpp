/*
 * Checks a hotspot's mouse test by coordinates alone, then its drawing by pixels read back from
 * the display. The coordinate tests place the mouse with MoveMouse and ask IsMouseOver. For the
 * drawing test, the fixture writes two flat-coloured pictures to temporary files, which the button
 * takes as its normal and hover pictures, so the colour of one pixel tells which was drawn.
 */
#include "app/widgets/hotspot.h"

#include <gtest/gtest.h>

#include "platform/input.h"

namespace {

struct TMouseCase {
    int x, y;
    int over;
};

TEST(Hotspot, BothEdgesAreInclusive) {
    // The last sensitive column is 364 + 296 = 660 and the last row 150 + 71 = 221, so 661 and 222
    // are the first positions outside.
    THotspot play(364, 150, 296, 71);
    const TMouseCase cases[] = {
        {364, 150, 1}, {660, 221, 1}, {500, 180, 1}, {661, 221, 0},
        {363, 150, 0}, {660, 222, 0}, {364, 149, 0},
    };
    for (const auto& c : cases) {
        platform::MoveMouse(c.x, c.y);
        EXPECT_EQ(play.IsMouseOver(), c.over) << "mouse at " << c.x << ", " << c.y;
    }
}

TEST(Hotspot, ThePictureOutsideTheRectangleIsNotSensitive) {
    // The Exit button's picture starts 15 pixels above its rectangle.
    THotspot exit(364, 420, 296, 71);
    // With its top at 420 - 15 = 405, the picture covers y 410, but the rectangle does not.
    platform::MoveMouse(500, 410);
    EXPECT_EQ(exit.IsMouseOver(), 0);
    platform::MoveMouse(500, 480);
    EXPECT_EQ(exit.IsMouseOver(), 1);
}

}  // namespace

#include "assets/assets.h"
#include "platform/graphics.h"
#include "test_support.h"
#include "view/board_view.h"

namespace {

class HotspotDrawTest : public test_support::THeadlessDisplayTest {
  protected:
    void SetUp() override {
        THeadlessDisplayTest::SetUp();
        for (auto [name, r, g, b] : {std::tuple{"up.png", 200, 0, 0}, {"hover.png", 0, 200, 0}}) {
            auto image = platform::CreateImage(20, 10);
            uint32_t* pixels = image->LockFrame(0);
            for (int i = 0; i < 20 * 10; ++i) {
                pixels[i] = test_support::Argb(255, r, g, b);
            }
            image->UnlockFrame(0);
            // A fatal failure here makes GoogleTest skip the test body, so no test draws from a
            // missing picture.
            ASSERT_TRUE(platform::SaveImagePng(*image, 0, test_support::TempPath(name), 5));
        }
    }
    void TearDown() override {
        THeadlessDisplayTest::TearDown();
    }
};

TEST_F(HotspotDrawTest, HoverPictureOnlyInsideTheRectangleAndTheDrawingStateIsKept) {
    // The picture sits 15 pixels above the sensitive rectangle, as the Exit button's does.
    THotspot button(100, 115, 20, 10);
    button.SetImages(100, 100, test_support::TempPath("up.png"),
                     test_support::TempPath("hover.png"));
    platform::MoveMouse(105, 105);  // over the picture, outside the rectangle
    button.Draw();
    EXPECT_EQ(platform::ReadPixel(105, 105), test_support::Argb(255, 200, 0, 0));
    // Now inside the rectangle (y 115 to 125) but below the picture, which ends at row 109.
    platform::MoveMouse(105, 120);
    button.Draw();
    EXPECT_EQ(platform::ReadPixel(105, 105), test_support::Argb(255, 0, 200, 0));

    // Whatever the caller had set is still set after the button has drawn.
    platform::SetColor(10, 20, 30);
    platform::SetAlpha(0.5);
    platform::SetBlend(platform::TBlend::Light);
    platform::SetScale(2, 2);
    platform::SetViewport(0, 0, 500, 400);
    button.Draw();
    const platform::TColor colour = platform::GetColor();
    EXPECT_EQ(colour.r, 10);
    EXPECT_EQ(colour.g, 20);
    EXPECT_EQ(colour.b, 30);
    EXPECT_DOUBLE_EQ(platform::GetAlpha(), 0.5);
    EXPECT_EQ(platform::GetBlend(), platform::TBlend::Light);
    EXPECT_DOUBLE_EQ(platform::GetScaleX(), 2);
    EXPECT_EQ(platform::GetViewport().width, 500);
    EXPECT_EQ(platform::GetViewport().height, 400);
}

}  // namespace
