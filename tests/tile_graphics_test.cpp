/*
 * Checks how still and animated tile sets are loaded, numbered, timed and drawn, by writing small
 * PNG strips and description files and reading back single pixels of a headless display. Each
 * strip frame has its own flat colour, so one pixel at the middle of a cell tells which frame was
 * drawn. Animation runs on a manual clock: a test sets the time, calls Update, then draws. The
 * last test compares ready-made ice-over-water pictures with the same cells blended in two steps.
 */
#include "view/tile_graphics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/globals.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/program.h"
#include "scoped_data_dir.h"

namespace {

// Every frame of a test strip is one flat colour that tells its number.
uint32_t FrameColour(int frame) {
    // Red is 10 + 5 * frame, while green and blue stay fixed, so no frame is black. From frame 50
    // on red passes 255 and the carry falls into the alpha byte, which is already all ones: frame
    // 59 gives 305, stored as 49. The wrapped values stay distinct in a 60-frame strip, since they
    // are not multiples of 5 and the earlier ones are.
    return 0xFF000000u | ((10u + frame * 5u) << 16) | 0x6496u;
}

// Writes a strip of frames 48x48 cells, columns wide, as PNG.
void WriteStrip(const std::string& path, int frames, int columns) {
    // Rounds up so that a partly filled last row still gets its height: 15 frames in 8 columns
    // need (15 + 7) / 8 = 2 rows.
    const int rows = (frames + columns - 1) / columns;
    const platform::TImagePtr strip = platform::CreateImage(columns * 48, rows * 48);
    uint32_t* pixels = strip->LockFrame(0);
    for (int f = 0; f < frames; ++f) {
        const int left = (f % columns) * 48;
        const int top = (f / columns) * 48;
        for (int y = top; y < top + 48; ++y) {
            for (int x = left; x < left + 48; ++x) {
                pixels[y * columns * 48 + x] = FrameColour(f);
            }
        }
    }
    strip->UnlockFrame(0);
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but goes
    // on.
    ASSERT_TRUE(platform::SaveImagePng(*strip, 0, path, 1));
}

class TileGraphicsTest : public testing::Test {
  protected:
    void SetUp() override {
        // Turns fatal errors into TFatalError exceptions, which the tests of broken descriptions
        // catch; TearDown takes the handler out again.
        platform::ThrowOnFatalError();
        std::filesystem::create_directories("data/graphics");
        ASSERT_TRUE(platform::InitPlatform());
        platform::TDisplayOptions options;
        options.headless = true;
        options.fullscreen = false;
        ASSERT_TRUE(platform::OpenDisplay(options));
        platform::ResetGraphicsState();
        platform::ClearScreen();
    }
    void TearDown() override {
        platform::CloseDisplay();
        // Several tests set a manual clock, which must not carry over into the next test.
        platform::UseRealClock();
        platform::SetFatalErrorHandler(nullptr);
    }

    // The colour at the middle of the cell drawn at (0, 0), 0 when nothing is there.
    static uint32_t Drawn() { return platform::ReadPixel(24, 24) & 0xFFFFFF; }
    // Drops the alpha byte as Drawn does, so that the two can be compared directly.
    static uint32_t Colour(int frame) { return FrameColour(frame) & 0xFFFFFF; }

