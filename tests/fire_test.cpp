/*
 * Tests fire on small worlds built from text rows, where a cell is addressed as column, then row.
 * Each test lights cells directly through the level's fire manager, then reads the outcome from
 * the map, the fire list or the bomb manager, running frames where the result takes time.
 */
#include <gtest/gtest.h>

#include "world_fixture.h"

namespace {

using fixture::TWorld;

TEST(Fire, BurnsOutLeavingPlainFloorOrNoObject) {
    TWorld w({".g.F."});
    TFireManager& fires = w.Level().GetFires();
    fires.Ignite(w.Level(), 1, 0);
    fires.Ignite(w.Level(), 3, 0);
    fires.Ignite(w.Level(), 1, 0);  // already burning
    fires.Ignite(w.Level(), 2, 0);  // cannot burn
    // The repeated cell and the one that cannot burn add no entry, so four calls leave two fires.
    EXPECT_EQ(fires.GetList().Size(), 2u);
    EXPECT_TRUE(w.Map().IsFire(1, 0));
    w.Frames(80);
    EXPECT_TRUE(fires.GetList().Empty());
    EXPECT_EQ(w.Map().GetGround(1, 0), 2);
    EXPECT_EQ(w.Map().GetTop(1, 0), 0);
    EXPECT_EQ(w.Map().GetObject(3, 0), 0);
    EXPECT_EQ(w.Map().GetGround(3, 0), 2);
}

TEST(Fire, SpreadsAlongBurnableGroundAndDiagonally) {
    TWorld w({"gggg.", "....g", "....."});
    TFireManager& fires = w.Level().GetFires();
    w.Frame();
    fires.Ignite(w.Level(), 0, 0);
    int64_t start = platform::Millis();
    std::vector<int64_t> caught(5, -1);
    // A cell that has not caught keeps -1, so running out of the 200 frames fails the ASSERT_GE
    // below.
    for (int i = 0; i < 200 && !(caught[4] >= 0); ++i) {
        w.Frame();
        for (int x = 0; x < 4; ++x) {
            if (caught[x] < 0 && w.Map().IsFire(x, 0)) {
                caught[x] = platform::Millis() - start;
            }
        }
        // The last entry follows (4, 1), which touches the burning row only at the corner of (3,
        // 0).
        if (caught[4] < 0 && w.Map().IsFire(4, 1)) {
            caught[4] = platform::Millis() - start;
        }
    }
    // Each cell catches at the first update at or after its neighbour's first second.
    for (int x = 1; x < 5; ++x) {
        ASSERT_GE(caught[x], 0) << x;
        EXPECT_GE(caught[x] - caught[x - 1], 1000) << x;
        EXPECT_LE(caught[x] - caught[x - 1], 1240) << x;
    }
}

TEST(Fire, IgnitingACellLightsTheBombOnIt) {
    TWorld w({"g.."});
    w.Map().PlaceBomb(0, 0);
    // The scan follows PlaceBomb because the state is read through the bomb manager, not the map.
    w.Level().GetBombs().ScanMap(w.Map());
    w.Level().GetFires().Ignite(w.Level(), 0, 0);
    EXPECT_EQ(w.Level().GetBombs().FindAt(0, 0)->GetState(), 2);
}

}  // namespace
