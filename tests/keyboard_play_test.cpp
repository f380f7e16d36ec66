// Everything the mouse does, done from the keyboard: the screens' buttons, and laying
// command tiles while paused. Also the pause that a lost window focus brings, and the
// question that Escape and R ask before they end an attempt.
#include <gtest/gtest.h>

#include "app/play/command_palette.h"
#include "app/screens/help_screens.h"
#include "app/play/side_panel.h"
#include "app_fixture.h"
#include "app/screens/level_selector.h"
#include "app/files/progress_store.h"
#include "app/replays/replay.h"
#include "app/replays/replay_deck.h"
#include "app/files/settings.h"
#include "rules/command_tile.h"
#include "rules/command_tile_manager.h"
#include "rules/player.h"
#include "view/board_view.h"

namespace {

using app_fixture::LevelBytes;
using namespace platform;

const std::vector<std::string> Room = {
    "##########", "#........#", "#.@......#", "#........#", "#........#",
    "#........#", "#.......X#", "##########",
};

std::vector<int> RightStock(int count) {
    std::vector<int> stock(11, 0);
    stock[1] = count;  // kind 2: go right
    return stock;
}

class KeyboardPlay : public app_fixture::TAppTest {
  protected:
    void Key(int code) {
        Tap(code);
        Frame();
    }
    // Pauses and waits for the drawer to be open.
    void Pause() {
        Tap(KeySpace);
        Frames(20);
        ASSERT_EQ(Player().GetPaused(), 1);
    }
    TCommandPalette& Palette() { return app->GetPanel().GetPalette(); }
};

TEST_F(KeyboardPlay, TheMenuOptionsAndHelpAreWorkedWithArrowsEnterAndEscape) {
    WriteLevels({LevelBytes("One", Room)});
    ASSERT_EQ(app->TopScreen(), TScreenId::Menu);
    Key(KeyEnter);  // the first key only shows the focus, on Play
    EXPECT_EQ(app->TopScreen(), TScreenId::Menu);
    Key(KeyDownArrow);  // Options
    Key(KeyEnter);
    ASSERT_EQ(app->TopScreen(), TScreenId::Options);

    // Options: music, sound, back. Pressing music switches it off and saves at once.
    Key(KeyTab);
    Key(KeyEnter);
    EXPECT_EQ(app->GetSettings().GetMusic(), 0);
    EXPECT_EQ(ReadFileBytes("data/cf.dat")[0], 0);
    // The focus stays on the music button, now showing "off": pressing again turns it on.
    Key(KeyEnter);
    EXPECT_EQ(app->GetSettings().GetMusic(), 1);
    Key(KeyEscape);
    ASSERT_EQ(app->TopScreen(), TScreenId::Menu);

    // Help: Down twice from Options is Help. Left and Right turn the pages; Tab walks the
    // buttons, and Next pages on too. Escape goes back.
    Key(KeyDownArrow);
    Key(KeyEnter);
    ASSERT_EQ(app->TopScreen(), TScreenId::Help);
    Key(KeyRightArrow);
    Key(KeyRightArrow);
    Key(KeyLeftArrow);
    EXPECT_EQ(app->GetHelp().GetPage(), 2);
    Key(KeyTab);  // the focus appears on Previous (page 2 has Previous, Menu and Next)
    Key(KeyTab);  // Menu
    Key(KeyTab);  // Next
    Key(KeyEnter);
    EXPECT_EQ(app->GetHelp().GetPage(), 3);
    // The mouse taken up hides the focus; the next key shows it again where it was.
    THotspot* next = app->GetHelp().VisibleButtons().back();
    ASSERT_TRUE(next->IsFocused());
    platform::MoveMouse(20, 20);
    Frame();
    EXPECT_FALSE(next->IsFocused());
    Key(KeyTab);
    EXPECT_TRUE(next->IsFocused());
    Key(KeyEnd);
    Key(KeyHome);
    Key(KeyPageDown);
    EXPECT_EQ(app->GetHelp().GetPage(), 2);
    Key(KeyEscape);
    EXPECT_EQ(app->TopScreen(), TScreenId::Menu);

    // The mouse moved since the menu was left: the first key shows its focus again on Help,
    // and Up from there goes round to Options, Play, then Exit.
    Key(KeyUpArrow);
    Key(KeyUpArrow);
    Key(KeyUpArrow);
    Key(KeyUpArrow);
    Key(KeyEnter);
    EXPECT_EQ(app->TopScreen(), TScreenId::Closing);
}

TEST_F(KeyboardPlay, TheSelectorStepsThroughLevelsAndStartsOne) {
    WriteLevels({LevelBytes("One", Room), LevelBytes("Two", Room), LevelBytes("Three", Room)});
    app->ShowScreenForTest(TScreenId::LevelSelector);
    Key(KeyTab);  // Menu
    Key(KeyTab);  // Play
    Key(KeyTab);  // Next
    Key(KeyEnter);
    Key(KeyEnter);
    EXPECT_EQ(app->LevelNumber(), 3);
    // On the last level Next is gone: the focus falls back on the button in its place,
    // Play. Shift+Tab goes back to Menu, Tab forward to Play again.
    PressKey(KeyTab);
    PressKey(KeyBackTab);
    Frame();
    ReleaseKey(KeyTab);
    Frame();
    EXPECT_TRUE(app->GetSelector().VisibleButtons()[1]->IsFocused());
    Key(KeyTab);
    Key(KeyEnter);
    EXPECT_EQ(app->GetSelector().GetMode(), TLevelSelector::Starting);
    EXPECT_EQ(app->LevelNumber(), 3);
}

TEST_F(KeyboardPlay, APausedPlayerLaysACommandWithThePaletteAndTheCellCursor) {
    WriteLevels({LevelBytes("One", Room, RightStock(2))});
    Play();
    Pause();
    EXPECT_EQ(PlayScreen().GetCommandCursor().GetPlace(), TCommandCursor::Off);

    Key(KeyEnter);  // the palette focus, on the first command the level has
    ASSERT_EQ(PlayScreen().GetCommandCursor().GetPlace(), TCommandCursor::Palette);
    EXPECT_EQ(PlayScreen().GetCommandCursor().GetKind(), 2);
    // The strip at the board's foot stays, with the cursor's own keys.
    EXPECT_NE(PlayScreen().StripText().find("Enter: take"), std::string::npos) << PlayScreen().StripText();
    Key(KeyEnter);  // take it
    ASSERT_NE(Palette().GetHeld(), nullptr);
    EXPECT_EQ(Level().GetCommandStock(2), 1);
    ASSERT_EQ(PlayScreen().GetCommandCursor().GetPlace(), TCommandCursor::Board);
    EXPECT_NE(PlayScreen().StripText().find("Enter: drop"), std::string::npos) << PlayScreen().StripText();
    // The cursor starts on the player's cell, (2, 2).
    EXPECT_EQ(PlayScreen().GetCommandCursor().GetCellX(), 2);
    Key(KeyRightArrow);
    Key(KeyRightArrow);
    Key(KeyDownArrow);
    Key(KeyEnter);  // drop it on (4, 3)
    EXPECT_EQ(Palette().GetHeld(), nullptr);
    const TCommandTile* tile = Level().GetCommandTiles().FindAt(4, 3);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->GetCommand(), 2);
    EXPECT_EQ(PlayScreen().GetCommandCursor().GetPlace(), TCommandCursor::Palette);

