/*
 * Runs TProgressStore against real files and checks both the bytes on disk and what a newly built
 * store makes of them. A store reads s.dat and c.dat when it is constructed, so building a second
 * one stands for restarting the game. Setters change memory only and the Write calls put the lists
 * on disk, while RemoveSavePoint writes by itself. A save point takes three bytes (level, x, y), a
 * completion two (level, value). Reading completions prints to stdout, so those tests start their
 * capture before they build the store.
 */
#include "app/files/progress_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/files/save_file.h"
#include "platform/files.h"
#include "scoped_data_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

class ProgressStoreTest : public testing::Test {
  protected:
    // The warning state is reset through the class, not through a store, so it would otherwise
    // carry over from one test to the next.
    void SetUp() override { TSaveFile::ResetWarning(); }
    TScopedDataDir dir;
};

TEST_F(ProgressStoreTest, FirstStartCreatesBothFilesEmpty) {
    TProgressStore store;
    EXPECT_TRUE(store.GetSavePoints().empty());
    EXPECT_TRUE(store.GetCompletions().empty());
    ASSERT_TRUE(std::filesystem::exists("data/s.dat"));
    ASSERT_TRUE(std::filesystem::exists("data/c.dat"));
    EXPECT_TRUE(ReadFileBytes("data/s.dat").empty());
    EXPECT_TRUE(ReadFileBytes("data/c.dat").empty());
    EXPECT_FALSE(store.FindSavePoint(1).has_value());
    EXPECT_FALSE(store.FindCompletion(1).has_value());
}

TEST_F(ProgressStoreTest, SavePointsAreWrittenInListOrderAndSurviveARestart) {
    {
        TProgressStore store;
        store.SetSavePoint(2, 3, 14);
        store.SetSavePoint(5, 9, 1);
        // Setting alone does not write: the caller decides when.
        EXPECT_TRUE(ReadFileBytes("data/s.dat").empty());
        store.WriteSavePoints();
        // Records follow the order of the SetSavePoint calls, with no header or count: 2, 3, 14
        // and then 5, 9, 1.
        EXPECT_EQ(ReadFileBytes("data/s.dat"), (Bytes{0x02, 0x03, 0x0E, 0x05, 0x09, 0x01}));
    }
    TProgressStore again;
    const auto p = again.FindSavePoint(5);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->x, 9);
    EXPECT_EQ(p->y, 1);
    EXPECT_EQ(again.GetSavePoints().size(), 2u);
    // A name with .new in it would be a temporary file that a write left behind.
    for (const auto& entry : std::filesystem::directory_iterator("data")) {
        EXPECT_EQ(entry.path().string().find(".new"), std::string::npos) << entry.path();
    }
}

TEST_F(ProgressStoreTest, ASecondSavePointInALevelReplacesTheFirst) {
    TProgressStore store;
    store.SetSavePoint(4, 1, 2);
    store.WriteSavePoints();
    store.SetSavePoint(4, 7, 8);
    store.WriteSavePoints();
    // Three bytes and not six: the level is the key, so setting level 4 again overwrites its
    // record.
    EXPECT_EQ(ReadFileBytes("data/s.dat"), (Bytes{4, 7, 8}));

    store.SetSavePoint(6, 1, 1);
    // No Write call follows. The removal saves the whole list, which also puts level 6 on disk,
    // until now held only in memory.
    store.RemoveSavePoint(4);
    EXPECT_FALSE(store.FindSavePoint(4).has_value());
    EXPECT_EQ(ReadFileBytes("data/s.dat"), (Bytes{6, 1, 1}));
}

TEST_F(ProgressStoreTest, CompletionPrintsItsLineWhenStoredAndWhenRead) {
    {
        TProgressStore store;
        testing::internal::CaptureStdout();
        store.SetCompletion(2, 1);
        store.WriteCompletions();
        // Storing and writing together print the line once, not once each.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "levelNumber2\n");
        EXPECT_EQ(ReadFileBytes("data/c.dat"), (Bytes{2, 1}));
        store.SetCompletion(2, 1);
        store.WriteCompletions();
        EXPECT_EQ(ReadFileBytes("data/c.dat"), (Bytes{2, 1}));
    }
    WriteFileBytes("data/c.dat", {2, 1, 7, 1});
    testing::internal::CaptureStdout();
    TProgressStore again;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "levelNumber2\nlevelNumber7\n");
    ASSERT_TRUE(again.FindCompletion(7).has_value());
    EXPECT_EQ(again.FindCompletion(7)->value, 1);
}

TEST_F(ProgressStoreTest, RecordsCutShortAreCompletedWithZeros) {
    // The first three bytes are a whole record. The lone 9 starts a second one, whose missing x
    // and y read as 0.
    WriteFileBytes("data/s.dat", {3, 4, 5, 9});
    WriteFileBytes("data/c.dat", {8});
    testing::internal::CaptureStdout();
    TProgressStore store;
    // Ends the capture and drops the text; googletest allows only one stdout capture at a time.
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(store.GetSavePoints().size(), 2u);
    EXPECT_EQ(store.GetSavePoints()[1].level, 9);
    EXPECT_EQ(store.GetSavePoints()[1].x, 0);
    EXPECT_EQ(store.GetSavePoints()[1].y, 0);
    // A completion with value 0 still counts as found.
    ASSERT_TRUE(store.FindCompletion(8).has_value());
    EXPECT_EQ(store.FindCompletion(8)->value, 0);
}

