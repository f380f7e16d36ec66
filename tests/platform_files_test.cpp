/*
 * Runs GoogleTest cases on the platform layer's binary reader and writer, folder listing, fatal
 * error, clock and random numbers. Reader cases take bytes from memory through OpenBytes or from
 * real files made under the test temp folder, and writer cases commit a file and then look at what
 * is left on disk. The fatal error mode, the clock and the random seed are process-wide, so those
 * cases set the state they need before they use it. Cases that build a folder of special files
 * remove it first, so leftovers of a broken run do not count.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/program.h"
#include "platform/random.h"
#include "test_support.h"

namespace {

TEST(BinaryReader, ReadsLittleEndianFieldsAndGivesZerosPastTheEnd) {
    platform::TBinaryReader r;
    // The eight bytes are used up as 01, then 34 12, then 78 56 34 12, which leaves a lone FF for
    // the read that runs over the end.
    r.OpenBytes({0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFF});
    EXPECT_EQ(r.ReadByte(), 0x01);
    EXPECT_EQ(r.ReadU16(), 0x1234);
    EXPECT_EQ(r.ReadI32(), 0x12345678);
    // One real byte left, then nothing: an i32 that straddles the end takes what is there.
    EXPECT_EQ(r.ReadI32(), 0xFF);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(r.ReadByte(), 0);
    EXPECT_EQ(r.ReadU16(), 0);
    EXPECT_EQ(r.ReadLine(), "");
    // The block starts as nines, so a sum of zero proves that ReadBlock cleared the three bytes
    // even though it reports 0 bytes read.
    uint8_t block[3] = {9, 9, 9};
    EXPECT_EQ(r.ReadBlock(block, 3), 0u);
    EXPECT_EQ(block[0] + block[1] + block[2], 0);
}

TEST(BinaryReader, LinesEndAtLfOrNulAndDropCr) {
    platform::TBinaryReader r;
    // The text holds a NUL in its middle, so the length must come from sizeof less the closing
    // NUL; strlen would stop after "second". The last line has no terminator and ends with the
    // data, and its byte above 0x7F must pass through unchanged.
    const char raw[] = "  Level one \r\nsecond\0third\xE9";
    r.OpenBytes(std::vector<uint8_t>(raw, raw + sizeof raw - 1));
    EXPECT_EQ(r.ReadLine(), "  Level one ");
    EXPECT_EQ(r.ReadLine(), "second");
    EXPECT_EQ(r.ReadLine(), "third\xE9");
    EXPECT_EQ(r.ReadLine(), "");
}

TEST(BinaryReader, BlockCutShortIsCompletedWithZeros) {
    platform::TBinaryReader r;
    r.OpenBytes({1, 2, 3});
    r.ReadByte();
    // One byte is already consumed, so two real bytes are left and the other three of the five are
    // filled with zeros.
    const auto block = r.ReadBlock(5);
    EXPECT_EQ(block, (std::vector<uint8_t>{2, 3, 0, 0, 0}));
}

TEST(BinaryReader, MissingFileIsAnEmptyReader) {
    platform::TBinaryReader r;
    EXPECT_FALSE(r.Open("no/such/file.dat"));
    EXPECT_FALSE(r.IsOpen());
    EXPECT_EQ(r.ReadI32(), 0);
}

TEST(BinaryWriter, CommitReplacesTheFileAndLeavesNoTemporary) {
    const std::string path = testing::TempDir() + "writer_test.dat";
    platform::TBinaryWriter w;
    w.WriteByte(7);
    w.WriteU16(0xBEEF);
    w.WriteI32(-2);
    // Asked for before the commit, because after a write the same path gets a different temporary
    // name, as the stale file case below checks.
    const std::string temp = platform::TemporaryNameFor(path);
    ASSERT_TRUE(w.Commit(path));
    platform::TBinaryReader r(path);
    // 1 byte, 2 for the u16 and 4 for the i32 make 7, so nothing is padded between the fields.
    EXPECT_EQ(r.GetSize(), 7u);
    EXPECT_EQ(r.ReadByte(), 7);
    EXPECT_EQ(r.ReadU16(), 0xBEEF);
    EXPECT_EQ(r.ReadI32(), -2);
    EXPECT_FALSE(platform::FileExists(path + ".new"));
    EXPECT_FALSE(platform::FileExists(temp));
    std::remove(path.c_str());
}

TEST(BinaryReader, ReadsOnlyRegularFilesOfSaneSize) {
    const std::string folder = testing::TempDir() + "reader_kinds";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    const std::string fifo = folder + "/fifo";
    // Nothing opens this FIFO for writing, so a plain blocking open for reading would hang the
    // test. The reader has to refuse it by its kind.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = folder + "/big";
    test_support::WriteBytes(big, std::vector<uint8_t>(100, 7));
    platform::TBinaryReader r;
    EXPECT_FALSE(r.Open(fifo));
    EXPECT_EQ(r.GetError(), fifo + " is not a regular file, so it is not read");
    EXPECT_FALSE(r.Open(folder));
    EXPECT_NE(r.GetError().find(" is a folder"), std::string::npos);
    // The file is one byte over the limit of 99. With the third argument true, as below, too large
    // a file is cut to the limit instead of refused, and IsCut reports it.
    EXPECT_FALSE(r.Open(big, 99));
    EXPECT_NE(r.GetError().find("is 100 bytes, more than the 99"), std::string::npos);
    ASSERT_TRUE(r.Open(big, 10, true));
    EXPECT_TRUE(r.IsCut());
    EXPECT_EQ(r.GetSize(), 10u);
    EXPECT_FALSE(r.Open(folder + "/missing"));
    EXPECT_EQ(r.GetError(), "") << "a missing file is no error: callers create it";
    std::filesystem::remove_all(folder);
}

// Interrupted saves leave "<file>.new-<process>-<n>" behind. Those of processes that have
// ended (and the one fixed ".new" name of earlier versions) are removed; a copy of the game
// that is running now keeps its own; other files are not touched.
TEST(BinaryWriter, StaleTemporaryFilesAreRemovedAndLiveOnesKept) {
    const std::string folder = testing::TempDir() + "stale_temporaries";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    // A child that exits at once gives a process id that was real and has ended. It must be reaped
    // with waitpid, because an unreaped process still holds its id. _exit skips the exit handlers
    // and stdio buffers copied from the parent.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        _exit(0);
    }
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child), alive = std::to_string(getpid());
    // Two of these five must go: the fixed ".new" name and the one with the dead child's id. The
    // one with this process's id stays, "notes.new-x" has no process number after ".new-", and
    // "s.dat" is a finished file.
    for (const std::string& name :
         std::vector<std::string>{"s.dat", "s.dat.new", "c.dat.new-" + dead + "-3",
                                  "cf.dat.new-" + alive + "-1", "notes.new-x"}) {
        test_support::WriteBytes(folder + "/" + name, {1});
    }
    EXPECT_EQ(platform::RemoveStaleTemporaries(folder), 2);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        left.push_back(entry.path().filename().string());
    }
    // directory_iterator gives entries in no set order, so the names are sorted before they are
    // compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left,
              (std::vector<std::string>{"cf.dat.new-" + alive + "-1", "notes.new-x", "s.dat"}));
    // Every write has a name of its own.
    const std::string first = platform::TemporaryNameFor(folder + "/s.dat");
    ASSERT_TRUE(platform::WriteFileReplacing(folder + "/s.dat", {2}));
    EXPECT_NE(platform::TemporaryNameFor(folder + "/s.dat"), first);
    std::filesystem::remove_all(folder);
}

TEST(BinaryWriter, CommitIntoAMissingFolderFailsAndSaysSo) {
    platform::TBinaryWriter w;
    w.WriteByte(1);
    EXPECT_FALSE(w.Commit(testing::TempDir() + "no_such_folder/x.dat"));
}

TEST(DirectoryListing, ListsNamesThenEmptyString) {
    const std::string dir = testing::TempDir() + "listing_test";
    ASSERT_TRUE(platform::MakeDirectory(dir));
    ASSERT_TRUE(platform::WriteFileReplacing(dir + "/b.dat", {1}));
    ASSERT_TRUE(platform::WriteFileReplacing(dir + "/a.dat", {1}));
    platform::TDirectoryListing list;
    ASSERT_TRUE(list.Open(dir));
    std::vector<std::string> names;
    // An empty string marks the end, which works because no folder entry has an empty name. Next
    // is called once before the loop and once after each name.
    for (std::string n = list.Next(); !n.empty(); n = list.Next()) {
        names.push_back(n);
    }
    // "b.dat" was written first, yet "a.dat" is listed first, and the "." and ".." entries are
    // part of the list.
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "a.dat", "b.dat"}));
    EXPECT_FALSE(list.Open(dir + "/missing"));
    platform::RemoveFile(dir + "/a.dat");
    platform::RemoveFile(dir + "/b.dat");
}

TEST(FatalError, TestsCatchTheMessage) {
    // Must come before the FatalError call, since the catch below depends on it throwing. If the
    // call returned instead, FAIL would report it.
    platform::ThrowOnFatalError();
    try {
        platform::FatalError("Failed to read level directory");
        FAIL() << "FatalError returned";
    } catch (const platform::TFatalError& e) {
        EXPECT_STREQ(e.what(), "Failed to read level directory");
    }
}

TEST(Clock, ManualClockIsSetAndAdvancedByHand) {
    platform::SetManualClock(1000000);
    EXPECT_EQ(platform::Millis(), 1000000);
    platform::AdvanceManualClock(33);
    EXPECT_EQ(platform::Millis(), 1000033);
    // The manual clock is shared by the whole process, so it is handed back here for the cases
    // that run later.
    platform::UseRealClock();
    EXPECT_GT(platform::Millis(), 0);
}

TEST(Random, SameSeedSameSequenceAndBoundsHold) {
    platform::SeedRandom(42);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) {
        first.push_back(platform::RandomInt(1, 6));
    }
    platform::SeedRandom(42);
    // Both ends of the range are inclusive. With a fair die the chance of missing one given face
    // in 100 throws is (5/6)^100, about one in 80 million, and the fixed seed makes the result
    // repeat from run to run.
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 100; ++i) {
        const int v = platform::RandomInt(1, 6);
        EXPECT_EQ(v, first[i]);
        sawLow |= v == 1;
        sawHigh |= v == 6;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    for (int i = 0; i < 1000; ++i) {
        const double d = platform::RandomReal(0.75, 0.95);
        EXPECT_GE(d, 0.75);
        // Unlike RandomInt, the upper bound of RandomReal is itself excluded.
        EXPECT_LT(d, 0.95);
    }
}

}  // namespace