    // As a member it is constructed before SetUp and destroyed after TearDown, so it covers every
    // relative data/ path a test writes or loads.
    TScopedDataDir dir;
};

TEST_F(TileGraphicsTest, StillSetDrawsCodeMinusOneAndNothingOutsideItsCodes) {
    WriteStrip("data/graphics/layer1.png", 60, 10);
    TTileGraphics tiles;
    tiles.AddTileSet("data/graphics/layer1.png", 60);
    struct Case {
        int code;
        uint32_t colour;
    };
    for (const Case& c : {Case{1, Colour(0)}, Case{2, Colour(1)}, Case{60, Colour(59)},
                          Case{61, 0u}, Case{0, 0u}, Case{-3, 0u}, Case{200, 0u}}) {
        // Without this the tile of code 60 would still be on the screen when code 61 is expected
        // to draw nothing.
        platform::ClearScreen();
        tiles.DrawTile(0, 0, c.code, 0);
        EXPECT_EQ(Drawn(), c.colour) << "code " << c.code;
    }
}

TEST_F(TileGraphicsTest, StripWithTooFewCellsLeavesTheSetWithoutAPicture) {
    WriteStrip("data/graphics/layer2.png", 5, 5);
    TTileGraphics tiles;
    // Six codes are asked of a strip with five cells. The set is still added, without an image,
    // and so is the one whose file is missing; both keep their layer numbers, and drawing from
    // them does nothing.
    tiles.AddTileSet("data/graphics/layer2.png", 6);
    tiles.AddTileSet("data/graphics/missing.png", 6);
    ASSERT_NE(tiles.GetTileSet(0), nullptr);
    EXPECT_EQ(tiles.GetTileSet(0)->GetImage(), nullptr);
    EXPECT_EQ(tiles.GetTileSet(1)->GetImage(), nullptr);
    tiles.DrawTile(0, 0, 1, 0);
    tiles.DrawTile(0, 0, 1, 1);
    tiles.DrawTile(0, 0, 1, 7);  // no such layer
    EXPECT_EQ(Drawn(), 0u);
}

class AnimatedTiles : public TileGraphicsTest {
  protected:
    void SetUp() override {
        TileGraphicsTest::SetUp();
        // frames [4, 2, 8], durations [100, 250, 80]; a fourth code with a single frame.
        WriteStrip("data/graphics/animlayer0.png", 15, 8);
        // The first number is how many codes follow, then each code has a frame count and a
        // duration in ms. The counts 4 + 2 + 8 + 1 add up to the 15 frames of the strip.
        WriteFileText("data/graphics/animlayer0.dat", "4\n4\n100\n2\n250\n8\n80\n1\n10\n");
        tiles.AddAnimatedTileSet("data/graphics/animlayer0.png", "data/graphics/animlayer0.dat");
    }
    // Expects the frame by its place in the whole strip, not within the code's own run.
    void DrawsFrame(int code, int frame) {
        platform::ClearScreen();
        tiles.DrawAnimatedTile(0, 0, code, 0);
        EXPECT_EQ(Drawn(), Colour(frame)) << "code " << code;
    }