    // Taken again and put back with Escape: the stock is whole again.
    Key(KeyEnter);
    EXPECT_EQ(Level().GetCommandStock(2), 0);
    Key(KeyEscape);
    EXPECT_EQ(Palette().GetHeld(), nullptr);
    EXPECT_EQ(Level().GetCommandStock(2), 1);
    EXPECT_EQ(app->TopScreen(), TScreenId::Playing);

    // Escape with nothing carried puts the cursor away: the arrows scroll the view again,
    // and the next Escape asks before it is the panel's Menu button.
    Key(KeyEscape);
    EXPECT_EQ(PlayScreen().GetCommandCursor().GetPlace(), TCommandCursor::Off);
    Key(KeyEscape);
    EXPECT_EQ(PlayScreen().GetQuestion(), TPlayScreen::TQuestion::Leave);
    Key(KeyEnter);
    EXPECT_EQ(app->TopScreen(), TScreenId::Menu);
}

TEST_F(KeyboardPlay, TheCellCursorStaysOnTheBoardAndTheViewFollowsIt) {
    std::vector<std::string> wide(8, std::string(40, '.'));
    wide[2][2] = '@';
    wide[6][38] = 'X';
    WriteLevels({LevelBytes("Wide", wide, RightStock(1))});
    Play();
    Pause();
    Key(KeyEnter);
    Key(KeyTab);  // to the board
    ASSERT_EQ(PlayScreen().GetCommandCursor().GetPlace(), TCommandCursor::Board);
    for (int i = 0; i < 5; ++i) {
        Key(KeyLeftArrow);
        Key(KeyUpArrow);
    }
    EXPECT_EQ(PlayScreen().GetCommandCursor().GetCellX(), 0);
    EXPECT_EQ(PlayScreen().GetCommandCursor().GetCellY(), 0);
    // Held: one cell at once, then one every time more than 100 ms have passed.
    PressKey(KeyRightArrow);
    for (int i = 0; i < 200; ++i) {
        Frame();
        EXPECT_GE(PlayScreen().GetCommandCursor().CellScreenX(Level(), app->GetBoardView()), 0);
        EXPECT_LE(PlayScreen().GetCommandCursor().CellScreenX(Level(), app->GetBoardView()) + 48, 768);
    }
    ReleaseKey(KeyRightArrow);
    // The last column, with the view scrolled as far as it goes.
    EXPECT_EQ(PlayScreen().GetCommandCursor().GetCellX(), 39);
    EXPECT_EQ(Level().GetWindow().GetFirstColumn(), 24);
}

