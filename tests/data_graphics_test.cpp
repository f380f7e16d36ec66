// The generated data/graphics tree: every picture the game loads exists, decodes with the
// game's own loader, has the size and frame count the game relies on, and is transparent
// exactly where it should be.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/robot_frames.h"
#include "assets/assets.h"
#include "assets/bitmap_font.h"
#include "view/tile_graphics.h"
#include "platform/image.h"
#include "platform/program.h"
#include "test_support.h"
#include "view/board_view.h"

namespace {

namespace fs = std::filesystem;

const std::string kDir = "data/graphics/";

bool Transparent(const platform::TImage& image, int frame, int x, int y) {
    return (image.GetPixel(frame, x, y) >> 24) == 0;
}

int CountTransparent(const platform::TImage& image, int frame) {
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            n += Transparent(image, frame, x, y);
    return n;
}

// Transparent pixels that cannot be reached from the picture's border through other
// transparent pixels: a pure-black pixel inside a sprite, which the mask would punch out.
int EnclosedHoles(const platform::TImage& image, int frame) {
    const int w = image.GetWidth(), h = image.GetHeight();
    std::vector<char> seen(size_t(w) * h, 0);
    std::vector<std::pair<int, int>> stack;
    auto push = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h || seen[size_t(y) * w + x])
            return;
        if (!Transparent(image, frame, x, y))
            return;
        seen[size_t(y) * w + x] = 1;
        stack.push_back({x, y});
    };
    for (int x = 0; x < w; ++x)
        push(x, 0), push(x, h - 1);
    for (int y = 0; y < h; ++y)
        push(0, y), push(w - 1, y);
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        push(x + 1, y), push(x - 1, y), push(x, y + 1), push(x, y - 1);
    }
    int holes = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            holes += Transparent(image, frame, x, y) && !seen[size_t(y) * w + x];
    return holes;
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

struct TStill {
    std::string file;
    int width, height;
};

// Every still picture with the size its screen position needs.
const std::vector<TStill> kStills = {
    {"loading.jpg", 1024, 768},
    {"opening.jpg", 1024, 768},
    {"closing.jpg", 1024, 768},
    {"endofset.jpg", 1024, 768},
    {"playerup.bmp", 48, 48},
    {"playerright.bmp", 48, 48},
    {"playerdown.bmp", 48, 48},
    {"playerleft.bmp", 48, 48},
    {"gameframe.png", 768, 768},
    {"mousecursor.bmp", 32, 32},
    {"static.png", 720, 720},
    {"ufo.bmp", 96, 96},
    {"jet.bmp", 112, 64},
    {"madcloud.bmp", 160, 112},
    {"cloud.png", 192, 112},
    {"scrollbutton.png", 66, 40},
    {"completed.bmp", 56, 56},
    {"uncompressingImage.png", 360, 36},
    {"gameinterface.png", 256, 768},
    {"editorinterface.png", 256, 768},
    {"commandglass.png", 256, 200},
    {"commandglassframe.png", 256, 200},
    {"levelselector.png", 1024, 768},
    {"levelSelectorBackground.png", 606, 610},
    {"playup.png", 296, 71},
    {"playdown.png", 296, 71},
    {"optionsup.png", 296, 71},
    {"optionsdown.png", 296, 71},
    {"helpup.png", 296, 71},
    {"helpdown.png", 296, 71},
    {"exitup.png", 296, 71},
    {"exitdown.png", 296, 71},
    {"backup.png", 296, 71},
    {"backdown.png", 296, 71},
    {"musicOnUp.png", 316, 80},
    {"musicOnDown.png", 316, 80},
    {"musicOffUp.png", 316, 80},
    {"musicOffDown.png", 316, 80},
    {"soundOnUp.png", 316, 80},
    {"soundOnDown.png", 316, 80},
    {"soundOffUp.png", 316, 80},
    {"soundOffDown.png", 316, 80},
    {"cloudsOnUp.png", 316, 80},
    {"cloudsOnDown.png", 316, 80},
    {"cloudsOffUp.png", 316, 80},
    {"cloudsOffDown.png", 316, 80},
    {"playmenuup.png", 100, 36},
    {"playmenudown.png", 100, 36},
    {"playrestartup.png", 140, 36},
    {"playrestartdown.png", 140, 36},
    {"previouslevelup.png", 85, 60},
    {"previousleveldown.png", 85, 60},
    {"nextlevelup.png", 85, 60},
    {"nextleveldown.png", 85, 60},
    {"levelselectormenuup.png", 154, 58},
    {"levelselectormenudown.png", 154, 58},
    {"levelselectorplayup.png", 154, 58},
    {"levelselectorplaydown.png", 154, 58},
    {"levelselectorresumeup.png", 154, 58},
    {"levelselectorresumedown.png", 154, 58},
    {"levelselectorrestartup.png", 154, 58},
    {"levelselectorrestartdown.png", 154, 58},
    {"watchbestup.png", 166, 48},
    {"watchbestdown.png", 166, 48},
    {"watchsolutionup.png", 166, 48},
    {"watchsolutiondown.png", 166, 48},
    {"helpscreen1.png", 596, 600},
    {"helpscreen2.png", 596, 600},
    {"helpscreen3.png", 596, 600},
    {"helpscreen4.png", 596, 600},
    {"helpscreen5.png", 596, 600},
    {"helpscreen6.png", 596, 600},
    {"helpscreen7.png", 596, 600},
};

