/*
 * Walks a player through small worlds drawn as rows of characters and checks what each move
 * returns and leaves behind. Move does one step at once, while a slide goes on as Frames runs the
 * world, so the slide tests call the two in that order. The checks read the player's position and
 * facing together with the map, sliders, robots, window and key ring that the move may have
 * changed. The last test works the key ring directly, without moving the player.
 */
#include <gtest/gtest.h>

#include "world_fixture.h"

namespace {

using fixture::TWorld;

// A result of 1 covers both a finished step and a mere turn, so the position has to be checked as
// well.
TEST(Player, MovesAndTheirResults) {
    using D = TDirection;
    struct TCase {
        const char* what;
        // Each string is a row and each character a column, both counted from 0, so the '@' in
        // these pictures stands at column 1, row 1.
        std::vector<std::string> picture;
        TDirection direction;
        // In these cases 0 is a refusal at the rim, 1 a step or a turn on the spot, and 2 a step
        // onto ice. The player faces the tried direction afterwards even when refused.
        int result, column, row;
        TDirection facing;
    };
    const TCase cases[] = {
        {"up from row 1 is refused at the rim",
         {"....", ".@..", "....", "...."},
         D::Up,
         0,
         1,
         1,
         D::Up},
        {"into a wall: turn only", {"....", ".@#.", "....", "...."}, D::Right, 1, 1, 1, D::Right},
        {"onto floor", {".....", ".@...", ".....", "....."}, D::Right, 1, 2, 1, D::Right},
        {"into deep water", {".....", ".@W..", "....."}, D::Right, 1, 1, 1, D::Right},
        {"into a closed door", {".....", ".@D..", "....."}, D::Right, 1, 1, 1, D::Right},
        {"into flammable", {".....", ".@F..", "....."}, D::Right, 1, 1, 1, D::Right},
        {"into unburnt dry scrub", {".....", ".@g..", "....."}, D::Right, 1, 1, 1, D::Right},
        {"onto ice", {".....", ".@I..", "....."}, D::Right, 2, 2, 1, D::Right},
        {"into a closed bend side", {".....", ".@a..", "....."}, D::Right, 1, 1, 1, D::Right},
        {"left from column 1 is refused at the rim",
         {".....", ".@c..", "....."},
         D::Left,
         0,
         1,
         1,
         D::Left},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TWorld w(c.picture);
        EXPECT_EQ(w.Player().Move(w.Level(), c.direction, 1), c.result);
        EXPECT_EQ(w.Player().GetColumn(), c.column);
        EXPECT_EQ(w.Player().GetRow(), c.row);
        EXPECT_EQ(w.Player().GetFacing(), c.facing);
    }
}

TEST(Player, EnteringABendStartsASlideInTheBendsDirection) {
    // The player at (1, 3) goes up into the bend at (1, 2), and the slider leaves it to the right:
    // the bend, not the step, sets the direction.
    TWorld w({".....", ".....", ".c...", ".@...", "....."});
    EXPECT_EQ(w.Player().Move(w.Level(), TDirection::Up, 1), 3);
    EXPECT_EQ(w.Player().GetSliding(), 1);
    // This is an ASSERT because the next line reads the first element.
    ASSERT_EQ(w.Level().GetSliders().GetList().Size(), 1u);
    EXPECT_EQ(w.Level().GetSliders().GetList()[0]->GetDirection(), TDirection::Right);
}

TEST(Player, PushesNeverMoveThePlayer) {
    // Two rows hold a player mark, so the test sets the row itself before each push: row 1 has
    // free floor behind the block, row 2 a wall.
    TWorld w({"......", ".@B...", ".@B#..", "......"});
    w.Player().SetRow(1);
    EXPECT_EQ(w.Player().Move(w.Level(), TDirection::Right, 1), 1);
    EXPECT_EQ(w.Player().GetColumn(), 1);
    // The block went from column 2 to 3 while the player stayed at 1, although the result is 1
    // just as for a real step.
    EXPECT_TRUE(w.Map().IsBlock(3, 1));
    w.Player().SetRow(2);
    EXPECT_EQ(w.Player().Move(w.Level(), TDirection::Right, 1),
              1);  // far side blocked: nothing moves
    EXPECT_TRUE(w.Map().IsBlock(2, 2));
}

TEST(Player, LockedDoorOpensWithTheKeyAndIsEnteredOnTheNextStep) {
    TWorld w({"......", ".@kK..", "......"});
    // Three moves follow one another: onto the key, against the door, which opens and uses the key
    // up, and then into the doorway.
    w.Player().Move(w.Level(), TDirection::Right, 1);
    EXPECT_EQ(w.Level().GetKeyRing().GetKey(0), 16);
    EXPECT_EQ(w.Map().GetObject(2, 1), 0);
    EXPECT_EQ(w.Player().Move(w.Level(), TDirection::Right, 1), 1);
    EXPECT_EQ(w.Player().GetColumn(), 2);  // stayed while unlocking
    EXPECT_EQ(w.Map().GetGround(3, 1), 4);
    EXPECT_EQ(w.Level().GetKeyRing().GetKey(0), 0);
    w.Player().Move(w.Level(), TDirection::Right, 1);
    EXPECT_EQ(w.Player().GetColumn(), 3);
}

TEST(Player, WalkingIntoAStoppedRobotStartsIt) {
    TWorld w({"......", ".@....", "......"});
    w.AddRobot(2, 1, 1, 1, 50, 2);
    // The robot's cell is not entered; the move is spent on starting it.
    EXPECT_EQ(w.Player().Move(w.Level(), TDirection::Right, 1), 1);
    EXPECT_EQ(w.Player().GetColumn(), 1);
    const TRobot& robot = *w.Level().GetRobots().GetList()[0];
    EXPECT_EQ(robot.GetState(), 1);
    EXPECT_EQ(robot.GetFacing(), TDirection::Right);
}

TEST(Player, ExitWinsAndEndsASlide) {
    TWorld w({"......", ".@IX..", "......"});
    EXPECT_EQ(w.Player().Move(w.Level(), TDirection::Right, 1), 2);
    // The move itself ends on the ice at column 2; these frames carry the slide on to the exit at
    // column 3.
    w.Frames(8);
    EXPECT_EQ(w.Player().GetColumn(), 3);
    EXPECT_EQ(w.Player().GetWon(), 1);
    EXPECT_EQ(w.Player().GetSliding(), 0);
    EXPECT_TRUE(w.Level().GetSliders().GetList().Empty());
}

TEST(Player, WalkingNearTheMiddleOfTheWindowStartsAnAutoScroll) {
    TWorld w(std::vector<std::string>(30, std::string(30, '.')));
    w.Player().SetColumn(8);
    w.Player().SetRow(3);
    w.Player().Move(w.Level(), TDirection::Right, 1);
    EXPECT_EQ(w.Player().GetScrolling(), 1);
    EXPECT_EQ(w.Level().GetWindow().GetScrollDirection(), TDirection::Right);
    // The first scroll is ended here so that the check after the next move tells whether that move
    // started a new one.
    w.Level().GetWindow().StopAutoScroll(w.Player());
    w.Player().Move(w.Level(), TDirection::Down, 1);  // row 4 is not a scroll row
    EXPECT_EQ(w.Player().GetScrolling(), 0);
}

TEST(Player, CenterViewKeepsTheWindowOnTheMap) {
    TWorld w(std::vector<std::string>(20, std::string(40, '.')));
    w.Player().SetColumn(38);
    w.Player().SetRow(3);
    w.Player().CenterView(w.Level());
    // Centring on column 38 would run past the map's right edge, so the window stops at column 24,
    // which leaves 16 columns up to the last, 39. Near the top, the first row likewise stays at 0.
    EXPECT_EQ(w.Level().GetWindow().GetFirstColumn(), 24);
    EXPECT_EQ(w.Level().GetWindow().GetFirstRow(), 0);
}

TEST(Player, ASlideRefusedAtTheRimEndsInsteadOfLockingWalking) {
    // The player slides right on ice towards the rim column, where every move is refused.
    TWorld w({"......", ".@III.", "......"});
    w.Player().Move(w.Level(), TDirection::Right, 1);
    // More frames than the slide needs: the ice ends at column 4, next to the rim column 5, and
    // the slide must be over by then.
    w.Frames(30);
    EXPECT_EQ(w.Player().GetColumn(), 4);
    EXPECT_EQ(w.Player().GetSliding(), 0);
    EXPECT_TRUE(w.Level().GetSliders().GetList().Empty());
}

TEST(Player, AStartOnTheRimCannotWalkOffTheMap) {
    TWorld w({"@....", ".....", "....."});
    EXPECT_EQ(w.Player().Move(w.Level(), TDirection::Left, 1), 0);
    EXPECT_EQ(w.Player().Move(w.Level(), TDirection::Up, 1), 0);
    EXPECT_EQ(w.Player().GetColumn(), 0);
}

TEST(KeyRing, SlotsFillInOrderAndAFifthKeyStays) {
    TWorld w({"klkm."});
    // These calls replace the objects on layer 1, so the row now holds 16, 17, 17, 19, 18 from
    // left to right.
    w.Map().Set(2, 0, 1, 17);
    w.Map().Set(3, 0, 1, 19);
    w.Map().Set(4, 0, 1, 18);
    TKeyRing& ring = w.Level().GetKeyRing();
    ring.PickUp(w.Level(), 1, 0);
    ring.PickUp(w.Level(), 0, 0);
    ring.PickUp(w.Level(), 2, 0);
    ring.PickUp(w.Level(), 3, 0);
    // The four slots are full by now, so this key is left lying on the map, where it is picked up
    // later.
    ring.PickUp(w.Level(), 4, 0);
    EXPECT_EQ(ring.GetKey(0), 17);
    EXPECT_EQ(ring.GetKey(1), 16);
    EXPECT_EQ(ring.GetKey(2), 17);
    EXPECT_EQ(ring.GetKey(3), 19);
    EXPECT_EQ(w.Map().GetObject(4, 0), 18);
    // Door 131 uses the first 17; the next key goes into that gap.
    w.Map().Set(0, 0, 1, 131);
    // Keys 17 sit in slots 0 and 2. The door takes the one in the lower slot and leaves the other.
    EXPECT_TRUE(ring.TryUnlock(w.Level(), 0, 0));
    EXPECT_EQ(ring.GetKey(0), 0);
    EXPECT_EQ(ring.GetKey(2), 17);
    ring.PickUp(w.Level(), 4, 0);
    EXPECT_EQ(ring.GetKey(0), 18);
    // Without the key a locked door still stops the player; other cells do not.
    w.Map().Set(1, 0, 1, 132);
    // Using up key 18 leaves the ring without the one that door 132 needs.
    ring.UseKey(18);
    // True means that the cell holds a locked door and the player must stop, not that it opened:
    // the door is still there afterwards.
    EXPECT_TRUE(ring.TryUnlock(w.Level(), 1, 0));
    EXPECT_EQ(w.Map().GetObject(1, 0), 132);
    EXPECT_FALSE(ring.TryUnlock(w.Level(), 2, 0));
}

}  // namespace