// Escape left a level at once: a player who had clicked a tile that could go nowhere and
// pressed Escape to cancel it lost the attempt. Escape and R (after the first seconds) now
// ask; Enter does it, Escape stays. The gamepad's B and A are Escape and Enter.
TEST_F(KeyboardPlay, EscapeAsksBeforeLeavingAndTheLevelWaitsForTheAnswer) {
    WriteLevels({LevelBytes("One", Room)});
    for (const TInputSource source : {TInputSource::Keyboard, TInputSource::Gamepad}) {
        SCOPED_TRACE(source == TInputSource::Keyboard ? "keyboard" : "gamepad");
        auto press = [&](int code) {
            PressKey(code, source);
            Frame();
            ReleaseKey(code, source);
            Frame();
        };
        Play();
        Frames(10);
        press(KeyEscape);
        ASSERT_EQ(app->TopScreen(), TScreenId::Playing);
        ASSERT_EQ(PlayScreen().GetQuestion(), TPlayScreen::TQuestion::Leave);
        EXPECT_EQ(PlayScreen().QuestionTitle(), "LEAVE THE LEVEL?");
        EXPECT_NE(Player().GetPaused(), 0) << "the level waits for the answer";
        const int64_t boardTime = Level().Now();
        press(KeyRightArrow);  // no order to the game meanwhile
        Frames(30);
        EXPECT_EQ(Level().Now(), boardTime);
        EXPECT_EQ(Player().GetColumn(), 2);
        press(KeyEscape);  // stay
        EXPECT_EQ(PlayScreen().GetQuestion(), TPlayScreen::TQuestion::None);
        EXPECT_EQ(Player().GetPaused(), 0) << "and runs on";
        EXPECT_EQ(Player().GetColumn(), 2);
        Frames(3);
        EXPECT_GT(Level().Now(), boardTime);
        press(KeyEscape);
        press(KeyEnter);  // leave
        EXPECT_EQ(app->TopScreen(), TScreenId::Menu);
        // The question went with the level's play: the next play starts without it.
        EXPECT_EQ(app->GetPlay(), nullptr);
        Play();
        EXPECT_EQ(PlayScreen().GetQuestion(), TPlayScreen::TQuestion::None);
        app->BackToMenu();
    }
}