TEST(DataGraphics, EveryStillPictureDecodesAtItsSize) {
    for (const TStill& s : kStills) {
        SCOPED_TRACE(s.file);
        auto image = platform::LoadImage(kDir + s.file, platform::ImageMasked);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetWidth(), s.width);
        EXPECT_EQ(image->GetHeight(), s.height);
        EXPECT_EQ(image->GetFrameCount(), 1);
    }
}

// A language's picture stands in for the English one of its name: the game places it the
// same way, so it must exist in English and have its size.
TEST(DataGraphics, EachLanguagesPicturesReplaceEnglishOnesOfTheirSize) {
    int languages = 0;
    for (const auto& folder : fs::directory_iterator(kDir)) {
        if (!folder.is_directory())
            continue;
        ++languages;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            SCOPED_TRACE(folder.path().filename().string() + "/" + name);
            auto english = platform::LoadImage(kDir + name, platform::ImageMasked);
            auto translated = platform::LoadImage(entry.path().string(), platform::ImageMasked);
            ASSERT_TRUE(english) << "no English picture of this name";
            ASSERT_TRUE(translated);
            EXPECT_EQ(translated->GetWidth(), english->GetWidth());
            EXPECT_EQ(translated->GetHeight(), english->GetHeight());
        }
    }
    // the build draws the languages of po/LINGUAS that have their translations (each of
    // which changes some picture's words)
    std::ifstream linguas(std::string(BOTFIELD_SOURCE_DIR) + "/po/LINGUAS");
    std::string line;
    int listed = 0;
    while (std::getline(linguas, line)) {
        std::istringstream words(line);
        std::string code;
        while (!line.empty() && line[0] != '#' && words >> code)
            listed +=
                fs::exists(std::string(BOTFIELD_SOURCE_DIR) + "/po/botfield-art/" + code + ".po");
    }
    EXPECT_EQ(languages, listed);
}

struct TStrip {
    std::string file;
    int frames;
};

