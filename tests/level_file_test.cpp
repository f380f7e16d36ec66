#include <gtest/gtest.h>

#include <filesystem>

#include "app/files/level_set.h"
#include "platform/random.h"
#include "scoped_data_dir.h"
#include "test_support.h"
#include "world_fixture.h"

namespace {

using fixture::TLevelFile;

class LevelFile : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetManualClock(1000000);
    }
    // A 20x15x3 map of plain floor with three bombs in it.
    static TLevelFile Header() {
        TLevelFile f;
        f.Line("  Level one \r").Bytes({20, 15, 3}).Fill(300, 2).Fill(300, 0).Fill(300, 0);
        f.bytes[f.bytes.size() - 300 + 5] = 6;
        f.bytes[f.bytes.size() - 300 + 25] = 6;
        f.bytes[f.bytes.size() - 1] = 6;
        return f;
    }
    std::shared_ptr<TLevel> level = std::make_shared<TLevel>();
};

TEST_F(LevelFile, FileEndingAfterItsMapLoadsEmptySections) {
    TLevelFile f = Header();
    level->LoadBytes(f.bytes);
    EXPECT_EQ(level->GetName(), "Level one");
    EXPECT_EQ(level->GetMap().GetWidth(), 20);
    EXPECT_EQ(level->GetMap().GetGround(19, 14), 2);
    EXPECT_TRUE(level->GetRobots().GetList().Empty());
    EXPECT_TRUE(level->GetLasers().GetItems().Empty());
    EXPECT_TRUE(level->GetHints().GetList().empty());
    EXPECT_TRUE(level->GetSwitches().GetList().empty());
    EXPECT_TRUE(level->GetCommandTiles().GetTiles().empty());
    EXPECT_EQ(level->GetPlayer().GetColumn(), 0);
    EXPECT_EQ(level->GetPlayer().GetRow(), 0);
    for (int k = 1; k <= 11; ++k) {
        EXPECT_EQ(level->GetCommandStock(k), 0);
    }
    // Bombs come from the map, in column order.
    ASSERT_EQ(level->GetBombs().GetList().Size(), 3u);
    EXPECT_EQ(level->GetBombs().GetList()[0]->GetColumn(), 5);
    EXPECT_EQ(level->GetBombs().GetList()[1]->GetColumn(), 5);
    EXPECT_EQ(level->GetBombs().GetList()[2]->GetColumn(), 19);
}

TEST_F(LevelFile, EverySectionFeedsItsObjects) {
    TLevelFile f = Header();
    f.I32(3)
        .Bytes({4, 5, 6, 2, 50, 0, 1})  // pusher robot facing right, speed 50, moving
        .Bytes({4, 5, 1, 1, 60, 0, 2})  // the same load cell: skipped
        .Bytes({7, 7, 9, 1, 50, 0, 1})  // kind 9 has no picture: skipped
        .I32(1)
        .Bytes({5, 7, 2, 2, 0})  // lit laser facing right, no push
        .I32(2)
        .Bytes({3, 3})
        .Line("Mind the gap\r")
        .Bytes({3, 3})
        .Line("second")
        .I32(1)
        .Bytes({3, 4, 0, 2, 5, 4, 1, 6, 4, 2})
        .Bytes({9, 8})  // player start
        .Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
        .I32(3)
        .Bytes({2, 2, 5, 3, 3, 12, 4, 4, 11});
    level->LoadBytes(f.bytes);
    ASSERT_EQ(level->GetRobots().GetList().Size(), 1u);
    const TRobot& robot = *level->GetRobots().GetList()[0];
    EXPECT_EQ(robot.GetKind(), 6);
    EXPECT_EQ(robot.GetX(), 4 * 48.0);
    EXPECT_EQ(robot.GetMsPerFrame(), 150);
    auto laser = level->GetLasers().FindByStart(5, 7);
    ASSERT_TRUE(laser);
    EXPECT_EQ(laser->GetFacing(), TDirection::Right);
    EXPECT_EQ(laser->GetLit(), 2);
    ASSERT_NE(level->GetHints().FindAt(3, 3), nullptr);
    EXPECT_EQ(level->GetHints().FindAt(3, 3)->GetText(), "Mind the gap");
    ASSERT_EQ(level->GetSwitches().GetList().size(), 1u);
    const TSwitch& sw = level->GetSwitches().GetList()[0];
    EXPECT_EQ(sw.GetHold(), 0);
    ASSERT_EQ(sw.GetTargets().size(), 2u);
    EXPECT_EQ(sw.GetTargets()[1].GetColumn(), 6);
    EXPECT_EQ(sw.GetTargets()[1].GetKind(), 2);
    EXPECT_EQ(level->GetPlayer().GetColumn(), 9);
    EXPECT_EQ(level->GetPlayer().GetRow(), 8);
    EXPECT_EQ(level->GetCommandStock(1), 1);
    EXPECT_EQ(level->GetCommandStock(11), 11);
    // Kind 12 does not exist: that tile is skipped.
    ASSERT_EQ(level->GetCommandTiles().GetTiles().size(), 2u);
    EXPECT_EQ(level->GetCommandTiles().GetTiles()[1].GetCommand(), 11);
    EXPECT_EQ(level->GetCommandTiles().GetTiles()[1].GetLocked(), 1);
}

