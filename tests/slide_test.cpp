/*
 * Checks how blocks, bombs and the player slide over ice, in small worlds drawn as text. A move
 * starts the slide, frames carry it on, and an object that has come to rest must be gone from the
 * slider list. Directions are 1 up, 2 right, 3 down and 4 left.
 */
#include <gtest/gtest.h>

#include "world_fixture.h"

namespace {

using fixture::TWorld;

TEST(Slide, BlockSlidesCellByCellAndRestsOnFloor) {
    TWorld w({"........", ".@BIII..", "........"});
    // Pushes the block from column 2 onto the ice at 3. A column is noted only when it differs
    // from the last one, so frames spent in one cell add nothing.
    w.Player().Move(w.Level(), 2, 1);
    std::vector<int> columns;
    for (int i = 0; i < 40; ++i) {
        w.Frame();
        for (int x = 0; x < 8; ++x) {
            if (w.Map().IsBlock(x, 1) && (columns.empty() || columns.back() != x)) {
                columns.push_back(x);
            }
        }
    }
    EXPECT_EQ(columns, (std::vector<int>{3, 4, 5, 6}));
    EXPECT_TRUE(w.Level().GetSliders().GetList().Empty());
}

TEST(Slide, BendsTurnSlidersOrStopThem) {
    {
        SCOPED_TRACE("a bomb sliding up into bend 14 turns right, then rests on the floor");
        TWorld w({"......", "......", ".cII..", ".I....", ".O....", ".@...."});
        w.Player().Move(w.Level(), 1, 1);
        w.Frames(60);
        EXPECT_TRUE(w.Map().IsBomb(4, 2));
        EXPECT_TRUE(w.Level().GetSliders().GetList().Empty());
    }
    {
        SCOPED_TRACE("up into bend 12 is refused: the slide ends on the ice");
        TWorld w({"......", "......", ".a....", ".I....", ".O....", ".@...."});
        w.Player().Move(w.Level(), 1, 1);
        w.Frames(40);
        EXPECT_TRUE(w.Map().IsBomb(1, 3));
        EXPECT_TRUE(w.Level().GetSliders().GetList().Empty());
    }
}

TEST(Slide, PlayerSlideLocksWalkingUntilItEnds) {
    TWorld w({".......", ".@II...", "......."});
    // The slide has begun before any frame runs; it crosses the ice at columns 2 and 3 and ends on
    // the floor at 4.
    EXPECT_EQ(w.Player().Move(w.Level(), 2, 1), 2);
    EXPECT_EQ(w.Player().GetSliding(), 1);
    w.Frames(20);
    EXPECT_EQ(w.Player().GetColumn(), 4);
    EXPECT_EQ(w.Player().GetSliding(), 0);
}

TEST(Slide, BendRules) {
    TWorld w({"abce."});
    struct TCase {
        int x, dir;
        bool blocks;
        int turn;
    };
    // A turn of 0 needs blocks beside it: with true the bend refuses entry, with false the way
    // goes straight on, as on the floor at x = 4.
    const TCase cases[] = {
        {0, 1, true, 0},  {0, 2, true, 0},  {0, 3, false, 2}, {0, 4, false, 1}, {1, 1, true, 0},
        {1, 2, false, 1}, {1, 3, false, 4}, {1, 4, true, 0},  {2, 1, false, 2}, {2, 2, true, 0},
        {2, 3, true, 0},  {2, 4, false, 3}, {3, 1, false, 4}, {3, 2, false, 3}, {3, 3, true, 0},
        {3, 4, true, 0},  {4, 1, false, 0},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(TSlideManager::BendBlocks(w.Map(), c.x, 0, c.dir), c.blocks) << c.x << " " << c.dir;
        EXPECT_EQ(TSlideManager::BendTurn(w.Map(), c.x, 0, c.dir), c.turn) << c.x << " " << c.dir;
    }
}

}  // namespace
