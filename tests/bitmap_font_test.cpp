#include "assets/bitmap_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/program.h"
#include "scoped_data_dir.h"

namespace {

// A description in the layout the game's fonts use: four free lines, the glyph mode at the
// end of line 5, the line height after [text] and one glyph per line after [charset].
std::string Description(int mode, const std::string& glyphs, int lineHeight = 8) {
    return "Botfield test font\nmade by hand\n\n\nGlyphMode=" + std::to_string(mode) +
           "\n[text]\nLineHeight=" + std::to_string(lineHeight) + "\n[charset]\n" + glyphs;
}

void Parse(TBitmapFont& font, const std::string& text, const std::string& path = "t.ini") {
    platform::TBinaryReader in;
    in.OpenBytes(std::vector<uint8_t>(text.begin(), text.end()));
    font.ReadDescription(in, path);
}

class BitmapFontParse : public testing::Test {
  protected:
    void SetUp() override { platform::ThrowOnFatalError(); }
    void TearDown() override { platform::SetFatalErrorHandler(nullptr); }
};

TEST_F(BitmapFontParse, ReadsModeHeightAndGlyphs) {
    TBitmapFont font;
    Parse(font, Description(1, "A=10,20,8\nb 3.5,0,12\n"));
    EXPECT_EQ(font.GetGlyphMode(), 1);
    EXPECT_EQ(font.GetLineHeight(), 8);
    EXPECT_TRUE(font.IsDefined('A'));
    EXPECT_FLOAT_EQ(font.GetGlyphX('A'), 10);
    EXPECT_FLOAT_EQ(font.GetGlyphY('A'), 20);
    EXPECT_EQ(font.GetGlyphWidth('A'), 8);
    EXPECT_FLOAT_EQ(font.GetGlyphX('b'), 3.5f);
    EXPECT_FALSE(font.IsDefined('B'));
    EXPECT_EQ(font.GetGlyphWidth('B'), 0);
}

TEST_F(BitmapFontParse, ModeZeroCentresTheGlyphInASquareCell) {
    TBitmapFont font;
    Parse(font, Description(0, "W=100,0,10\n", 24));
    EXPECT_FLOAT_EQ(font.GetGlyphX('W'), 107);  // (24 - 10) / 2 to the right
}

TEST_F(BitmapFontParse, DetailsOfTheFormat) {
    TBitmapFont font;
    // Line 5 ending in a non-digit is mode 0; the later of two lines for a character wins;
    // the width ends at a third comma; the key ahead of the height may be written without
    // "="; CR LF line ends and Latin-1 characters are fine.
    Parse(font,
          "a\r\nb\r\nc\r\nd\r\nmode x\r\nfree\r\n[text]\r\nHeight    8\r\n[charset]\r\n"
          "A=0,0,4\r\nA=1,2,6,ignored\r\n\xE9=5,5,5\r\nU+00FC=7,3,9\r\nU=1,1,1\r\n");
    EXPECT_EQ(font.GetGlyphMode(), 0);
    EXPECT_EQ(font.GetLineHeight(), 8);
    EXPECT_EQ(font.GetGlyphWidth('A'), 6);
    EXPECT_FLOAT_EQ(font.GetGlyphX('A'), 2);  // 1 + (8 - 6) / 2
    EXPECT_FLOAT_EQ(font.GetGlyphY('A'), 2);
    EXPECT_TRUE(font.IsDefined(0xE9));
    // A character past ASCII may be written as its code, so the file stays ASCII.
    EXPECT_EQ(font.GetGlyphWidth(0xFC), 9);
    EXPECT_FLOAT_EQ(font.GetGlyphY(0xFC), 3);
    EXPECT_EQ(font.GetGlyphWidth('U'), 1);
}

TEST_F(BitmapFontParse, MalformedDescriptionsStopWithTheFileAndLine) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"1\n2\n3\n4\n1\nLineHeight=8\n[charset]\nA=1,1,1\n", "has no [text] line"},
        {"1\n2\n3\n4\n1\n[text]\nLineHeight=8\nA=1,1,1\n", "has no [charset] line"},
        {"1\n2\n3\n4\n1\n[text]\nLineHeight=eight\n[charset]\n", "line 7"},
        {"1\n2\n3\n4\n1\n[text]\nLineHeight=0\n[charset]\n", "line 7"},
        {"1\n2\n3\n4\n1\n[text]\n", "line 7"},
        {Description(1, "A=1,2,3\nB=10,20\n"), "line 10"},
        {Description(1, "A=1,2,3\n\nB=1,2,3\n"), "line 10"},
        {Description(1, "A=one,2,3\n"), "line 9"},
        {Description(1, "A=1,2,-3\n"), "line 9"},
        {Description(1, "A=1,2,3.5\n"), "line 9"},
        {Description(1, "A\n"), "line 9"},
        // A code is any character up to U+FFFF; the surrogates name none.
        {Description(1, "U+D800=1,2,3\n"), "line 9"},
        {Description(1, "U+00G9=1,2,3\n"), "line 9"},
    };
    for (const Case& c : cases) {
        TBitmapFont font;
        try {
            Parse(font, c.text, "data/graphics/fonty.ini");
            ADD_FAILURE() << "accepted:\n" << c.text;
        } catch (const platform::TFatalError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("data/graphics/fonty.ini"), std::string::npos) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
    }
}