TEST_F(LevelFile, NegativeRobotCountReadsNoRecords) {
    TLevelFile f = Header();
    f.I32(-1).I32(1).Bytes({5, 7, 2, 2, 0});
    level->LoadBytes(f.bytes);
    EXPECT_TRUE(level->GetRobots().GetList().Empty());
    EXPECT_EQ(level->GetLasers().GetItems().Size(), 1u);
}

// The board's 300 cells: one object of a kind per cell is the most a level can need.
// Counts up to that in a short file: only records that start inside the file are created,
// and a record cut short is completed with zeros.
TEST_F(LevelFile, CountsWithinTheBoardAreBoundedByTheFileSize) {
    struct TCase {
        const char* what;
        TLevelFile tail;
    };
    const TCase cases[] = {
        {"robots", TLevelFile().I32(300).Bytes({1, 1, 1, 2, 50, 0, 1, 2, 2, 1})},
        {"lasers", TLevelFile().I32(0).I32(300).Bytes({1, 1, 2, 2, 0, 9})},
        {"hints", TLevelFile().I32(0).I32(0).I32(300).Bytes({1, 1}).Line("x")},
        {"switches", TLevelFile().I32(0).I32(0).I32(0).I32(300).Bytes({1, 1, 0, 255, 2})},
        {"tiles",
         TLevelFile().I32(0).I32(0).I32(0).I32(0).Fill(13, 0).I32(300).Bytes({1, 1, 1, 2, 2})},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TLevelFile f = Header();
        f.bytes.insert(f.bytes.end(), c.tail.bytes.begin(), c.tail.bytes.end());
        level->LoadBytes(f.bytes);
        const std::string what = c.what;
        if (what == "robots") {
            // The second record is cut after 3 bytes: kind 1, facing 0 -> skipped.
            EXPECT_EQ(level->GetRobots().GetList().Size(), 1u);
        } else if (what == "lasers") {
            ASSERT_EQ(level->GetLasers().GetItems().Size(), 2u);
            EXPECT_EQ(level->GetLasers().GetItems()[1]->GetStartX(), 9);
            EXPECT_EQ(level->GetLasers().GetItems()[1]->GetFacing(), TDirection::None);
        } else if (what == "hints") {
            EXPECT_EQ(level->GetHints().GetList().size(), 1u);
        } else if (what == "switches") {
            ASSERT_EQ(level->GetSwitches().GetList().size(), 1u);
            EXPECT_EQ(level->GetSwitches().GetList()[0].GetTargets().size(), 1u);
        } else {
            // The cut second record reads kind 0, which is skipped.
            EXPECT_EQ(level->GetCommandTiles().GetTiles().size(), 1u);
        }
    }
}

