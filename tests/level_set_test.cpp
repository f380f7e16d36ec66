#include "app/files/level_set.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "platform/program.h"
#include "scoped_data_dir.h"
#include "rules/level.h"

namespace {

// A small but complete level file: its name, a 2 x 2 map of three layers, no objects.
void WriteLevel(const std::string& file, const std::string& name) {
    std::vector<uint8_t> bytes(name.begin(), name.end());
    bytes.push_back('\n');
    for (uint8_t b : {2, 2, 3}) {
        bytes.push_back(b);
    }
    // The 2 * 2 * 3 = 12 map bytes are followed by 64 more zeros, which read as empty record
    // counts. With the name "One" the file is 4 + 3 + 12 + 64 = 83 bytes long.
    bytes.resize(bytes.size() + 2 * 2 * 3 + 64, 0);
    WriteFileBytes("data/newlevels/" + file, bytes);
}

// The count is a single byte straight after the CR LF, so "First Steps" with 12 levels takes 11 +
// 2 + 1 = 14 bytes.
void WriteHeader(int set, const std::string& name, uint8_t count) {
    std::vector<uint8_t> bytes(name.begin(), name.end());
    bytes.push_back('\r');
    bytes.push_back('\n');
    bytes.push_back(count);
    WriteFileBytes("data/newlevels/ls" + std::to_string(set) + ".dat", bytes);
}

class LevelSetTest : public testing::Test {
  protected:
    void SetUp() override {
        platform::ThrowOnFatalError();
        std::filesystem::create_directories("data/newlevels");
    }
    void TearDown() override {
        platform::SetFatalErrorHandler(nullptr);
    }
    static std::string NameOf(const std::shared_ptr<TLevel>& level) {
        return level ? level->GetName() : "(none)";
    }

