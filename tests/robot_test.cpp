#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "world_fixture.h"

namespace {

using fixture::TWorld;

std::vector<std::string> Open(int w, int h) {
    std::vector<std::string> rows(h, std::string(w, '.'));
    return rows;
}

TEST(Robot, LeadCellLooksAheadOnlyRightAndDown) {
    TWorld w(Open(10, 10));
    TRobot r;
    r.SetKind(1);
    r.SetLoadX(5);
    r.SetFacing(TDirection::Right);
    EXPECT_EQ(r.LeadX(false), 6);
    EXPECT_EQ(r.LeadX(true), 5);
    r.SetFacing(TDirection::Left);
    EXPECT_EQ(r.LeadX(false), 5);
    r.SetX(5 * 48 - 0.25);
    EXPECT_EQ(r.LeadX(false), 4);
    r.SetSpeed(0);
    EXPECT_EQ(r.GetMsPerFrame(), 150);
    r.SetSpeed(60);
    EXPECT_EQ(r.GetMsPerFrame(), 125);
}

// Time is used up in whole steps of 5 ms and the rest waits: at 1033 the step time stops at 1030,
// and at 1067 it stops at 1065, so the 3 ms left over the first time still count.
TEST(Robot, ManagerRunsFixedFiveMillisecondPasses) {
    TWorld w(Open(40, 5), 1000);
    w.AddRobot(0, 2, 1, 2, 50, 1);
    TRobotManager& robots = w.Level().GetRobots();
    robots.Update(w.Level());
    EXPECT_EQ(robots.GetLastStepTime(), 1000);
    platform::SetManualClock(1033);
    robots.Update(w.Level());
    EXPECT_EQ(robots.GetLastStepTime(), 1030);
    EXPECT_DOUBLE_EQ(robots.GetList()[0]->GetX(), 7 * 0.25);
    platform::SetManualClock(1067);
    robots.Update(w.Level());
    EXPECT_EQ(robots.GetLastStepTime(), 1065);
    // The step time moved 35 ms, seven intervals, yet X gains eight quarter pixels here (7 to 15).
    // The number of moves is therefore not simply the elapsed time divided by 5.
    EXPECT_DOUBLE_EQ(robots.GetList()[0]->GetX(), 15 * 0.25);
}

TEST(Robot, TurnsRightAtAWallAndWalksBackOutOfADeadEnd) {
    TWorld w({"#####", "#...#", "#####"});
    w.AddRobot(1, 1, 1, 2, 50, 1);
    const TRobot& r = *w.Level().GetRobots().GetList()[0];
    w.Frames(10);
    EXPECT_EQ(r.GetFacing(), TDirection::Right);
    w.Frames(60);
    // Lead cell reached the wall at column 4: turned right (down: wall) and right again.
    EXPECT_EQ(r.GetFacing(), TDirection::Left);
    EXPECT_EQ(w.Level().GetRobots().GetList().Size(), 1u);
}

TEST(Robot, DeathsLeaveAWreckThatFillsWater) {
    TWorld w({"..........", "..W.......", ".........."});
    w.AddRobot(0, 1, 1, 2, 50, 1);
    w.Frames(30);
    EXPECT_TRUE(w.Level().GetRobots().GetList().Empty());
    // 11 is the wreck. It lies on the water cell itself, the robot's lead cell, and not on the
    // cell the robot came from.
    EXPECT_EQ(w.Map().GetObject(2, 1), 11);
    EXPECT_FALSE(w.Map().IsDeepWater(2, 1));
    w.AddRobot(0, 1, 1, 2, 50, 1);  // the same load cell is free again in the list
    w.Frames(100);
    ASSERT_EQ(w.Level().GetRobots().GetList().Size(), 1u);
    // Past 144 pixels the second robot has left column 2 behind, so the wreck neither blocks nor
    // kills it.
    EXPECT_GT(w.Level().GetRobots().GetList()[0]->GetX(), 3 * 48.0);
}

TEST(Robot, HeadOnCollisionKillsBoth) {
    TWorld w(Open(12, 3));
    w.AddRobot(1, 1, 1, 2, 50, 1);
    w.AddRobot(6, 1, 1, 4, 50, 1);
    w.Frames(80);
    EXPECT_TRUE(w.Level().GetRobots().GetList().Empty());
    int wrecks = 0;
    for (int x = 0; x < 12; ++x) {
        wrecks += w.Map().GetObject(x, 1) == 11;
    }
    // Cells are counted, so both wrecks must lie on different cells; two deaths on one cell would
    // give 1.
    EXPECT_EQ(wrecks, 2);
}

TEST(Robot, KindsAndTheirCells) {
    {
        SCOPED_TRACE("freezer leaves ice, fire robot melts it again");
        TWorld w({"..........", ".WWW......", ".........."});
        w.AddRobot(0, 1, 3, 2, 50, 1);
        w.Frames(100);
        EXPECT_EQ(w.Row(1, 0)[1], 8);
        EXPECT_EQ(w.Row(1, 0)[3], 8);
        w.Level().GetRobots().Clear();
        w.AddRobot(0, 1, 2, 2, 50, 1);
        w.Frames(35);
        EXPECT_EQ(w.Map().GetGround(1, 1), 129);
    }
    {
        SCOPED_TRACE("driller drills a wall and walks on; turns at a closed door");
        TWorld w({"........", "...#..D.", "........", "........", "........"});
        w.AddRobot(0, 1, 7, 2, 50, 1);
        w.Frames(150);
        EXPECT_EQ(w.Map().GetObject(3, 1), 0);
        const TRobot& r = *w.Level().GetRobots().GetList()[0];
        EXPECT_EQ(r.GetFacing(), TDirection::Down);
        EXPECT_EQ(w.Map().GetObject(6, 1), 10);
    }
    {
        SCOPED_TRACE("pusher moves a block and turns; a plain robot only turns");
        TWorld w({"........", "...B....", "........", "........"});
        w.AddRobot(0, 1, 6, 2, 50, 1);
        w.Frames(60);
        EXPECT_TRUE(w.Map().IsBlock(4, 1));
        EXPECT_EQ(w.Level().GetRobots().GetList()[0]->GetFacing(), TDirection::Down);
    }
    {
        SCOPED_TRACE("plain robot meeting a block turns without pushing");
        TWorld w({"........", "...B....", "........"});
        w.AddRobot(0, 1, 1, 2, 50, 1);
        w.Frames(60);
        EXPECT_TRUE(w.Map().IsBlock(3, 1));
        EXPECT_EQ(w.Level().GetRobots().GetList()[0]->GetFacing(), TDirection::Down);
    }
}

// With walls on all four sides no turn helps. Kind 1 stays in the list, stopped; kind 5 leaves it
// and a bomb in state 2 takes its cell.
TEST(Robot, BoxedInStopsAndABombRobotBecomesALitBomb) {
    for (int kind : {1, 5}) {
        SCOPED_TRACE(kind);
        // A robot in a one-cell box of walls.
        TWorld w({".....", "..#..", ".#.#.", "..#..", "....."});
        w.AddRobot(2, 2, kind, 2, 50, 1);
        w.Frames(2);
        if (kind == 1) {
            ASSERT_EQ(w.Level().GetRobots().GetList().Size(), 1u);
            const TRobot& r = *w.Level().GetRobots().GetList()[0];
            EXPECT_EQ(r.GetState(), 2);
        } else {
            EXPECT_TRUE(w.Level().GetRobots().GetList().Empty());
            EXPECT_TRUE(w.Map().IsBomb(2, 2));
            ASSERT_TRUE(w.Level().GetBombs().FindAt(2, 2));
            EXPECT_EQ(w.Level().GetBombs().FindAt(2, 2)->GetState(), 2);
            EXPECT_EQ(w.Map().GetObject(2, 2), 0);  // no wreck
        }
    }
}

TEST(Robot, OpenBendTurnsARobotOntoTheBendCell) {
    TWorld w({"......", "......", "..a...", "......", "......"});
    w.AddRobot(2, 0, 1, 3, 50, 1);
    w.Frames(30);  // the lead cell reaches the bend after 48 pixels
    const TRobot& r = *w.Level().GetRobots().GetList()[0];
    EXPECT_EQ(r.GetFacing(), TDirection::Right);
    EXPECT_DOUBLE_EQ(r.GetY(), 2 * 48.0);
}

TEST(Robot, RunsOverThePlayerOnce) {
    TWorld w({"........", ".....@..", "........"});
    w.AddRobot(1, 1, 1, 2, 50, 1);
    w.Frames(60);
    // Checked halfway as well, so that a death before the robot arrives cannot pass for being run
    // over.
    EXPECT_EQ(w.Player().GetDead(), 0);
    w.Frames(40);
    EXPECT_EQ(w.Player().GetDead(), 1);
    EXPECT_EQ(w.DeathCause(), TDeathCause::Robot);
}

TEST(RobotCommands, DirectionStopAndMorphTiles) {
    TWorld w(Open(12, 8));
    TCommandTileManager& tiles = w.Level().GetCommandTiles();
    tiles.Add(4, 1, 3, 1);  // go down
    tiles.Add(4, 5, 5, 1);  // stop
    w.AddRobot(0, 1, 1, 2, 50, 1);
    const TRobot& r = *w.Level().GetRobots().GetList()[0];
    w.Frames(110);
    EXPECT_EQ(r.GetFacing(), TDirection::Down);
    EXPECT_DOUBLE_EQ(r.GetX(), 4 * 48.0);
    w.Frames(110);
    EXPECT_EQ(r.GetState(), 2);
    EXPECT_DOUBLE_EQ(r.GetY(), 5 * 48.0);
    // Restarted from the stop tile, it does not obey it again.
    w.Level().GetRobots().StartStoppedRobot(4, 5, TDirection::Right);
    w.Frames(10);
    EXPECT_EQ(r.GetState(), 1);
}

TEST(RobotCommands, MorphKeepsTheTrailAndUpwardRobotsObeyTheirStartTile) {
    TWorld w(Open(10, 10));
    TCommandTileManager& tiles = w.Level().GetCommandTiles();
    tiles.Add(5, 5, 8, 1);  // become a wall-laying robot, under a robot moving up
    w.AddRobot(5, 5, 1, 1, 50, 1);
    const TRobot& r = *w.Level().GetRobots().GetList()[0];
    w.Frames(10);
    EXPECT_EQ(r.GetKind(), 4);
    EXPECT_NE(r.GetTrail(), nullptr);
    // A robot moving right over a start tile never obeys it.
    TWorld v(Open(10, 10));
    v.Level().GetCommandTiles().Add(2, 2, 1, 1);
    v.AddRobot(2, 2, 1, 2, 50, 1);
    v.Frames(10);
    EXPECT_EQ(v.Level().GetRobots().GetList()[0]->GetFacing(), TDirection::Right);
}

TEST(RobotManager, QueriesAboutCells) {
    TWorld w(Open(10, 10));
    w.AddRobot(3, 3, 1, 2, 50, 2);
    w.AddRobot(3, 3, 1, 2, 50, 1);  // same load cell: ignored
    TRobotManager& m = w.Level().GetRobots();
    EXPECT_EQ(m.GetList().Size(), 1u);
    EXPECT_TRUE(m.AnyRobotNear(3, 3));
    EXPECT_FALSE(m.AnyRobotNear(4, 3));
    EXPECT_FALSE(m.MovingRobotOn(3, 3));  // stopped robots press nothing
    w.AddRobot(6, 6, 1, 2, 50, 1);
    EXPECT_TRUE(m.MovingRobotOn(6, 6));
    m.KillRobotsNear(w.Level(), 6, 6);
    // The stopped robot at (3, 3) is the one left; the kill reaches only robots near the named
    // cell.
    EXPECT_EQ(m.GetList().Size(), 1u);
    EXPECT_EQ(w.Map().GetObject(7, 6), 11);  // its lead cell: it faces right
}

}  // namespace