TEST_F(BitmapFontParse, LoadNamesTheMissingFile) {
    TScopedDataDir dir;
    try {
        TBitmapFont::Load("data/graphics/none.png", platform::ImageMasked);
        ADD_FAILURE() << "no error";
    } catch (const platform::TFatalError& e) {
        EXPECT_STREQ(e.what(), "Could not load Image data/graphics/none.png");
    }
    std::filesystem::create_directories("data/graphics");
    const platform::TImagePtr picture = platform::CreateImage(8, 8);
    ASSERT_TRUE(platform::SaveImagePng(*picture, 0, "data/graphics/font.png", 5));
    try {
        TBitmapFont::Load("data/graphics/font.png", platform::ImageMasked);
        ADD_FAILURE() << "no error";
    } catch (const platform::TFatalError& e) {
        EXPECT_STREQ(e.what(), "Could not find data/graphics/font.ini");
    }
    WriteFileText("data/graphics/font.ini", Description(1, "A=0,0,4\n"));
    const auto font = TBitmapFont::Load("data/graphics/font.png", platform::ImageMasked);
    ASSERT_TRUE(font);
    ASSERT_TRUE(font->GetImage());
    EXPECT_EQ(font->GetImage()->GetWidth(), 8);
    EXPECT_EQ(font->GetGlyphWidth('A'), 4);
}

// Drawing, read back from a headless screen. The glyph picture holds A (red, 4 wide), B
// (green, 6 wide) and C (blue, 3 wide) side by side, 8 pixels high; no space glyph.
constexpr uint32_t Red = 0xFF0000;
constexpr uint32_t Green = 0x00FF00;
constexpr uint32_t Black = 0x000000;

class BitmapFontDraw : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(platform::InitPlatform());
        platform::TDisplayOptions options;
        options.headless = true;
        options.fullscreen = false;
        ASSERT_TRUE(platform::OpenDisplay(options));
        platform::ResetGraphicsState();
        platform::ClearScreen();

        picture = platform::CreateImage(30, 8);
        uint32_t* pixels = picture->LockFrame(0);
        auto paint = [&](int left, int width, uint32_t argb) {
            for (int y = 0; y < 8; ++y) {
                for (int x = left; x < left + width; ++x) {
                    pixels[y * 30 + x] = argb;
                }
            }
        };
        paint(0, 4, 0xFFFF0000);
        paint(10, 6, 0xFF00FF00);
        paint(20, 3, 0xFF0000FF);
        picture->UnlockFrame(0);
        font.SetImage(picture);
        Parse(font, Description(1, "A=0,0,4\nB=10,0,6\nC=20,0,3\n"));
    }
    void TearDown() override {
        platform::ResetGraphicsState();
        platform::CloseDisplay();
    }

    static uint32_t At(int x, int y) { return platform::ReadPixel(x, y) & 0xFFFFFF; }
    // The colours of one screen row from x0 to x1 inclusive.
    static std::vector<uint32_t> Row(int y, int x0, int x1) {
        std::vector<uint32_t> row;
        for (int x = x0; x <= x1; ++x) {
            row.push_back(At(x, y));
        }
        return row;
    }
    static std::vector<uint32_t> Runs(std::initializer_list<std::pair<int, uint32_t>> runs) {
        std::vector<uint32_t> row;
        for (const auto& [count, colour] : runs) {
            row.insert(row.end(), count, colour);
        }
        return row;
    }

    platform::TImagePtr picture;
    TBitmapFont font;
};

