#include "app/files/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "assets/assets.h"
#include "app/files/save_file.h"
#include "platform/files.h"
#include "scoped_data_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

class SettingsTest : public testing::Test {
  protected:
    void SetUp() override {
        TSaveFile::ResetWarning();
    }
    TScopedDataDir dir;
};

TEST_F(SettingsTest, FirstStartWritesTheDefaults) {
    TSettings settings;
    EXPECT_EQ(settings.GetMusic(), 1);
    EXPECT_EQ(settings.GetSound(), 1);
    EXPECT_EQ(settings.GetPreviewsDone(), 0);
    EXPECT_EQ(ReadFileBytes("data/cf.dat"), (Bytes{1, 1, 0}));

    // The start-up previews step sets the flag and saves; the flag alone does not write.
    settings.SetPreviewsDone(1);
    EXPECT_EQ(ReadFileBytes("data/cf.dat"), (Bytes{1, 1, 0}));
    settings.Save();
    EXPECT_EQ(ReadFileBytes("data/cf.dat"), (Bytes{1, 1, 1}));
}

// An empty file is not a missing one: it reads as 0, 0, 0, while a first start without a file
// gives 1, 1, 0.
TEST_F(SettingsTest, ReadsTheStoredFlagsAndZerosPastTheEnd) {
    struct Case {
        Bytes file;
        int music, sound, previews;
    };
    const Case cases[] = {
        {{0, 1, 1}, 0, 1, 1}, {{1, 0, 0}, 1, 0, 0},
        {{0}, 0, 0, 0},                                    // cut short: missing bytes read as 0
        {{}, 0, 0, 0},        {{1, 1, 1, 9, 9}, 1, 1, 1},  // trailing bytes are not ours
    };
    for (const Case& c : cases) {
        WriteFileBytes("data/cf.dat", c.file);
        TSettings settings;
        EXPECT_EQ(settings.GetMusic(), c.music);
        EXPECT_EQ(settings.GetSound(), c.sound);
        EXPECT_EQ(settings.GetPreviewsDone(), c.previews);
        // Reading an existing file never rewrites it.
        EXPECT_EQ(ReadFileBytes("data/cf.dat"), c.file);
    }
}

TEST_F(SettingsTest, SwitchingMusicOrSoundSavesAtOnce) {
    TSettings settings;
    settings.SetMusic(0);
    EXPECT_EQ(settings.GetMusic(), 0);
    EXPECT_EQ(ReadFileBytes("data/cf.dat"), (Bytes{0, 1, 0}));
    settings.SetSound(0);
    EXPECT_EQ(ReadFileBytes("data/cf.dat"), (Bytes{0, 0, 0}));
    settings.SetMusic(1);
    EXPECT_EQ(ReadFileBytes("data/cf.dat"), (Bytes{1, 0, 0}));

    // A second object has to get its values from the file, which shows that the switches reached
    // the disk.
    TSettings reread;
    EXPECT_EQ(reread.GetMusic(), 1);
    EXPECT_EQ(reread.GetSound(), 0);
    // No temporary file may stay behind after a successful save.
    for (const auto& entry : std::filesystem::directory_iterator("data")) {
        EXPECT_EQ(entry.path().string().find(".new"), std::string::npos) << entry.path();
    }
}

// The flyovers' switch is a fourth byte that says "hidden": a file of an earlier build (three
// bytes, or fewer) keeps them on, and an earlier build reads its three bytes as before.
TEST_F(SettingsTest, TheFlyoversChoiceRoundTripsAndOlderFilesKeepThemOn) {
    const struct {
        Bytes file;
        bool flyovers;
    } cases[] = {{{1, 1, 1}, true}, {{0, 1}, true}, {{}, true}, {{1, 1, 1, 0}, true},
                 {{1, 1, 1, 1}, false}, {{1, 1, 1, 7, 9}, false}};
    for (const auto& c : cases) {
        WriteFileBytes("data/cf.dat", c.file);
        EXPECT_EQ(TSettings().GetFlyovers(), c.flyovers) << c.file.size();
    }
    WriteFileBytes("data/cf.dat", {0, 1, 1});
    TSettings settings;
    settings.SetFlyovers(false);
    EXPECT_EQ(ReadFileBytes("data/cf.dat"), (Bytes{0, 1, 1, 1}));
    TSettings reread;
    EXPECT_FALSE(reread.GetFlyovers());
    EXPECT_EQ(reread.GetMusic(), 0);
    EXPECT_EQ(reread.GetPreviewsDone(), 1);
    reread.SetFlyovers(true);
    EXPECT_EQ(ReadFileBytes("data/cf.dat"), (Bytes{0, 1, 1}));
    EXPECT_TRUE(TSettings().GetFlyovers());
}

TEST_F(SettingsTest, FailedWriteLeavesTheOldFileWhole) {
    WriteFileBytes("data/cf.dat", {1, 1, 1});
    TSettings settings;
    // A folder in the way of the next temporary file makes the write fail before the rename.
    std::filesystem::create_directory(platform::TemporaryNameFor("data/cf.dat"));
    testing::internal::CaptureStderr();
    settings.SetSound(0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("data/cf.dat"), std::string::npos);
    EXPECT_EQ(ReadFileBytes("data/cf.dat"), (Bytes{1, 1, 1}));
    // The switch still holds in memory, though the file keeps the old value.
    EXPECT_EQ(settings.GetSound(), 0);
}

TEST(SettingsWithoutDataFolder, PlayGoesOnInMemoryWithOneWarning) {
    TScopedDataDir dir(false);
    // Nor can the player's own folder be made.
    dir.BlockPlayerFolder();
    TSaveFile::ResetWarning();
    testing::internal::CaptureStderr();
    TSettings settings;
    settings.SetMusic(0);
    settings.SetSound(0);
    settings.Save();
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(settings.GetMusic(), 0);
    EXPECT_EQ(settings.GetSound(), 0);
    EXPECT_NE(err.find("cannot be saved"), std::string::npos);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(std::filesystem::exists("data"));
}

}  // namespace
