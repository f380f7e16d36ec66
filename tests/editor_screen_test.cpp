// The editor screen inside the application, without a window: painting with the mouse,
// undo from the keyboard, play-testing through the normal play path and back, editing a copy
// of a level from the selector, and adding a level to the set.
#include "app/editor/editor_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app_fixture.h"
#include "app/screens/level_selector.h"
#include "app/files/level_set.h"
#include "app/files/progress_store.h"
#include "app/par_counter.h"
#include "app/replays/replay_deck.h"
#include "app/play/side_panel.h"
#include "assets/assets.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "view/tile_graphics.h"
#include "rules/player.h"

namespace {

using app_fixture::LevelBytes;
namespace fs = std::filesystem;

constexpr int KeyCtrl = 17, KeyDelete = 46, KeyF1 = 112, KeyF5 = 116, KeyF8 = 119;
using TRect = TEditorScreen::TRect;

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
        Doc().Paint(6, 3, 1, tiles::object::Exit);
    }
    // Plays the small level to its exit at a person's pace and goes back to the editor.
    void WinPlayTest() {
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
        ASSERT_EQ(app->TopScreen(), TScreenId::Editor);
    }
    void Point(int x, int y) {
        platform::MoveMouse(x, y);
        Frame();
    }
    void PointAt(const TEditorScreen::TRect& r) { Point(r.x + r.w / 2, r.y + r.h / 2); }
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
    ASSERT_EQ(app->TopScreen(), TScreenId::Playing);
    EXPECT_TRUE(app->IsPlayTesting());
    EXPECT_EQ(Level().GetName(), "Trial");
    EXPECT_EQ(Player().GetColumn(), 1);
    Tap(platform::KeyRightArrow);
    EXPECT_EQ(Player().GetColumn(), 2);
    Tap(platform::KeyEscape);
    EXPECT_EQ(app->TopScreen(), TScreenId::Editor);
    EXPECT_FALSE(app->IsPlayTesting());
    EXPECT_EQ(Doc().SourceText(), source);
    EXPECT_EQ(Doc().UndoCount(), steps);
    // The set's own level is current again for the selector and the menu.
    EXPECT_EQ(Level().GetName(), "Set Level");
}

TEST_F(EditorScreenTest, AWonPlayTestLeavesTheProgressAloneAndAKeyReturns) {
    OpenSmallLevel();
    Doc().Paint(2, 1, 1, tiles::object::Exit);
    Tap(KeyF5);
    ASSERT_TRUE(app->IsPlayTesting());
    Tap(platform::KeyRightArrow);
    ASSERT_EQ(Player().GetWon(), 1);
    platform::TypeChar('x');
    Frame();
    EXPECT_EQ(app->TopScreen(), TScreenId::Editor);
    EXPECT_NE(Editor().GetStatus().find("won"), std::string::npos);
    EXPECT_FALSE(app->GetProgress().FindCompletion(app->LevelNumber()).has_value());
}

