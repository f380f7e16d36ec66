// The designer's par in commands, counted by playing a solution off-screen: known in the
// level selector for a shipped level before anyone watched it, the same count a watched
// win gives, and nothing (no crash, no hang, the game's state untouched) for a replay that
// does not win.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/files/level_records.h"
#include "app/par_counter.h"
#include "app/replays/replay_library.h"
#include "app/screens/level_selector.h"
#include "app_fixture.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/random.h"
#include "rules/player.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Set 1 as the build made it: its levels, their solutions and the par counted beside each.
class ShippedParTest : public app_fixture::TAppTest {
  protected:
    void SetUp() override {
        TAppTest::SetUp();
        const fs::path built = fs::path(BOTFIELD_GAME_DIR) / "data";
        fs::create_directories("data/solutions");
        for (const char* folder : {"newlevels", "solutions"}) {
            for (const auto& entry : fs::directory_iterator(built / folder)) {
                const std::string name = entry.path().filename().string();
                if (name.rfind("ls1", 0) == 0) {
                    fs::copy_file(entry.path(), fs::path("data") / folder / name);
                }
            }
        }
        app->GetLevelSet().Load(1);
        // The first level whose solution drops a command: a par that 0 would not pass for.
        for (int n = 1; n <= app->GetLevelSet().GetCount() && level == 0; ++n) {
            if (replay_library::ReadPar(TSetPlace::Shipped(1).SolutionPath(n)) > 0) {
                level = n;
            }
        }
        ASSERT_GT(level, 0) << "the build counted no shipped par above 0";
        app->GetLevelSet().Step(level - app->GetLevelSet().GetCurrent());
        solution = replay_library::Load(TSetPlace::Shipped(1).SolutionPath(level)).replay;
        levelBytes = ReadFileBytes(TSetPlace::Shipped(1).LevelPath(level));
    }

    int level = 0;
    TReplay solution;
    Bytes levelBytes;
};

TEST_F(ShippedParTest, TheParShowsBeforeTheSolutionIsWatchedAndAWatchedWinAgrees) {
    const int built = replay_library::ReadPar(TSetPlace::Shipped(1).SolutionPath(level));
    TLevelSelector& selector = app->GetSelector();
    selector.CheckReplays();
    ASSERT_TRUE(selector.HasSolution());
    EXPECT_EQ(selector.GetRecordsShown().parCommands, built);
    EXPECT_EQ(selector.RecordLines().back(),
              "Commands: -  (" + std::to_string(built) + ")");
    EXPECT_FALSE(TLevelRecords(TSetPlace::Shipped(1)).Find(level)) << "nothing was watched";
    // Counted again here, by the game's code in this very run, it is the same.
    EXPECT_EQ(CountParCommands(levelBytes, solution), built);

    // Watched on screen to its win, the solution tells the records the same par.
    app->WatchReplay(solution);
    Play();
    for (size_t i = 0; i <= solution.frames.size() && Player().GetWon() == 0; ++i) {
        Frame();
    }
    ASSERT_EQ(Player().GetWon(), 1);
    const std::optional<TLevelRecord> record = TLevelRecords(TSetPlace::Shipped(1)).Find(level);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->parCommands, built);

    // A par file that names another solution (the solution changed since) is not believed.
    const std::string par = replay_library::ParPath(TSetPlace::Shipped(1).SolutionPath(level));
    WriteFileText(par, "botfield-par 1\nsolution: 0123456789abcdef\ncommands: 9\n");
    EXPECT_EQ(replay_library::ReadPar(TSetPlace::Shipped(1).SolutionPath(level)), -1);
}

TEST_F(ShippedParTest, AReplayThatDoesNotWinHasNoParAndTheGameIsLeftAsItWas) {
    TReplay cut = solution;
    cut.frames.resize(cut.frames.size() / 2);
    TReplay empty = solution;
    empty.frames.clear();
    // Minutes of nothing: played to its end, and no further.
    TReplay idle = solution;
    idle.frames.assign(3000, TReplayFrame());
    Bytes other = ReadFileBytes(TSetPlace::Shipped(1).LevelPath(level == 1 ? 2 : 1));
    const struct {
        const char* what;
        Bytes level;
        TReplay replay;
    } cases[] = {
        {"cut before its win", levelBytes, cut},
        {"without frames", levelBytes, empty},
        {"standing still", levelBytes, idle},
        {"on another level", other, solution},
        {"on bytes that are no level", Bytes{1, 2, 3}, solution},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CountParCommands(c.level, c.replay), -1);
    }

    // The game's clock, random sequence and held keys are as they were; a key held (F runs
    // play fast) does not reach the run aside, and it prints nothing (reading the player's
    // completions again, the game would say each one).
    WriteFileBytes("data/c.dat", Bytes{1, 1});
    platform::SeedRandom(77);
    const int expected[3] = {platform::RandomInt(0, 1 << 30), platform::RandomInt(0, 1 << 30),
                             platform::RandomInt(0, 1 << 30)};
    platform::SeedRandom(77);
    platform::PressKey(platform::KeyF);
    const int64_t now = platform::Millis();
    testing::internal::CaptureStdout();
    const int counted = CountParCommands(levelBytes, solution);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(counted, replay_library::ReadPar(TSetPlace::Shipped(1).SolutionPath(level)));
    EXPECT_TRUE(platform::IsManualClock());
    EXPECT_EQ(platform::Millis(), now);
    EXPECT_TRUE(platform::KeyDown(platform::KeyF));
    for (int value : expected) {
        EXPECT_EQ(platform::RandomInt(0, 1 << 30), value);
    }
    platform::ReleaseKey(platform::KeyF);
}

}  // namespace