TEST_F(BitmapFontDraw, TextAdvancesByWidthSpacingAndSpaces) {
    // A at 100; the pen moves 4 + 2, then 0.3 x 8 for the space: B starts at 108.4.
    font.DrawText("A B", 100, 50, 0, 2);
    EXPECT_EQ(Row(50, 99, 115), Runs({{1, Black}, {4, Red}, {4, Black}, {6, Green}, {2, Black}}));
    EXPECT_EQ(At(100, 57), Red);
    EXPECT_EQ(At(100, 58), Black);
}

TEST_F(BitmapFontDraw, UndefinedCharactersLeaveNoGap) {
    font.DrawText("AxB\xFF", 100, 50, 0, 0);
    EXPECT_EQ(Row(50, 100, 110), Runs({{4, Red}, {6, Green}, {1, Black}}));
}

// Texts are UTF-8: a character of two or three bytes is one glyph wide, a byte that starts
// no UTF-8 character is its Latin-1 character (a level file's text), and a printable
// character the font lacks shows as its question mark. Here the blue glyph is the question
// mark and é, the green one ’ (U+2019).
TEST_F(BitmapFontDraw, Utf8TextIsDrawnAndMeasuredByCharacters) {
    Parse(font, Description(1, "A=0,0,4\n?=20,0,3\nU+00E9=20,0,3\nU+2019=10,0,6\n"));
    const uint32_t Blue = 0x0000FF;
    const std::vector<uint32_t> redBlueGreen = Runs({{4, Red}, {3, Blue}, {6, Green}, {1, Black}});
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"two- and three-byte characters", "A\xC3\xA9\xE2\x80\x99"},
        {"a Latin-1 byte", "A\xE9\xE2\x80\x99"},
        {"a missing character", "A\xC3\xB1\xE2\x80\x99"},  // ñ
        // A sequence cut short: its first byte is â (missing), the lone 0x80 a control
        // character, which never showed.
        {"a cut sequence", "A\xE2\x80\xE2\x80\x99"},
    };
    for (const auto& c : cases) {
        platform::ClearScreen();
        font.DrawText(c.text, 100, 50, 0, 0);
        EXPECT_EQ(Row(50, 100, 113), redBlueGreen) << c.what;
        EXPECT_FLOAT_EQ(font.LineLength(c.text, 1), 15) << c.what;
    }
    // A word of two-byte characters wraps where the same word of one-byte ones does.
    platform::ClearScreen();
    font.DrawTextBlock("\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 100, 50, 0, 0, 14, 0);
    const std::vector<uint32_t> first = Row(50, 100, 120), second = Row(60, 100, 120);
    platform::ClearScreen();
    font.DrawTextBlock("??? ????", 100, 50, 0, 0, 14, 0);
    EXPECT_EQ(Row(50, 100, 120), first);
    EXPECT_EQ(Row(60, 100, 120), second);
    EXPECT_EQ(Row(60, 100, 112), Runs({{9, Blue}, {4, Black}})) << "the second word wrapped";
}

TEST_F(BitmapFontDraw, CentredTextStartsHalfItsLengthToTheLeft) {
    font.DrawText("AB", 100, 50, 1, 0);  // length 10
    EXPECT_EQ(Row(50, 94, 105), Runs({{1, Black}, {4, Red}, {6, Green}, {1, Black}}));
    platform::ClearScreen();
    font.DrawText("AB", 100, 50, 0x100, 0);  // only the low byte of the flag counts
    EXPECT_EQ(At(100, 50), Red);
}

TEST_F(BitmapFontDraw, ScaleAndOriginApplyToGlyphsAndAdvances) {
    platform::SetScale(2, 2);
    platform::SetOrigin(10, 5);
    font.DrawText("A B", 90, 45, 0, 2);
    // A spans 100..107 and 50..65; the pen moves (4 + 2) x 2 + 2.4 x 2 to 116.8.
    EXPECT_EQ(Row(50, 99, 129), Runs({{1, Black}, {8, Red}, {8, Black}, {12, Green}, {2, Black}}));
    EXPECT_EQ(At(100, 65), Red);
    EXPECT_EQ(At(100, 66), Black);
}