TEST(DataGraphics, StripsHoldTheirFramesOfOneCell) {
    const std::vector<TStrip> strips = {{"layer0.png", 19},
                                        {"layer1.png", 60},
                                        {"layer2.png", 6},
                                        {"robots.png", robot_frames::Count},
                                        {"robotcommands.bmp", 13}};
    for (const TStrip& s : strips) {
        SCOPED_TRACE(s.file);
        auto image = platform::LoadAnimImage(kDir + s.file, 48, 48, 0, s.frames,
                                             platform::ImageMasked | platform::ImageFiltered);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetFrameCount(), s.frames);
        EXPECT_EQ(image->GetWidth(), 48);
        EXPECT_EQ(image->GetHeight(), 48);
    }
}

TEST(DataGraphics, AnimationDescriptionsMatchTheirStrips) {
    // at least: water; hint, four locked doors, exit; puff, fire, fuse, explosion
    const int minimumCodes[3] = {1, 6, 4};
    for (int layer = 0; layer < 3; ++layer) {
        SCOPED_TRACE(layer);
        const std::string base = kDir + "animlayer" + std::to_string(layer);
        std::vector<std::string> lines = ReadLines(base + ".dat");
        ASSERT_FALSE(lines.empty());
        const int n = std::stoi(lines[0]);
        EXPECT_GE(n, minimumCodes[layer]);
        ASSERT_GE(int(lines.size()), 1 + 2 * n);
        int total = 0;
        for (int i = 0; i < n; ++i) {
            const int frames = std::stoi(lines[1 + 2 * i]);
            const int ms = std::stoi(lines[2 + 2 * i]);
            EXPECT_GE(frames, 1);
            EXPECT_GT(ms, 0);
            total += frames;
        }
        auto strip = platform::LoadAnimImage(base + ".png", 48, 48, 0, total,
                                             platform::ImageMasked | platform::ImageFiltered);
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip->GetFrameCount(), total);
    }
}

TEST(DataGraphics, BombFuseOutlastsTheFiveSecondFuse) {
    // The lit bomb is shown only by its fuse effect (top layer, code 131), which plays once;
    // at 30 updates a second each frame lasts until the first update past its duration.
    std::vector<std::string> lines = ReadLines(kDir + "animlayer2.dat");
    ASSERT_GE(lines.size(), 7u);
    const int frames = std::stoi(lines[5]), ms = std::stoi(lines[6]);
    const double perFrame = (std::floor(ms / (1000.0 / 30)) + 1) * (1000.0 / 30);
    EXPECT_GT(frames * perFrame, 5000 + 133);  // the bomb explodes at the first poll > 5 s
}

// Pictures that cover their whole rectangle: any transparent pixel would be a pure-black
// mistake showing the screen behind.
TEST(DataGraphics, OpaquePicturesHaveNoMaskedPixel) {
    const std::vector<std::string> opaque = {"gameinterface.png",
                                             "editorinterface.png",
                                             "commandglass.png",
                                             "static.png",
                                             "helpscreen1.png",
                                             "helpscreen2.png",
                                             "helpscreen3.png",
                                             "helpscreen4.png",
                                             "helpscreen5.png",
                                             "helpscreen6.png",
                                             "helpscreen7.png",
                                             "levelSelectorBackground.png"};
    for (const std::string& file : opaque) {
        SCOPED_TRACE(file);
        auto image = platform::LoadImage(kDir + file, platform::ImageMasked);
        ASSERT_TRUE(image);
        EXPECT_EQ(CountTransparent(*image, 0), 0);
    }
    // ground tiles and water are floors: they fill their cell
    auto ground =
        platform::LoadAnimImage(kDir + "layer0.png", 48, 48, 0, 19, platform::ImageMasked);
    ASSERT_TRUE(ground);
    for (int f = 0; f < 19; ++f)
        EXPECT_EQ(CountTransparent(*ground, f), 0) << "code " << f + 1;
    auto water =
        platform::LoadAnimImage(kDir + "animlayer0.png", 48, 48, 0, 1, platform::ImageMasked);
    ASSERT_TRUE(water);
    EXPECT_EQ(CountTransparent(*water, 0), 0);
}

