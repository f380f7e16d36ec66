// Replays are exact on every shipped level: three minutes of random play (walking, holding
// keys, pausing, laying commands from the palette, clicking the board) are recorded, played
// back, and the whole state of the level agrees at every second of game time: what the
// runner reports a player could see, and the level's own state hash besides (which holds
// what no report shows: timers, the random source, effects under way, pending events).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/play/command_palette.h"
#include "app/game_app.h"
#include "assets/assets.h"
#include "app/widgets/hotspot.h"
#include "app/play/side_panel.h"
#include "platform/input.h"
#include "rules/level.h"
#include "app/replays/replay.h"
#include "scoped_data_dir.h"
#include "sim_runner.h"

namespace fs = std::filesystem;

namespace {

constexpr int FramesPerSecond = 30;
constexpr int Seconds = 180;

std::vector<int> ShippedLevels() {
    std::vector<int> levels;
    for (int n = 1;
         fs::exists(BOTFIELD_GAME_DIR "/data/newlevels/ls1L" + std::to_string(n) + ".dat"); ++n) {
        levels.push_back(n);
    }
    return levels;
}

// The runner's report holds everything a player could see of the level: the player, keys,
// stock, robots, lasers, bombs, switches, fires, tiles, the view and every map layer.
uint64_t StateHash(const TSimRunner& runner) {
    const std::string report = runner.Report();
    return HashLevelBytes(std::vector<uint8_t>(report.begin(), report.end()));
}

// Every second: the report's hash and the level's.
struct TSecond {
    uint64_t report = 0;
    uint64_t level = 0;
};

TSecond Sample(const TSimRunner& runner) {
    return {StateHash(runner), runner.GetLevel().Hash()};
}

// One frame of a random but plausible player: mostly walking (taps and held arrows), now
// and then a pause with a command taken from the palette and dropped on the board. Keys
// that would end the attempt (R, Escape, the panel's buttons, typing after a win) are
// never pressed, so the whole three minutes are one attempt.
class TRandomPlayer {
  public:
    explicit TRandomPlayer(uint32_t seed) : random(seed) {}

    void Feed(TGameApp& app) {
        static const int Arrows[4] = {platform::KeyLeftArrow, platform::KeyUpArrow,
                                      platform::KeyRightArrow, platform::KeyDownArrow};
        platform::ReleaseMouse(1);
        const int roll = Roll(1000);
        if (roll < 60) {
            const int key = Arrows[Roll(4)];
            platform::PressKey(key);
            held.push_back(key);
        } else if (roll < 140 && !held.empty()) {
            platform::ReleaseKey(held.back());
            held.pop_back();
        } else if (roll < 146) {
            platform::PressKey(platform::KeySpace);
            platform::ReleaseKey(platform::KeySpace);
        } else if (roll < 160) {
            const THotspot& slot = app.GetPanel().GetPalette().GetSlot(1 + Roll(11));
            platform::MoveMouse(slot.GetX() + Roll(48), slot.GetY() + Roll(48));
            platform::PressMouse(1);
        } else if (roll < 175) {
            platform::MoveMouse(44 + Roll(680), 44 + Roll(680));
            platform::PressMouse(1);
        } else if (roll < 200) {
            platform::MoveMouse(Roll(768), Roll(768));
        }
    }

  private:
    int Roll(int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); }
    std::mt19937 random;
    std::vector<int> held;
};

class ReplayDeterminism : public testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        fs::create_directory_symlink(BOTFIELD_GAME_DIR "/data/graphics", "data/graphics");
        fs::create_directory_symlink(BOTFIELD_GAME_DIR "/data/sounds", "data/sounds");
        platform::ResetInput();
    }
    void TearDown() override { platform::ResetInput(); }
    std::string Level() const {
        return BOTFIELD_GAME_DIR "/data/newlevels/ls1L" + std::to_string(GetParam()) + ".dat";
    }
    TScopedDataDir dir;
};

TEST_P(ReplayDeterminism, ThreeMinutesOfRandomPlayPlayBackWithTheSameStateEverySecond) {
    std::vector<TSecond> live;
    TReplay recorded;
    {
        TSimRunner runner;
        ASSERT_TRUE(runner.Begin(Level(), 11));
        TRandomPlayer player(static_cast<uint32_t>(GetParam()) * 7919u);
        for (int f = 1; f <= Seconds * FramesPerSecond; ++f) {
            // The palette's slots are those of the application the runner drives.
            player.Feed(runner.GetApp());
            runner.RunFrames(1);
            if (f % FramesPerSecond == 0) {
                live.push_back(Sample(runner));
            }
        }
        recorded = DecodeReplay(EncodeReplay(runner.GetRecording()), "live").replay;
        ASSERT_EQ(recorded.frames.size(), static_cast<size_t>(Seconds * FramesPerSecond))
            << "one attempt throughout";
    }
    platform::ResetInput();
    std::vector<TSecond> played;
    {
        TSimRunner runner;
        ASSERT_TRUE(runner.BeginReplay(Level(), recorded));
        for (int f = 1; f <= Seconds * FramesPerSecond; ++f) {
            // Someone fiddling with the keys while watching changes nothing.
            if (f % 17 == 0) {
                platform::PressKey(platform::KeyRightArrow);
                platform::PressMouse(1);
            }
            runner.RunFrames(1);
            if (f % FramesPerSecond == 0) {
                played.push_back(Sample(runner));
            }
        }
    }
    // The random player must have changed the level often enough for the check to mean much.
    std::vector<uint64_t> distinct;
    for (const TSecond& second : live) {
        distinct.push_back(second.report);
    }
    std::sort(distinct.begin(), distinct.end());
    EXPECT_GT(std::unique(distinct.begin(), distinct.end()) - distinct.begin(), 5);
    ASSERT_EQ(played.size(), live.size());
    for (size_t s = 0; s < live.size(); ++s) {
        ASSERT_EQ(played[s].report, live[s].report) << "the reports part at second " << s + 1;
        ASSERT_EQ(played[s].level, live[s].level) << "the level states part at second " << s + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, ReplayDeterminism, testing::ValuesIn(ShippedLevels()));

}  // namespace
