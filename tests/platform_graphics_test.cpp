/*
 * Draws on a headless display through the platform calls and checks the result by reading single
 * pixels back with ReadPixel. Filled and FramePicture write pixels into a locked image frame,
 * FillScreen lays down a background, and Near compares colours. Drawing settings such as blend,
 * scale, origin, viewport and clear colour stay in force from one call to the next, so a test that
 * changes one puts it back before a later step that needs the usual value. The hole finder is
 * checked apart from the display, on plain pixel vectors.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/image_data.h"
#include "test_support.h"

namespace {

using platform::ReadPixel;
using platform::TBlend;
using test_support::Argb;

class Graphics : public test_support::THeadlessDisplayTest {};

// A w x h picture of one colour.
platform::TImagePtr Filled(int w, int h, uint32_t argb, int flags = platform::ImageDefault) {
    // The third argument is the number of frames; frame 0 is the one written here.
    auto image = platform::CreateImage(w, h, 1, flags);
    uint32_t* p = image->LockFrame(0);
    // A frame is one run of w * h pixels with no padding between rows, which is why other tests
    // index it as y * width + x.
    std::fill(p, p + w * h, argb);
    image->UnlockFrame(0);
    return image;
}

// Black goes back in as the clear colour afterwards, because tests call ClearScreen directly and
// then expect 0x000000 around their drawings.
void FillScreen(int r, int g, int b) {
    platform::SetClearColor(r, g, b);
    platform::ClearScreen();
    platform::SetClearColor(0, 0, 0);
}

// Colour channels within a small tolerance: blending rounds differently from one path to
// another, a wrong mode is off by far more.
::testing::AssertionResult Near(uint32_t got, uint32_t want, int tolerance = 2) {
    // The top byte is left out, so want may be written as plain 0xRRGGBB or as Argb with alpha 0,
    // whatever alpha the read pixel carries.
    for (int shift : {16, 8, 0}) {
        const int g = (got >> shift) & 0xFF;
        const int w = (want >> shift) & 0xFF;
        // The channels are held as signed ints, so a got below want gives a small negative number
        // and not a huge unsigned one. The tolerance is inclusive: 0x62 passes for 0x64, 0x61 does
        // not.
        if (std::abs(g - w) > tolerance) {
            return ::testing::AssertionFailure()
                   << std::hex << "got 0x" << got << ", want 0x" << want;
        }
    }
    return ::testing::AssertionSuccess();
}

// Each case sets the screen, blend, alpha and colour afresh, so the order of the table does not
// matter.
TEST_F(Graphics, BlendModesCombineWithTheScreen) {
    struct Case {
        const char* name;
        TBlend blend;
        double alpha;
        uint32_t screen;  // 0xRRGGBB under the picture
        // Unlike screen and want, this carries an alpha byte on top, so a plain 0 is transparent
        // black.
        uint32_t pixel;   // the picture's pixel
        platform::TColor color;
        uint32_t want;
    };
    const platform::TColor white{255, 255, 255};
    // Worked channels: "alpha, half" mixes red 200 * 0.5 + 100 * 0.5 = 150 (0x96) and green 0 + 50
    // = 50 (0x32). "light, half alpha" adds 200 * 0.5 = 100 (0x64) to black. "light saturates"
    // would reach 200 + 100 = 300 and stops at 255. "shade multiplies" gives red 200 * 128 / 255 =
    // 100 (0x64), keeps green 100 under 255, and turns blue to 0.
    const std::vector<Case> cases = {
        {"alpha, half", TBlend::Alpha, 0.5, 0x646464, Argb(255, 200, 0, 0), white, 0x963232},
        {"alpha, pixel alpha", TBlend::Alpha, 1.0, 0x000000, Argb(128, 200, 100, 0), white,
         0x643200},
        {"alpha, opaque full", TBlend::Alpha, 1.0, 0x102030, Argb(255, 1, 2, 3), white, 0x010203},
        {"masked, opaque", TBlend::Masked, 1.0, 0x102030, Argb(255, 9, 8, 7), white, 0x090807},
        {"masked, transparent", TBlend::Masked, 1.0, 0x102030, 0, white, 0x102030},
        {"solid copies transparent black", TBlend::Solid, 1.0, 0x102030, 0, white, 0x000000},
        {"solid ignores alpha", TBlend::Solid, 0.25, 0x102030, Argb(255, 90, 90, 90), white,
         0x5A5A5A},
        {"light adds", TBlend::Light, 1.0, 0x643200, Argb(255, 100, 100, 100), white, 0xC89664},
        {"light saturates", TBlend::Light, 1.0, 0xC8C8C8, Argb(255, 100, 100, 100), white,
         0xFFFFFF},
        {"light, half alpha", TBlend::Light, 0.5, 0x000000, Argb(255, 200, 100, 50), white,
         0x643219},
        {"shade multiplies", TBlend::Shade, 1.0, 0xC86432, Argb(255, 128, 255, 0), white, 0x646400},
        {"shade leaves transparent pixels alone", TBlend::Shade, 1.0, 0xC86432, 0, white, 0xC86432},
        {"colour tints", TBlend::Masked, 1.0, 0x000000, Argb(255, 255, 255, 255),
         platform::TColor{255, 0, 128}, 0xFF0080},
    };
    for (const Case& c : cases) {
        FillScreen((c.screen >> 16) & 0xFF, (c.screen >> 8) & 0xFF, c.screen & 0xFF);
        platform::SetBlend(c.blend);
        platform::SetAlpha(c.alpha);
        platform::SetColor(c.color.r, c.color.g, c.color.b);
        auto image = Filled(8, 8, c.pixel);
        platform::DrawImage(*image, 100, 100);
        // The 8 x 8 picture covers 100 to 107 both ways, so (104, 104) is well inside it and (110,
        // 104) still shows the background.
        EXPECT_TRUE(Near(ReadPixel(104, 104), c.want)) << c.name;
        EXPECT_TRUE(Near(ReadPixel(110, 104), c.screen)) << c.name << ": outside the picture";
    }
}

// The 20 x 4 bar is long one way and thin the other, so a turn in the wrong direction or about the
// wrong point leaves some probe with the wrong colour. At 90 degrees it should cover x 96 to 99
// and y 100 to 119.
TEST_F(Graphics, RotationTurnsClockwiseAboutTheTopLeftCorner) {
    auto bar = Filled(20, 4, Argb(255, 255, 0, 0));
    platform::SetRotation(90);
    platform::DrawImage(*bar, 100, 100);
    // Turned a quarter clockwise, the bar runs down from (100, 100) and lies left of x 100.
    EXPECT_TRUE(Near(ReadPixel(98, 110), 0xFF0000));
    EXPECT_TRUE(Near(ReadPixel(98, 118), 0xFF0000));
    // This is where the bar would be if it had not been turned; the next probe is where it would
    // be if it lay right of x 100, and the last is past its length of 20.
    EXPECT_TRUE(Near(ReadPixel(110, 101), 0x000000));
    EXPECT_TRUE(Near(ReadPixel(102, 110), 0x000000));
    EXPECT_TRUE(Near(ReadPixel(98, 123), 0x000000));

    // The first bar has to go before the second turn, or its red could be taken for the new
    // drawing. At 180 degrees the bar covers x 80 to 99 and y 96 to 99.
    platform::ClearScreen();
    platform::SetRotation(180);
    platform::DrawImage(*bar, 100, 100);
    EXPECT_TRUE(Near(ReadPixel(90, 98), 0xFF0000));
    EXPECT_TRUE(Near(ReadPixel(110, 101), 0x000000));
    // Setting a rotation replaces the one before: 90 and then 180 reads as 180, not 270.
    EXPECT_DOUBLE_EQ(platform::GetRotation(), 180.0);
}

TEST_F(Graphics, HandleIsThePointThatLandsOnThePosition) {
    auto square = Filled(10, 10, Argb(255, 0, 255, 0));
    // With the handle at (5, 5), drawing at (100, 100) puts the top left corner at 95, so the
    // square covers 95 to 104 both ways. The four probes sit on and just past its corners.
    square->SetHandle(5, 5);
    platform::DrawImage(*square, 100, 100);
    EXPECT_TRUE(Near(ReadPixel(95, 95), 0x00FF00));
    EXPECT_TRUE(Near(ReadPixel(104, 104), 0x00FF00));
    EXPECT_TRUE(Near(ReadPixel(105, 105), 0x000000));
    EXPECT_TRUE(Near(ReadPixel(94, 94), 0x000000));
    // A rectangle of the picture is placed by its own corner, even when it is all of it.
    platform::DrawImageRect(*square, 200, 200, 0, 0, 10, 10);
    EXPECT_TRUE(Near(ReadPixel(200, 200), 0x00FF00));
    EXPECT_TRUE(Near(ReadPixel(209, 209), 0x00FF00));
    // Had the handle been applied, the square would start at 195 and this pixel would be green.
    EXPECT_TRUE(Near(ReadPixel(196, 196), 0x000000));
}

TEST_F(Graphics, ScaleOriginAndViewport) {
    auto square = Filled(10, 10, Argb(255, 0, 0, 255));
    // Scaled by 2 and 3, the 10 x 10 square becomes 20 x 30 and covers x 100 to 119 and y 100 to
    // 129. Unequal factors would show the axes being swapped.
    platform::SetScale(2, 3);
    platform::DrawImage(*square, 100, 100);
    EXPECT_TRUE(Near(ReadPixel(119, 129), 0x0000FF));
    EXPECT_TRUE(Near(ReadPixel(120, 110), 0x000000));
    EXPECT_TRUE(Near(ReadPixel(110, 130), 0x000000));

    platform::ClearScreen();
    // The scale would otherwise carry over into the origin check below.
    platform::SetScale(1, 1);
    // The origin is added to the position: 100 - 12 = 88 and 100 + 7 = 107, so the square ends at
    // (97, 116).
    platform::SetOrigin(-12, 7);
    platform::DrawImage(*square, 100, 100);
    EXPECT_TRUE(Near(ReadPixel(88, 107), 0x0000FF));
    EXPECT_TRUE(Near(ReadPixel(97, 116), 0x0000FF));
    EXPECT_TRUE(Near(ReadPixel(98, 107), 0x000000));
    EXPECT_TRUE(Near(ReadPixel(88, 106), 0x000000));

    // The board's set-up: the viewport clips, it does not move the drawing.
    platform::ClearScreen();
    platform::SetOrigin(0, 0);
    platform::SetViewport(0, 0, 768, 768);
    // The square would span x 763 to 772; the viewport keeps the columns up to 767 and cuts the
    // rest.
    platform::DrawImage(*square, 763, 20);
    EXPECT_TRUE(Near(ReadPixel(763, 20), 0x0000FF));
    EXPECT_TRUE(Near(ReadPixel(767, 29), 0x0000FF));
    EXPECT_TRUE(Near(ReadPixel(768, 20), 0x000000));
    platform::SetViewport(50, 50, 10, 10);
    // Drawn at 45, the square spans 45 to 54 and shows from 50 on. The position is still counted
    // from the screen corner, not from the viewport's.
    platform::DrawImage(*square, 45, 45);
    EXPECT_TRUE(Near(ReadPixel(50, 50), 0x0000FF));
    EXPECT_TRUE(Near(ReadPixel(49, 50), 0x000000));
    EXPECT_TRUE(Near(ReadPixel(50, 49), 0x000000));
    const platform::TViewport v = platform::GetViewport();
    // A single sum covers all four fields: 50 + 50 + 10 + 10 = 120.
    EXPECT_EQ(v.x + v.y + v.width + v.height, 120);
}

// A drawing limit holds whatever the viewport says, a clear included, and outlives a reset
// of the drawing state until it is lifted.
TEST_F(Graphics, ADrawingLimitKeepsEveryDrawingAndTheClearInsideIt) {
    auto square = Filled(100, 100, Argb(255, 0, 0, 255));
    platform::SetClearColor(0, 255, 0);
    platform::LimitDrawing(20, 30, 10, 10);
    // The reset comes after the limit on purpose, to show that it does not lift it.
    platform::ResetGraphicsState();
    platform::ClearScreen();
    platform::SetViewport(0, 0, 1024, 768);
    platform::DrawImage(*square, 0, 0);
    platform::SetColor(255, 0, 0);
    // The rectangle is painted last, over the green clear and the blue square, so red is expected
    // inside the limit.
    platform::FillRect(0, 0, 1024, 768);
    platform::EndDrawingLimit();
    EXPECT_TRUE(Near(ReadPixel(20, 30), 0xFF0000));
    EXPECT_TRUE(Near(ReadPixel(29, 39), 0xFF0000));
    // The limit covers x 20 to 29 and y 30 to 39. The first four points lie one pixel outside its
    // left, right, top and bottom sides, the last far away.
    for (const auto& [x, y] : {std::pair{19, 30}, {30, 30}, {20, 29}, {20, 40}, {500, 500}}) {
        EXPECT_TRUE(Near(ReadPixel(x, y), 0x000000)) << x << "," << y;
    }
    // Lifted, the clear covers the whole screen again.
    platform::ClearScreen();
    EXPECT_TRUE(Near(ReadPixel(500, 500), 0x00FF00));
    // The clear colour outlives ResetGraphicsState, as the green clear above shows, so it is set
    // back by hand.
    platform::SetClearColor(0, 0, 0);
}

TEST_F(Graphics, StretchedAndSubRectangleDraws) {
    auto image = platform::CreateImage(4, 4);
    uint32_t* p = image->LockFrame(0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Red tells the column and green the row, so a colour read from the screen names the
            // source pixel it came from.
            p[y * 4 + x] = Argb(255, x * 60, y * 60, 10);
        }
    }
    image->UnlockFrame(0);
    // The last two arguments are the size on screen: each source pixel becomes 10 wide and 2 high,
    // and (239, 207) shows source pixel (3, 3), which is 180, 180, 10.
    platform::DrawImageStretched(*image, 200, 200, 40, 8);
    EXPECT_TRUE(Near(ReadPixel(200, 200), 0x00000A));
    EXPECT_TRUE(Near(ReadPixel(239, 207), Argb(0, 180, 180, 10)));
    EXPECT_TRUE(Near(ReadPixel(240, 200), 0x000000));

    // After the position come the source corner (2, 1) and the size 2 x 2, drawn unscaled. So
    // (300, 300) shows source pixel (2, 1) and (301, 301) shows (3, 2).
    platform::DrawImageRect(*image, 300, 300, 2, 1, 2, 2);
    EXPECT_TRUE(Near(ReadPixel(300, 300), Argb(0, 120, 60, 10)));
    EXPECT_TRUE(Near(ReadPixel(301, 301), Argb(0, 180, 120, 10)));
    EXPECT_TRUE(Near(ReadPixel(302, 300), 0x000000));
}

// A frame round a see-through middle, as the board's frame is: a 40 x 30 picture whose
// border is 5 pixels wide, with one half-transparent border pixel and one opaque speck in
// the hole (left of the middle, on the middle row).
platform::TImagePtr FramePicture() {
    auto image = platform::CreateImage(40, 30);
    uint32_t* p = image->LockFrame(0);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool border = x < 5 || y < 5 || x >= 35 || y >= 25;
            // The border colour changes by 7 or 8 from one pixel to the next, more than Near
            // allows, so a piece drawn one pixel off is noticed.
            p[y * 40 + x] = border ? Argb(255, 200, 7 * x, 8 * y) : 0;
        }
    }
    p[2 * 40 + 20] = Argb(128, 0, 0, 250);
    p[15 * 40 + 9] = Argb(255, 0, 250, 0);
    image->UnlockFrame(0);
    return image;
}

TEST(FrameHole, IsTheClearRectangleAboutTheMiddleWhenItIsWorthSkipping) {
    auto frame = FramePicture();
    const uint32_t* p = frame->LockFrame(0);
    // The pixels are copied while the frame is locked, so the test works on its own vector
    // afterwards.
    const std::vector<uint32_t> pixels(p, p + 40 * 30);
    frame->UnlockFrame(0);
    // The speck on the middle row stops the hole short of the border on that side.
    const SDL_Rect hole = platform::detail::FindHole(pixels, 40, 30);
    // The speck is at column 9, so the hole starts at 10 and runs to column 34, just before the
    // border at 35: 25 columns. Without the speck it could start at 5. The rows run from 5 to 24.
    EXPECT_EQ(hole.x, 10);
    EXPECT_EQ(hole.y, 5);
    EXPECT_EQ(hole.w, 25);
    EXPECT_EQ(hole.h, 20);
    for (int y = hole.y; y < hole.y + hole.h; ++y) {
        for (int x = hole.x; x < hole.x + hole.w; ++x) {
            ASSERT_EQ(pixels[y * 40 + x] >> 24, 0u) << x << "," << y;
        }
    }
    // A clear 10 x 10 block about the middle is 100 of 1200 pixels and is turned down, while the
    // 25 x 20 hole above is accepted. A width of 0 means that there is no hole to use.
    std::vector<uint32_t> small(40 * 30, Argb(255, 1, 1, 1));
    for (int y = 10; y < 20; ++y) {
        for (int x = 15; x < 25; ++x) {
            small[y * 40 + x] = 0;
        }
    }
    EXPECT_EQ(platform::detail::FindHole(small, 40, 30).w, 0) << "a small hole is not worth it";
    std::vector<uint32_t> solid(40 * 30, Argb(255, 1, 1, 1));
    EXPECT_EQ(platform::detail::FindHole(solid, 40, 30).w, 0);
    EXPECT_EQ(platform::detail::FindHole({}, 40, 30).w, 0) << "pixels of the wrong size";
}

TEST_F(Graphics, AFrameDrawnAroundItsHoleGivesEveryPixelOfTheWholePicture) {
    auto frame = FramePicture();
    // The handle moves the top left corner from (100, 50) to (97, 48), the base of the ReadPixel
    // call below. It checks that the pieces round the hole are placed by the handle as well.
    frame->SetHandle(3, 2);
    const uint32_t* p = frame->LockFrame(0);
    const std::vector<uint32_t> pixels(p, p + 40 * 30);
    frame->UnlockFrame(0);
    // A background that is not black tells a skipped hole from one painted over with transparent
    // black.
    const uint32_t screen = 0x304050;
    for (TBlend blend : {TBlend::Masked, TBlend::Alpha, TBlend::Solid}) {
        SCOPED_TRACE(static_cast<int>(blend));
        FillScreen(0x30, 0x40, 0x50);
        platform::SetBlend(blend);
        platform::DrawImage(*frame, 100, 50);
        platform::SetBlend(TBlend::Alpha);
        // One pixel round the picture too: nothing may land outside it.
        for (int y = -1; y <= 30; ++y) {
            for (int x = -1; x <= 40; ++x) {
                const bool inside = x >= 0 && y >= 0 && x < 40 && y < 30;
                // Outside the picture the index would be wrong or negative, so the vector is not
                // touched there.
                const uint32_t pixel = inside ? pixels[y * 40 + x] : 0;
                uint32_t want = screen;
                if (inside && blend == TBlend::Solid) {
                    want = pixel & 0xFFFFFF;  // a solid copy writes the hole too
                } else if (inside) {
                    // Masked and Alpha share one expectation, so the half-transparent pixel must
                    // blend in both. Its blue gives (250 * 128 + 80 * 127) / 255 = 165; alpha 0
                    // leaves the screen colour and alpha 255 gives the picture's.
                    const uint32_t a = pixel >> 24;
                    want = 0;
                    for (int shift : {16, 8, 0}) {
                        const uint32_t s = (pixel >> shift) & 0xFF;
                        const uint32_t d = (screen >> shift) & 0xFF;
                        want |= ((s * a + d * (255 - a)) / 255) << shift;
                    }
                }
                // An ASSERT ends the test at the first wrong pixel instead of reporting up to 42 *
                // 32 of them for a blend.
                ASSERT_TRUE(Near(ReadPixel(97 + x, 48 + y), want)) << x << "," << y;
            }
        }
    }
}

TEST_F(Graphics, LinesIncludeBothEndsAndPlotsAreSinglePixels) {
    platform::SetColor(255, 255, 0);
    struct Case {
        int x1, y1, x2, y2;
    };
    // The lines run rightwards, upwards, steeply down, and over a single point, where both ends
    // are the same pixel.
    for (const Case& c : std::vector<Case>{
             {10, 10, 20, 10}, {30, 40, 30, 30}, {50, 50, 56, 62}, {70, 70, 70, 70}}) {
        platform::DrawLine(c.x1, c.y1, c.x2, c.y2);
        EXPECT_TRUE(Near(ReadPixel(c.x1, c.y1), 0xFFFF00)) << c.x1 << "," << c.y1;
        EXPECT_TRUE(Near(ReadPixel(c.x2, c.y2), 0xFFFF00)) << c.x2 << "," << c.y2;
    }
    // These two pixels lie one step past the end of the first and second lines.
    EXPECT_TRUE(Near(ReadPixel(21, 10), 0x000000));
    EXPECT_TRUE(Near(ReadPixel(30, 29), 0x000000));
    // Plot follows the origin too: 100 + 5 = 105.
    platform::SetOrigin(5, 5);
    platform::Plot(100, 100);
    EXPECT_TRUE(Near(ReadPixel(105, 105), 0xFFFF00));
    EXPECT_TRUE(Near(ReadPixel(104, 105), 0x000000));
    EXPECT_TRUE(Near(ReadPixel(106, 105), 0x000000));
}

TEST_F(Graphics, TextIsDrawnInTheCurrentColourWithinItsBox) {
    const std::string text = "SPACEBAR pauses";
    const int w = platform::TextWidth(text);
    const int h = platform::TextHeight();
    ASSERT_GT(h, 6);
    // Widths add up across a split, so a text can be measured in parts.
    EXPECT_EQ(w, platform::TextWidth("SPACEBAR") + platform::TextWidth(" pauses"));
    EXPECT_GT(platform::TextWidth("W"), platform::TextWidth("i"));
    platform::SetColor(0, 255, 0);
    platform::DrawText(300, 200, text);
    int inked = 0;
    // The scan goes 5 pixels beyond the box on each side to catch ink that spills out of it.
    for (int y = 195; y < 200 + h + 5; ++y) {
        for (int x = 295; x < 300 + w + 5; ++x) {
            const uint32_t p = ReadPixel(x, y);
            const bool inside = x >= 300 && x < 300 + w && y >= 200 && y < 200 + h;
            if ((p & 0xFFFFFF) != 0) {
                ASSERT_TRUE(inside) << x << "," << y;
                // The mask picks red and blue; green itself may have any strength, so softened
                // glyph edges pass.
                EXPECT_EQ(p & 0xFF00FF, 0u) << "only green ink";
                ++inked;
            }
        }
    }
    // Without this count, drawing nothing at all would pass the loop.
    EXPECT_GT(inked, 40);
}

TEST_F(Graphics, GrabCopiesTheBackBuffer) {
    auto image = Filled(6, 6, Argb(255, 50, 60, 70));
    platform::DrawImage(*image, 10, 10);
    auto grabbed = platform::GrabImage(8, 8, 10, 10);
    ASSERT_TRUE(grabbed);
    // The grab starts at (8, 8) and the picture at (10, 10), so the picture's first pixel is at
    // (2, 2) in the copy. Its corner shows the cleared screen as opaque black.
    EXPECT_EQ(grabbed->GetPixel(0, 2, 2), Argb(255, 50, 60, 70));
    EXPECT_EQ(grabbed->GetPixel(0, 0, 0), Argb(255, 0, 0, 0));
    // Off the screen there is nothing to copy.
    auto edge = platform::GrabImage(-2, 0, 4, 1);
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->GetPixel(0, 0, 0), 0u);
    EXPECT_EQ(edge->GetPixel(0, 2, 0), Argb(255, 0, 0, 0));
}

TEST_F(Graphics, ChangedPixelsAreDrawnAfterUnlock) {
    auto image = Filled(4, 4, Argb(255, 255, 0, 0));
    // This draw has to come before the change: it shows that pixels already drawn once are not
    // reused after the frame is unlocked again.
    platform::DrawImage(*image, 0, 0);
    EXPECT_TRUE(Near(ReadPixel(1, 1), 0xFF0000));
    uint32_t* p = image->LockFrame(0);
    std::fill(p, p + 16, Argb(255, 0, 0, 255));
    image->UnlockFrame(0);
    platform::DrawImage(*image, 0, 0);
    EXPECT_TRUE(Near(ReadPixel(1, 1), 0x0000FF));
}

TEST_F(Graphics, ImagesOutliveTheDisplayThatDrewThem) {
    auto image = Filled(4, 4, Argb(255, 255, 0, 0));
    platform::DrawImage(*image, 0, 0);
    platform::CloseDisplay();
    // The same image object is then drawn on a display that did not exist when it was made and
    // first drawn.
    ASSERT_TRUE(platform::OpenDisplay(platform::TDisplayOptions{.headless = true}));
    platform::DrawImage(*image, 0, 0);
    EXPECT_TRUE(Near(ReadPixel(1, 1), 0xFF0000));
}

TEST_F(Graphics, StateIsReadableAndResets) {
    // None of these values is the one expected after the reset, so a setting that was not reset
    // would show up below.
    platform::SetColor(1, 2, 3);
    platform::SetAlpha(0.25);
    platform::SetBlend(TBlend::Shade);
    platform::SetScale(2, 0.5);
    platform::SetRotation(45);
    platform::SetOrigin(-3, 4);
    platform::SetViewport(1, 2, 3, 4);
    EXPECT_EQ(platform::GetColor().g, 2);
    EXPECT_DOUBLE_EQ(platform::GetAlpha(), 0.25);
    EXPECT_EQ(platform::GetBlend(), TBlend::Shade);
    EXPECT_DOUBLE_EQ(platform::GetScaleY(), 0.5);
    EXPECT_DOUBLE_EQ(platform::GetOriginX(), -3);
    EXPECT_EQ(platform::GetViewport().height, 4);
    platform::ResetGraphicsState();
    EXPECT_EQ(platform::GetColor().r, 255);
    EXPECT_DOUBLE_EQ(platform::GetAlpha(), 1.0);
    EXPECT_EQ(platform::GetBlend(), TBlend::Masked);
    EXPECT_DOUBLE_EQ(platform::GetScaleX(), 1.0);
    EXPECT_DOUBLE_EQ(platform::GetRotation(), 0.0);
    EXPECT_DOUBLE_EQ(platform::GetOriginY(), 0.0);
    EXPECT_EQ(platform::GetViewport().width, 1024);
    // The reset viewport is really in force again.
    platform::Plot(1000, 700);
    EXPECT_TRUE(Near(ReadPixel(1000, 700), 0xFFFFFF));
}

}  // namespace

namespace {

TEST_F(Graphics, FilteredImagesAreSmoothedWhenScaled) {
    // The unfiltered picture goes through the same steps, so the count shows what the flag
    // changes.
    for (const int flags : {platform::ImageDefault, platform::ImageFiltered}) {
        auto image = platform::CreateImage(2, 1, 1, flags);
        uint32_t* p = image->LockFrame(0);
        p[0] = Argb(255, 0, 0, 0);
        p[1] = Argb(255, 240, 240, 240);
        image->UnlockFrame(0);
        platform::ClearScreen();
        // Each of the two source pixels is stretched over 32 columns. Unfiltered, the colour jumps
        // at one edge; filtered, it passes through the greys between 0 and 240.
        platform::DrawImageStretched(*image, 0, 0, 64, 4);
        int between = 0;  // pixels that are neither of the two colours
        for (int x = 0; x < 64; ++x) {
            const int r = (ReadPixel(x, 1) >> 16) & 0xFF;
            // The limits keep 8 away from both source values, so rounding is not counted as
            // smoothing.
            if (r > 8 && r < 232) {
                ++between;
            }
        }
        if (flags == platform::ImageFiltered) {
            EXPECT_GT(between, 8);
        } else {
            EXPECT_EQ(between, 0);
        }
    }
}

}  // namespace