    TTileGraphics tiles;
};

TEST_F(AnimatedTiles, EachCodeHasItsRunOfTheStrip) {
    struct Case {
        int code, frames, first;
        int64_t duration;
    };
    // Code 129 is the first entry, and each run starts where the one before it ends: 0, then 4,
    // then 4 + 2 = 6, then 6 + 8 = 14. Codes past the fourth entry report zeros.
    for (const Case& c : {Case{129, 4, 0, 100}, Case{130, 2, 4, 250}, Case{131, 8, 6, 80},
                          Case{132, 1, 14, 10}, Case{133, 0, 0, 0}, Case{255, 0, 0, 0}}) {
        EXPECT_EQ(tiles.GetFrameCount(c.code, 0), c.frames) << c.code;
        EXPECT_EQ(tiles.GetFirstFrame(c.code, 0), c.first) << c.code;
        EXPECT_EQ(tiles.GetFrameDuration(c.code, 0), c.duration) << c.code;
    }
    EXPECT_EQ(tiles.GetAnimatedTileSet(0)->GetCount(), 4);
    ASSERT_TRUE(tiles.GetAnimationImage(0));
    EXPECT_EQ(tiles.GetAnimationImage(0)->GetFrameCount(), 15);
    EXPECT_EQ(tiles.GetAnimationImage(1), nullptr);
    DrawsFrame(129, 0);
    DrawsFrame(130, 4);
    DrawsFrame(131, 6);
    DrawsFrame(2, 4);  // a low code uses the same entry as code + 128
}

TEST_F(AnimatedTiles, CodesTheDescriptionDoesNotListDrawNothing) {
    // 5 and 133 both name a fifth entry, one past the four described; 300 and -1 do not fit in a
    // byte at all.
    for (int code : {0, 5, 133, 200, 255, 300, -1}) {
        platform::ClearScreen();
        tiles.DrawAnimatedTile(0, 0, code, 0);
        EXPECT_EQ(Drawn(), 0u) << "code " << code;
    }
}

TEST_F(AnimatedTiles, FramesChangeAfterTheirDurationAndWrapAround) {
    platform::SetManualClock(1000);
    tiles.Update();  // the first update only starts the clocks
    DrawsFrame(129, 0);

    platform::SetManualClock(1081);
    tiles.Update();
    // The run of code 131 starts at strip frame 6, so its first step shows 7.
    DrawsFrame(131, 7);  // 81 ms > 80
    DrawsFrame(129, 0);

    platform::SetManualClock(1100);
    tiles.Update();
    DrawsFrame(129, 0);  // exactly 100 ms is not enough
    platform::SetManualClock(1101);
    tiles.Update();
    DrawsFrame(129, 1);

    // A change restarts the code's wait from the update that made it.
    for (int64_t t = 1202; t <= 1404; t += 101) {
        // The updates fall at 1202, 1303 and 1404, each 101 ms after the one before, so code 129
        // moves exactly one frame each time. Code 130 has waited only 202 ms at the first, passes
        // its 250 ms at the second, and starts waiting anew from there.
        platform::SetManualClock(t);
        tiles.Update();
    }
    DrawsFrame(129, 0);   // 1 -> 2 -> 3 -> back to 0
    DrawsFrame(132, 14);  // a single frame never moves
    DrawsFrame(130, 5);   // moved once, at 1303
}

TEST_F(AnimatedTiles, CellsOfOneCodeShareTheirFrameAcrossLayersIndependently) {
    WriteStrip("data/graphics/animlayer1.png", 2, 2);
    WriteFileText("data/graphics/animlayer1.dat", "1\n2\n50\n");
    // The fixture has already added layer 0, so this set becomes layer 1.
    tiles.AddAnimatedTileSet("data/graphics/animlayer1.png", "data/graphics/animlayer1.dat");
    platform::SetManualClock(1000);
    tiles.Update();
    platform::SetManualClock(1060);
    tiles.Update();
    // Layer 1's code 129 moved on (50 ms); layer 0's code 129 (100 ms) did not.
    EXPECT_EQ(tiles.GetAnimatedTileSet(1)->GetCurrentFrame(129), 1);
    EXPECT_EQ(tiles.GetAnimatedTileSet(0)->GetCurrentFrame(129), 0);
    platform::ClearScreen();
    tiles.DrawAnimatedTile(0, 0, 129, 1);
    EXPECT_EQ(Drawn(), Colour(1));
}

TEST_F(TileGraphicsTest, BrokenDescriptionsStopWithTheFileAndLine) {
    WriteStrip("data/graphics/anim.png", 4, 4);
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {"3\n1\n100\n",
         "line 4: expected a frame count from 1 to 29999, found the end of the file"},
        // More codes than map bytes can name, more frames than a strip can hold.
        {"128\n", "line 1"},
        {"2\n29999\n100\n2\n100\n", "line 4"},
        {"1\nfour\n100\n", "line 2"},
        {"1\n0\n100\n", "line 2"},
        {"1\n2\n-5\n", "line 3"},
        {"x\n", "line 1"},
        {"", "line 1"},
    };
    for (const Case& c : cases) {
        WriteFileText("data/graphics/anim.dat", c.text);
        TTileGraphics tiles;
        try {
            tiles.AddAnimatedTileSet("data/graphics/anim.png", "data/graphics/anim.dat");
            // Reached only when no exception was thrown, so a description that loads fails the
            // test.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const platform::TFatalError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("data/graphics/anim.dat, " + c.expected), std::string::npos)
                << message;
        }
    }
    // A missing description is fatal, unlike the missing picture of a still set.
    TTileGraphics tiles;
    EXPECT_THROW(tiles.AddAnimatedTileSet("data/graphics/anim.png", "data/graphics/none.dat"),
                 platform::TFatalError);
}

TEST_F(TileGraphicsTest, LayersAreNumberedInOrderOfAddition) {
    WriteStrip("data/graphics/a.png", 2, 2);
    WriteStrip("data/graphics/b.png", 3, 3);
    TTileGraphics tiles;
    tiles.AddTileSet("data/graphics/a.png", 2);
    tiles.AddTileSet("data/graphics/b.png", 3);
    EXPECT_EQ(tiles.GetTileSet(0)->GetCount(), 2);
    EXPECT_EQ(tiles.GetTileSet(1)->GetCount(), 3);
    EXPECT_EQ(tiles.GetTileSet(2), nullptr);
    EXPECT_EQ(tiles.GetTileSet(-1), nullptr);
    // Still and animated sets are numbered separately: two still layers do not make an animated
    // layer 0.
    EXPECT_EQ(tiles.GetAnimatedTileSet(0), nullptr);
    EXPECT_EQ(tiles.GetFrameCount(129, 0), 0);
    tiles.DrawAnimatedTile(0, 0, 129, 0);  // no animated set yet: nothing, no crash
    tiles.Update();
}

}  // namespace

