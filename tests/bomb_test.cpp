/*
 * Plays bombs through on small maps drawn as text and checks what remains on the map and in the
 * bomb, robot, slider and effect lists. A bomb is lit directly or by a laser, then frames are run
 * until the level's own updates burn the fuse down.
 */
#include <gtest/gtest.h>

#include "world_fixture.h"

namespace {

using fixture::TWorld;

TEST(Bomb, ExplodesAtTheFirstPollAfterItsFuse) {
    TWorld w({".....", ".#O#.", "..B..", "....."});
    TBombManager& bombs = w.Level().GetBombs();
    w.Frame();
    bombs.LightAt(w.Level(), 2, 1);
    const int64_t lit = platform::Millis();
    // The check comes before the frame, so the frame that takes the time past 5000 ms is not
    // tested here. At exactly 5000 ms the bomb must still be there.
    while (platform::Millis() - lit <= 5000) {
        EXPECT_TRUE(w.Map().IsBomb(2, 1));
        w.Frame();
    }
    w.Frames(4);
    EXPECT_FALSE(w.Map().IsBomb(2, 1));
    EXPECT_TRUE(bombs.GetList().Empty());
    // The blast clears walls and blocks round it.
    EXPECT_EQ(w.Map().GetObject(1, 1), 0);
    EXPECT_EQ(w.Map().GetObject(3, 1), 0);
    EXPECT_FALSE(w.Map().IsBlock(2, 2));
}

TEST(Bomb, ChainReactionWaitsAFullFuse) {
    TWorld w({"......", ".OO...", "......"});
    TBombManager& bombs = w.Level().GetBombs();
    w.Frame();
    bombs.LightAt(w.Level(), 1, 1);
    w.Frames(160);  // a little over five seconds
    ASSERT_EQ(bombs.GetList().Size(), 1u);
    // State 2 is a lit bomb: the blast lit the neighbour with a new fuse instead of setting it off
    // at once.
    EXPECT_EQ(bombs.GetList()[0]->GetState(), 2);
    w.Frames(160);
    EXPECT_TRUE(bombs.GetList().Empty());
}

TEST(Bomb, BlastKillsRobotsAndThePlayerAndOpensDoors) {
    TWorld w({".......", ".@O.K..", ".....D.", "......."});
    w.Map().Set(4, 1, 1, 131);
    w.Map().Set(3, 2, 1, 10);
    // The blast round (2, 1) covers columns 1 to 3 and rows 0 to 2, so this robot is caught.
    w.AddRobot(3, 0, 1, 2, 50, 2);
    w.Level().Begin(platform::Millis());
    w.Frame();
    w.Level().GetBombs().LightAt(w.Level(), 2, 1);
    w.Frames(170);
    EXPECT_EQ(w.Player().GetDead(), 1);
    EXPECT_EQ(w.DeathCause(), TDeathCause::Explosion);
    EXPECT_TRUE(w.Level().GetRobots().GetList().Empty());
    EXPECT_EQ(w.Map().GetObject(4, 0), 11);   // the wreck lies on the robot's lead cell
    EXPECT_EQ(w.Map().GetObject(3, 2), 0);    // the closed door is destroyed
    EXPECT_EQ(w.Map().GetObject(4, 1), 131);  // two cells away: untouched
}

TEST(Bomb, ABombPushedOntoIceSlidesAndKeepsItsOrigin) {
    TWorld w({"........", ".@OII...", "........"});
    w.Player().Move(w.Level(), TDirection::Right, 1);
    w.Frames(30);
    auto bomb = w.Level().GetBombs().FindByOrigin(2, 1);
    ASSERT_TRUE(bomb);
    // Pushed off (2, 1), the bomb crosses the ice at columns 3 and 4 and rests on 5, the first
    // cell without ice.
    EXPECT_EQ(bomb->GetColumn(), 5);
    EXPECT_TRUE(w.Map().IsBomb(5, 1));
    EXPECT_TRUE(w.Level().GetSliders().GetList().Empty());
}

TEST(Bomb, LaserBeamLightsAnIdleBomb) {
    TWorld w({"......", ".L..O.", "......"});
    w.AddLaser(1, 1, 2, 2);
    w.Level().Begin(platform::Millis());
    w.Frames(5);
    EXPECT_EQ(w.Level().GetBombs().FindAt(4, 1)->GetState(), 2);
}

TEST(Bomb, PausedTimeIsShiftedOutOfTheFuse) {
    TWorld w({"...", ".O.", "..."});
    TBombManager& bombs = w.Level().GetBombs();
    w.Frame();
    bombs.LightAt(w.Level(), 1, 1);
    bombs.ShiftLitTimes(10000);
    // About 6.6 seconds pass, enough to burn a normal fuse, but the lit time now lies 10 seconds
    // later.
    w.Frames(200);
    EXPECT_EQ(bombs.GetList().Size(), 1u);
}

TEST(Bomb, BlastAtTheEdgeStartsEffectsOutsideButChangesNothingThere) {
    TWorld w({"O.", ".."});
    w.Level().GetBombs().Explode(w.Level(), *w.Level().GetBombs().FindAt(0, 0));
    // Nine cells of a 3x3 blast round the corner, five of them outside the 2x2 map.
    EXPECT_EQ(w.Level().GetCellEffects().GetList().Size(), 9u);
}

}  // namespace