TEST_F(KeyboardPlay, EscapeFirstPutsBackACommandPickedUpWithTheMouse) {
    WriteLevels({LevelBytes("One", Room, RightStock(2))});
    Play();
    Pause();
    const THotspot& slot = Palette().GetSlot(2);
    Click(slot.GetX() + 24, slot.GetY() + 24);
    Click(144 + 24, 192 + 2 * 48 + 24);  // the wall at the start of the player's row refuses it
    ASSERT_NE(Palette().GetHeld(), nullptr);
    ASSERT_EQ(Level().GetCommandStock(2), 1);
    Key(KeyEscape);
    EXPECT_EQ(Palette().GetHeld(), nullptr);
    EXPECT_EQ(Level().GetCommandStock(2), 2);
    EXPECT_EQ(PlayScreen().GetQuestion(), TPlayScreen::TQuestion::None);
    EXPECT_EQ(app->TopScreen(), TScreenId::Playing);
    // Asked while paused, staying leaves the game paused, drawer and all.
    Key(KeyEscape);
    ASSERT_EQ(PlayScreen().GetQuestion(), TPlayScreen::TQuestion::Leave);
    Key(KeyEscape);
    EXPECT_EQ(PlayScreen().GetQuestion(), TPlayScreen::TQuestion::None);
    EXPECT_NE(Player().GetPaused(), 0);
    EXPECT_EQ(app->GetPanel().GetDrawerY(), 285);
}

TEST_F(KeyboardPlay, RRestartsAtOnceInTheFirstSecondsAndAsksAfterThem) {
    WriteLevels({LevelBytes("One", Room)});
    Play();
    Key(KeyRightArrow);
    Frames(20);
    const TLevel* first = &Level();
    Key(KeyR);
    EXPECT_EQ(PlayScreen().GetQuestion(), TPlayScreen::TQuestion::None);
    EXPECT_NE(&Level(), first) << "restarted at once";
    EXPECT_EQ(Player().GetColumn(), 2);

    Key(KeyRightArrow);
    Frames(static_cast<int>(TPlayScreen::RestartAsksAfterFrames));
    const TLevel* second = &Level();
    Key(KeyR);
    ASSERT_EQ(PlayScreen().GetQuestion(), TPlayScreen::TQuestion::Restart);
    EXPECT_EQ(PlayScreen().QuestionTitle(), "RESTART THE LEVEL?");
    Key(KeyEscape);
    EXPECT_EQ(&Level(), second) << "stayed";
    EXPECT_EQ(Player().GetColumn(), 3);
    PressKey(KeyR, TInputSource::Gamepad);  // Y
    Frame();
    ReleaseKey(KeyR, TInputSource::Gamepad);
    ASSERT_EQ(PlayScreen().GetQuestion(), TPlayScreen::TQuestion::Restart);
    Key(KeyEnter);
    EXPECT_NE(&Level(), second);
    EXPECT_EQ(Player().GetColumn(), 2);
    EXPECT_EQ(PlayScreen().GetQuestion(), TPlayScreen::TQuestion::None);
}

// A death ends the attempt: R starts again without a question, but Escape still asks, since
// the attempt can be rewound from there. Watching a replay, Escape goes straight back to
// the selector.
TEST_F(KeyboardPlay, FromADeathRRestartsAtOnceAndFromAReplayEscapeGoesBack) {
    WriteLevels({LevelBytes("One", Room)});
    Play();
    Key(KeyRightArrow);
    Frames(100);
    Player().Die(Level());
    PlayScreen().HandleLevelEvents();
    Key(KeyEscape);
    EXPECT_EQ(PlayScreen().GetQuestion(), TPlayScreen::TQuestion::Leave);
    Key(KeyEscape);
    Key(KeyR);
    EXPECT_EQ(PlayScreen().GetQuestion(), TPlayScreen::TQuestion::None);
    EXPECT_EQ(Player().GetDead(), 0);

    Key(KeyRightArrow);
    Frames(10);
    const TReplay attempt = app->GetDeck().GetReplay();
    app->ToSelector();
    app->WatchReplay(attempt);
    app->BeginLevel();
    Frames(3);
    Key(KeyEscape);
    EXPECT_EQ(app->TopScreen(), TScreenId::LevelSelector);
}

