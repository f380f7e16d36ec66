// The robots' passes across the inside of a cell are skipped and made good later; a level run
// so must be the same, frame for frame, as the same level run with every pass made. Each
// case runs two copies of one level side by side, one of them with skipping off, and
// compares their whole state (events included) after every frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "world_fixture.h"

namespace {

using fixture::TWorld;

struct TTwinRun {
    uint64_t skipped = 0;
    int framesCompared = 0;
    std::string firstDifference;
};

// Runs `frames` frames of the world's level twice, skipping and not, with frame lengths
// drawn from `lengths`, and between frames random steps of the player (with `walk`) and
// whatever `between` does to each level. Stops at the first frame where the two differ.
TTwinRun RunTwins(TWorld& world, int frames, const std::vector<int>& lengths, uint32_t seed,
                  bool walk, const std::function<void(TLevel&, int)>& between = nullptr) {
    TLevel skipping = world.Level();
    TLevel stepping = world.Level();
    skipping.GetRobots().SetPassSkipping(true);
    stepping.GetRobots().SetPassSkipping(false);
    int64_t now = platform::Millis();
    skipping.Begin(now);
    stepping.Begin(now);
    std::mt19937 random(seed);
    TTwinRun run;
    for (int f = 0; f < frames; ++f) {
        if (walk && random() % 4 == 0) {
            const TDirection way = kDirections[random() % 4];
            skipping.Walk(way, now);
            stepping.Walk(way, now);
        }
        if (between) {
            between(skipping, f);
            between(stepping, f);
        }
        now += lengths[random() % lengths.size()];
        skipping.Advance(now);
        stepping.Advance(now);
        ++run.framesCompared;
        if (skipping.StateBytes() != stepping.StateBytes()) {
            run.firstDifference = "frame " + std::to_string(f);
            break;
        }
        skipping.TakeEvents();
        stepping.TakeEvents();
    }
    run.skipped = skipping.GetRobots().GetSkippedPasses();
    EXPECT_EQ(stepping.GetRobots().GetSkippedPasses(), 0u);
    return run;
}

const std::vector<int> kSteadyFrames = {33, 34};
const std::vector<int> kAnyFrames = {5, 16, 33, 34, 50, 101, 250};

// Small fields where robots meet, nearly meet or are met in the middle of a cell, each run
// with skipping on and off.
TEST(PassSkipping, MeetingsInTheMiddleOfACellHappenAtTheSamePass) {
    struct TCase {
        const char* what;
        std::vector<std::string> picture;
        std::vector<std::vector<int>> robots;  // x, y, kind, facing, speed, state
        int frames;
    };
    const TCase cases[] = {
        {"a two-row ring, robots passing in the neighbouring row",
         {"##########", "#........#", "#........#", "##########"},
         {{1, 1, 1, 2, 50, 1}, {5, 1, 3, 2, 50, 1}, {8, 2, 6, 4, 50, 1}, {3, 2, 2, 4, 50, 1}},
         400},
        {"head on in one row", {"..............", "..............", "......@......."},
         {{1, 1, 1, 2, 50, 1}, {12, 1, 1, 4, 73, 1}}, 200},
        {"a fast robot running into a slow one ahead",
         {"....................", "....................", "...................@"},
         {{1, 1, 1, 2, 150, 1}, {5, 1, 1, 2, 20, 1}}, 200},
        {"into a stopped robot, and just past one in the next row",
         {"............", "............", "............", "...........@"},
         {{1, 1, 1, 2, 50, 1}, {7, 1, 1, 2, 50, 2}, {4, 2, 1, 2, 50, 2}}, 200},
        {"crossing ways, one a cell too late",
         {"............", "............", "............", "............", "............",
          "...........@"},
         {{0, 2, 1, 2, 50, 1}, {4, 0, 1, 3, 50, 1}, {0, 4, 1, 2, 50, 1}, {9, 0, 1, 3, 51, 1}},
         200},
        {"a robot on its way to the player, another passing the next row",
         {"..........", "....@.....", ".........."},
         {{0, 1, 1, 2, 50, 1}, {0, 0, 1, 2, 50, 1}, {9, 2, 1, 4, 50, 1}}, 150},
        {"a pusher pushing a block into the way of a robot crossing its cell",
         {"...........", "...B.......", "...........", "..........@"},
         {{0, 1, 6, 2, 50, 1}, {4, 3, 1, 1, 30, 1}, {8, 0, 1, 4, 50, 1}}, 250},
        {"robots of every kind over water, fire ground, ice and bends",
         {"..............", "...WWW...gg...", "..............", "...II..a..b...",
          "..............", "............@."},
         {{0, 0, 1, 2, 50, 1},
          {0, 1, 2, 2, 50, 1},
          {0, 2, 3, 2, 60, 1},
          {13, 3, 4, 4, 50, 1},
          {0, 4, 5, 2, 50, 1},
          {13, 0, 6, 4, 50, 1},
          {13, 2, 7, 4, 45, 1}},
         300},
    };
    for (const TCase& c : cases) {
        TWorld world(c.picture);
        for (const std::vector<int>& r : c.robots) {
            world.AddRobot(r[0], r[1], r[2], r[3], r[4], r[5]);
        }
        const TTwinRun run = RunTwins(world, c.frames, kSteadyFrames, 1, false);
        EXPECT_EQ(run.firstDifference, "") << c.what;
        // A case where nothing is skipped would prove nothing.
        EXPECT_GT(run.skipped, 100u) << c.what;
    }
}

// A laser beam turned onto a robot crossing its cell: by a push (the map changes with it)
// or by a switch (only the beam changes, between two frames).
TEST(PassSkipping, ABeamTurnedOntoARobotMidCellKillsItAtTheSamePass) {
    TWorld pushed({"............", "............", "L...B.......", "............",
                   "...........@"});
    pushed.AddLaser(0, 2, 2, 2);
    pushed.AddRobot(3, 1, 6, 3, 50, 1);  // a pusher coming down onto the block's row
    pushed.AddRobot(7, 1, 1, 3, 10, 1);  // slow, crossing into the beam's row
    pushed.AddRobot(9, 4, 1, 1, 25, 1);
    const TTwinRun push = RunTwins(pushed, 400, kSteadyFrames, 2, false);
    EXPECT_EQ(push.firstDifference, "");
    EXPECT_GT(push.skipped, 100u);

    TWorld switched({"............", "L...........", "............", "...........@"});
    switched.AddLaser(0, 1, 2, 1);      // off
    switched.AddRobot(11, 1, 1, 4, 5, 1);  // creeping along the beam's row
    switched.AddRobot(2, 2, 1, 2, 20, 1);  // the next row: the beam never reaches it
    int lit = 0;
    const TTwinRun toggle =
        RunTwins(switched, 200, kSteadyFrames, 3, false, [&lit](TLevel& level, int frame) {
            if (frame == 40) {
                level.GetLasers().GetItems()[0]->Toggle(level);
                ++lit;
            }
        });
    EXPECT_EQ(toggle.firstDifference, "");
    EXPECT_EQ(lit, 2);
    EXPECT_GT(toggle.skipped, 100u);
}

// Boards of every kind of cell and robot, with the player walking at random and frames of
// uneven length (a frame of one pass, a frame of fifty): the first frame where skipping
// differs fails.
TEST(PassSkipping, RandomBoardsRunTheSameWithAndWithoutSkipping) {
    const char cells[] = "......................#WIgFBOabce d";
    const int speeds[] = {0, 1, 7, 20, 50, 50, 50, 73, 100, 137, 300, 3000};
    uint64_t skipped = 0;
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        std::mt19937 random(seed);
        const int w = 12 + static_cast<int>(random() % 20);
        const int h = 8 + static_cast<int>(random() % 16);
        std::vector<std::string> picture(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '.'));
        for (std::string& row : picture) {
            for (char& ch : row) {
                ch = random() % 3 == 0 ? cells[random() % (sizeof cells - 1)] : '.';
            }
        }
        picture[static_cast<size_t>(h / 2)][static_cast<size_t>(w / 2)] = '@';
        TWorld world(picture);
        if (seed % 3 == 0) {
            world.Map().SetTop(1, 1, 2);
            world.AddLaser(1, 1, 2 + static_cast<int>(seed % 2), 2);
        }
        const int robots = 4 + static_cast<int>(random() % 40);
        for (int i = 0; i < robots; ++i) {
            world.AddRobot(static_cast<int>(random() % w), static_cast<int>(random() % h),
                           1 + static_cast<int>(random() % 7), 1 + static_cast<int>(random() % 4),
                           speeds[random() % (sizeof speeds / sizeof speeds[0])],
                           random() % 8 == 0 ? 2 : 1);
        }
        for (int i = 0; i < 6; ++i) {
            world.Level().GetCommandTiles().Add(static_cast<int>(random() % w),
                                                static_cast<int>(random() % h),
                                                1 + static_cast<int>(random() % 11), 1);
        }
        const TTwinRun run = RunTwins(world, 300, kAnyFrames, seed, true);
        EXPECT_EQ(run.firstDifference, "") << "seed " << seed;
        skipped += run.skipped;
    }
    EXPECT_GT(skipped, 10000u);
}

}  // namespace
