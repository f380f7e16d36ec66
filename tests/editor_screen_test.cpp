// The editor screen inside the application, without a window: painting with the mouse,
// undo from the keyboard, play-testing through the normal play path and back, editing a copy
// of a level from the selector, and adding a level to the set.
#include "app/editor_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app_fixture.h"
#include "app/level_set.h"
#include "app/progress_store.h"
#include "app/side_panel.h"
#include "rules/player.h"

namespace {

using app_fixture::LevelBytes;
namespace fs = std::filesystem;

constexpr int KeyCtrl = 17, KeyF5 = 116, KeyF8 = 119;

const std::vector<std::string> Room = {
    "########", "#@.....#", "#......#", "#.....X#", "########",
};

class EditorScreenTest : public app_fixture::TAppTest {
  protected:
    TEditorScreen& Editor() { return app->GetEditor(); }
    TLevelDocument& Doc() { return Editor().GetDocument(); }
    // The middle of a board cell on the screen.
    int ScreenX(int x) {
        return TEditorScreen::BoardX + (x - Editor().GetFirstColumn()) * Editor().GetCellSize() +
               Editor().GetCellSize() / 2;
    }
    int ScreenY(int y) {
        return TEditorScreen::BoardY + (y - Editor().GetFirstRow()) * Editor().GetCellSize() +
               Editor().GetCellSize() / 2;
    }
    void CtrlTap(int key) {
        platform::PressKey(KeyCtrl);
        Tap(key);
        platform::ReleaseKey(KeyCtrl);
    }
    // A small level with a start and an exit, opened in the editor.
    void OpenSmallLevel() {
        WriteLevels({LevelBytes("Set Level", Room)});
        app->OpenEditor("");
        Doc().New(8, 5);
        Doc().SetStart(1, 1);
        Doc().Paint(6, 3, 1, TLevelDocument::ObjectExit);
    }
};

TEST_F(EditorScreenTest, AMouseStrokePaintsOneUndoStepAndCtrlZTakesItBack) {
    OpenSmallLevel();
    const std::string before = Doc().SourceText();
    const size_t steps = Doc().UndoCount();
    Editor().SelectEntry({TEditorScreen::TThing::Tile, 0, 8});  // ice
    platform::MoveMouse(ScreenX(2), ScreenY(2));
    platform::PressMouse(1);
    Frame();
    for (int x = 3; x <= 5; ++x) {
        platform::MoveMouse(ScreenX(x), ScreenY(2));
        Frame();
    }
    platform::ReleaseMouse(1);
    Frame();
    for (int x = 2; x <= 5; ++x) {
        EXPECT_EQ(Doc().Get(x, 2, 0), 8) << x;
    }
    EXPECT_EQ(Doc().UndoCount(), steps + 1);
    CtrlTap('Z');
    EXPECT_EQ(Doc().SourceText(), before);
    CtrlTap('Y');
    EXPECT_EQ(Doc().Get(4, 2, 0), 8);
}

TEST_F(EditorScreenTest, PlayTestRunsTheLevelAsItIsAndEscReturnsToTheEditorUnchanged) {
    OpenSmallLevel();
    Doc().SetName("Trial");
    const std::string source = Doc().SourceText();
    const size_t steps = Doc().UndoCount();
    Tap(KeyF5);
    ASSERT_EQ(app->GetState(), TGameApp::Playing);
    EXPECT_TRUE(app->IsPlayTesting());
    EXPECT_EQ(CurrentLevel->GetName(), "Trial");
    EXPECT_EQ(Player().GetColumn(), 1);
    Tap(platform::KeyRightArrow);
    EXPECT_EQ(Player().GetColumn(), 2);
    Tap(platform::KeyEscape);
    EXPECT_EQ(app->GetState(), TGameApp::Editor);
    EXPECT_FALSE(app->IsPlayTesting());
    EXPECT_EQ(Doc().SourceText(), source);
    EXPECT_EQ(Doc().UndoCount(), steps);
    // The set's own level is current again for the selector and the menu.
    EXPECT_EQ(CurrentLevel->GetName(), "Set Level");
}

TEST_F(EditorScreenTest, AWonPlayTestLeavesTheProgressAloneAndAKeyReturns) {
    OpenSmallLevel();
    Doc().Paint(2, 1, 1, TLevelDocument::ObjectExit);
    Tap(KeyF5);
    ASSERT_TRUE(app->IsPlayTesting());
    Tap(platform::KeyRightArrow);
    ASSERT_EQ(Player().GetWon(), 1);
    platform::TypeChar('x');
    Frame();
    EXPECT_EQ(app->GetState(), TGameApp::Editor);
    EXPECT_NE(Editor().GetStatus().find("won"), std::string::npos);
    EXPECT_FALSE(app->GetProgress().FindCompletion(app->LevelNumber()).has_value());
}

// A play-test's level is none of the set's, and its win goes back to the editor: the win
// banner, the panel's message and its level window say so, where a level of the set shows
// its place in the set and the next level.
TEST_F(EditorScreenTest, AWonPlayTestSaysItGoesBackToTheEditorNotToTheNextLevel) {
    OpenSmallLevel();
    Doc().SetName("Trial");
    Doc().Paint(2, 1, 1, TLevelDocument::ObjectExit);
    Tap(KeyF5);
    ASSERT_TRUE(app->IsPlayTesting());
    EXPECT_EQ(TSidePanel::LevelNumberText(), "Play-test");
    Tap(platform::KeyRightArrow);
    ASSERT_EQ(Player().GetWon(), 1);
    EXPECT_EQ(app->WinBannerTitle(), "Play-test: Trial");
    for (const std::string& text : {app->WinBannerNote(), app->GetPanel().Message()}) {
        EXPECT_NE(text.find("back to the editor"), std::string::npos) << text;
        EXPECT_NE(text.find("K "), std::string::npos) << text;
        EXPECT_EQ(text.find("next level"), std::string::npos) << text;
        EXPECT_EQ(text.find("level 2"), std::string::npos) << text;
    }
    platform::TypeChar('x');
    Frame();
    ASSERT_EQ(app->GetState(), TGameApp::Editor);

    // The set's own level, won in play, still speaks of the set.
    WriteLevels({LevelBytes("First", {"#####", "#@X.#", "#####"}), LevelBytes("Second", Room)});
    app->SetSkipSavePoint(1);
    app->BeginLevel();
    EXPECT_EQ(TSidePanel::LevelNumberText(), "Level 1 of 2");
    Tap(platform::KeyRightArrow);
    ASSERT_EQ(Player().GetWon(), 1);
    EXPECT_EQ(app->WinBannerTitle(), "Level 1: First");
    EXPECT_EQ(app->WinBannerNote(), "Press any key to play level 2");
    EXPECT_EQ(app->GetPanel().Message(), TPlayer::ExitMessage);
}

// A won play-test, kept with K, becomes the level's solution: the source with a replay and
// a script beside it, and the script wins the level in botfield-sim.
TEST_F(EditorScreenTest, KKeepsAWonPlayTestAsTheSolution) {
    OpenSmallLevel();
    Tap('K');
    EXPECT_NE(Editor().GetStatus().find("Win a play-test"), std::string::npos);
    Tap(KeyF5);
    ASSERT_TRUE(app->IsPlayTesting());
    Frames(5);
    for (int step = 0; step < 5; ++step) {
        Tap(platform::KeyRightArrow);
        Frames(4);
    }
    Tap(platform::KeyDownArrow);
    Frames(4);
    Tap(platform::KeyDownArrow);
    ASSERT_EQ(Player().GetWon(), 1);
    platform::TypeChar('x');
    Frame();
    ASSERT_EQ(app->GetState(), TGameApp::Editor);
    Tap('K');
    const std::string base = "mylevels/new-level";
    ASSERT_TRUE(fs::exists(base + ".lvl")) << Editor().GetStatus();
    ASSERT_TRUE(fs::exists(base + ".rpl")) << Editor().GetStatus();
    ASSERT_TRUE(fs::exists(base + ".sim")) << Editor().GetStatus();
    CtrlTap('D');
    ASSERT_TRUE(fs::exists(base + ".dat")) << Editor().GetStatus();
    const std::string command = std::string("'") + BOTFIELD_BINARY_DIR "/botfield-sim' " +
                                base + ".dat " + base + ".sim > sim.out 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << std::ifstream("sim.out").rdbuf();
    // Once the level changes, the run no longer proves it.
    Doc().Paint(3, 2, 1, TLevelDocument::ObjectExit);
    Frame();  // Ctrl counts until the frame after it is let go
    Tap('K');
    EXPECT_NE(Editor().GetStatus().find("changed since"), std::string::npos) << Editor().GetStatus();
}

TEST_F(EditorScreenTest, APlayTestNeedsAStart) {
    WriteLevels({LevelBytes("Set Level", Room)});
    app->OpenEditor("");
    Tap(KeyF5);
    EXPECT_EQ(app->GetState(), TGameApp::Editor);
    EXPECT_NE(Editor().GetStatus().find("no start"), std::string::npos);
}

TEST_F(EditorScreenTest, TheSelectorEditsACopyAndF8AddsALevelToTheSet) {
    WriteLevels({LevelBytes("Set Level", Room)});
    app->SetState(TGameApp::LevelSelector);
    Tap('E');
    ASSERT_EQ(app->GetState(), TGameApp::Editor);
    EXPECT_EQ(Doc().GetName(), "Set Level");
    EXPECT_EQ(Editor().GetPath(), "mylevels/01-copy.lvl");
    Doc().SetName("Second Room");
    CtrlTap('S');
    EXPECT_TRUE(fs::exists("mylevels/01-copy.lvl"));
    Tap(KeyF8);
    EXPECT_EQ(app->GetLevelSet().GetCount(), 2);
    ASSERT_NE(app->GetLevelSet().GetLevel(2), nullptr);
    EXPECT_EQ(app->GetLevelSet().GetLevel(2)->GetName(), "Second Room");
    EXPECT_EQ(app->GetLevelSet().GetLevel(1)->GetName(), "Set Level");
    // Esc goes back to the selector it came from (nothing is unsaved after Ctrl+S).
    Tap(platform::KeyEscape);
    EXPECT_EQ(app->GetState(), TGameApp::LevelSelector);
}

TEST_F(EditorScreenTest, LeavingWithUnsavedChangesAsksFirst) {
    OpenSmallLevel();
    Doc().SetName("Unsaved");
    Tap(platform::KeyEscape);
    EXPECT_EQ(app->GetState(), TGameApp::Editor);
    platform::TypeChar('n');  // any other key stays
    Frame();
    EXPECT_EQ(app->GetState(), TGameApp::Editor);
    Tap(platform::KeyEscape);
    platform::TypeChar(27);
    Frame();
    EXPECT_EQ(app->GetState(), TGameApp::Menu);
}

}  // namespace
