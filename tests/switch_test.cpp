#include <gtest/gtest.h>

#include "world_fixture.h"

namespace {

using fixture::TWorld;

// Adds a switch with its targets through the level-file reader.
void AddSwitch(TWorld& w, int x, int y, int hold, std::vector<std::array<int, 3>> targets) {
    fixture::TLevelFile f;
    f.I32(1).Bytes({x, y, hold, static_cast<int>(targets.size())});
    for (const auto& t : targets) {
        f.Bytes({t[0], t[1], t[2]});
    }
    platform::TBinaryReader r;
    r.OpenBytes(f.bytes);
    w.Level().GetSwitches().Load(r);
}

// Polls happen only more than 100 ms apart: once the clock runs (the first frame after
// Begin), 4 frames of 33 ms make sure of one.
void Poll(TWorld& w) {
    w.Frames(4);
}

TEST(Switch, HoldSwitchTogglesADoorOnArrivalAndAgainOnLeaving) {
    TWorld w({".......", ".@S.D..", "......."});
    AddSwitch(w, 2, 1, 1, {{4, 1, 1}});
    w.Map().CloseDoor(4, 1);
    w.Level().Begin(platform::Millis());
    w.Frame();
    Poll(w);
    w.Player().Move(w.Level(), TDirection::Right, 1);
    Poll(w);
    EXPECT_EQ(w.Map().GetObject(4, 1), 9);
    EXPECT_EQ(w.Map().GetGround(2, 1), 10);  // a hold switch's cell never changes
    w.Player().Move(w.Level(), TDirection::Left, 1);
    Poll(w);
    EXPECT_EQ(w.Map().GetObject(4, 1), 10);
}

TEST(Switch, ToggleSwitchFiresOncePerArrival) {
    TWorld w({"........", ".@BS..L.", "........"});
    AddSwitch(w, 3, 1, 0, {{6, 1, 2}});
    w.AddLaser(6, 1, 3, 1);
    w.Level().Begin(platform::Millis());
    w.Frame();
    Poll(w);                  // the first poll arms the free switch
    w.Player().Move(w.Level(), TDirection::Right, 1);  // pushes the block onto the switch
    Poll(w);
    Poll(w);
    EXPECT_EQ(w.Map().GetGround(3, 1), 9);
    EXPECT_EQ(w.Level().GetLasers().FindByStart(6, 1)->GetLit(), 2);
    EXPECT_EQ(w.Level().GetSwitches().GetList()[0].GetState(), 2);
    w.Player().Move(w.Level(), TDirection::Right, 1);  // block off the switch
    Poll(w);
    w.Player().Move(w.Level(), TDirection::Left, 1);
    EXPECT_EQ(w.Level().GetLasers().FindByStart(6, 1)->GetLit(), 2);
}

TEST(Switch, TargetsThatAreGoneOrAlreadyActiveAreLeftAlone) {
    TWorld w({".........", ".@S......", "........."});
    AddSwitch(w, 2, 1, 1, {{7, 1, 3}, {6, 2, 4}, {5, 1, 4}, {3, 1, 9}});
    w.AddRobot(5, 1, 1, 3, 50, 2);  // stopped, facing down: it starts
    w.Level().Begin(platform::Millis());
    w.Frame();
    Poll(w);
    w.Player().Move(w.Level(), TDirection::Right, 1);
    Poll(w);
    ASSERT_EQ(w.Level().GetRobots().GetList().Size(), 1u);
    EXPECT_EQ(w.Level().GetRobots().GetList()[0]->GetState(), 1);
    EXPECT_EQ(w.Level().GetRobots().GetList()[0]->GetFacing(), TDirection::Down);
}

TEST(Switch, InitialStateComesFromTheGround) {
    TWorld w({".sS."});
    AddSwitch(w, 1, 0, 0, {});
    AddSwitch(w, 2, 0, 0, {});
    w.Level().Begin(platform::Millis());
    w.Frame();
    EXPECT_EQ(w.Level().GetSwitches().GetList()[0].GetState(), 2);
    EXPECT_EQ(w.Level().GetSwitches().GetList()[1].GetState(), 1);
}

TEST(Switch, SwitchTargetLightsABombWhereverItWasPushed) {
    TWorld w({"........", ".@O..S..", "........"});
    AddSwitch(w, 5, 1, 1, {{2, 1, 3}});
    w.Level().Begin(platform::Millis());
    w.Frame();
    Poll(w);
    // Push, walk, push, walk, push: the bomb goes from (2, 1) onto the switch at (5, 1).
    for (int i = 0; i < 5; ++i) {
        w.Player().Move(w.Level(), TDirection::Right, 1);
        Poll(w);
        if (i < 4) {
            EXPECT_EQ(w.Level().GetBombs().FindByOrigin(2, 1)->GetState(), 1);
        }
    }
    auto bomb = w.Level().GetBombs().FindByOrigin(2, 1);
    ASSERT_TRUE(bomb);
    EXPECT_EQ(bomb->GetColumn(), 5);
    EXPECT_EQ(bomb->GetState(), 2);
}

}  // namespace
