#include <gtest/gtest.h>

#include "levelfile/legend.h"
#include "world_fixture.h"

namespace {

using fixture::TWorld;

TEST(Direction, AStepGoesTheWayItsNameSaysAndMatchesTheFilesWord) {
    struct TCase {
        TDirection direction;
        const char* fileWord;
        int column, row;  // where a step from (2, 2) ends
    };
    const TCase cases[] = {
        {TDirection::Up, "up", 2, 1},
        {TDirection::Right, "right", 3, 2},
        {TDirection::Down, "down", 2, 3},
        {TDirection::Left, "left", 1, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.fileWord);
        TWorld w({".....", ".....", "..@..", ".....", "....."});
        EXPECT_EQ(w.Player().Move(w.Level(), c.direction, 1), 1);
        EXPECT_EQ(w.Player().GetColumn(), c.column);
        EXPECT_EQ(w.Player().GetRow(), c.row);
        EXPECT_EQ(w.Player().GetFacing(), c.direction);
        // A level source's word, its stored number and the direction in the code agree.
        const auto number = levelfile::ParseDirection(c.fileWord);
        ASSERT_TRUE(number.has_value());
        EXPECT_EQ(DirectionFromNumber(*number), c.direction);
        EXPECT_EQ(levelfile::DirectionName(DirectionNumber(c.direction)), c.fileWord);
    }
}

TEST(Direction, ANumberOutsideTheFourIsNoDirectionAndStepsNowhere) {
    for (const int n : {0, 5, 8, -1, 255}) {
        SCOPED_TRACE(n);
        const TDirection d = DirectionFromNumber(n);
        EXPECT_EQ(d, TDirection::None);
        EXPECT_EQ(StepX(d), 0);
        EXPECT_EQ(StepY(d), 0);
    }
    TWorld w({"...", ".@.", "..."});
    EXPECT_EQ(w.Player().Move(w.Level(), TDirection::None, 1), 0);
    EXPECT_EQ(w.Player().GetColumn(), 1);
    EXPECT_EQ(w.Player().GetRow(), 1);
    EXPECT_EQ(w.Player().GetFacing(), TDirection::Down);
}

// The window's scroll is a direction like any other in the code, but the state's bytes
// (which every recorded hash was made from) keep the old count of the board's motion.
TEST(Direction, TheWindowScrollsTheWayThePlayerWalksAndStoresTheOldCode) {
    struct TCase {
        TDirection walk;
        int storedCode;
        int firstColumn, firstRow;  // the window's corner once the scroll has run
    };
    const TCase cases[] = {
        {TDirection::Down, 1, 5, 6},
        {TDirection::Left, 2, 4, 5},
        {TDirection::Up, 3, 5, 4},
        {TDirection::Right, 4, 6, 5},
    };
    EXPECT_EQ(TBoardWindow::StoredScrollCode(TDirection::None), -1);
    for (const TCase& c : cases) {
        SCOPED_TRACE(DirectionNumber(c.walk));
        TWorld w(std::vector<std::string>(30, std::string(30, '.')));
        TBoardWindow& window = w.Level().GetWindow();
        window.SetFirstColumn(5, w.Map());
        window.SetFirstRow(5, w.Map());
        // On the window's middle cells a step either way starts the scroll.
        w.Player().SetColumn(5 + 8 + (c.walk == TDirection::Left ? 1 : 0));
        w.Player().SetRow(5 + 8 + (c.walk == TDirection::Up ? 1 : 0));
        w.Player().Move(w.Level(), c.walk, 1);
        ASSERT_EQ(window.GetScrollDirection(), c.walk);
        EXPECT_EQ(TBoardWindow::StoredScrollCode(window.GetScrollDirection()), c.storedCode);
        // The window scrolls as the whole level advances, not on the rules' tick alone.
        for (int i = 0; i < 10; ++i) {
            platform::AdvanceManualClock(33);
            w.Level().Advance(platform::Millis());
        }
        EXPECT_EQ(window.GetScrollDirection(), TDirection::None);
        EXPECT_EQ(window.GetFirstColumn(), c.firstColumn);
        EXPECT_EQ(window.GetFirstRow(), c.firstRow);
    }
}

}  // namespace