TEST_F(BitmapFontDraw, TextBlockWrapsWordsThatDoNotFit) {
    // Without a space glyph the word after a space is tested at its second letter, so the
    // fourth A stays on the first line and the fifth begins the next one, 6 pixels lower.
    font.DrawTextBlock("AAA AAA", 100, 50, 0, 0, 20, 0);
    EXPECT_EQ(Row(50, 100, 119), Runs({{12, Red}, {2, Black}, {4, Red}, {2, Black}}));
    EXPECT_EQ(Row(60, 100, 111), Runs({{8, Red}, {4, Black}}));
}

TEST_F(BitmapFontDraw, TextBlockWithASpaceGlyphTestsEveryWordAtItsStart) {
    Parse(font, Description(1, "A=0,0,4\nB=10,0,6\n =24,0,1\n"));
    font.DrawTextBlock("AAA AAA", 100, 50, 0, 0, 20, 0);
    // The space glyph is drawn and advances as well as the space itself: 12 + 2.4 + 1.
    EXPECT_EQ(Row(50, 100, 116), Runs({{12, Red}, {5, Black}}));
    EXPECT_EQ(Row(60, 100, 112), Runs({{12, Red}, {1, Black}}));
}

TEST_F(BitmapFontDraw, TextBlockBreaksAtCarriageReturnsOnlyAndCentresTheBlock) {
    font.DrawTextBlock("A\rB\nB", 100, 50, 0, 0, 0, 0);
    EXPECT_EQ(Row(50, 100, 105), Runs({{4, Red}, {2, Black}}));
    // After the CR: B, then the line feed draws nothing and B follows on the same line.
    EXPECT_EQ(Row(60, 100, 112), Runs({{12, Green}, {1, Black}}));

    platform::ClearScreen();
    font.DrawTextBlock("AAAAAAAAAA", 100, 50, 0, 0, 0, 0);  // no wrap width: no wrapping
    EXPECT_EQ(Row(50, 100, 140), Runs({{40, Red}, {1, Black}}));

    platform::ClearScreen();
    font.DrawTextBlock("A", 100, 50, 1, 0, 40, 0);  // the 40-pixel block is centred on x
    EXPECT_EQ(Row(50, 79, 84), Runs({{1, Black}, {4, Red}, {1, Black}}));
}

TEST_F(BitmapFontDraw, ScaledWrapWidthFollowsTheScale) {
    platform::SetScale(2, 2);
    // Unscaled, 20 pixels hold "AA" (16 scaled); scaled, 40 pixels hold "AA AA" too.
    font.DrawTextBlock("AA AA", 100, 50, 0, 0, 20, 1);
    EXPECT_EQ(Row(50, 100, 136), Runs({{16, Red}, {4, Black}, {16, Red}, {1, Black}}));
}

TEST_F(BitmapFontDraw, WaveTextWithoutAmplitudeMatchesDrawText) {
    font.DrawText("AB CA", 100, 50, 1, 3);
    const std::vector<uint32_t> plain = Row(53, 60, 160);
    platform::ClearScreen();
    font.DrawWaveText("AB CA", 100, 50, 37, 45, 0, 1, 3);
    EXPECT_EQ(Row(53, 60, 160), plain);
}

TEST_F(BitmapFontDraw, WaveTextPulsesEachLetterAboutItsPlace) {
    // Phase 90: sin 1, so A grows by half to 6 x 12, its corner moved up-left by (1, 2).
    // The phase then steps to 270: B shrinks by half to 3 x 4, moved by (1.5, 2).
    font.DrawWaveText("AB", 100, 50, 90, 180, 50, 0, 0);
    EXPECT_EQ(Row(48, 98, 105), Runs({{1, Black}, {6, Red}, {1, Black}}));
    EXPECT_EQ(At(99, 59), Red);
    EXPECT_EQ(At(99, 60), Black);
    EXPECT_EQ(Row(52, 104, 110), Runs({{1, Red}, {3, Green}, {3, Black}}));
    EXPECT_EQ(At(106, 51), Black);
    EXPECT_EQ(At(106, 55), Green);
    EXPECT_EQ(At(106, 56), Black);
}

}  // namespace