namespace {

// The robot manager answers from buckets and bit rows over them; a walk of the whole list is
// the plain truth. A crowded board of 70 x 70 cells puts bucket rows across every boundary of
// the bit words, and collisions keep robots dying and changing buckets while it runs.
TEST(RobotManager, QuestionsAgreeWithAWalkOfTheWholeListOnACrowdedBoard) {
    fixture::TWorld w(Open(70, 70));
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped before the remainder is taken. The fixed seed makes the numbers the same on each
        // run.
        return (seed >> 8) % n;
    };
    // Some of the 900 draws hit a load cell already taken and are ignored, so the list is shorter
    // than 900 whenever that happens; the size is read afterwards for this reason. About one robot
    // in five starts stopped.
    for (int i = 0; i < 900; ++i) {
        w.AddRobot(static_cast<int>(next(70)), static_cast<int>(next(70)), 1,
                   1 + static_cast<int>(next(4)), 50 + static_cast<int>(next(150)),
                   next(5) == 0 ? 2 : 1);
    }
    const TRobotManager& m = w.Level().GetRobots();
    const size_t before = m.GetList().Size();
    for (int round = 0; round < 6; ++round) {
        const TLevel copy = w.Level();  // a copy answers from buckets of its own
        for (const TRobotManager* asked : {&m, &copy.GetRobots()}) {
            // Two cells beyond each edge are asked as well, so that the bucket lookup is also
            // tried with negative and too large cells.
            for (int row = -2; row <= 71; ++row) {
                for (int column = -2; column <= 71; ++column) {
                    bool near = false;
                    bool movingOn = false;
                    for (const auto& r : asked->GetList()) {
                        near = near || r->IsNear(column, row);
                        // The plain rule for a moving robot on a cell: less than 46 pixels away on
                        // both axes. At X = 100 it is on column 2 (4 away) and column 3 (44 away),
                        // but not on column 1 (52 away).
                        movingOn = movingOn || (r->GetState() == 1 &&
                                                std::fabs(r->GetX() - column * 48.0) < 46 &&
                                                std::fabs(r->GetY() - row * 48.0) < 46);
                    }
                    ASSERT_EQ(asked->AnyRobotNear(column, row), near)
                        << "round " << round << " cell " << column << "," << row;
                    ASSERT_EQ(asked->MovingRobotOn(column, row), movingOn)
                        << "round " << round << " cell " << column << "," << row;
                }
            }
        }
        // Only the board moves on; the copy was for this round, and the next round takes a new one
        // after robots have moved and died.
        w.Frames(15);
    }
    EXPECT_LT(m.GetList().Size(), before);  // robots met and died on the way
}