TEST_F(KeyboardPlay, StartingAtALevelFromTheCommandLine) {
    // Level two has a save point cell at (5, 4): only such a cell is resumed from.
    std::vector<std::string> withSavePoint = Room;
    withSavePoint[4][5] = 'V';
    WriteLevels({LevelBytes("One", Room), LevelBytes("Two", withSavePoint)});
    app->GetProgress().SetSavePoint(2, 5, 4);
    EXPECT_FALSE(app->StartAtLevel(3));
    EXPECT_FALSE(app->StartAtLevel(0));
    EXPECT_EQ(app->TopScreen(), TScreenId::Menu);
    ASSERT_TRUE(app->StartAtLevel(2));
    EXPECT_EQ(app->TopScreen(), TScreenId::LevelStart);
    Frames(200);  // the zoom
    ASSERT_EQ(app->TopScreen(), TScreenId::Playing);
    EXPECT_EQ(app->LevelNumber(), 2);
    // Like Resume: from the stored save point, which is kept.
    EXPECT_EQ(Player().GetColumn(), 5);
    EXPECT_TRUE(app->GetProgress().FindSavePoint(2).has_value());
}

class FocusLoss : public app_fixture::TAppTest {};

TEST_F(FocusLoss, ThePlayingGamePausesSaysSoAndStaysPausedUntilResumed) {
    WriteLevels({LevelBytes("One", Room)});
    Play();
    PressKey(KeyRightArrow);  // held when the focus goes: it must not keep walking
    Frame();
    LoseFocus();
    Frame();
    EXPECT_EQ(Player().GetPaused(), 1);
    EXPECT_FALSE(KeyDown(KeyRightArrow));
    EXPECT_EQ(app->GetPanel().Message(), TFocusPause::Message);
    const int column = Player().GetColumn();
    Frames(90);  // focus back, three seconds later: still paused
    EXPECT_EQ(Player().GetPaused(), 1);
    EXPECT_EQ(Player().GetColumn(), column);
    Tap(KeySpace);
    Frame();
    EXPECT_EQ(Player().GetPaused(), 0);
    EXPECT_TRUE(app->GetPanel().Message().empty());
}

TEST_F(FocusLoss, WhileTheDrawerMovesThePauseComesAsSoonAsItStops) {
    WriteLevels({LevelBytes("One", Room)});
    Play();
    Tap(KeySpace);
    Frames(20);
    Tap(KeySpace);  // resume: the drawer starts closing
    Frame();
    ASSERT_EQ(Player().GetPaused(), 0);
    LoseFocus();
    Frame();
    EXPECT_EQ(Player().GetPaused(), 0);  // the drawer is still closing
    EXPECT_TRUE(PlayScreen().GetFocusPause().IsPending());
    while (app->GetPanel().GetDrawerDirection() != 0 && Player().GetPaused() == 0) {
        ASSERT_LT(app->GetPanel().GetDrawerY(), 486);
        Frame();
    }
    EXPECT_EQ(Player().GetPaused(), 1);
    EXPECT_FALSE(PlayScreen().GetFocusPause().IsPending());
}

TEST_F(FocusLoss, OutsideARunningGameNothingChanges) {
    WriteLevels({LevelBytes("One", Room)});
    LoseFocus();
    Frame();
    EXPECT_EQ(app->TopScreen(), TScreenId::Menu);
    Play();
    Tap(KeySpace);
    Frames(20);
    ASSERT_EQ(Player().GetPaused(), 1);
    LoseFocus();
    Frame();
    // Already paused: it stays paused, with no message over the hint the player reads.
    EXPECT_EQ(Player().GetPaused(), 1);
    EXPECT_NE(app->GetPanel().Message(), TFocusPause::Message);
}

}  // namespace
