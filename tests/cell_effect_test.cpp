#include <gtest/gtest.h>

#include "world_fixture.h"

namespace {

using fixture::TWorld;

class CellEffects : public ::testing::Test {
  protected:
    void SetUp() override {
        std::vector<TEffectTiming> timings(133, TEffectTiming{3, 50});
        timings[132] = TEffectTiming{5, 100};
        effects.SetTimings(timings);
    }
    TWorld w{{"....", "...."}};
    TCellEffectManager& effects = w.Level().GetCellEffects();
};

TEST_F(CellEffects, FramesAdvanceAfterTheirDurationAndTheEffectEnds) {
    effects.Add(w.Level(), 1, 1, 132);
    std::vector<int> frames;
    for (int i = 0; i < 20 && !effects.GetList().Empty(); ++i) {
        platform::AdvanceManualClock(33);
        effects.Update(w.Level());
        frames.push_back(effects.GetList().Empty() ? -1 : effects.GetList()[0]->GetFrame());
    }
    // Each frame lasts until the first update more than 100 ms after it began (132 ms
    // at 33 ms per update); the effect is gone once its fifth frame has had its time.
    EXPECT_EQ(frames,
              (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, -1}));
}

TEST_F(CellEffects, OnlyCode129IsRefusedOnAnOccupiedCell) {
    effects.Add(w.Level(), 1, 1, 129);
    effects.Add(w.Level(), 1, 1, 129);
    effects.Add(w.Level(), 1, 1, 131);
    EXPECT_EQ(effects.GetList().Size(), 2u);
    effects.MoveEffect(3, 0, 2, 0);  // nothing there: nothing happens
    effects.MoveEffect(1, 1, 2, 0);
    EXPECT_EQ(effects.GetList()[0]->GetX(), 2);
}

TEST_F(CellEffects, LitBombCarriesItsFuseEffect) {
    w.Map().PlaceBomb(1, 0);
    w.Level().GetBombs().ScanMap(w.Map());
    w.Level().GetBombs().LightAt(w.Level(), 1, 0);
    w.Level().GetBombs().MoveBomb(w.Level(), 1, 0, TDirection::Right, false);
    ASSERT_TRUE(effects.FindAt(2, 0));
    EXPECT_EQ(effects.FindAt(2, 0)->GetKind(), 131);
}

// The effects are counted by cell beside the list: what a cell shows must follow adding,
// moving and ending effects, and a copy (which counts afresh) must see the same.
TEST_F(CellEffects, EffectsAreFoundOnTheirCellThroughMovesEndsAndCopies) {
    effects.Add(w.Level(), 1, 1, 129);
    ASSERT_NE(effects.FindAt(1, 1), nullptr);
    EXPECT_TRUE(effects.HasIndex());
    effects.Add(w.Level(), 2, 1, 132);
    effects.MoveEffect(1, 1, 3, 0);
    EXPECT_EQ(effects.FindAt(1, 1), nullptr);
    ASSERT_NE(effects.FindAt(3, 0), nullptr);
    effects.Add(w.Level(), 1, 1, 129);  // the cell is free again
    EXPECT_EQ(effects.GetList().Size(), 3u);
    const TLevel copy = w.Level();
    EXPECT_FALSE(copy.GetCellEffects().HasIndex());
    for (int i = 0; i < 6; ++i) {  // the 50 ms effects end, the 100 ms one lives on
        platform::AdvanceManualClock(33);
        effects.Update(w.Level());
    }
    EXPECT_EQ(effects.FindAt(1, 1), nullptr);
    EXPECT_EQ(effects.FindAt(3, 0), nullptr);
    EXPECT_NE(effects.FindAt(2, 1), nullptr);
    effects.Add(w.Level(), 3, 0, 129);
    EXPECT_NE(effects.FindAt(3, 0), nullptr);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(copy.GetCellEffects().FindAt(x, y) != nullptr, (x == 1 && y == 1) ||
                                                                       (x == 3 && y == 0) ||
                                                                       (x == 2 && y == 1))
                << x << "," << y;
        }
    }
}

}  // namespace