// A play-test's level is none of the set's, and its win goes back to the editor: the win
// banner, the panel's message and its level window say so, where a level of the set shows
// its place in the set and the next level.
TEST_F(EditorScreenTest, AWonPlayTestSaysItGoesBackToTheEditorNotToTheNextLevel) {
    OpenSmallLevel();
    Doc().SetName("Trial");
    Doc().Paint(2, 1, 1, tiles::object::Exit);
    Tap(KeyF5);
    ASSERT_TRUE(app->IsPlayTesting());
    EXPECT_EQ(app->GetPanel().LevelNumberText(), "Play-test");
    Tap(platform::KeyRightArrow);
    ASSERT_EQ(Player().GetWon(), 1);
    EXPECT_EQ(PlayScreen().WinBannerTitle(), "Play-test: Trial");
    for (const std::string& text : {PlayScreen().WinBannerNote(), app->GetPanel().Message()}) {
        EXPECT_NE(text.find("back to the editor"), std::string::npos) << text;
        EXPECT_NE(text.find("K "), std::string::npos) << text;
        EXPECT_EQ(text.find("next level"), std::string::npos) << text;
        EXPECT_EQ(text.find("level 2"), std::string::npos) << text;
    }
    platform::TypeChar('x');
    Frame();
    ASSERT_EQ(app->TopScreen(), TScreenId::Editor);

    // The set's own level, won in play, still speaks of the set.
    WriteLevels({LevelBytes("First", {"#####", "#@X.#", "#####"}), LevelBytes("Second", Room)});
    app->SetSkipSavePoint(1);
    app->BeginLevel();
    EXPECT_EQ(app->GetPanel().LevelNumberText(), "Level 1 of 2");
    Tap(platform::KeyRightArrow);
    ASSERT_EQ(Player().GetWon(), 1);
    EXPECT_EQ(PlayScreen().WinBannerTitle(), "Level 1: First");
    EXPECT_EQ(PlayScreen().WinBannerNote(), "Press any key to play level 2");
    EXPECT_EQ(app->GetPanel().Message(), TPlayer::ExitMessage);
}