TEST_F(ProgressStoreTest, NumbersAboveAByteKeepTheirLowBits) {
    TProgressStore store;
    store.SetSavePoint(257, 300, 2);
    store.WriteSavePoints();
    // 257 is 256 + 1 and is stored as 1; 300 is 256 + 44 and is stored as 44.
    EXPECT_EQ(ReadFileBytes("data/s.dat"), (Bytes{1, 44, 2}));
}

TEST_F(ProgressStoreTest, FailedWriteLeavesTheOldFileWhole) {
    TProgressStore store;
    store.SetSavePoint(1, 2, 3);
    store.WriteSavePoints();
    // A folder in the way of the next temporary file makes the write fail.
    std::filesystem::create_directory(platform::TemporaryNameFor("data/s.dat"));
    store.SetSavePoint(1, 5, 5);
    testing::internal::CaptureStderr();
    store.WriteSavePoints();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("data/s.dat"), std::string::npos);
    // The disk keeps the last good write (x 2) while the store goes on with the new value (x 5).
    EXPECT_EQ(ReadFileBytes("data/s.dat"), (Bytes{1, 2, 3}));
    EXPECT_EQ(store.FindSavePoint(1)->x, 5);
}

// What is not a regular file is never read (a FIFO once hung the start, a link to
// /dev/zero read without end) and never replaced at start: the player may have put it there.
TEST_F(ProgressStoreTest, FilesThatAreNoRegularFilesAreReportedAndLeftAlone) {
    const struct {
        const char* what;
        void (*make)(const char* path);
    } cases[] = {
        {"a FIFO", [](const char* path) { ASSERT_EQ(mkfifo(path, 0600), 0); }},
        {"a link to /dev/zero",
         [](const char* path) { std::filesystem::create_symlink("/dev/zero", path); }},
        {"a folder", [](const char* path) { std::filesystem::create_directory(path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* path : {"data/s.dat", "data/c.dat"}) {
            // Clears what the case before left in place. For the link this removes the link
            // itself, not /dev/zero.
            std::filesystem::remove(path);
            c.make(path);
        }
        testing::internal::CaptureStderr();
        TProgressStore store;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(store.GetSavePoints().empty());
        EXPECT_TRUE(store.GetCompletions().empty());
        EXPECT_NE(err.find("data/s.dat is"), std::string::npos) << err;
        EXPECT_NE(err.find("data/c.dat is"), std::string::npos) << err;
        // Would be true if the store had put an empty file of its own there, as it does on a first
        // start.
        EXPECT_FALSE(std::filesystem::is_regular_file("data/s.dat"));
    }
}

// A 20 MB c.dat once took 22 s and printed ten million lines. The game never writes more
// than one record per level number, so only that many records are read.
TEST_F(ProgressStoreTest, AnOversizedFileIsReadOnlyAsFarAsTheGameEverWritesIt) {
    Bytes big;
    for (int i = 0; i < 1000000; ++i) {
        // The cast wraps 256 to 299 round to 0 to 43, so the first 256 records hold levels 0 to
        // 255 once each, and repeats begin only at record 256.
        big.push_back(uint8_t(i % 300));
        big.push_back(1);
    }
    WriteFileBytes("data/c.dat", big);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    TProgressStore store;
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 256);
    EXPECT_EQ(store.GetCompletions().size(), 256u);
    // Level 255 sits in the last record inside the limit, so this catches a read that stops one
    // record short.
    EXPECT_TRUE(store.FindCompletion(255).has_value());
    EXPECT_NE(err.find("data/c.dat is longer than the game ever writes it"), std::string::npos)
        << err;
    EXPECT_EQ(ReadFileBytes("data/c.dat").size(), big.size()) << "not rewritten at start";
}

TEST(ProgressStoreWithoutDataFolder, PlayGoesOnInMemoryWithOneWarning) {
    TScopedDataDir dir(false);
    // Nor can the player's own folder be made.
    dir.BlockPlayerFolder();
    // A plain TEST has no fixture SetUp, so the reset is done here.
    TSaveFile::ResetWarning();
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    TProgressStore store;
    store.SetSavePoint(3, 4, 5);
    store.WriteSavePoints();
    store.SetCompletion(3, 1);
    store.WriteCompletions();
    // The third call that tries to write, after one for each list; all three together may give
    // only one line on stderr.
    store.RemoveSavePoint(3);
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(store.FindSavePoint(3).has_value());
    EXPECT_TRUE(store.FindCompletion(3).has_value());
    EXPECT_NE(err.find("cannot be saved"), std::string::npos);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

}  // namespace
