#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/files/player_files.h"
#include "app/files/progress_store.h"
#include "app/files/save_file.h"
#include "app/files/settings.h"
#include "app/files/window_settings.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "scoped_data_dir.h"

namespace {

TEST(PlayerFiles, TheFolderIsChosenByWhetherTheDataCanBeWritten) {
    struct TCase {
        bool writable;
        std::string xdg;
        std::string home;
        std::string expected;
    };
    const std::vector<TCase> cases = {
        {true, "/x/share", "/home/p", "data"},
        {false, "/x/share", "/home/p", "/x/share/botfield"},
        {false, "/x/share/", "/home/p", "/x/share/botfield"},
        {false, "", "/home/p", "/home/p/.local/share/botfield"},
        // A relative XDG_DATA_HOME is not to be used.
        {false, "relative/share", "/home/p", "/home/p/.local/share/botfield"},
        // Nowhere else to go: the data folder, where saving fails with its one message.
        {false, "", "", "data"},
        {false, "rel", "also-rel", "data"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ChoosePlayerFolder(c.writable, c.xdg, c.home), c.expected);
    }
}

TEST(PlayerFiles, DataNamesMoveIntoTheChosenDataFolder) {
    platform::SetDataFolder("/opt/game/share/botfield/");
    EXPECT_EQ(platform::ResolvePath("data/graphics/x.png"), "/opt/game/share/botfield/graphics/x.png");
    EXPECT_EQ(platform::ResolvePath("data"), "/opt/game/share/botfield");
    EXPECT_EQ(platform::ResolvePath("database/x"), "database/x");
    EXPECT_EQ(platform::ResolvePath("/home/p/.local/share/botfield/s.dat"),
              "/home/p/.local/share/botfield/s.dat");
    platform::SetDataFolder("");
    EXPECT_EQ(platform::ResolvePath("data/s.dat"), "data/s.dat");
}

// A data folder the game cannot write to: here one that is not there at all, which the
// game cannot create files in either (a read-only folder cannot be made for a test run by
// root, who may write anywhere).
class ReadOnlyData : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::make_unique<TScopedDataDir>(false);
        xdg = dir->GetXdgDataHome();
        TSaveFile::ResetWarning();
    }
    void TearDown() override {
        TSaveFile::ResetWarning();
        dir.reset();
    }
    std::unique_ptr<TScopedDataDir> dir;
    std::string xdg;
};

TEST_F(ReadOnlyData, ProgressSettingsAndWindowGoToTheXdgFolderInTheirUsualFormats) {
    EXPECT_EQ(PlayerFolder(), xdg + "/botfield");
    {
        TProgressStore progress;
        progress.SetCompletion(2, 1);
        progress.WriteCompletions();
        progress.SetSavePoint(4, 3, 14);
        progress.WriteSavePoints();
        TSettings settings;
        settings.SetMusic(0);
        TWindowSettings window;
        window.SetFullscreen(false);
        window.SetSize(800, 600);
        EXPECT_TRUE(window.Save());
    }
    const std::string folder = xdg + "/botfield/";
    EXPECT_EQ(ReadFileBytes(folder + "c.dat"), (std::vector<uint8_t>{2, 1}));
    EXPECT_EQ(ReadFileBytes(folder + "s.dat"), (std::vector<uint8_t>{4, 3, 14}));
    EXPECT_EQ(ReadFileBytes(folder + "cf.dat"), (std::vector<uint8_t>{0, 1, 0}));
    EXPECT_FALSE(TSaveFile::HasWarned());
    // The folder was made private to the player.
    const auto perms = std::filesystem::status(xdg + "/botfield").permissions();
    EXPECT_EQ(perms & std::filesystem::perms::others_all, std::filesystem::perms::none);

    // The next run reads them back from there.
    TProgressStore again;
    EXPECT_TRUE(again.FindCompletion(2).has_value());
    ASSERT_TRUE(again.FindSavePoint(4).has_value());
    EXPECT_EQ(again.FindSavePoint(4)->y, 14);
    TWindowSettings window;
    window.Load();
    EXPECT_FALSE(window.GetFullscreen());
    EXPECT_EQ(window.GetWidth(), 800);
    EXPECT_FALSE(std::filesystem::exists("data"));
}

// An installed data tree may be writable (the game run by root): its mark keeps the player's
// files out of it all the same.
TEST(PlayerFiles, AnInstalledDataFolderIsNeverWrittenEvenWhenItCouldBe) {
    TScopedDataDir dir;
    std::ofstream("data/installed") << "installed\n";
    EXPECT_EQ(PlayerFolder(), dir.GetXdgDataHome() + "/botfield");
    TProgressStore progress;
    progress.SetCompletion(3, 1);
    progress.WriteCompletions();
    EXPECT_TRUE(std::filesystem::exists(dir.GetXdgDataHome() + "/botfield/c.dat"));
    EXPECT_FALSE(std::filesystem::exists("data/c.dat"));
    EXPECT_FALSE(std::filesystem::exists("data/s.dat"));
}

TEST_F(ReadOnlyData, PreviewsGetTheirSubfolderMadeOnFirstUse) {
    const std::string path = PlayerFilePath("graphics/levelpreview3.png");
    EXPECT_EQ(path, xdg + "/botfield/graphics/levelpreview3.png");
    EXPECT_TRUE(std::filesystem::is_directory(xdg + "/botfield/graphics"));
}

}  // namespace
