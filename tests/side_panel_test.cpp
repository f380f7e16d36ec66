#include "app/side_panel.h"

#include <gtest/gtest.h>

#include "app_fixture.h"

namespace {

class SidePanelTest : public app_fixture::TAppTest {
  protected:
    TSidePanel& Panel() { return app->GetPanel(); }
    // Drawer and slide steps, driven straight through Update at 30 Hz.
    std::vector<int> DrawerPositions(int frames) {
        std::vector<int> seen;
        for (int i = 0; i < frames; ++i) {
            platform::AdvanceManualClock(33);
            Panel().Update();
            seen.push_back(Panel().GetDrawerY());
        }
        return seen;
    }
};

TEST_F(SidePanelTest, TheDrawerOpensInTenStepsToExactly285AndClosesToExactly485) {
    ASSERT_EQ(Panel().ToggleDrawer(), 0);
    const auto opening = DrawerPositions(24);
    // One step every other frame (66 ms > 50 ms), after one frame that starts the timer.
    std::vector<int> steps;
    for (size_t i = 1; i < opening.size(); ++i) {
        if (opening[i] != opening[i - 1]) {
            steps.push_back(opening[i - 1] - opening[i]);
        }
    }
    EXPECT_EQ(steps, (std::vector<int>{10, 15, 20, 25, 30, 30, 25, 20, 15, 10}));
    EXPECT_EQ(opening.back(), 285);
    EXPECT_EQ(Panel().GetDrawerDirection(), 0);
    EXPECT_EQ(Panel().ToggleDrawer(), 0);
    EXPECT_EQ(DrawerPositions(30).back(), 485);
    EXPECT_EQ(Panel().GetDrawerDirection(), 0);
}

TEST_F(SidePanelTest, ToggleIsRefusedWhileTheDrawerMoves) {
    ASSERT_EQ(Panel().ToggleDrawer(), 0);
    DrawerPositions(3);
    EXPECT_EQ(Panel().ToggleDrawer(), -1);
    EXPECT_EQ(Panel().GetDrawerDirection(), -1);
}

TEST_F(SidePanelTest, TheSlideInEndsAtExactlyZeroAfterEighteenSteps) {
    Panel().StartSlide(1);
    EXPECT_EQ(Panel().GetSlideOffset(), -768);
    int steps = 0;
    int last = Panel().GetSlideOffset();
    for (int i = 0; i < 60 && Panel().IsSliding(); ++i) {
        platform::AdvanceManualClock(33);
        Panel().Update();
        if (Panel().GetSlideOffset() != last) {
            ++steps;
            last = Panel().GetSlideOffset();
        }
    }
    EXPECT_EQ(steps, 18);
    EXPECT_EQ(Panel().GetSlideOffset(), 0);
    EXPECT_EQ(Panel().IsSliding(), 0);
}

TEST_F(SidePanelTest, TheTickerShowsTheNameInCapitalsAndRotatesEvery200ms) {
    CurrentLevel->SetName("Gate");
    Panel().DrawTicker();  // starts the timer only
    EXPECT_TRUE(Panel().TickerText().empty());
    platform::AdvanceManualClock(100);
    Panel().DrawTicker();
    EXPECT_EQ(Panel().TickerText(), "GATE" + std::string(25, ' '));
    platform::AdvanceManualClock(101);
    Panel().DrawTicker();
    EXPECT_EQ(Panel().TickerText(), "ATE" + std::string(25, ' ') + "G");
    platform::AdvanceManualClock(200);  // not more than 200 ms
    Panel().DrawTicker();
    EXPECT_EQ(Panel().TickerText().substr(0, 3), "ATE");
}

TEST_F(SidePanelTest, CopyCharReplacesOneCharacterByAnother) {
    EXPECT_EQ(TSidePanel::CopyChar("GATE", 2, 1), "AATE");
    EXPECT_EQ(TSidePanel::CopyChar("GATE", 1, 4), "GATG");
    EXPECT_EQ(TSidePanel::CopyChar("GATE", 5, 1), "GATE");
}

TEST_F(SidePanelTest, ANewMessageFlashesThreeTimesThenStaysShown) {
    Panel().SetMessage("Hello");
    std::vector<int> visible;
    for (int i = 0; i < 12; ++i) {
        platform::AdvanceManualClock(80);
        Panel().DrawMessage();
        visible.push_back(Panel().GetMessageVisible());
    }
    // Toggles every second draw (160 ms > 150 ms): hidden, shown, hidden, shown, hidden,
    // then steady.
    EXPECT_EQ(visible, (std::vector<int>{0, 1, 1, 0, 0, 1, 1, 0, 0, -1, -1, -1}));
    EXPECT_EQ(Panel().GetFlashCount(), -1);
}

}  // namespace