// Sprites sit on the floor: their surroundings are transparent, and nothing inside their
// outline is, except where a picture means to show the floor through a hole.
TEST(DataGraphics, SpritesAreMaskedOnlyAroundTheirOutline) {
    struct TSheet {
        std::string file;
        int frames;
        std::set<int> holesMeant;  // frames with an opening on purpose
        std::set<int> fullCells;   // frames that cover the cell (walls, water fillers)
    };
    std::set<int> walls = {7, 8, 20, 21, 14, 15, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 56};
    for (int c = 27; c <= 42; ++c)
        walls.insert(c);
    std::set<int> wallFrames;
    for (int c : walls)
        wallFrames.insert(c - 1);
    const std::vector<TSheet> sheets = {
        {"robots.png", robot_frames::Count, {}, {}},
        {"robotcommands.bmp", 13, {12}, {}},
        // object layer: the open door frames the floor, the nut's hole shows it
        {"layer1.png", 60, {9 - 1, 26 - 1}, wallFrames},
        {"layer2.png", 6, {}, {}},
    };
    for (const TSheet& s : sheets) {
        auto image =
            platform::LoadAnimImage(kDir + s.file, 48, 48, 0, s.frames, platform::ImageMasked);
        ASSERT_TRUE(image) << s.file;
        for (int f = 0; f < s.frames; ++f) {
            SCOPED_TRACE(s.file + " frame " + std::to_string(f));
            if (!s.holesMeant.count(f)) {
                EXPECT_EQ(EnclosedHoles(*image, f), 0);
            }
            if (!s.fullCells.count(f)) {
                EXPECT_GT(CountTransparent(*image, f), 0);
            }
            EXPECT_LT(CountTransparent(*image, f), 48 * 48);
        }
    }
    std::vector<std::string> singles = {
        "playerup.bmp", "playerright.bmp", "playerdown.bmp", "playerleft.bmp", "mousecursor.bmp",
        "ufo.bmp",      "jet.bmp",         "cloud.png",      "completed.bmp",  "scrollbutton.png"};
    // and every button, up and hover: a pill on whatever lies behind it
    for (const TStill& still : kStills) {
        const std::string& f = still.file;
        const bool button =
            f.find("up.png") != std::string::npos || f.find("Up.png") != std::string::npos ||
            f.find("down.png") != std::string::npos || f.find("Down.png") != std::string::npos;
        if (button && f.rfind("player", 0) != 0)
            singles.push_back(f);
    }
    for (const std::string& file : singles) {
        SCOPED_TRACE(file);
        auto image = platform::LoadImage(kDir + file, platform::ImageMasked);
        ASSERT_TRUE(image);
        EXPECT_EQ(EnclosedHoles(*image, 0), 0);
        EXPECT_TRUE(Transparent(*image, 0, image->GetWidth() - 1, image->GetHeight() - 1));
    }
}

TEST(DataGraphics, CursorTipIsTheTopLeftPixel) {
    auto cursor = platform::LoadImage(kDir + "mousecursor.bmp", platform::ImageMasked);
    ASSERT_TRUE(cursor);
    EXPECT_FALSE(Transparent(*cursor, 0, 1, 1));
}

