// A level is a value: it can be copied (a snapshot), restored, compared and hashed, and any
// number of levels run side by side. What replays, rewind and the editor's play-test stand on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "platform/clock.h"
#include "platform/audio.h"
#include "platform/image.h"
#include "rules/level.h"
#include "scoped_data_dir.h"
#include "sim_runner.h"
#include "sim_script.h"
#include "world_fixture.h"

namespace fs = std::filesystem;

namespace {

using fixture::TWorld;

// A busy little board: robots that burn, freeze and drill, a bomb on ice next to a lit
// laser, fire on scrub, a slide of the player, and a command tile in a robot's way.
const std::vector<std::string> kBusy = {
    "...........",
    "..gggF.....",
    ".WWW...I...",
    "..@IIII..O.",
    ".....#..W..",
    "...........",
};

void Populate(TWorld& w) {
    w.AddRobot(1, 0, 2, 2);     // a fire robot heading for the scrub
    w.AddRobot(0, 2, 3, 3);     // a freezer
    w.AddRobot(8, 5, 7, 4);     // a driller
    w.AddRobot(10, 4, 1, 1, 80);
    w.AddLaser(10, 0, 3, 2);
    w.Map().SetTop(10, 0, 3);
    w.Level().GetCommandTiles().Add(4, 5, 1, 1);
    w.Level().GetCellEffects().SetTimings(std::vector<TEffectTiming>(256, TEffectTiming{4, 60}));
    w.Level().Begin(platform::Millis());
}

// The frames of a run, each with the player's input of that frame (0 for none).
void Play(TLevel& level, int64_t& clock, int frames, int walkEvery) {
    for (int i = 0; i < frames; ++i) {
        clock += 33;
        level.Advance(clock);
        if (walkEvery > 0 && i % walkEvery == 0) {
            level.Walk(DirectionFromNumber(1 + (i / walkEvery) % 4), clock);
        }
        level.TakeEvents();
    }
}

TEST(LevelSnapshot, ARestoredCopyGoesOnExactlyAsTheOriginal) {
    TWorld w(kBusy);
    Populate(w);
    TLevel& level = w.Level();
    int64_t clock = platform::Millis();
    Play(level, clock, 40, 3);
    ASSERT_GE(level.GetRobots().GetList().Size(), 1u);
    const TLevel snapshot = level;
    const int64_t snapClock = clock;
    EXPECT_TRUE(snapshot == level);
    EXPECT_EQ(snapshot.Hash(), level.Hash());

    Play(level, clock, 200, 5);
    const uint64_t uninterrupted = level.Hash();
    const std::vector<uint8_t> finalState = level.StateBytes();
    EXPECT_FALSE(snapshot == level) << "two hundred frames must change something";

    // Back to the snapshot in the same level object, and once more in a second one.
    level = snapshot;
    EXPECT_EQ(level.Hash(), snapshot.Hash());
    clock = snapClock;
    Play(level, clock, 200, 5);
    EXPECT_EQ(level.Hash(), uninterrupted);
    EXPECT_TRUE(level.StateBytes() == finalState);

    auto second = std::make_unique<TLevel>(snapshot);
    clock = snapClock;
    Play(*second, clock, 200, 5);
    EXPECT_TRUE(*second == level);
}

// A copy kept for rewinding holds no robot buckets (an index, one per cell, larger than all
// else on a big board) until something asks it a question, and then answers as the original.
TEST(LevelSnapshot, ACopyMakesItsRobotBucketsOnlyWhenAsked) {
    TWorld w(kBusy);
    Populate(w);
    int64_t clock = platform::Millis();
    Play(w.Level(), clock, 10, 0);
    const TRobotManager& robots = w.Level().GetRobots();
    ASSERT_TRUE(robots.HasIndex());
    const TLevel copy = w.Level();
    EXPECT_FALSE(copy.GetRobots().HasIndex());
    EXPECT_LT(copy.HeldBytes(), w.Level().HeldBytes());
    for (int y = -1; y <= w.Map().GetHeight(); ++y) {
        for (int x = -1; x <= w.Map().GetWidth(); ++x) {
            ASSERT_EQ(copy.GetRobots().AnyRobotNear(x, y), robots.AnyRobotNear(x, y))
                << x << "," << y;
            ASSERT_EQ(copy.GetRobots().MovingRobotOn(x, y), robots.MovingRobotOn(x, y));
        }
    }
    EXPECT_TRUE(copy.GetRobots().HasIndex());
}

// A robot remembers that the map let it go on; a copy or a restored level remembers it with
// the robot, and must still see the map change under it, in the copy and in the original.
TEST(LevelSnapshot, RobotsOfACopySeeTheCopysMapChange) {
    TWorld w({"......", "...d..", "......", "....@."});
    w.AddRobot(2, 1, 1, 2, 50, 1);  // heading for the open door, a cell off
    TLevel& level = w.Level();
    int64_t clock = platform::Millis();
    Play(level, clock, 12, 0);
    const auto facing = [](const TLevel& l) { return l.GetRobots().GetList()[0]->GetFacing(); };
    ASSERT_EQ(facing(level), TDirection::Right);
    const TLevel snapshot = level;
    TLevel copy = level;
    int64_t copyClock = clock;
    copy.ToggleDoor(3, 1);
    Play(copy, copyClock, 1, 0);
    Play(level, clock, 1, 0);
    EXPECT_EQ(facing(copy), TDirection::Down) << "the copy's robot turns at the copy's closed door";
    EXPECT_EQ(facing(level), TDirection::Right) << "the original's door is open";
    level.ToggleDoor(3, 1);
    Play(level, clock, 1, 0);
    EXPECT_EQ(facing(level), TDirection::Down);
    // Restored to before either door closed, and the door closed again.
    level = snapshot;
    clock = copyClock - 33;
    ASSERT_EQ(facing(level), TDirection::Right);
    Play(level, clock, 1, 0);
    EXPECT_EQ(facing(level), TDirection::Right);
    level.ToggleDoor(3, 1);
    Play(level, clock, 1, 0);
    EXPECT_EQ(facing(level), TDirection::Down);
}

TEST(LevelSnapshot, ACopyIsIndependentOfItsOriginal) {
    TWorld w(kBusy);
    Populate(w);
    int64_t clock = platform::Millis();
    Play(w.Level(), clock, 10, 0);
    TLevel copy = w.Level();
    const uint64_t before = w.Level().Hash();
    // Everything the copy does stays in the copy: robots, map, bombs, slides.
    copy.GetRobots().GetList()[0]->SetX(-500);
    copy.GetMap().Set(0, 0, 0, 9);
    copy.GetBombs().LightAt(copy, 9, 3);
    copy.Walk(TDirection::Right, clock);
    EXPECT_EQ(w.Level().Hash(), before);
    EXPECT_NE(copy.Hash(), before);
}

TEST(LevelSnapshot, TheHashIsStableAndSeesEveryKindOfChange) {
    TWorld w(kBusy);
    Populate(w);
    const TLevel base = w.Level();
    EXPECT_EQ(base.Hash(), TLevel(base).Hash());
    struct TCase {
        const char* what;
        void (*change)(TLevel&);
    };
    const TCase cases[] = {
        {"a map cell", [](TLevel& l) { l.GetMap().Set(3, 3, 1, 20); }},
        {"a robot's position", [](TLevel& l) { l.GetRobots().GetList()[0]->SetY(1.5); }},
        {"the player", [](TLevel& l) { l.GetPlayer().SetFacing(TDirection::Up); }},
        {"the key ring",
         [](TLevel& l) { l.GetMap().Set(2, 4, 1, 16), l.GetKeyRing().PickUp(l, 2, 4); }},
        {"the stock", [](TLevel& l) { l.SetCommandStock(3, 2); }},
        {"the window",
         [](TLevel& l) { l.GetWindow().StartAutoScroll(TDirection::Up, l.GetPlayer()); }},
        {"the time", [](TLevel& l) { l.SetNow(l.Now() + 1); }},
        {"the random source", [](TLevel& l) { l.GetRandom().Next(); }},
        {"a fire", [](TLevel& l) { l.GetFires().Ignite(l, 2, 1); }},
    };
    for (const TCase& c : cases) {
        TLevel changed = base;
        c.change(changed);
        EXPECT_NE(changed.Hash(), base.Hash()) << c.what;
        EXPECT_FALSE(changed == base) << c.what;
    }
}

TEST(LevelSnapshot, TwoLevelsRunSideBySide) {
    // Two levels of one process, from one file, stepped in turns with different input:
    // each goes exactly as it goes alone.
    TWorld w(kBusy);
    Populate(w);
    const TLevel start = w.Level();
    TLevel alone1 = start, alone2 = start;
    int64_t c1 = 2000000, c2 = 2000000;
    Play(alone1, c1, 150, 4);
    Play(alone2, c2, 150, 7);
    ASSERT_NE(alone1.Hash(), alone2.Hash());

    TLevel a = start, b = start;
    int64_t ca = 2000000, cb = 2000000;
    for (int i = 0; i < 150; ++i) {
        Play(a, ca, 1, 0);
        if (i % 4 == 0) {
            a.Walk(DirectionFromNumber(1 + (i / 4) % 4), ca);
        }
        Play(b, cb, 1, 0);
        if (i % 7 == 0) {
            b.Walk(DirectionFromNumber(1 + (i / 7) % 4), cb);
        }
    }
    a.TakeEvents();
    b.TakeEvents();
    EXPECT_EQ(a.Hash(), alone1.Hash());
    EXPECT_EQ(b.Hash(), alone2.Hash());
}

// ---- every shipped level, through the game's own input handling ----

const std::string kLevelDir = BOTFIELD_SOURCE_DIR "/content/levels";

std::vector<std::string> LevelStems() {
    std::vector<std::string> stems;
    for (const auto& entry : fs::directory_iterator(kLevelDir)) {
        if (entry.path().extension() == ".lvl") {
            stems.push_back(entry.path().stem().string());
        }
    }
    std::sort(stems.begin(), stems.end());
    return stems;
}

class ShippedLevelSnapshot : public testing::TestWithParam<std::string> {
  protected:
    // As botfield-sim runs: no pictures, no sounds.
    void SetUp() override {
        platform::SetImageLoading(false);
        platform::SetSoundLoading(false);
    }
    void TearDown() override {
        platform::SetImageLoading(true);
        platform::SetSoundLoading(true);
    }
    std::string LevelFile() const {
        return std::string(BOTFIELD_GAME_DIR) + "/data/newlevels/ls1L" +
               std::to_string(std::atoi(GetParam().c_str())) + ".dat";
    }
    TSimScript Script() const {
        std::ifstream in(kLevelDir + "/" + GetParam() + ".sim");
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        return ParseSimScript(text);
    }
    TScopedDataDir dir;
};

// The solution played through once; then again with the level taken out at the middle of
// the solution and copied into a second level object that carries on in its place. Both
// must end in the same report and the same hash.
TEST_P(ShippedLevelSnapshot, RestoredAtTheMiddleOfItsSolutionEndsTheSame) {
    const TSimScript script = Script();
    ASSERT_TRUE(script.error.empty()) << script.error;
    ASSERT_GE(script.steps.size(), 2u);
    std::string uninterrupted;
    uint64_t uninterruptedHash = 0;
    {
        TSimRunner runner;
        ASSERT_TRUE(runner.Begin(LevelFile(), 1));
        for (const TSimStep& step : script.steps) {
            ASSERT_TRUE(runner.Run(step)) << runner.GetFailure();
        }
        uninterrupted = runner.Report();
        uninterruptedHash = runner.GetLevel().Hash();
        EXPECT_TRUE(runner.IsWon());
    }
    fs::remove_all("data");
    fs::create_directory("data");
    TSimRunner runner;
    ASSERT_TRUE(runner.Begin(LevelFile(), 1));
    const size_t middle = script.steps.size() / 2;
    for (size_t i = 0; i < script.steps.size(); ++i) {
        if (i == middle) {
            const TLevel snapshot = runner.GetLevel();
            ASSERT_TRUE(snapshot == runner.GetLevel());
            runner.SetLevel(snapshot);
        }
        ASSERT_TRUE(runner.Run(script.steps[i])) << runner.GetFailure();
    }
    EXPECT_EQ(runner.Report(), uninterrupted);
    EXPECT_EQ(runner.GetLevel().Hash(), uninterruptedHash);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelSnapshot, testing::ValuesIn(LevelStems()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = "L" + info.param.substr(0, 2);
                             return name;
                         });

}  // namespace