    // Members are built in this order and destroyed in reverse, so the folder outlives the set.
    TScopedDataDir dir;
    TLevelSet set;
};

TEST_F(LevelSetTest, LoadsTheHeaderAndEveryLevelByItsNumber) {
    WriteHeader(1, "First Steps", 12);
    WriteLevel("ls1L3.dat", "Three");
    WriteLevel("ls1L1.dat", "One");
    WriteLevel("ls1L12.dat", "Twelve");
    set.Load(1);
    EXPECT_EQ(set.GetName(), "First Steps");
    EXPECT_EQ(set.GetCount(), 12);
    EXPECT_EQ(set.GetCurrent(), 1);
    EXPECT_EQ(NameOf(set.GetLevel(1)), "One");
    EXPECT_EQ(NameOf(set.GetLevel(3)), "Three");
    EXPECT_EQ(NameOf(set.GetLevel(12)), "Twelve");
    EXPECT_EQ(set.GetLevel(2), nullptr);
    EXPECT_EQ(set.GetLevel(0), nullptr);
    EXPECT_EQ(set.GetLevel(13), nullptr);
    EXPECT_EQ(&set.GetCurrentLevel(), set.GetLevel(1).get());
}

TEST_F(LevelSetTest, AMissingHeaderGivesTheDefaultSet) {
    WriteLevel("ls1L40.dat", "Forty");
    set.Load(1);
    EXPECT_EQ(set.GetName(), "Default Level Set");
    // Only one file exists, so 40 comes from the highest level number and not from the number of
    // files.
    EXPECT_EQ(set.GetCount(), 40);
    EXPECT_EQ(NameOf(set.GetLevel(40)), "Forty");
}

// An empty or cut-short set file once made a set of no levels, offered by the selector as
// "Level 1 of 0": it is read as a missing one, and the player is told which file it was.
TEST_F(LevelSetTest, AnEmptyOrCutShortSetFileGivesTheDefaultSetAndIsNamed) {
    WriteLevel("ls1L40.dat", "Forty");
    for (const std::string bytes : {"", "Cut short\n", "Cut short\r\n", "No line end"}) {
        SCOPED_TRACE(bytes);
        WriteFileBytes("data/newlevels/ls1.dat", std::vector<uint8_t>(bytes.begin(), bytes.end()));
        testing::internal::CaptureStderr();
        set.Load(1);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(set.GetName(), "Default Level Set");
        EXPECT_EQ(set.GetCount(), 40);
        EXPECT_EQ(NameOf(set.GetLevel(40)), "Forty");
        EXPECT_NE(said.find("data/newlevels/ls1.dat holds no level count (it is empty or cut "
                            "short); the default set of 40 levels is used."),
                  std::string::npos)
            << said;
    }
}

// A level's name taken by something that is no file is reported with what it is, so that
// starting at that level can say more than that the set has no such level.
TEST_F(LevelSetTest, ALevelNameThatIsNoFileKeepsItsReason) {
    WriteHeader(1, "Set", 3);
    std::filesystem::create_directory("data/newlevels/ls1L1.dat");
    ASSERT_EQ(mkfifo("data/newlevels/ls1L2.dat", 0600), 0);
    std::filesystem::create_symlink("/dev/zero", "data/newlevels/ls1L3.dat");
    testing::internal::CaptureStderr();
    set.Load(1);
    const std::string said = testing::internal::GetCapturedStderr();
    const struct {
        int number;
        const char* reason;
    } cases[] = {{1, "ls1L1.dat is a folder, so it is not read"},
                 {2, "ls1L2.dat is not a regular file, so it is not read"},
                 {3, "ls1L3.dat is not a regular file, so it is not read"}};
    for (const auto& c : cases) {
        EXPECT_EQ(set.GetLevel(c.number), nullptr);
        EXPECT_NE(set.GetLevelError(c.number).find(c.reason), std::string::npos)
            << set.GetLevelError(c.number);
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    }
    // A file that is simply not there has nothing to say.
    std::filesystem::remove("data/newlevels/ls1L1.dat");
    set.Reload(1);
    EXPECT_EQ(set.GetLevelError(1), "");
}

TEST_F(LevelSetTest, OnlyThisSetsLevelFilesWithANumberInRangeAreRead) {
    WriteHeader(1, "Set one", 3);
    WriteHeader(2, "Set two", 3);
    WriteLevel("ls1L2.dat", "Two");
    for (const char* stray :
         {"ls1L0.dat", "ls1L4.dat", "ls1L99999999999.dat", "ls1Lx.dat", "ls1L.dat", "ls1L-1.dat",
          "ls2L1.dat", "ls10L1.dat", "ls1L1.dat.old", "old_ls1L3.dat", "notes.txt"}) {
        WriteLevel(stray, stray);
    }
    std::filesystem::create_directory("data/newlevels/ls1L3.dat");
    set.Load(1);
    EXPECT_EQ(set.GetCount(), 3);
    EXPECT_EQ(set.GetLevel(1), nullptr);
    EXPECT_EQ(NameOf(set.GetLevel(2)), "Two");
    EXPECT_EQ(set.GetLevel(3), nullptr);
    // The first level's file is missing: the game still has a (blank) current level.
    EXPECT_EQ(set.GetCurrentLevel().GetName(), "");
}

TEST_F(LevelSetTest, StepMovesTheCurrentLevelWithinTheSet) {
    WriteHeader(1, "Three", 3);
    WriteLevel("ls1L1.dat", "One");
    WriteLevel("ls1L3.dat", "Three");
    set.Load(1);
    set.Previous();
    EXPECT_EQ(set.GetCurrent(), 1);
    set.Step(0);
    EXPECT_EQ(set.GetCurrent(), 1);
    set.Next();
    EXPECT_EQ(set.GetCurrent(), 2);  // no file for level 2: a blank level stands in
    EXPECT_EQ(set.GetCurrentLevel().GetName(), "");
    set.Next();
    EXPECT_EQ(set.GetCurrent(), 3);
    EXPECT_EQ(&set.GetCurrentLevel(), set.GetLevel(3).get());
    set.Next();
    EXPECT_EQ(set.GetCurrent(), 3);
    set.Step(-5);
    EXPECT_EQ(set.GetCurrent(), 3);
    set.Previous();
    set.Previous();
    EXPECT_EQ(&set.GetCurrentLevel(), set.GetLevel(1).get());
}

TEST_F(LevelSetTest, ReloadReadsTheFileAgainWithoutTouchingTheCurrentLevel) {
    WriteHeader(1, "Set", 3);
    WriteLevel("ls1L1.dat", "One");
    WriteLevel("ls1L3.dat", "Three");
    set.Load(1);
    set.Next();
    set.Next();
    const std::shared_ptr<TLevel> old = set.GetLevel(3);
    WriteLevel("ls1L3.dat", "Three again");
    set.Reload(3);
    // A new level object: whoever holds the old one keeps it as it was.
    EXPECT_EQ(set.GetCurrent(), 3);
    EXPECT_EQ(NameOf(old), "Three");
    EXPECT_NE(set.GetLevel(3), old);
    EXPECT_EQ(&set.GetCurrentLevel(), set.GetLevel(3).get());
    EXPECT_EQ(NameOf(set.GetLevel(3)), "Three again");

    // A file that has gone leaves no level behind; numbers outside the set are ignored.
    std::filesystem::remove("data/newlevels/ls1L3.dat");
    set.Reload(3);
    EXPECT_EQ(set.GetLevel(3), nullptr);
    set.Reload(0);
    set.Reload(4);
    WriteLevel("ls1L2.dat", "Two");
    set.Reload(2);
    EXPECT_EQ(NameOf(set.GetLevel(2)), "Two");
}

TEST_F(LevelSetTest, AnUnreadableDirectoryStopsTheGame) {
    std::filesystem::remove_all("data/newlevels");
    try {
        set.Load(1);
        ADD_FAILURE() << "no error";
    } catch (const platform::TFatalError& e) {
        EXPECT_STREQ(e.what(), "Failed to read level directory");
    }
}

TEST_F(LevelSetTest, AnEmptySetHasABlankCurrentLevel) {
    WriteHeader(1, "Empty", 0);
    set.Load(1);
    EXPECT_EQ(set.GetCount(), 0);
    EXPECT_EQ(set.GetLevel(1), nullptr);
    EXPECT_EQ(set.GetCurrentLevel().GetName(), "");
    set.Next();
    set.Previous();
    EXPECT_EQ(set.GetCurrent(), 1);
}

}  // namespace