// Ice lies on water: the ground picture is composed over every water frame once, and a
// cell of it must look as it did when drawn as the water and then the ice at 3/4 alpha.
TEST_F(TileGraphicsTest, IceOverWaterIsOneOpaqueCopyThatLooksLikeTheBlend) {
    WriteStrip("data/graphics/layer0.png", 19, 19);
    {
        // Code 8's right half is pure black, which the mask makes see-through.
        auto strip = platform::LoadImage("data/graphics/layer0.png", platform::ImageDefault);
        uint32_t* p = strip->LockFrame(0);
        for (int y = 0; y < 48; ++y) {
            // Code 8 is the eighth cell, which starts at x = 336; its right half is x 360 to 383.
            for (int x = 7 * 48 + 24; x < 8 * 48; ++x) {
                p[y * 19 * 48 + x] = 0xFF000000u;
            }
        }
        strip->UnlockFrame(0);
        // Saved over the same file before AddTileSet reads it, so the set is loaded with the hole
        // in place.
        ASSERT_TRUE(platform::SaveImagePng(*strip, 0, "data/graphics/layer0.png", 1));
    }
    WriteStrip("data/graphics/animlayer0.png", 3, 3);
    WriteFileText("data/graphics/animlayer0.dat", "1\n3\n100\n");
    TTileGraphics tiles;
    tiles.AddTileSet("data/graphics/layer0.png", 19);
    tiles.AddAnimatedTileSet("data/graphics/animlayer0.png", "data/graphics/animlayer0.dat");

    for (int code = 0; code <= 19; ++code) {
        const bool onWater = code == 8 || (code >= 12 && code <= 15);
        EXPECT_EQ(TTileGraphics::IsOverWater(code), onWater) << code;
        EXPECT_EQ(tiles.GetOverWaterImage(code) != nullptr, onWater) << code;
    }
    auto composed = tiles.GetOverWaterImage(8);
    ASSERT_TRUE(composed);
    ASSERT_EQ(composed->GetFrameCount(), 3);

    auto near = [](uint32_t a, uint32_t b) {
        for (int shift : {16, 8, 0}) {
            // Allows each colour channel to differ by 2, which leaves room for rounding in the
            // blend; alpha is not compared.
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2) {
                return false;
            }
        }
        return true;
    };
    platform::SetManualClock(1000);
    tiles.Update();
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(composed->IsFrameOpaque(frame)) << frame;
        platform::ClearScreen();
        // Builds the reference: water first, then ice at 3/4 alpha. At water frame 0 the red of
        // the ice is 45 and that of the water 10, so the blend is about 0.75 * 45 + 0.25 * 10 =
        // 36.
        tiles.DrawAnimatedTile(0, 0, 129, 0);
        platform::SetBlend(platform::TBlend::Alpha);
        platform::SetAlpha(0.75);
        tiles.DrawTile(0, 0, 8, 0);
        platform::ResetGraphicsState();
        // x = 10 lies in the solid left half of the ice, x = 40 in the see-through right half.
        const uint32_t iceBefore = platform::ReadPixel(10, 24);
        const uint32_t holeBefore = platform::ReadPixel(40, 24);
        platform::ClearScreen();
        tiles.DrawOverWater(0, 0, 8);
        EXPECT_TRUE(near(platform::ReadPixel(10, 24), iceBefore)) << "water frame " << frame;
        // Where the ice is see-through, the water shows as it is.
        EXPECT_TRUE(near(platform::ReadPixel(40, 24), holeBefore)) << "water frame " << frame;
        // Checks the reference itself: the hole must show the water frame this round expects, or
        // the comparison above would prove little.
        EXPECT_TRUE(near(holeBefore, FrameColour(frame))) << "water frame " << frame;
        // Updates come at 1101, 1202 and 1303, each just over the 100 ms wait, so the water moves
        // on one frame per round.
        platform::SetManualClock(1000 + 101 * (frame + 1));
        tiles.Update();
    }
}
