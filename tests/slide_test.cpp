/*
 * Plays small text-drawn maps through the world fixture and checks how ice, bends and floor steer
 * whatever slides. A push or step through the player starts a slide, frames carry it on, and the
 * map and the slider list are read once it should have ended. The bend rules are also asked
 * directly, with no frames run.
 */
#include <gtest/gtest.h>

#include "world_fixture.h"

namespace {

using fixture::TWorld;

TEST(Slide, BlockSlidesCellByCellAndRestsOnFloor) {
    TWorld w({"........", ".@BIII..", "........"});
    w.Player().Move(w.Level(), TDirection::Right, 1);
    std::vector<int> columns;
    // 40 frames is more than the slide needs. A column is noted only when it changes, so a skipped
    // or revisited cell would show in the list.
    for (int i = 0; i < 40; ++i) {
        w.Frame();
        for (int x = 0; x < 8; ++x) {
            if (w.Map().IsBlock(x, 1) && (columns.empty() || columns.back() != x)) {
                columns.push_back(x);
            }
        }
    }
    // Column 2 is absent because the block has already left it after the first frame. Columns 3 to
    // 5 are ice and 6 is the first floor cell.
    EXPECT_EQ(columns, (std::vector<int>{3, 4, 5, 6}));
    EXPECT_TRUE(w.Level().GetSliders().GetList().Empty());
}

TEST(Slide, BendsTurnSlidersOrStopThem) {
    {
        SCOPED_TRACE("a bomb sliding up into bend 14 turns right, then rests on the floor");
        // The bomb goes from (1,4) over the ice at (1,3), turns at (1,2), crosses (2,2) and (3,2),
        // and stops at (4,2).
        TWorld w({"......", "......", ".cII..", ".I....", ".O....", ".@...."});
        w.Player().Move(w.Level(), TDirection::Up, 1);
        w.Frames(60);
        EXPECT_TRUE(w.Map().IsBomb(4, 2));
        EXPECT_TRUE(w.Level().GetSliders().GetList().Empty());
    }
    {
        SCOPED_TRACE("up into bend 12 is refused: the slide ends on the ice");
        TWorld w({"......", "......", ".a....", ".I....", ".O....", ".@...."});
        w.Player().Move(w.Level(), TDirection::Up, 1);
        w.Frames(40);
        EXPECT_TRUE(w.Map().IsBomb(1, 3));
        EXPECT_TRUE(w.Level().GetSliders().GetList().Empty());
    }
}

TEST(Slide, PlayerSlideLocksWalkingUntilItEnds) {
    TWorld w({".......", ".@II...", "......."});
    EXPECT_EQ(w.Player().Move(w.Level(), TDirection::Right, 1), 2);
    EXPECT_EQ(w.Player().GetSliding(), 1);
    w.Frames(20);
    EXPECT_EQ(w.Player().GetColumn(), 4);
    EXPECT_EQ(w.Player().GetSliding(), 0);
}

TEST(Slide, BendRules) {
    TWorld w({"abce."});
    using D = TDirection;
    struct TCase {
        int x;
        TDirection dir;
        bool blocks;
        TDirection turn;
    };
    // A direction is the way of travel, not the side entered. Each bend admits two directions and
    // refuses two, a refusal going with no turn; the floor at column 4 neither blocks nor turns.
    const TCase cases[] = {
        {0, D::Up, true, D::None},    {0, D::Right, true, D::None},  {0, D::Down, false, D::Right},
        {0, D::Left, false, D::Up},   {1, D::Up, true, D::None},     {1, D::Right, false, D::Up},
        {1, D::Down, false, D::Left}, {1, D::Left, true, D::None},   {2, D::Up, false, D::Right},
        {2, D::Right, true, D::None}, {2, D::Down, true, D::None},   {2, D::Left, false, D::Down},
        {3, D::Up, false, D::Left},   {3, D::Right, false, D::Down}, {3, D::Down, true, D::None},
        {3, D::Left, true, D::None},  {4, D::Up, false, D::None},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(TSlideManager::BendBlocks(w.Map(), c.x, 0, c.dir), c.blocks)
            << c.x << " " << DirectionNumber(c.dir);
        EXPECT_EQ(TSlideManager::BendTurn(w.Map(), c.x, 0, c.dir), c.turn)
            << c.x << " " << DirectionNumber(c.dir);
    }
}

}  // namespace