// A count beyond the board's cells is a damaged file: refused whole, with the reason, even
// when the records it promises are not there (a few bytes must not cost minutes of loading).
TEST_F(LevelFile, CountsBeyondTheBoardAreRefused) {
    struct TCase {
        const char* what;
        TLevelFile tail;
    };
    const TCase cases[] = {
        {"301 robots", TLevelFile().I32(301).Bytes({1, 1, 1, 2, 50, 0, 1})},
        {"2147483647 lasers", TLevelFile().I32(0).I32(0x7FFFFFFF).Bytes({1, 1, 2, 2, 0})},
        {"301 hints", TLevelFile().I32(0).I32(0).I32(301).Bytes({1, 1}).Line("x")},
        {"1000 switches", TLevelFile().I32(0).I32(0).I32(0).I32(1000).Bytes({1, 1, 0, 0})},
        {"301 command tiles", TLevelFile().I32(0).I32(0).I32(0).I32(0).Fill(13, 0).I32(301)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TLevelFile f = Header();
        f.bytes.insert(f.bytes.end(), c.tail.bytes.begin(), c.tail.bytes.end());
        EXPECT_FALSE(level->LoadBytes(f.bytes));
        EXPECT_NE(level->GetLoadError().find(std::string(c.what) + ", but its 20 x 15 board"),
                  std::string::npos)
            << level->GetLoadError();
        EXPECT_EQ(level->GetMap().GetWidth(), 0);
        EXPECT_TRUE(level->GetRobots().GetList().Empty());
        EXPECT_TRUE(level->GetBombs().GetList().Empty());
    }
    // The level set leaves such a level out and names the file.
    TScopedDataDir dir;
    std::filesystem::create_directories("data/newlevels");
    TLevelFile f = Header();
    f.I32(301);
    test_support::WriteBytes("data/newlevels/ls1L2.dat", f.bytes);
    TLevelSet set;
    testing::internal::CaptureStderr();
    set.Load(1);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(set.GetLevel(2), nullptr);
    EXPECT_NE(printed.find("data/newlevels/ls1L2.dat"), std::string::npos) << printed;
    EXPECT_NE(printed.find("301 robots"), std::string::npos) << printed;
}

// The fullest board a file can describe: 255 x 255 cells, a robot on all but the last row's
// cells, and one more record for a cell already taken (skipped, as the first robot of a cell
// wins). Loading must stay linear in the records, and the level must play. The robots stand
// still, so that what is measured here is loading, not the robots' checks against each other.
TEST_F(LevelFile, AFullBoardOfRobotsLoadsAndPlays) {
    TLevelFile f;
    f.Line("Crowd").Bytes({255, 255, 3}).Fill(255 * 255, 2).Fill(255 * 255 * 2, 0);
    f.I32(254 * 254 + 1);
    for (int y = 0; y < 254; ++y) {
        for (int x = 0; x < 254; ++x) {
            f.Bytes({x, y, 1 + (x + y) % 7, 1 + x % 4, 50, 0, 2});
        }
    }
    f.Bytes({3, 3, 2, 2, 60, 0, 1});
    f.I32(0).I32(0).I32(0).Bytes({254, 254}).Fill(11, 0).I32(0);
    ASSERT_TRUE(level->LoadBytes(f.bytes)) << level->GetLoadError();
    const auto& robots = level->GetRobots().GetList();
    ASSERT_EQ(robots.Size(), 254u * 254u);
    EXPECT_EQ(robots[3 * 254 + 3]->GetKind(), 1 + 6 % 7) << "the first robot of a cell wins";
    EXPECT_EQ(robots[robots.Size() - 1]->GetLoadX(), 253);
    int64_t now = 1000000;
    level->Begin(now);
    for (int frame = 0; frame < 3; ++frame) {
        now += 33;
        level->Advance(now);
        level->Walk(TDirection::Left, now);
    }
    EXPECT_EQ(level->GetPlayer().GetDead(), 0);
    EXPECT_EQ(robots.Size(), 254u * 254u);
}

TEST_F(LevelFile, MissingFileLeavesAnEmptyLevel) {
    EXPECT_FALSE(level->Load("no/such/level.dat"));
    EXPECT_EQ(level->GetMap().GetWidth(), 0);
}

TEST_F(LevelFile, OneLayerMapIsReadSafely) {
    TLevelFile f;
    f.Line("thin").Bytes({3, 3, 1}).Fill(9, 6);
    level->LoadBytes(f.bytes);
    EXPECT_EQ(level->GetMap().GetStore().size(), 9u);
    EXPECT_FALSE(level->GetMap().IsBomb(1, 1));  // there is no top layer
    level->GetMap().PlaceFire(1, 1);
    EXPECT_EQ(level->GetMap().GetGround(1, 1), 6);
}

}  // namespace

namespace {

// Whatever the bytes, a level loads, begins and plays without touching memory it does
// not own (the sanitizer build checks that).
TEST(LevelFileRobustness, GarbageAndCutFilesPlayWithoutFaults) {
    platform::SeedRandom(7);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        std::vector<uint8_t> bytes;
        const int size = platform::RandomInt(0, 3000);
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<uint8_t>(platform::RandomInt(0, 255)));
        }
        if (round % 2 == 0 && size > 4) {
            // A plausible header: a small map, so the records after it get read.
            bytes[0] = 'x';
            bytes[1] = '\n';
            bytes[2] = static_cast<uint8_t>(platform::RandomInt(0, 20));
            bytes[3] = static_cast<uint8_t>(platform::RandomInt(0, 20));
            bytes[4] = static_cast<uint8_t>(platform::RandomInt(0, 4));
        }
        auto level = std::make_shared<TLevel>();
        platform::SetManualClock(1000000);
        level->LoadBytes(bytes);
        level->Begin(platform::Millis());
        for (int frame = 0; frame < 60; ++frame) {
            platform::AdvanceManualClock(33);
            level->Tick(platform::Millis());
            level->GetPlayer().Move(*level, DirectionFromNumber(1 + frame % 4), 1);
        }
    }
}

}  // namespace
