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
    w.Level().GetBombs().MoveBomb(w.Level(), 1, 0, 2, false);
    ASSERT_TRUE(effects.FindAt(2, 0));
    EXPECT_EQ(effects.FindAt(2, 0)->GetKind(), 131);
}

}  // namespace