// A plain robot would walk back out of this corridor, but here the robot's own pieces close the
// way behind it, so at column 5 it has no open side left.
TEST(Robot, WallLayerStopsBoxedInByItsOwnTrailAtADeadEnd) {
    fixture::TWorld w({"#######", "#.....#", "#######"});
    w.AddRobot(1, 1, 4, 2, 200, 1);
    w.Frames(60);
    ASSERT_EQ(w.Level().GetRobots().GetList().Size(), 1u);
    const TRobot& r = *w.Level().GetRobots().GetList()[0];
    EXPECT_EQ(r.GetState(), 2);
    EXPECT_DOUBLE_EQ(r.GetX(), 5 * 48.0);
    // Horizontal pieces behind it, and one under it where it stopped.
    EXPECT_EQ(w.Map().GetObject(2, 1), 2);
    EXPECT_EQ(w.Map().GetObject(4, 1), 2);
    EXPECT_TRUE(w.Map().IsWall(5, 1));
}

}  // namespace

namespace {

TEST(RobotCommands, ComingBackOutOfADeadEndObeysTheSameTileAgain) {
    fixture::TWorld w({"#######", "#.....#", "##.#.##", "##.#.##", "#######"});
    w.Level().GetCommandTiles().Add(2, 1, 3, 1);  // go down, into a dead end
    w.AddRobot(1, 1, 1, 2, 200, 1);
    const TRobot& r = *w.Level().GetRobots().GetList()[0];
    int obeyed = 0;
    TDirection lastFacing = r.GetFacing();
    for (int i = 0; i < 200 && obeyed < 2; ++i) {
        w.Frame();
        if (r.GetFacing() == TDirection::Down && lastFacing != TDirection::Down &&
            r.GetX() == 2 * 48.0 && r.GetY() == 48.0) {
            ++obeyed;
        }
        lastFacing = r.GetFacing();
    }
    EXPECT_EQ(obeyed, 2);
}

// A robot asks the map about the cell ahead only when something changed: a change on that
// cell while the robot is still crossing its own (no new cell entered) must be seen at the
// next pass, whatever made it.
TEST(RobotCellWork, AChangeAheadIsSeenBeforeTheRobotEntersANewCell) {
    struct TCase {
        const char* what;
        void (*change)(TLevel& level);
        bool dies;
    };
    const TCase cases[] = {
        {"a door closing", [](TLevel& l) { l.ToggleDoor(3, 1); }, false},
        {"a wall laid", [](TLevel& l) { l.GetMap().Set(3, 1, TTileMap::Object, 20); }, false},
        {"a block pushed in", [](TLevel& l) { l.GetMap().PlaceBlock(3, 1); }, false},
        {"fire", [](TLevel& l) { l.GetMap().PlaceFire(3, 1); }, true},
        {"deep water", [](TLevel& l) { l.GetMap().PlaceWater(3, 1); }, true},
    };
    for (const TCase& c : cases) {
        TWorld w({"......", "...d..", "......", "....@."});
        w.AddRobot(2, 1, 1, 2, 50, 1);  // heading for the open door
        const TRobotManager& robots = w.Level().GetRobots();
        w.Frames(12);  // some seventy passes, still on its own cell
        ASSERT_EQ(robots.GetList().Size(), 1u) << c.what;
        const TRobot& r = *robots.GetList()[0];
        ASSERT_EQ(r.GetFacing(), TDirection::Right) << c.what;
        ASSERT_EQ(r.CornerCellX(), 2) << c.what;
        c.change(w.Level());
        w.Frame();
        if (c.dies) {
            EXPECT_EQ(robots.GetList().Size(), 0u) << c.what;
        } else {
            ASSERT_EQ(robots.GetList().Size(), 1u) << c.what;
            EXPECT_EQ(robots.GetList()[0]->GetFacing(), TDirection::Down)
                << c.what << ": turned away";
        }
    }
}

// The player stepping into the cell of a robot that is crossing it is run over at the next
// frame, and so is a player stepping next to two robots, the later one in list order on it.
TEST(RobotCellWork, APlayerSteppingUnderAMovingRobotIsRunOver) {
    for (int robotsBefore = 0; robotsBefore <= 1; ++robotsBefore) {
        TWorld w({"........", "........", "........", "........"});
        w.Player().SetColumn(3);
        w.Player().SetRow(2);
        if (robotsBefore) {
            w.AddRobot(7, 3, 1, 4, 50, 1);  // far off, stepped first
        }
        w.AddRobot(1, 1, 1, 2, 50, 1);
        w.Frames(55);  // nearly two cells on: over (3, 1), the player just below
        ASSERT_EQ(w.Player().GetDead(), 0);
        const TRobot& r = *w.Level().GetRobots().GetList()[robotsBefore];
        ASSERT_LT(std::fabs(r.GetX() - 3 * 48.0), 46.0);
        w.Level().Walk(TDirection::Up, platform::Millis());
        ASSERT_EQ(w.Player().GetRow(), 1);
        w.Frame();
        EXPECT_EQ(w.Player().GetDead(), 1) << robotsBefore;
        EXPECT_EQ(w.DeathCause(), TDeathCause::Robot);
    }
}

}  // namespace
