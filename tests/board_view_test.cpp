#include <gtest/gtest.h>

#include "world/coordinates_converter.h"
#include "world_fixture.h"

namespace {

using C = TCoordinatesConverter;

class BoardViewTest : public ::testing::Test {
  protected:
    // A 30x20 map.
    fixture::TWorld w{std::vector<std::string>(20, std::string(30, '.'))};
    TBoardView& view = *BoardView;
};

TEST_F(BoardViewTest, ConverterCases) {
    view.SetFirstColumn(3);
    EXPECT_EQ(C::Convert(C::Screen, C::Map, C::Pixels, C::Pixels, 1, 100), 244);
    EXPECT_EQ(C::Convert(C::Screen, C::Map, C::Cells, C::Cells, 1, 100), 244);
    EXPECT_EQ(C::Convert(C::Map, C::Map, C::Cells, C::Pixels, 2, 7), 336);
    view.SetFirstColumn(4);
    EXPECT_EQ(C::Convert(C::Map, C::View, C::Cells, C::Cells, 1, 10), 6);
    view.SetFirstRow(2);
    view.ScrollDown(12);
    EXPECT_EQ(C::Convert(C::Map, C::Screen, C::Pixels, C::Pixels, 2, 500), 392 - 12 + 12);
    view.SetFirstColumn(0);
    EXPECT_EQ(C::Convert(C::Screen, C::Map, C::Pixels, C::Cells, 1, 95), 1);
    EXPECT_THROW(C::Convert(C::Map, C::Map, C::Pixels, C::Pixels, 1, 5), platform::TFatalError);
    try {
        C::Convert(C::View, C::View, C::Cells, C::Cells, 1, 5);
        FAIL();
    } catch (const platform::TFatalError& e) {
        EXPECT_STREQ(e.what(), "TCoordinatesConverter, Convert");
    }
}

TEST_F(BoardViewTest, SettersKeepTheWindowOnTheMap) {
    view.SetFirstColumn(50);
    view.SetFirstRow(-4);
    EXPECT_EQ(view.GetFirstColumn(), 13);
    EXPECT_EQ(view.GetFirstRow(), 0);
    view.SetFirstRow(9);
    EXPECT_EQ(view.GetFirstRow(), 3);
}

TEST_F(BoardViewTest, ScrollingStopsAtTheEdges) {
    view.SetFirstColumn(13);
    view.ScrollRight(12);
    EXPECT_EQ(view.GetFirstColumn(), 13);
    EXPECT_EQ(view.GetShiftX(), 0);
    view.SetFirstColumn(12);
    for (int i = 0; i < 3; ++i) {
        view.ScrollRight(12);
    }
    EXPECT_EQ(view.GetShiftX(), 36);
    view.ScrollRight(12);
    EXPECT_EQ(view.GetFirstColumn(), 13);
    EXPECT_EQ(view.GetShiftX(), 0);
    view.SetFirstColumn(5);
    view.ScrollLeft(12);
    EXPECT_EQ(view.GetFirstColumn(), 4);
    EXPECT_EQ(view.GetShiftX(), 36);
}

TEST_F(BoardViewTest, AutoScrollWaitsAFrameThenMovesOneCellInFourSteps) {
    view.StartAutoScroll(48, 4);
    EXPECT_EQ(w.Player().GetScrolling(), 1);
    view.UpdateAutoScroll();  // only starts the clock
    EXPECT_EQ(view.GetShiftX(), 0);
    const int expected[] = {12, 24, 36, 0};
    for (int shift : expected) {
        platform::AdvanceManualClock(33);
        view.UpdateAutoScroll();
        EXPECT_EQ(view.GetShiftX(), shift);
    }
    EXPECT_EQ(view.GetFirstColumn(), 1);
    EXPECT_EQ(view.GetScrollDirection(), -1);
    EXPECT_EQ(w.Player().GetScrolling(), 0);
    // A step comes only when more than 25 ms have passed.
    view.StartAutoScroll(48, 1);
    view.UpdateAutoScroll();
    platform::AdvanceManualClock(25);
    view.UpdateAutoScroll();
    EXPECT_EQ(view.GetShiftY(), 0);
}

TEST_F(BoardViewTest, IsOnBoardBounds) {
    EXPECT_TRUE(view.IsOnBoard(-48, 0));
    EXPECT_FALSE(view.IsOnBoard(-49, 0));
    EXPECT_TRUE(view.IsOnBoard(864, 864));
    EXPECT_FALSE(view.IsOnBoard(865, 0));
    EXPECT_FALSE(view.IsOnBoard(0, -49));
}

TEST_F(BoardViewTest, SmallMapPinsTheWindowAtZero) {
    fixture::TWorld small{{"....", "....", "...."}};
    BoardView->SetFirstColumn(2);
    BoardView->ScrollRight(48);
    BoardView->ScrollDown(48);
    EXPECT_EQ(BoardView->GetFirstColumn(), 0);
    EXPECT_EQ(BoardView->GetShiftX(), 0);
    EXPECT_EQ(BoardView->GetShiftY(), 0);
}

}  // namespace
