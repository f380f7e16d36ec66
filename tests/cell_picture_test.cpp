#include "view/cell_picture.h"

#include <gtest/gtest.h>

#include "assets/robot_frames.h"
#include "rules/robot.h"
#include "rules/robot_manager.h"
#include "world_fixture.h"

namespace {

using K = TCellPicture::TKind;

// The board, the editor and the previews each once had their own answer; these are the
// cases where they drifted apart.
TEST(CellPicture, EachCodeShowsOnePictureWhereverItIsDrawn) {
    struct TCase {
        int code, layer;
        TCellPicture want;
        bool moves;
        const char* why;
    };
    const TCase cases[] = {
        {0, 0, {K::None, 0, 0}, false, "no ground"},
        {0, 2, {K::None, 0, 0}, false, "no top"},
        {2, 0, {K::Still, 2, 0}, false, "plain floor"},
        {8, 0, {K::OverWater, 8, 0}, true, "ice lies over moving water"},
        {12, 0, {K::OverWater, 12, 0}, true, "a bend of ice too"},
        {15, 0, {K::OverWater, 15, 0}, true, "the last bend"},
        {11, 0, {K::Still, 11, 0}, false, "a ground code between ice and its bends"},
        {8, 1, {K::Still, 8, 1}, false, "code 8 of the objects is no ice"},
        {129, 0, {K::Animated, 129, 0}, true, "water"},
        {130, 1, {K::Animated, 130, 1}, true, "an animated object"},
        {130, 2, {K::Animated, 130, 2}, true, "fire loops"},
        {2, 2, {K::Still, 2, 2}, false, "a laser emitter"},
        {11, 2, {K::Still, 1, 2}, false, "lasers 11..14 look like emitters 1..4"},
        {14, 2, {K::Still, 4, 2}, false, "lasers 11..14 look like emitters 1..4"},
        {12, 1, {K::Still, 12, 1}, false, "only the top layer's lasers are mapped"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.why) + ": code " + std::to_string(c.code) + " layer " +
                     std::to_string(c.layer));
        const TCellPicture got = CellPictureOf(c.code, c.layer);
        EXPECT_TRUE(got == c.want) << static_cast<int>(got.kind) << " " << got.code << " "
                                   << got.layer;
        int code = -1;
        int layer = -1;
        EXPECT_EQ(got.Moves(code, layer), c.moves);
        if (c.want.kind == K::OverWater) {
            // What moves under ice is the water, and the picture is redrawn with it.
            EXPECT_EQ(code, TCellPicture::WaterCode);
            EXPECT_EQ(layer, 0);
        }
    }
}

TEST(CellPicture, BombsAndOneShotAnimationsComeFromTheirOwnLists) {
    EXPECT_TRUE(IsDrawnFromItsList(6, 2));
    EXPECT_TRUE(IsDrawnFromItsList(129, 2));
    EXPECT_TRUE(IsDrawnFromItsList(131, 2));
    EXPECT_FALSE(IsDrawnFromItsList(130, 2)) << "fire is drawn from the map";
    EXPECT_FALSE(IsDrawnFromItsList(6, 1));
    EXPECT_FALSE(IsDrawnFromItsList(129, 0)) << "water";
    // The editor has no lists: there a bomb shows its still picture.
    EXPECT_TRUE(CellPictureOf(6, 2) == (TCellPicture{K::Still, 6, 2}));
}

// Stopped, or with no speed, a robot shows its standing picture; a moving one its walking
// frame. The editor asks with a file's robot record, the board with the robot itself.
TEST(CellPicture, ARobotStandsStillWhenStoppedOrWithoutSpeed) {
    fixture::TWorld w({"......"});
    w.AddRobot(0, 0, 5, 4, 50, 2);  // stopped
    w.AddRobot(2, 0, 2, 3, 0, 1);   // no speed
    w.AddRobot(4, 0, 7, 1, 50, 1);  // on the move
    const auto& robots = w.Level().GetRobots().GetList();
    EXPECT_EQ(RobotPictureOf(*robots[0]), robot_frames::Index(5, 4, 0, true));
    EXPECT_EQ(RobotPictureOf(*robots[1]), robot_frames::Index(2, 3, 0, true));
    EXPECT_EQ(RobotPictureOf(*robots[2]),
              robot_frames::Index(7, 1, robots[2]->GetAnimFrame(), false));
    EXPECT_EQ(RobotPictureOf(5, 4, 0, true), RobotPictureOf(*robots[0]));
    EXPECT_NE(RobotPictureOf(7, 1, 0, false), RobotPictureOf(7, 1, 0, true));
}

}  // namespace
