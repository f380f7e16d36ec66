#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/program.h"
#include "platform/random.h"

namespace {

TEST(BinaryReader, ReadsLittleEndianFieldsAndGivesZerosPastTheEnd) {
    platform::TBinaryReader r;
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
    uint8_t block[3] = {9, 9, 9};
    EXPECT_EQ(r.ReadBlock(block, 3), 0u);
    EXPECT_EQ(block[0] + block[1] + block[2], 0);
}

TEST(BinaryReader, LinesEndAtLfOrNulAndDropCr) {
    platform::TBinaryReader r;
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
    ASSERT_TRUE(w.Commit(path));
    platform::TBinaryReader r(path);
    EXPECT_EQ(r.GetSize(), 7u);
    EXPECT_EQ(r.ReadByte(), 7);
    EXPECT_EQ(r.ReadU16(), 0xBEEF);
    EXPECT_EQ(r.ReadI32(), -2);
    EXPECT_FALSE(platform::FileExists(path + ".new"));
    std::remove(path.c_str());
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
    for (std::string n = list.Next(); !n.empty(); n = list.Next()) {
        names.push_back(n);
    }
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "a.dat", "b.dat"}));
    EXPECT_FALSE(list.Open(dir + "/missing"));
    platform::RemoveFile(dir + "/a.dat");
    platform::RemoveFile(dir + "/b.dat");
}

TEST(FatalError, TestsCatchTheMessage) {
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
        EXPECT_LT(d, 0.95);
    }
}

}  // namespace
