#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/files/player_files.h"
#include "app/files/save_file.h"
#include "app/files/window_settings.h"
#include "platform/display.h"
#include "scoped_data_dir.h"

namespace {

TEST(WindowSettings, DamagedTextKeepsTheDefaultsForWhatItCannotSay) {
    struct TCase {
        std::string text;
        bool fullscreen;
        int width;
        int height;
    };
    // A missing key is no error: width=1280 alone is taken with the default height, giving
    // 1280x768. A width out of range also drops a good height, so 600 does not replace 768.
    const std::vector<TCase> cases = {
        {"fullscreen=0\nwidth=800\nheight=600\n", false, 800, 600},
        {"fullscreen=0\r\nwidth=1280\r\nheight=720", false, 1280, 720},
        {"", true, 1024, 768},
        {"garbage\n\x01\x02=\xff\n", true, 1024, 768},
        {"fullscreen=yes\nwidth=-5\nheight=abc\n", true, 1024, 768},
        // A size out of range, or half a size, keeps the whole default size.
        {"width=100000\nheight=600\n", true, 1024, 768},
        {"width=10\nheight=10\n", true, 1024, 768},
        {"width=1280\n", true, 1280, 768},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        TWindowSettings window;
        window.Parse(c.text);
        EXPECT_EQ(window.GetFullscreen(), c.fullscreen);
        EXPECT_EQ(window.GetWidth(), c.width);
        EXPECT_EQ(window.GetHeight(), c.height);
    }
}

TEST(WindowSettings, SavedAndLoadedBesideTheOtherPlayerFiles) {
    TScopedDataDir dir;
    ResetPlayerFolder();
    TWindowSettings window;
    window.Load();  // no file yet: the defaults
    EXPECT_TRUE(window.GetFullscreen());
    window.SetFullscreen(false);
    // These values all differ from the defaults, so the second object can match them only by
    // reading the saved file.
    window.SetSize(1100, 700);
    ASSERT_TRUE(window.Save());
    TWindowSettings next;
    next.Load();
    EXPECT_FALSE(next.GetFullscreen());
    EXPECT_EQ(next.GetWidth(), 1100);
    EXPECT_EQ(next.GetHeight(), 700);
    // A file far too long for settings is not read at all.
    WriteFileText("data/window.cfg", "fullscreen=0\n" + std::string(100000, 'x'));
    TWindowSettings huge;
    huge.Load();
    // The file begins with fullscreen=0, so true here shows that not even its first line was used.
    EXPECT_TRUE(huge.GetFullscreen());
    ResetPlayerFolder();
}

// A folder in the place of window.cfg was reported as progress that cannot be saved.
TEST(WindowSettings, AFolderInTheirPlaceIsToldAsTheWindowSettings) {
    TScopedDataDir dir;
    ResetPlayerFolder();
    TSaveFile::ResetWarning();
    std::filesystem::create_directory("data/window.cfg");
    TWindowSettings window;
    testing::internal::CaptureStderr();
    window.Load();
    window.SetSize(1100, 700);
    EXPECT_FALSE(window.Save());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("The window settings are not read: data/window.cfg is a folder"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("The window settings cannot be saved: data/window.cfg is a folder."),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("Progress"), std::string::npos) << said;
    // The progress warning is still there to be given once for the progress.
    EXPECT_FALSE(TSaveFile::HasWarned());
    EXPECT_TRUE(std::filesystem::is_directory("data/window.cfg"));
    ResetPlayerFolder();
}

TEST(WindowSettings, AWindowNeverOpensLargerThanTheDesktop) {
    struct TCase {
        int wantW, wantH, deskW, deskH, w, h;
    };
    const std::vector<TCase> cases = {
        {1024, 768, 1280, 800, 1024, 768},
        {1024, 768, 800, 600, 800, 600},
        // Too big: scaled down whole, keeping its shape.
        {2048, 1536, 1280, 800, 1066, 800},
        {1600, 600, 1280, 1024, 1280, 480},
        // Unknown desktop: the wanted size.
        {1024, 768, 0, 0, 1024, 768},
    };
    for (const TCase& c : cases) {
        int w = 0;
        int h = 0;
        // The smaller ratio scales both sides and the fraction is cut off: 2048x1536 on 1280x800
        // uses 800 / 1536, so the width 1066.67 becomes 1066.
        platform::detail::FitWindowToDesktop(c.wantW, c.wantH, c.deskW, c.deskH, w, h);
        EXPECT_EQ(w, c.w) << c.wantW << "x" << c.wantH << " on " << c.deskW << "x" << c.deskH;
        EXPECT_EQ(h, c.h) << c.wantW << "x" << c.wantH << " on " << c.deskW << "x" << c.deskH;
        // For an unknown desktop the bound is the result itself, so the check passes at whatever
        // size.
        EXPECT_LE(w, c.deskW > 0 ? c.deskW : w);
        EXPECT_LE(h, c.deskH > 0 ? c.deskH : h);
    }
}

}  // namespace