// Frames with windows: the window shows what lies under it, the rim does not.
TEST(DataGraphics, FramesOpenExactlyOverTheirWindows) {
    struct TProbe {
        std::string file;
        int x, y;
        bool see;
    };
    const std::vector<TProbe> probes = {
        // the board frame around the 768x768 board; the death static covers 48..720
        {"gameframe.png", 384, 384, true},
        {"gameframe.png", 48, 48, true},
        {"gameframe.png", 719, 719, true},
        {"gameframe.png", 20, 384, false},
        {"gameframe.png", 384, 20, false},
        {"gameframe.png", 747, 747, false},
        // the selector's screen: the level picture's corner at (220, 40), the help page at
        // (214, 36) up to (809, 635), and the completed mark at (484, 332)
        {"levelselector.png", 220, 40, true},
        {"levelselector.png", 214 + 10, 36 + 10, true},
        {"levelselector.png", 800, 625, true},
        {"levelselector.png", 512, 360, true},
        {"levelselector.png", 100, 400, false},
        {"levelselector.png", 512, 700, false},
        // the drawer's frame keeps the palette visible through its middle
        {"commandglassframe.png", 128, 100, true},
        {"commandglassframe.png", 3, 100, false},
        {"commandglassframe.png", 128, 3, false},
    };
    for (const TProbe& p : probes) {
        SCOPED_TRACE(p.file + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
        auto image = platform::LoadImage(kDir + p.file, platform::ImageMasked);
        ASSERT_TRUE(image);
        EXPECT_EQ(Transparent(*image, 0, p.x, p.y), p.see);
    }
}

// Both fonts load with the game's own font reader (which stops the game on a malformed
// description), define every printable Latin-1 character, and fit where they are drawn.
TEST(DataGraphics, FontsDescribeEveryLatin1Character) {
    platform::ThrowOnFatalError();
    for (const std::string name : {"spaceage", "verdana"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<TBitmapFont> font;
        ASSERT_NO_THROW(font = TBitmapFont::Load(kDir + name + ".png",
                                                 platform::ImageMasked | platform::ImageFiltered));
        ASSERT_TRUE(font && font->GetImage());
        const platform::TImage& picture = *font->GetImage();
        EXPECT_EQ(font->GetGlyphMode(), 1);
        const int h = font->GetLineHeight();
        ASSERT_GT(h, 8);
        for (int c = 32; c <= 254; ++c) {
            if (c >= 127 && c < 160)
                continue;  // no printable characters there
            SCOPED_TRACE(c);
            ASSERT_TRUE(font->IsDefined(static_cast<unsigned char>(c)));
            const int x = int(font->GetGlyphX(c)), y = int(font->GetGlyphY(c));
            const int w = font->GetGlyphWidth(c);
            EXPECT_GT(w, 0);
            ASSERT_LE(x + w, picture.GetWidth());
            ASSERT_LE(y + h, picture.GetHeight());
            if (c == 32 || c == 160)
                continue;
            bool ink = false;
            for (int py = y; py < y + h && !ink; ++py)
                for (int px = x; px < x + w && !ink; ++px)
                    ink = !Transparent(picture, 0, px, py);
            EXPECT_TRUE(ink) << "empty glyph";
        }
    }
    platform::SetFatalErrorHandler(nullptr);
}

TEST(DataGraphics, TextFitsWhereTheGameWritesIt) {
    auto display = TBitmapFont::Load(kDir + "spaceage.png", platform::ImageMasked);
    auto body = TBitmapFont::Load(kDir + "verdana.png", platform::ImageMasked);
    ASSERT_TRUE(display && body);
    // the ticker shows nine characters from x 810 inside the 256-pixel panel
    EXPECT_LE(810 + display->LineLength("MOUNTAINS", 0), 1014);
    // the level selector centres a name as if each letter took 22 pixels with 8 of spacing
    const std::string name = "LABORATORY";
    EXPECT_NEAR(display->LineLength(name, 8), name.size() * 22.0, name.size() * 6.0);
    // hints wrap in a 180-pixel column: an ordinary word fits many times over
    EXPECT_LT(body->LineLength("robots", 0), 60);
    // lines of the wrapped block are 0.8 line heights apart and must not collide
    EXPECT_GE(int(body->GetLineHeight() * 0.8), 14);
}

// The game's own users of the tree: the asset catalogue and the tile graphics load all of
// their pictures from it, exactly as start-up does.
TEST(DataGraphics, CatalogueAndTileGraphicsLoadEveryPicture) {
    platform::ThrowOnFatalError();
    TAssets assets;
    for (const std::string& file : assets.GetMissingFiles())
        EXPECT_EQ(file.rfind(kDir, 0), std::string::npos) << file << " did not load";
    for (int n = 1; n <= TAssets::HelpPageCount; ++n)
        EXPECT_TRUE(assets.GetHelpScreen(n)) << n;
    ASSERT_TRUE(assets.GetRobotImage());
    EXPECT_EQ(assets.GetRobotImage()->GetFrameCount(), robot_frames::Count);

    TTileGraphics tiles;
    tiles.AddTileSet(kDir + "layer0.png", 19);
    tiles.AddTileSet(kDir + "layer1.png", 60);
    tiles.AddTileSet(kDir + "layer2.png", 6);
    for (int layer = 0; layer < 3; ++layer) {
        const std::string base = kDir + "animlayer" + std::to_string(layer);
        ASSERT_NO_THROW(tiles.AddAnimatedTileSet(base + ".png", base + ".dat"));
    }
    for (int layer = 0; layer < 3; ++layer) {
        SCOPED_TRACE(layer);
        ASSERT_TRUE(tiles.GetTileSet(layer));
        EXPECT_TRUE(tiles.GetTileSet(layer)->GetImage());
        EXPECT_TRUE(tiles.GetAnimationImage(layer));
    }
    // the animated codes the game uses: water; hint, locked doors, exit; puff, fire, fuse,
    // explosion
    const std::vector<std::pair<int, int>> used = {{0, 129}, {1, 129}, {1, 130}, {1, 131},
                                                   {1, 132}, {1, 133}, {1, 134}, {2, 129},
                                                   {2, 130}, {2, 131}, {2, 132}};
    for (auto [layer, code] : used) {
        EXPECT_GE(tiles.GetFrameCount(code, layer), 1) << layer << "/" << code;
        EXPECT_GT(tiles.GetFrameDuration(code, layer), 0) << layer << "/" << code;
    }
    platform::SetFatalErrorHandler(nullptr);
}

// The generator is deterministic: drawing the tree again, with the pictures of every
// language the build draws, gives the same bytes and no other file.
TEST(DataGraphics, GeneratorRepeatsItselfByteForByte) {
    const fs::path again = fs::path(test_support::TempPath("graphics_again"));
    const std::string sheet = test_support::TempPath("sheet_again.png");
#ifdef BOTFIELD_ART_LANGUAGE_ARGS
    const std::string languages = BOTFIELD_ART_LANGUAGE_ARGS;
#else
    const std::string languages;
#endif
    const std::string command = std::string(BOTFIELD_BINARY_DIR) + "/tools/artgen/artgen " +
                                BOTFIELD_SOURCE_DIR + "/content/art " + again.string() + " " +
                                sheet + " " + languages;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int compared = 0;
    std::set<std::string> drawn;
    for (const auto& entry : fs::recursive_directory_iterator(again)) {
        if (!entry.is_regular_file())
            continue;
        const std::string name = fs::relative(entry.path(), again).generic_string();
        SCOPED_TRACE(name);
        drawn.insert(name);
        EXPECT_EQ(test_support::ReadBytes(entry.path().string()),
                  test_support::ReadBytes(kDir + name));
        ++compared;
    }
    EXPECT_GT(compared, 70);
    // a language's pictures that the sources no longer make are not left in the tree
    for (const auto& entry : fs::recursive_directory_iterator(kDir)) {
        const std::string name = fs::relative(entry.path(), kDir).generic_string();
        if (entry.is_regular_file() && name.find('/') != std::string::npos) {
            EXPECT_TRUE(drawn.count(name)) << name << " is not drawn any more";
        }
    }
    EXPECT_EQ(test_support::ReadBytes(sheet),
              test_support::ReadBytes(std::string(BOTFIELD_BINARY_DIR) + "/contact_sheet.png"));
    fs::remove_all(again);
}

}  // namespace