// A won play-test, kept with K, becomes the level's solution: the source with a replay and
// a script beside it, and the script wins the level in botfield-sim.
TEST_F(EditorScreenTest, KKeepsAWonPlayTestAsTheSolution) {
    OpenSmallLevel();
    Tap('K');
    EXPECT_NE(Editor().GetStatus().find("Win a play-test"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(WinPlayTest());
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
    Doc().Paint(3, 2, 1, tiles::object::Exit);
    Frame();  // Ctrl counts until the frame after it is let go
    Tap('K');
    EXPECT_NE(Editor().GetStatus().find("changed since"), std::string::npos) << Editor().GetStatus();
}

TEST_F(EditorScreenTest, APlayTestNeedsAStart) {
    WriteLevels({LevelBytes("Set Level", Room)});
    app->OpenEditor("");
    Tap(KeyF5);
    EXPECT_EQ(app->TopScreen(), TScreenId::Editor);
    EXPECT_NE(Editor().GetStatus().find("no start"), std::string::npos);
}

TEST_F(EditorScreenTest, TheSelectorEditsACopyAndF8AddsALevelToTheSet) {
    WriteLevels({LevelBytes("Set Level", Room)});
    app->ShowScreenForTest(TScreenId::LevelSelector);
    Tap('E');
    ASSERT_EQ(app->TopScreen(), TScreenId::Editor);
    EXPECT_EQ(Doc().GetName(), "Set Level");
    EXPECT_EQ(Editor().GetPath(), "mylevels/01-copy.lvl");
    Doc().SetName("Second Room");
    CtrlTap('S');
    EXPECT_TRUE(fs::exists("mylevels/01-copy.lvl"));
    Tap(KeyF8);
    // The level joins My levels, which the game plays from then on at that level; the
    // shipped set is never written.
    EXPECT_EQ(app->GetLevelSet().GetPlace(), TSetPlace::Mine());
    EXPECT_EQ(app->GetLevelSet().GetCount(), 1);
    EXPECT_EQ(app->LevelNumber(), 1);
    ASSERT_NE(app->GetLevelSet().GetLevel(1), nullptr);
    EXPECT_EQ(app->GetLevelSet().GetLevel(1)->GetName(), "Second Room");
    EXPECT_FALSE(fs::exists("data/newlevels/ls1L2.dat"));
    TLevelSet shipped;
    shipped.Load(1);
    EXPECT_EQ(shipped.GetCount(), 1);
    EXPECT_EQ(shipped.GetLevel(1)->GetName(), "Set Level");
    // Esc goes back to the selector it came from (nothing is unsaved after Ctrl+S).
    Tap(platform::KeyEscape);
    EXPECT_EQ(app->TopScreen(), TScreenId::LevelSelector);
}

TEST_F(EditorScreenTest, LeavingWithUnsavedChangesAsksFirst) {
    OpenSmallLevel();
    Doc().SetName("Unsaved");
    Tap(platform::KeyEscape);
    EXPECT_EQ(app->TopScreen(), TScreenId::Editor);
    platform::TypeChar('n');  // any other key stays
    Frame();
    EXPECT_EQ(app->TopScreen(), TScreenId::Editor);
    Tap(platform::KeyEscape);
    platform::TypeChar(27);
    Frame();
    EXPECT_EQ(app->TopScreen(), TScreenId::Menu);
}

// The strip under the board names what the pointer is over, the player's start too, and
// its last-action line says what each edit did, and its undo and its redo.
TEST_F(EditorScreenTest, TheStatusNamesTheStartAndFollowsEveryEdit) {
    OpenSmallLevel();
    Doc().Paint(3, 3, 0, tiles::ground::SwitchOff);
    Doc().Paint(5, 1, 1, 10);  // a closed door
    Doc().Paint(4, 2, 1, 13);  // a crate
    Point(ScreenX(1), ScreenY(1));
    EXPECT_NE(Editor().PointerText().find("the player's start"), std::string::npos)
        << Editor().PointerText();
    Point(ScreenX(2), ScreenY(1));
    EXPECT_EQ(Editor().PointerText().find("start"), std::string::npos) << Editor().PointerText();

    auto click = [&](int x, int y) {
        Click(ScreenX(x), ScreenY(y));
        Frame();
    };
    auto use = [&](TEditorScreen::TThing thing, int code, int x, int y) {
        Editor().SetTool(TEditorScreen::Brush);
        Editor().SelectEntry({thing, 0, code});
        click(x, y);
    };
    const struct {
        const char* edit;
        std::function<void()> act;
        std::string said;
    } edits[] = {
        {"a brush stroke",
         [&] {
             Editor().SelectEntry({TEditorScreen::TThing::Tile, 0, 8});  // ice
             platform::MoveMouse(ScreenX(2), ScreenY(2));
             platform::PressMouse(1);
             Frame();
             Point(ScreenX(3), ScreenY(2));
             platform::ReleaseMouse(1);
             Frame();
         },
         "Done: paint ice from 2,2"},
        {"undo", [&] { CtrlTap('Z'); }, "Undone: paint ice from 2,2"},
        {"redo", [&] { CtrlTap('Y'); }, "Redone: paint ice from 2,2"},
        {"Delete",
         [&] {
             Point(ScreenX(4), ScreenY(2));
             Tap(KeyDelete);
         },
         "Done: erase at 4,2"},
        {"the start", [&] { use(TEditorScreen::TThing::Start, 0, 2, 3); },
         "Done: move the player's start to 2,3"},
        {"a robot", [&] { use(TEditorScreen::TThing::Robot, 1, 4, 3); },
         "Done: place a plain robot at 4,3"},
        {"the robot's properties",
         [&] {
             Editor().SetTool(TEditorScreen::Properties);
             click(4, 3);
             Click(250, 296);  // the dialog's first line: the kind, plain to fire
             Tap(platform::KeyEnter);
         },
         "Done: set up the robot at 4,3: fire"},
        {"a link",
         [&] {
             Editor().SetTool(TEditorScreen::Link);
             click(3, 3);
             click(5, 1);
         },
         "Done: link the switch at 3,3 to 5,1"},
        {"the stock", [&] { Click(807, 520); }, "Done: set the stock of up to 1"},
        {"a new name",
         [&] {
             Tap('N');
             for (char c : std::string(9, '\b') + "Hall\r") {  // over "New Level"
                 platform::TypeChar(c);
             }
             Frame();
         },
         "Done: rename the level \"Hall\""},
        {"a bigger board",
         [&] {
             platform::PressKey(platform::KeyShift);
             Tap(platform::KeyRightArrow);
             platform::ReleaseKey(platform::KeyShift);
             Frames(2);
         },
         "The board is 9 by 5"},
        {"undoing that", [&] { CtrlTap('Z'); }, "Undone: grow the board at the right"},
        {"a save", [&] { CtrlTap('S'); }, "Saved mylevels/new-level.lvl"},
    };
    std::string last = Editor().GetStatus();
    for (const auto& e : edits) {
        SCOPED_TRACE(e.edit);
        const uint64_t revision = Doc().GetRevision();
        e.act();
        EXPECT_NE(Editor().GetStatus().find(e.said), std::string::npos) << Editor().GetStatus();
        EXPECT_NE(Editor().GetStatus(), last);
        last = Editor().GetStatus();
        if (e.said.rfind("Saved", 0) != 0) {
            EXPECT_NE(Doc().GetRevision(), revision) << "the level changed";
        }
    }
}

TEST_F(EditorScreenTest, ThePointerNamesThePaletteEntryUnderIt) {
    OpenSmallLevel();
    const struct {
        int page, entry;
        const char* name;
    } cases[] = {
        {0, 0, "floor (ground)"},         {0, 1, "empty ground"}, {1, 1, "steel wall"},
        {1, 2, "brick (object)"},         {2, 0, "oil (object)"}, {3, 6, "bomb (top)"},
        {4, 0, "the player's start"},     {4, 1, "eraser"},       {4, 3, "fire robot"},
        {4, 9, "fixed command tile: up"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Click(TEditorPalette::TabRect(c.page).x + 4, TEditorPalette::TabRect(c.page).y + 4);
        ASSERT_EQ(Editor().GetPage(), c.page);
        PointAt(TEditorPalette::EntryRect(c.entry));
        EXPECT_EQ(Editor().PointerText().rfind("Palette: ", 0), 0u) << Editor().PointerText();
        EXPECT_NE(Editor().PointerText().find(c.name), std::string::npos) << Editor().PointerText();
    }
    // Every entry of every page is named in words, none by a bare code.
    for (int page = 0; page < TEditorPalette::PageCount; ++page) {
        Click(TEditorPalette::TabRect(page).x + 4, TEditorPalette::TabRect(page).y + 4);
        int named = 0;
        for (int i = 0; i < 30; ++i) {
            PointAt(TEditorPalette::EntryRect(i));
            const std::string text = Editor().PointerText();
            if (text.empty()) {
                break;
            }
            SCOPED_TRACE(text);
            ++named;
            EXPECT_EQ(text.find_first_of("0123456789"), std::string::npos);
        }
        EXPECT_GT(named, 5) << TEditorPalette::PageName(page);
    }
}

// The tabs' highlight, their names and the entries stay inside the palette's window, and a
// click on a tab shows its page.
TEST_F(EditorScreenTest, TheTabsAndEntriesStayInsideThePaletteWindow) {
    OpenSmallLevel();
    const TRect window = TEditorPalette::Window;
    auto inside = [&](const TRect& r) {
        return r.x >= window.x && r.y >= window.y && r.x + r.w <= window.x + window.w &&
               r.y + r.h <= window.y + window.h;
    };
    for (int page = 0; page < TEditorPalette::PageCount; ++page) {
        SCOPED_TRACE(TEditorPalette::PageName(page));
        const TRect tab = TEditorPalette::TabRect(page);
        EXPECT_TRUE(inside(tab)) << tab.x << " " << tab.w;
        EXPECT_LE(platform::TextWidth(TEditorPalette::PageName(page)) + 4, tab.w);
        EXPECT_LE(platform::TextHeight(), tab.h);
        if (page > 0) {
            const TRect before = TEditorPalette::TabRect(page - 1);
            EXPECT_GE(tab.x, before.x + before.w);
        }
        PointAt(tab);
        Click(tab.x + tab.w - 2, tab.y + tab.h / 2);
        EXPECT_EQ(Editor().GetPage(), page);
    }
    for (int i = 0; i < 30; ++i) {
        EXPECT_TRUE(inside(TEditorPalette::EntryRect(i))) << i;
    }
}

// Every key of the README's table of the editor's keys is in the list that F1 shows.
TEST(EditorKeyList, HoldsEveryKeyOfTheReadmeTable) {
    std::ifstream readme(std::string(BOTFIELD_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(readme);
    std::string line;
    while (std::getline(readme, line) && line != "## The level editor") {
    }
    std::vector<std::string> keys;
    bool inTable = false;
    while (std::getline(readme, line) && line.rfind("## ", 0) != 0) {
        if (line.rfind("| Key or mouse", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable || line.rfind("|---", 0) == 0) {
            continue;
        }
        if (line.rfind("|", 0) != 0) {
            break;
        }
        // "| B, R, P | ..." or "| Tab, or the tabs | ...": each name between the commas.
        std::string cell = line.substr(1, line.find('|', 1) - 1);
        std::stringstream names(cell);
        std::string name;
        while (std::getline(names, name, ',')) {
            name.erase(0, name.find_first_not_of(' '));
            name.erase(name.find_last_not_of(' ') + 1);
            if (name.rfind("or ", 0) == 0) {
                name.erase(0, 3);
            }
            keys.push_back(name);
        }
    }
    ASSERT_GT(keys.size(), 20u) << "the README's table was not found";
    EXPECT_NE(std::find(keys.begin(), keys.end(), "K"), keys.end());
    // A key is named as a word of its own: "K" is not the K of "Ctrl+K", nor "R" of "Right".
    auto named = [](const std::string& text, const std::string& key) {
        auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
            const size_t end = at + key.size();
            if ((at == 0 || (!word(text[at - 1]) && text[at - 1] != '+')) &&
                (end == text.size() || !word(text[end]))) {
                return true;
            }
        }
        return false;
    };
    for (const std::string& key : keys) {
        const std::vector<std::string>& help = TEditorDialogs::HelpLines();
        EXPECT_TRUE(std::any_of(help.begin(), help.end(), [&](const std::string& l) {
            return named(l, key);
        })) << key;
    }
}

// A screen that only stands for the one a host makes.
class TStandInScreen : public TScreen {
  public:
    TScreenId Id() const override { return TScreenId::Playing; }
    TScreenChange Update() override { return TScreenChange::Stay(); }
    void Draw(TRedraw) override {}
};

// The editor on its own, as a stack of screens holds it: made with the game's services and
// a host, its Update says when it is left and when a play-test goes over it, and on coming
// back on top it draws whole, whatever the screen showed meanwhile.
TEST_F(EditorScreenTest, OnItsOwnTheEditorSaysWhatComesNextAndDrawsWholeOnComingBack) {
    std::vector<uint8_t> tested;
    const TScreen* made = nullptr;
    TEditorHost host;
    host.makePlayTest = [&](std::vector<uint8_t> bytes) {
        tested = std::move(bytes);
        auto screen = std::make_unique<TStandInScreen>();
        made = screen.get();
        return std::unique_ptr<TScreen>(std::move(screen));
    };
    TEditorScreen editor(app->GetServices(), host);
    auto tap = [&](int key) {
        platform::PressKey(key);
        TScreenChange change = editor.Update();
        platform::ReleaseKey(key);
        return change;
    };
    using TKind = TScreenChange::TKind;
    editor.Open("");
    EXPECT_EQ(tap(platform::KeyEscape).kind, TKind::Pop) << "nothing unsaved";

    editor.Open("");
    editor.GetDocument().SetStart(1, 1);
    TScreenChange change = tap(KeyF5);
    EXPECT_EQ(change.kind, TKind::Push);
    EXPECT_EQ(change.next.get(), made);
    EXPECT_EQ(tested, editor.GetDocument().LevelBytes());
    EXPECT_EQ(editor.Update().kind, TKind::Stay) << "the next frame stays";
    // With changes unsaved, Esc asks first and only a second Esc leaves.
    ASSERT_TRUE(editor.GetDocument().IsModified());
    EXPECT_EQ(tap(platform::KeyEscape).kind, TKind::Stay);
    platform::TypeChar(27);
    EXPECT_EQ(editor.Update().kind, TKind::Pop);

    const int64_t now = platform::Millis();
    EXPECT_EQ(editor.Redraw(now), TRedraw::Whole);
    EXPECT_EQ(editor.Redraw(now + 33), TRedraw::None) << "nothing changed";
    editor.Enter();
    EXPECT_EQ(editor.Redraw(now + 66), TRedraw::Whole) << "back on top";
    EXPECT_EQ(editor.Redraw(now + 99), TRedraw::None);
    EXPECT_EQ(editor.Redraw(now + 1066), TRedraw::Whole) << "once a second all the same";
}

// The editor on a headless display, drawn as the game draws it.
class EditorDrawingTest : public EditorScreenTest {
  protected:
    void SetUp() override {
        EditorScreenTest::SetUp();
        ASSERT_TRUE(platform::OpenDisplay(platform::TDisplayOptions{.headless = true}));
        platform::ResetGraphicsState();
        app->LoadGameGraphics();
    }
    void TearDown() override {
        platform::CloseDisplay();
        EditorScreenTest::TearDown();
    }
};

// The status strip lies at the board's foot, where the board's view ends, and leaves the
// frame's scroll arrows in sight.
TEST_F(EditorDrawingTest, TheStatusStripLeavesTheScrollArrowsInSight) {
    OpenSmallLevel();
    Doc().New(40, 40);  // cells all over the view
    Doc().SetStart(1, 1);
    Editor().SetStatus(std::string(200, 'W'));
    Point(ScreenX(3), ScreenY(3));
    ASSERT_FALSE(Editor().PointerText().empty());
    const TRect strip = TEditorScreen::StatusStrip;
    int x = 0, y = 0;
    EXPECT_FALSE(Editor().CellAt(strip.x + 10, strip.y + 1, x, y)) << "a cell under the strip";
    EXPECT_TRUE(Editor().CellAt(strip.x + 10, strip.y - 1, x, y)) << "a gap above the strip";

    // The frame with its arrows alone, then the whole editor: the arrows look the same.
    auto arrowPixels = [&] {
        std::vector<uint32_t> pixels;
        for (const TRect& a : TEditorScreen::ScrollArrows) {
            for (int py = a.y; py < a.y + a.h; py += 3) {
                for (int px = a.x; px < a.x + a.w; px += 3) {
                    pixels.push_back(platform::ReadPixel(px, py));
                }
            }
        }
        return pixels;
    };
    platform::ResetGraphicsState();
    platform::ClearScreen();
    platform::DrawImage(*app->GetServices().assets.GetGameFrame(), 0, 0);
    Editor().DrawScrollArrows();
    platform::ResetGraphicsState();
    const std::vector<uint32_t> alone = arrowPixels();
    const uint32_t stripAlone = platform::ReadPixel(strip.x + strip.w - 4, strip.y + strip.h / 2);
    app->Draw();
    EXPECT_EQ(arrowPixels(), alone);
    EXPECT_NE(platform::ReadPixel(strip.x + strip.w - 4, strip.y + strip.h / 2), stripAlone)
        << "the strip is drawn";
}

// A level added with F8 once K kept its winning run brings that run along as its solution:
// the selector offers "Show the solution" and the run wins the level as added. Added
// before K, or after a change the run did not win, it brings none.
TEST_F(EditorDrawingTest, F8BringsTheKeptSolutionToTheSelector) {
    OpenSmallLevel();
    // As the game has it: the editor counts the par of a solution it adds.
    app->SetParCounter(ParCounter());
    TLevelSelector& selector = app->GetSelector();
    auto offered = [&](int level) {
        while (app->LevelNumber() < level) {
            app->NextLevel();
        }
        while (app->LevelNumber() > level) {
            app->PreviousLevel();
        }
        selector.CheckReplays();
        return selector.HasSolution();
    };
    // The levels go to My levels (1, 2, 3), with their solutions beside them.
    Tap(KeyF8);
    ASSERT_EQ(app->GetLevelSet().GetCount(), 1) << Editor().GetStatus();
    EXPECT_NE(Editor().GetStatus().find("no solution"), std::string::npos) << Editor().GetStatus();

    ASSERT_NO_FATAL_FAILURE(WinPlayTest());
    Tap('K');
    ASSERT_TRUE(fs::exists("mylevels/new-level.rpl")) << Editor().GetStatus();
    Tap(KeyF8);
    ASSERT_EQ(app->GetLevelSet().GetCount(), 2) << Editor().GetStatus();
    EXPECT_NE(Editor().GetStatus().find("with its solution"), std::string::npos)
        << Editor().GetStatus();
    EXPECT_TRUE(fs::exists(TSetPlace::Mine().SolutionPath(2)));
    // Its par in commands is counted and kept beside it (the walk lays none).
    EXPECT_EQ(replay_library::ReadPar(TSetPlace::Mine().SolutionPath(2)), 0);

    Doc().Paint(3, 2, 1, 13);  // a crate the kept run never saw
    Frame();
    Tap(KeyF8);
    ASSERT_EQ(app->GetLevelSet().GetCount(), 3) << Editor().GetStatus();
    EXPECT_NE(Editor().GetStatus().find("before it changed"), std::string::npos)
        << Editor().GetStatus();

    EXPECT_FALSE(offered(1)) << "added before K";
    EXPECT_FALSE(offered(3)) << "changed after K";
    // Back to level 2, and from the selector to its solution.
    ASSERT_TRUE(offered(2));
    EXPECT_EQ(selector.GetRecordsShown().parCommands, 0) << "shown before it is watched";
    app->ShowScreenForTest(TScreenId::LevelSelector);
    app->Draw();
    const THotspot& show = selector.GetSolutionButton();
    Click(show.GetX() + 10, show.GetY() + 10);
    for (int i = 0; i < 200 && app->TopScreen() != TScreenId::Playing; ++i) {
        Frame();
        app->Draw();
    }
    ASSERT_EQ(app->TopScreen(), TScreenId::Playing);
    ASSERT_TRUE(app->IsWatching());
    EXPECT_EQ(Level().GetName(), "New Level");
    for (int i = 0; i < 600 && !app->GetDeck().IsAtEnd(); ++i) {
        Frame();
    }
    EXPECT_TRUE(app->GetDeck().IsAtEnd());
    EXPECT_EQ(Player().GetWon(), 1);
}

}  // namespace

// Left alone (nothing animating in sight) the editor draws nothing but its once-a-second
// drawing; whatever changes its picture draws it whole in the same frame, and water in
// sight is drawn again in its place at the water's pace (so is the exit: the small level's
// is taken away).
TEST_F(EditorDrawingTest, LeftAloneItDrawsNothingAndAnyChangeDrawsItWhole) {
    OpenSmallLevel();
    Doc().Paint(6, 3, 1, 0);  // the exit: it animates
    gameFrames = true;
    Point(ScreenX(3), ScreenY(2));
    Tap(platform::KeyTab);
    Tap(platform::KeyTab);
    ASSERT_EQ(Editor().GetPage(), 2) << "the decor page: nothing on it animates";
    enum class TDrawn { Nothing, Part, Whole };
    // Marks painted over the last drawing on the frame's art, the panel, a board cell and
    // the status strip: a whole drawing covers all of them.
    const TRect strip = TEditorScreen::StatusStrip;
    const std::vector<std::pair<int, int>> marks = {
        {100, 20}, {900, 100}, {ScreenX(4), ScreenY(3)}, {strip.x + 4, strip.y + 4}};
    auto drawing = [&] {
        constexpr uint32_t Mark = 0xFFFF00FFu;
        platform::ResetGraphicsState();
        platform::SetColor(255, 0, 255);
        for (const auto& [x, y] : marks) {
            platform::FillRect(x, y, 1, 1);
        }
        platform::ResetGraphicsState();
        Frame();
        app->Draw();
        int covered = 0;
        for (const auto& [x, y] : marks) {
            covered += platform::ReadPixel(x, y) != Mark ? 1 : 0;
        }
        return covered == 0 ? TDrawn::Nothing
               : covered == int(marks.size()) ? TDrawn::Whole
                                              : TDrawn::Part;
    };
    auto drawnFrames = [&](int frames) {
        int drawn = 0;
        for (int i = 0; i < frames; ++i) {
            const TDrawn d = drawing();
            EXPECT_NE(d, TDrawn::Part);
            drawn += d == TDrawn::Whole ? 1 : 0;
        }
        return drawn;
    };
    drawnFrames(3);
    EXPECT_NEAR(drawnFrames(90), 3, 1) << "three seconds left alone: once a second";

    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"the pointer moved", [&] { platform::MoveMouse(ScreenX(4), ScreenY(2)); }},
        {"a palette page turned (Tab)", [] { platform::PressKey(platform::KeyTab); }},
        {"the keys listed (F1)", [] { platform::PressKey(KeyF1); }},
        {"the list put away (Esc)", [] { platform::PressKey(platform::KeyEscape); }},
        {"a cell painted", [&] { Doc().Paint(2, 2, 1, tiles::object::SteelFirst); }},
        {"the board grown", [&] { Doc().Grow(TEdge::Right); }},
        {"the status line", [&] { Editor().SetStatus("Saved"); }},
    };
    for (const auto& [name, change] : changes) {
        drawnFrames(35);  // past any once-a-second drawing
        change();
        EXPECT_EQ(drawing(), TDrawn::Whole) << name;
        for (const int key : {int(platform::KeyTab), KeyF1, int(platform::KeyEscape)}) {
            platform::ReleaseKey(key);
        }
        EXPECT_EQ(drawing(), TDrawn::Nothing) << name;
    }

    // Water on the board: every step of its animation is drawn where the water is, and
    // only there, as the whole drawing draws it.
    Doc().Paint(3, 3, 0, 8);
    drawnFrames(35);
    const TAnimatedTileSet* water = app->GetServices().tiles.GetAnimatedTileSet(0);
    ASSERT_NE(water, nullptr);
    constexpr uint32_t Mark = 0xFFFF00FFu;
    const int wx = ScreenX(3), wy = ScreenY(3);
    int steps = 0;
    int inPlaceSteps = 0;
    for (int i = 0; i < 60 && steps < 4; ++i) {
        const int before = water->GetCurrentFrame(129);
        platform::ResetGraphicsState();
        platform::SetColor(255, 0, 255);
        platform::FillRect(wx, wy, 1, 1);
        platform::FillRect(ScreenX(4), ScreenY(3), 1, 1);
        platform::ResetGraphicsState();
        Frame();
        app->Draw();
        if (water->GetCurrentFrame(129) == before) {
            continue;
        }
        ++steps;
        EXPECT_NE(platform::ReadPixel(wx, wy), Mark) << "the water's step " << steps;
        if (platform::ReadPixel(ScreenX(4), ScreenY(3)) == Mark) {
            // Drawn in place: the same pixels as the whole drawing gives.
            ++inPlaceSteps;
            std::vector<uint32_t> inPlace;
            for (int y = wy - 20; y < wy + 20; ++y) {
                inPlace.push_back(platform::ReadPixel(wx, y));
            }
            Editor().Draw(TRedraw::Whole);
            for (int y = wy - 20; y < wy + 20; ++y) {
                ASSERT_EQ(platform::ReadPixel(wx, y), inPlace[size_t(y - (wy - 20))]) << y;
            }
        }
    }
    EXPECT_EQ(steps, 4);
    EXPECT_GE(inPlaceSteps, 3) << "all but a once-a-second drawing in place";
}
