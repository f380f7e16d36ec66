#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "app/play/flyovers.h"
#include "app/screens/level_selector.h"
#include "app/play/command_palette.h"
#include "app/screens/help_screens.h"
#include "app/widgets/screen_effect.h"
#include "app/play/side_panel.h"
#include "app_fixture.h"
#include "app/screens/level_selector.h"
#include "app/files/progress_store.h"
#include "app/replays/replay_deck.h"
#include "app/files/settings.h"
#include "assets/assets.h"
#include "assets/picture_language.h"
#include "platform/display.h"
#include "rules/command_tile_manager.h"
#include "rules/player.h"
#include "view/tile_graphics.h"

namespace {

using app_fixture::LevelBytes;
using platform::KeyEscape;
using platform::KeyLeftArrow;
using platform::KeyR;
using platform::KeyRightArrow;
using platform::KeySpace;

const std::vector<std::string> OpenRoom = {
    "##########", "#........#", "#........#", "#........#", "#.@......#",
    "#........#", "#........#", "#.......X#", "#........#", "##########",
};

class GameAppTest : public app_fixture::TAppTest {};

TEST_F(GameAppTest, ATapMovesAtOnceAndAHeldKeyRepeatsAfterMoreThan150ms) {
    WriteLevels({LevelBytes("Room", OpenRoom)});
    Play();
    ASSERT_EQ(Player().GetColumn(), 2);
    platform::PressKey(KeyRightArrow);
    std::vector<int> columns;
    for (int i = 0; i < 12; ++i) {
        Frame();
        columns.push_back(Player().GetColumn());
    }
    // Frame 0 is the tap; frame 1 starts the repeat timer; the first frame more than
    // 150 ms after it (frame 6, 165 ms) moves, and so does frame 11.
    EXPECT_EQ(columns, (std::vector<int>{3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5}));
}

// Leaving took ten seconds of "Any key will end the game in 9 s"; the screen still shows,
// but for two seconds at most.
TEST_F(GameAppTest, TheClosingScreenIgnoresKeysAndClicksForTwoSecondsAndSaysSo) {
    app->EnterClosing();
    EXPECT_EQ(app->TopScreen(), TScreenId::Closing);
    EXPECT_EQ(ClosingNote(), "Any key will end the game in 2 s");
    Frames(40);  // 1.32 s
    EXPECT_EQ(ClosingNote(), "Any key will end the game in 1 s");
    platform::TypeChar('a');
    Click(10, 10);
    EXPECT_FALSE(platform::IsQuitRequested());
    // Nothing pressed before the two seconds counts afterwards.
    Frames(25);
    EXPECT_FALSE(platform::IsQuitRequested());
    EXPECT_EQ(ClosingNote(), "Press any key or click to leave Botfield");
    platform::TypeChar('a');
    Frame();
    EXPECT_TRUE(platform::IsQuitRequested());
}

TEST_F(GameAppTest, AClickAfterTwoSecondsEndsTheProgram) {
    app->EnterClosing();
    Frames(61);
    Click(500, 500);
    EXPECT_TRUE(platform::IsQuitRequested());
}

TEST_F(GameAppTest, SpaceWhileTheDrawerMovesIsRefused) {
    WriteLevels({LevelBytes("Room", OpenRoom)});
    Play();
    Tap(KeySpace);
    ASSERT_EQ(Player().GetPaused(), 1);
    Frames(3);
    ASSERT_EQ(app->GetPanel().GetDrawerDirection(), -1);
    Tap(KeySpace);
    EXPECT_EQ(Player().GetPaused(), 1) << "the second press came while the drawer was moving";
    Frames(30);
    EXPECT_EQ(app->GetPanel().GetDrawerY(), 285);
    Tap(KeySpace);
    EXPECT_EQ(Player().GetPaused(), 0);
    Frames(30);
    EXPECT_EQ(app->GetPanel().GetDrawerY(), 485);
}

// OpenRoom with a save point cell at (5, 6).
const std::vector<std::string> SaveRoom = {
    "##########", "#........#", "#........#", "#........#", "#.@......#",
    "#........#", "#....V...#", "#.......X#", "#........#", "##########",
};

TEST_F(GameAppTest, RWhileDeadRestartsFromTheSavePointWithMessageClearedAndDrawerClosed) {
    WriteLevels({LevelBytes("Room", SaveRoom)});
    app->GetProgress().SetSavePoint(1, 5, 6);
    app->SetSkipSavePoint(0);
    app->BeginLevel();
    ASSERT_EQ(Player().GetColumn(), 5);
    PlayScreen().Walk(TDirection::Left);
    Player().Die(Level());
    PlayScreen().HandleLevelEvents();
    ASSERT_EQ(Player().GetDead(), 1);
    ASSERT_FALSE(app->GetPanel().Message().empty());
    Tap(KeyR);
    EXPECT_EQ(Player().GetDead(), 0);
    EXPECT_EQ(Player().GetColumn(), 5);
    EXPECT_EQ(Player().GetRow(), 6);
    EXPECT_TRUE(app->GetPanel().Message().empty());
    EXPECT_EQ(app->GetPanel().GetDrawerY(), 485);
    EXPECT_EQ(app->GetEffect().IsFinished(), 1);
}

// A stored save point is only resumed on a save point cell of the board: a damaged or
// hand-made s.dat (01 C8 C8) once resumed the player off the board.
TEST_F(GameAppTest, ASavePointOffTheBoardOrOffASavePointCellIsIgnored) {
    WriteLevels({LevelBytes("Room", SaveRoom)});
    const struct {
        int x, y, column, row;
    } cases[] = {{200, 200, 2, 4}, {10, 6, 2, 4}, {6, 6, 2, 4}, {5, 6, 5, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
        app->GetLevelSet().Reload(1);
        app->GetProgress().SetSavePoint(1, c.x, c.y);
        app->SetSkipSavePoint(0);
        app->BeginLevel();
        EXPECT_EQ(Player().GetColumn(), c.column);
        EXPECT_EQ(Player().GetRow(), c.row);
    }
}

// Every picture and track is checked before the first screen: a missing, empty, cut or
// garbled file is named instead of drawing holes or playing silence. The checks are run
// directly on each damaged file (a whole start per case cost minutes under the sanitizers);
// one start then shows that Init stops on what they find, naming the file.
TEST_F(GameAppTest, ABrokenPictureOrTrackStopsTheStartNamingTheFile) {
    const std::string generated = BOTFIELD_GAME_DIR "/data/";
    // A description that asks for more frames than its strip holds: a strip cut short.
    const std::vector<uint8_t> description = ReadFileBytes(generated + "graphics/animlayer1.dat");
    std::string tooManyFrames(description.begin(), description.end());
    const size_t line = tooManyFrames.find('\n') + 1;
    tooManyFrames.replace(line, tooManyFrames.find('\n', line) - line, "999");
    const struct {
        const char* file;     // the file damaged
        const char* content;  // nullptr: removed; "half": its first half
        const char* named;    // the file the check must name
    } cases[] = {
        {"graphics/layer1.png", nullptr, "graphics/layer1.png"},
        {"graphics/layer1.png", "", "graphics/layer1.png"},
        {"graphics/layer2.png", "half", "graphics/layer2.png"},
        {"graphics/animlayer0.png", "half", "graphics/animlayer0.png"},
        {"graphics/animlayer1.dat", tooManyFrames.c_str(), "graphics/animlayer1.png"},
        {"sounds/gameplay1.ogg", "not a sound at all", "sounds/gameplay1.ogg"},
        {"sounds/closing.ogg", "half", "sounds/closing.ogg"},
    };
    // What a start finds broken among the board's pictures and the tracks; the catalogue's
    // own pictures and effects are checked by the assets' tests.
    auto findBroken = [this]() {
        app->GetServices().tiles = TTileGraphics();
        std::vector<std::string> broken = TAssets::FindBrokenTracks();
        const std::vector<std::string> pictures = app->FindBrokenFiles();
        broken.insert(broken.end(), pictures.begin(), pictures.end());
        return broken;
    };
    ASSERT_EQ(findBroken(), std::vector<std::string>{}) << "the generated data is whole";
    auto damage = [&generated](const std::string& file, const char* content) {
        const std::string path = "data/" + file;
        std::filesystem::remove(path);
        if (content == nullptr) {
            return;
        }
        std::vector<uint8_t> bytes(content, content + std::strlen(content));
        if (std::string(content) == "half") {
            bytes = ReadFileBytes(generated + file);
            bytes.resize(bytes.size() / 2);
        }
        WriteFileBytes(path, bytes);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + (c.content ? c.content : "removed"));
        damage(c.file, c.content);
        EXPECT_EQ(findBroken(), std::vector<std::string>{std::string("data/") + c.named});
        std::filesystem::remove(std::string("data/") + c.file);
        std::filesystem::create_symlink(generated + c.file, std::string("data/") + c.file);
    }

    // The start itself: the tile picture is gone, and Init says which file before any screen.
    damage("graphics/layer1.png", nullptr);
    app->GetServices().tiles = TTileGraphics();
    ASSERT_FALSE(platform::IsDisplayOpen());
    try {
        app->Init();
        ADD_FAILURE() << "the game started";
    } catch (const platform::TFatalError& e) {
        EXPECT_NE(std::string(e.what()).find("the file \"data/graphics/layer1.png\" is missing or "
                                             "damaged"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(platform::IsDisplayOpen());
}

TEST_F(GameAppTest, WhileDeadOnlyRestartActs) {
    WriteLevels({LevelBytes("Room", OpenRoom)});
    Play();
    Player().Die(Level());
    PlayScreen().HandleLevelEvents();
    Tap(KeyRightArrow);
    Tap(KeySpace);
    EXPECT_EQ(Player().GetColumn(), 2);
    EXPECT_EQ(Player().GetPaused(), 0);
    EXPECT_EQ(Player().GetDead(), 1);
}

TEST_F(GameAppTest, AfterTheExitATypedKeyStartsTheNextLevel) {
    WriteLevels({LevelBytes("First", OpenRoom), LevelBytes("Second", OpenRoom)});
    Play();
    Player().Win(Level());
    PlayScreen().HandleLevelEvents();
    ASSERT_EQ(Player().GetWon(), 1);
    Tap(KeyRightArrow);  // arrows type nothing
    EXPECT_EQ(app->LevelNumber(), 1);
    platform::TypeChar('x');
    Frame();
    EXPECT_EQ(app->LevelNumber(), 2);
    EXPECT_EQ(Level().GetName(), "Second");
    EXPECT_EQ(app->TopScreen(), TScreenId::Playing);
    EXPECT_EQ(Player().GetWon(), 0);
}

// After the last level the end-of-set screen counts what is done; the next key or click
// leads on to the selector.
TEST_F(GameAppTest, AfterTheLastLevelTheEndOfSetScreenLeadsToTheSelector) {
    WriteLevels({LevelBytes("Only", OpenRoom)});
    app->GetSelector().SetMode(2);
    Play();
    const TLevel* played = &Level();
    Player().Win(Level());
    PlayScreen().HandleLevelEvents();
    platform::TypeChar('x');
    Frame();
    EXPECT_EQ(app->TopScreen(), TScreenId::EndOfSet);
    EXPECT_EQ(CountCompletedLevels(app->GetLevelSet(), app->GetProgress()), 0);  // Win alone stores nothing; the exit cell does
    Frame();
    EXPECT_EQ(app->TopScreen(), TScreenId::EndOfSet);
    platform::TypeChar('y');
    Frame();
    EXPECT_EQ(app->TopScreen(), TScreenId::LevelSelector);
    EXPECT_EQ(app->GetSelector().GetMode(), 1);
    EXPECT_NE(&Level(), played);
    EXPECT_EQ(Level().GetName(), "Only");
}

// The end-of-set screen calls the set complete only when every level is; otherwise it says
// how many are left, and the selector then shows the first of them.
TEST_F(GameAppTest, TheEndOfSetScreenSaysSetCompleteOnlyWhenEveryLevelIs) {
    WriteLevels({LevelBytes("A", OpenRoom), LevelBytes("B", OpenRoom), LevelBytes("C", OpenRoom)});
    app->GetProgress().SetCompletion(3, 1);
    std::vector<std::string> lines = TEndOfSetScreen::Lines(app->GetServices());
    EXPECT_EQ(lines[0], "END OF THE SET");
    EXPECT_NE(lines[2].find("1 of 3 levels completed: 2 are left"), std::string::npos) << lines[2];
    app->GetProgress().SetCompletion(1, 1);
    app->ShowScreenForTest(TScreenId::EndOfSet);
    platform::TypeChar('x');
    Frame();
    ASSERT_EQ(app->TopScreen(), TScreenId::LevelSelector);
    EXPECT_EQ(app->LevelNumber(), 2);
    EXPECT_EQ(Level().GetName(), "B");
    app->GetProgress().SetCompletion(2, 1);
    lines = TEndOfSetScreen::Lines(app->GetServices());
    EXPECT_EQ(lines[0], "SET COMPLETE");
    EXPECT_NE(lines[2].find("all 3"), std::string::npos) << lines[2];
}

TEST_F(GameAppTest, WhilePausedAHeldArrowScrollsTheViewOneCellEveryHundredMs) {
    std::vector<std::string> wide(20, std::string(40, '.'));
    wide[10][30] = '@';
    WriteLevels({LevelBytes("Wide", wide)});
    Play();
    const int first = Level().GetWindow().GetFirstColumn();
    ASSERT_EQ(first, 22);
    Tap(KeySpace);
    platform::PressKey(KeyLeftArrow);
    std::vector<int> seen;
    for (int i = 0; i < 9; ++i) {
        Frame();
        seen.push_back(first - Level().GetWindow().GetFirstColumn());
    }
    // The first frame starts the timer; each frame more than 100 ms after the last step
    // (every fourth frame at 33 ms) scrolls one cell.
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 2}));
}

TEST_F(GameAppTest, ABoardClickDropsTheHeldCommandAndNeverReachesThePanel) {
    std::vector<int> stock(11, 0);
    stock[0] = 1;
    WriteLevels({LevelBytes("Room", OpenRoom, stock)});
    Play();
    Tap(KeySpace);
    const THotspot& slot = app->GetPanel().GetPalette().GetSlot(1);
    Click(slot.GetX() + 24, slot.GetY() + 24);
    ASSERT_TRUE(app->GetPanel().GetPalette().GetHeld());
    EXPECT_EQ(Level().GetCommandStock(1), 0);
    // The 10x10 board is drawn centred, 144 pixels from the window's left and top edges.
    ASSERT_EQ(app->GetBoardView().GetOffsetX(Level()), 144);
    ASSERT_EQ(app->GetBoardView().GetOffsetY(Level()), 144);
    Click(140, 144 + 3 * 48 + 24);  // in the void left of the board: on no cell
    EXPECT_TRUE(app->GetPanel().GetPalette().GetHeld());
    Click(144 + 4 * 48 + 24, 144 + 3 * 48 + 24);  // cell (4, 3)
    EXPECT_FALSE(app->GetPanel().GetPalette().GetHeld());
    EXPECT_NE(Level().GetCommandTiles().FindAt(4, 3), nullptr);
    EXPECT_EQ(Level().GetCommandStock(1), 0);
}

TEST_F(GameAppTest, OnResumeACommandStillHeldGoesBackToItsStock) {
    std::vector<int> stock(11, 0);
    stock[0] = 2;
    WriteLevels({LevelBytes("Room", OpenRoom, stock)});
    Play();
    Tap(KeySpace);
    Frames(30);
    const THotspot& slot = app->GetPanel().GetPalette().GetSlot(1);
    Click(slot.GetX() + 24, slot.GetY() + 24);
    ASSERT_EQ(Level().GetCommandStock(1), 1);
    Click(144 + 24, 144 + 4 * 48 + 24);  // the wall at (0, 4) refuses the drop
    ASSERT_TRUE(app->GetPanel().GetPalette().GetHeld());
    Tap(KeySpace);
    ASSERT_EQ(Player().GetPaused(), 0);
    EXPECT_FALSE(app->GetPanel().GetPalette().GetHeld());
    EXPECT_EQ(Level().GetCommandStock(1), 2);
}

// The Menu picture ends where the Restart picture begins (x 878); their rectangles used to
// overlap on x 878..887, where one click went to the menu and then restarted the level.
TEST_F(GameAppTest, APanelButtonClickDoesOneThing) {
    struct TCase {
        int x;
        bool toMenu;
    } cases[] = {{800, true}, {877, true}, {878, false}, {887, false}, {1000, false}};
    WriteLevels({LevelBytes("Room", OpenRoom)});
    for (const TCase& c : cases) {
        Play();
        const TLevel* before = &Level();
        Click(c.x, 20);
        if (c.toMenu) {
            EXPECT_EQ(app->TopScreen(), TScreenId::Menu) << c.x;
            EXPECT_EQ(app->GetSkipSavePoint(), 0) << c.x;
        } else {
            EXPECT_EQ(app->TopScreen(), TScreenId::Playing) << c.x;
            EXPECT_NE(&Level(), before) << c.x << ": the level restarts";
        }
        platform::MoveMouse(0, 0);
        // Lighting up is the same test as the click: one button at a time.
        platform::MoveMouse(c.x, 20);
        EXPECT_NE(app->GetPanel().IsOverMenu(), app->GetPanel().IsOverRestart()) << c.x;
    }
}

TEST_F(GameAppTest, WhileDeadTheMenuButtonLeavesForTheMenu) {
    WriteLevels({LevelBytes("Room", OpenRoom)});
    Play();
    Player().Die(Level());
    PlayScreen().HandleLevelEvents();
    Click(830, 20);
    EXPECT_EQ(app->TopScreen(), TScreenId::Menu);
    EXPECT_EQ(app->GetEffect().IsFinished(), 1) << "the death static stops with the level";
    EXPECT_EQ(Player().GetDead(), 0) << "the level is read afresh";
}

// The drawer is open exactly while the game is paused: every way out of a paused level
// shuts it, so the next level starts running with the drawer closed.
TEST_F(GameAppTest, EveryWayOutOfAPausedLevelClosesTheDrawer) {
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"menu button", [this] { Click(830, 20); }},
        {"restart button", [this] { Click(950, 20); }},
        {"R", [this] { Tap(KeyR); }},
        {"next level",
         [this] {
             app->GetLevelSet().Next();
             PlayScreen().RestartLevel();
         }},
        {"selector after the last level", [this] { app->ToSelector(); }},
    };
    WriteLevels({LevelBytes("First", OpenRoom), LevelBytes("Second", OpenRoom)});
    for (const auto& [name, leave] : ways) {
        Play();
        Tap(KeySpace);
        Frames(3);  // half open
        ASSERT_EQ(Player().GetPaused(), 1);
        leave();
        Play();
        EXPECT_EQ(Player().GetPaused(), 0) << name;
        EXPECT_EQ(app->GetPanel().GetDrawerY(), 485) << name;
        EXPECT_EQ(app->GetPanel().GetDrawerDirection(), 0) << name;
        Tap(KeySpace);
        EXPECT_EQ(Player().GetPaused(), 1) << name;
        EXPECT_EQ(app->GetPanel().GetDrawerDirection(), -1) << name << ": pausing opens it";
        Frames(30);
        Tap(KeySpace);
        ASSERT_EQ(Player().GetPaused(), 0) << name;
        Frames(30);
    }
}

TEST_F(GameAppTest, PlayingTheLastLevelAgainStartsWithAnEmptyMessage) {
    WriteLevels({LevelBytes("Only", OpenRoom)});
    Play();
    Player().Win(Level());
    PlayScreen().HandleLevelEvents();
    ASSERT_FALSE(app->GetPanel().Message().empty());
    platform::TypeChar('x');
    Frame();
    // The last level leads to the end-of-set screen, and a key from there to the selector.
    ASSERT_EQ(app->TopScreen(), TScreenId::EndOfSet);
    platform::TypeChar('x');
    Frame();
    ASSERT_EQ(app->TopScreen(), TScreenId::LevelSelector);
    Play();
    EXPECT_TRUE(app->GetPanel().Message().empty());
}

TEST_F(GameAppTest, MainMenuButtonsReactOnlyInsideTheirRectangles) {
    Click(500, 410);  // on the Exit picture, above its rectangle
    EXPECT_EQ(app->TopScreen(), TScreenId::Menu);
    Click(500, 480);
    EXPECT_EQ(app->TopScreen(), TScreenId::Closing);
}

TEST_F(GameAppTest, MenuButtonsAndEscapeLeadToTheirScreens) {
    struct TCase {
        int x, y;
        TScreenId state;
    };
    for (const TCase& c : {TCase{500, 180, TScreenId::LevelSelector},
                           TCase{500, 270, TScreenId::Options}, TCase{500, 350, TScreenId::Help}}) {
        app->ShowScreenForTest(TScreenId::Menu);
        Click(c.x, c.y);
        EXPECT_EQ(app->TopScreen(), c.state);
        Tap(KeyEscape);
        EXPECT_EQ(app->TopScreen(), TScreenId::Menu) << "Escape leaves screen " << static_cast<int>(c.state);
    }
    Tap(KeyEscape);
    EXPECT_EQ(app->TopScreen(), TScreenId::Closing);
}

TEST_F(GameAppTest, OptionsToggleMusicAndWriteTheSettingsAtOnce) {
    app->ShowScreenForTest(TScreenId::Options);
    ASSERT_EQ(app->GetSettings().GetMusic(), 1);
    Click(500, 190);
    EXPECT_EQ(app->GetSettings().GetMusic(), 0);
    EXPECT_EQ(ReadFileBytes("data/cf.dat"), (std::vector<uint8_t>{0, 1, 0}));
    Click(500, 190);
    EXPECT_EQ(app->GetSettings().GetMusic(), 1);
    Click(500, 280);
    EXPECT_EQ(ReadFileBytes("data/cf.dat"), (std::vector<uint8_t>{1, 0, 0}));
    // The clouds and aircraft over the board: off, and the flyovers hear of it at once.
    ASSERT_TRUE(app->GetFlyovers().IsEnabled());
    Click(500, 370);
    EXPECT_FALSE(app->GetSettings().GetFlyovers());
    EXPECT_FALSE(app->GetFlyovers().IsEnabled());
    EXPECT_EQ(ReadFileBytes("data/cf.dat"), (std::vector<uint8_t>{1, 0, 0, 1}));
    Click(500, 370);
    EXPECT_TRUE(app->GetFlyovers().IsEnabled());
    Click(500, 465);
    EXPECT_EQ(app->TopScreen(), TScreenId::Menu);
}

// Running fast showed nothing on screen, while rewinding said so; paused play lists the keys
// that step and scroll it.
TEST_F(GameAppTest, TheStripAtTheBoardsFootSaysFastRewindingOrThePausedKeys) {
    WriteLevels({LevelBytes("Room", OpenRoom)});
    Play();
    Frames(10);
    EXPECT_EQ(PlayScreen().StripText(), "") << "plain play keeps the whole board";
    platform::PressKey(platform::KeyF);
    Frame();
    EXPECT_EQ(PlayScreen().StripText().rfind(">> FAST", 0), 0u) << PlayScreen().StripText();
    platform::ReleaseKey(platform::KeyF);
    Frame();
    EXPECT_EQ(PlayScreen().StripText(), "");
    platform::PressKey(platform::KeyBackspace);
    Frame();
    EXPECT_EQ(PlayScreen().StripText().rfind("<< REWINDING", 0), 0u) << PlayScreen().StripText();
    platform::ReleaseKey(platform::KeyBackspace);
    Frame();
    Tap(KeySpace);
    platform::PressKey(platform::KeyF);  // paused, the board stands still: nothing runs fast
    Frame();
    const std::string paused = PlayScreen().StripText();
    for (const char* key : {"Space", "Tab, Backspace", "Arrows: scroll", "Enter"}) {
        EXPECT_NE(paused.find(key), std::string::npos) << key << " in " << paused;
    }
}

TEST_F(GameAppTest, HelpPagesStopAtTheEndsAndRememberThePage) {
    app->ShowScreenForTest(TScreenId::Help);
    Click(60, 590);  // previous, not active on page 1
    EXPECT_EQ(app->GetHelp().GetPage(), 1);
    for (int i = 0; i < TAssets::HelpPageCount; ++i) {
        Click(940, 600);
    }
    EXPECT_EQ(app->GetHelp().GetPage(), TAssets::HelpPageCount);
    Click(60, 590);
    Click(60, 590);
    Click(60, 590);
    EXPECT_EQ(app->GetHelp().GetPage(), 4);
    Click(500, 700);  // menu
    EXPECT_EQ(app->TopScreen(), TScreenId::Menu);
    Click(500, 350);
    EXPECT_EQ(app->TopScreen(), TScreenId::Help);
    EXPECT_EQ(app->GetHelp().GetPage(), 4);
}

}  // namespace

namespace {

// Paused play on screen (a headless display): a frame is drawn only when something on the
// paused screen changed or moves.
class PausedDrawingTest : public app_fixture::TAppTest {
  protected:
    void SetUp() override {
        TAppTest::SetUp();
        ASSERT_TRUE(platform::OpenDisplay(platform::TDisplayOptions{.headless = true}));
        platform::ResetGraphicsState();
        app->LoadGameGraphics();
        gameFrames = true;
        platform::MoveMouse(600, 600);
    }
    void TearDown() override {
        platform::CloseDisplay();
        TAppTest::TearDown();
    }
    enum class TDrawn { Nothing, Panel, Whole };
    // One frame of the loop, update and draw: what it drew, told by marks painted over the
    // last drawing on the board's frame art and on the panel's, which a drawing of each
    // covers.
    TDrawn Drawing() {
        constexpr uint32_t Mark = 0xFFFF00FFu;
        platform::ResetGraphicsState();
        platform::SetColor(255, 0, 255);
        platform::FillRect(100, 20, 1, 1);
        platform::FillRect(1020, 400, 1, 1);
        platform::ResetGraphicsState();
        Frame();
        app->Draw();
        if (platform::ReadPixel(100, 20) != Mark) {
            return TDrawn::Whole;
        }
        return platform::ReadPixel(1020, 400) != Mark ? TDrawn::Panel : TDrawn::Nothing;
    }
    bool DrawnFrame() { return Drawing() != TDrawn::Nothing; }
    int DrawnFrames(int frames, TDrawn least = TDrawn::Panel) {
        int drawn = 0;
        for (int i = 0; i < frames; ++i) {
            drawn += Drawing() >= least ? 1 : 0;
        }
        return drawn;
    }
    void Pause() {
        platform::PressKey(KeySpace);
        EXPECT_TRUE(DrawnFrame());
        platform::ReleaseKey(KeySpace);
        ASSERT_EQ(Player().GetPaused(), 1);
    }
};

TEST_F(PausedDrawingTest, DrawnWhileSomethingChangesOrMovesAndOnceASecondOtherwise) {
    WriteLevels({LevelBytes("Gate", OpenRoom)});
    Play();
    EXPECT_EQ(DrawnFrames(30), 30) << "play is drawn every frame";
    Pause();
    int steps = 0;
    int wholes = 0;
    for (int guard = 0; app->GetPanel().GetDrawerDirection() != 0 && guard < 60; ++guard) {
        const int y = app->GetPanel().GetDrawerY();
        const TDrawn drawn = Drawing();
        if (app->GetPanel().GetDrawerY() != y) {
            ASSERT_NE(drawn, TDrawn::Nothing) << "each step of the drawer is drawn";
            ++steps;
            wholes += drawn == TDrawn::Whole ? 1 : 0;
        }
    }
    EXPECT_EQ(app->GetPanel().GetDrawerY(), 285);
    EXPECT_GT(steps, 5);
    EXPECT_LE(wholes, 2) << "the drawer's steps redraw the panel, not the board";
    DrawnFrames(3);  // the ticker's first drawing after the pause
    EXPECT_NEAR(DrawnFrames(90), 3, 1) << "three seconds left alone: once a second";

    // Each of these changes the paused screen: that frame is drawn, the next not.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"the pointer moved", [] { platform::MoveMouse(610, 600); }},
        {"a frame stepped on (Tab)", [] { platform::PressKey(platform::KeyTab); }},
        {"a command cursor brought up (Enter)", [] { platform::PressKey(platform::KeyEnter); }},
    };
    for (const auto& [name, change] : changes) {
        DrawnFrames(35);  // past any once-a-second drawing
        change();
        EXPECT_TRUE(DrawnFrame()) << name;
        platform::ReleaseKey(platform::KeyTab);
        platform::ReleaseKey(platform::KeyEnter);
        EXPECT_FALSE(DrawnFrame()) << name;
    }

    // The panel sliding in (as a level begins) uncovers the screen above it: drawn whole.
    DrawnFrames(35);
    app->GetPanel().StartSlide(1);
    for (int guard = 0; app->GetPanel().IsSliding() != 0 && guard < 120; ++guard) {
        const TDrawn drawn = Drawing();
        const TSidePanel& p = app->GetPanel();
        // The step that lands it covers the whole column: the panel alone may be drawn then.
        ASSERT_EQ(drawn, p.IsSliding() != 0 || p.GetSlideOffset() != 0 ? TDrawn::Whole : drawn)
            << "frame " << guard << " of the slide";
        ASSERT_NE(drawn, TDrawn::Nothing);
    }
    ASSERT_EQ(app->GetPanel().IsSliding(), 0);

    // A message flashes in (drawn every frame), then its static flickers on at its own pace.
    app->GetPanel().SetMessage("Mind the gate.");
    int flashing = 0;
    while (app->GetPanel().GetFlashCount() != -1 && flashing < 60) {
        ASSERT_TRUE(DrawnFrame());
        ++flashing;
    }
    int drawn = 0;
    wholes = 0;
    for (int i = 0; i < 60; ++i) {
        const TDrawn d = Drawing();
        drawn += d != TDrawn::Nothing ? 1 : 0;
        wholes += d == TDrawn::Whole ? 1 : 0;
    }
    EXPECT_GE(drawn, 2000 / (TPlayScreen::PausedStaticFrameMs + 34));
    EXPECT_LE(drawn, 2000 / TPlayScreen::PausedStaticFrameMs + 1);
    EXPECT_LE(wholes, 3) << "the static redraws the panel; the board once a second";
}

// A long name steps along the ticker at the pace it has when every frame is drawn (a step
// at the first frame 200 ms after the last), and each step costs one drawing.
TEST_F(PausedDrawingTest, ALongNameStepsAsOftenAsWhenEveryFrameIsDrawn) {
    WriteLevels({LevelBytes("Skating Rink", OpenRoom)});
    Play();
    Pause();
    DrawnFrames(30);
    int drawn = 0;
    int steps = 0;
    int64_t lastStep = -1;
    for (int i = 0; i < 90; ++i) {
        const std::string before = app->GetPanel().TickerText();
        drawn += DrawnFrame() ? 1 : 0;
        if (app->GetPanel().TickerText() != before) {
            ++steps;
            if (lastStep >= 0) {
                const int64_t since = platform::Millis() - lastStep;
                EXPECT_GT(since, 200);
                EXPECT_LE(since, 200 + 34);
            }
            lastStep = platform::Millis();
        }
    }
    EXPECT_NEAR(steps, 90 / 7, 1);
    EXPECT_LE(drawn, steps + 4);
}

// A replay paused, or at its end, stands as still as paused play: drawn after a change (a
// frame stepped on) and otherwise once a second; going on, it is drawn every frame again.
TEST_F(PausedDrawingTest, APausedReplayIsDrawnOnlyWhenItChanges) {
    WriteLevels({LevelBytes("Gate", OpenRoom)});
    Play();
    for (int i = 0; i < 60; ++i) {
        platform::PressKey(KeyRightArrow);
        Frame();
    }
    platform::ReleaseKey(KeyRightArrow);
    const TReplay attempt = app->GetDeck().GetReplay();
    app->ToSelector();
    app->WatchReplay(attempt);
    app->BeginLevel();
    ASSERT_TRUE(app->IsWatching());
    EXPECT_EQ(DrawnFrames(20), 20) << "a replay running is drawn every frame";

    platform::PressKey(KeySpace);
    Frame();
    platform::ReleaseKey(KeySpace);
    ASSERT_TRUE(PlayScreen().IsWatchPaused());
    DrawnFrames(5);
    EXPECT_NEAR(DrawnFrames(90), 3, 1) << "three seconds paused: once a second";
    DrawnFrames(35);
    const int64_t frame = app->GetDeck().GetFrame();
    platform::PressKey(platform::KeyTab);
    EXPECT_TRUE(DrawnFrame()) << "a frame stepped on";
    platform::ReleaseKey(platform::KeyTab);
    ASSERT_EQ(app->GetDeck().GetFrame(), frame + 1);
    EXPECT_FALSE(DrawnFrame());

    platform::PressKey(KeySpace);
    Frame();
    platform::ReleaseKey(KeySpace);
    ASSERT_FALSE(PlayScreen().IsWatchPaused());
    EXPECT_EQ(DrawnFrames(10), 10) << "going on, every frame again";
    int guard = 0;
    while (!app->GetDeck().IsAtEnd() && guard++ < 200) {
        DrawnFrame();
    }
    ASSERT_TRUE(app->GetDeck().IsAtEnd());
    DrawnFrames(5);
    EXPECT_NEAR(DrawnFrames(90), 3, 1) << "standing on the last frame: once a second";
}

}  // namespace

namespace {

// A character typed during the attempt stayed queued, and on the frame after the win it
// moved on to the next level: LEVEL COMPLETE never showed. Holding F to run fast types an
// 'f' again and again, before the win and after it. Only a character typed after the win,
// by a key pressed after it, moves on.
class WinBannerTest : public app_fixture::TAppTest {};

TEST_F(WinBannerTest, StaysUpAfterACharacterTypedEarlierOrFHeldThroughTheWin) {
    const std::vector<std::string> corridor = {"######", "#@..X#", "######"};
    const struct {
        const char* what;
        bool fast;
    } cases[] = {{"a letter typed while walking", false}, {"F held to run fast", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteLevels({LevelBytes("First", corridor), LevelBytes("Second", corridor)});
        Play();
        // The F key's repeat types an 'f' every frame while it is held.
        auto frame = [&] {
            if (c.fast && platform::KeyDown(platform::KeyF)) {
                platform::TypeChar('f');
            }
            Frame();
        };
        if (c.fast) {
            platform::PressKey(platform::KeyF);
            platform::TypeChar('f');
        } else {
            platform::TypeChar('a');
        }
        for (int i = 0; i < 3; ++i) {
            platform::PressKey(KeyRightArrow);
            frame();
            platform::ReleaseKey(KeyRightArrow);
            for (int j = 0; j < 5; ++j) {
                frame();
            }
        }
        ASSERT_EQ(app->LevelNumber(), 1) << "moved on at the win";
        ASSERT_EQ(Player().GetWon(), 1);
        for (int i = 0; i < 30; ++i) {
            frame();
        }
        EXPECT_EQ(app->LevelNumber(), 1);
        EXPECT_TRUE(PlayScreen().IsWinBannerShown());
        platform::ReleaseKey(platform::KeyF);
        Frames(3);
        EXPECT_TRUE(PlayScreen().IsWinBannerShown()) << "letting go of F is no key typed";
        // A key pressed now moves on, F too.
        platform::PressKey(platform::KeyF);
        platform::TypeChar('f');
        Frame();
        platform::ReleaseKey(platform::KeyF);
        EXPECT_EQ(app->LevelNumber(), 2);
        EXPECT_FALSE(PlayScreen().IsWinBannerShown());
        EXPECT_EQ(Player().GetWon(), 0);
    }
}

}  // namespace

namespace {

// Paused on a board larger than the view: the strip along the board's foot covered the
// last open row and the view could not scroll to it; the frame's arrows did nothing when
// clicked.
class PausedScrollTest : public app_fixture::TAppTest {
  protected:
    void SetUp() override {
        TAppTest::SetUp();
        std::vector<std::string> yard(30, std::string(30, '.'));
        for (std::string& row : yard) {
            row.front() = row.back() = '#';
        }
        yard.front() = yard.back() = std::string(30, '#');
        yard[15][15] = '@';
        WriteLevels({LevelBytes("Yard", yard)});
        Play();
        Tap(KeySpace);
        Frames(20);
        ASSERT_NE(Player().GetPaused(), 0);
    }
    // Where the top of map row `row` is drawn on the screen.
    int RowTop(int row) {
        return (row - Level().GetWindow().GetFirstRow()) * 48 - Level().GetWindow().GetShiftY() +
               app->GetBoardView().GetOffsetY(Level());
    }
};

TEST_F(PausedScrollTest, TheViewScrollsFarEnoughToShowTheLastRowAboveTheStrip) {
    ASSERT_FALSE(PlayScreen().StripText().empty());
    platform::PressKey(platform::KeyDownArrow);
    Frames(100);
    platform::ReleaseKey(platform::KeyDownArrow);
    constexpr int StripTop = 702;
    EXPECT_LE(RowTop(28) + 48, StripTop) << "the last open row, whole above the strip";
    // Going on, the view is back where play keeps it.
    Tap(KeySpace);
    Frames(20);
    ASSERT_EQ(Player().GetPaused(), 0);
    EXPECT_LE(Level().GetWindow().GetFirstRow(), 30 - 16);
}

TEST_F(PausedScrollTest, AClickOnAFrameArrowScrollsOneCellAndHoldingItRepeats) {
    const struct {
        const char* arrow;
        int x, y;
        int dx, dy;
    } arrows[] = {{"down", 385, 748, 0, 1},
                  {"right", 748, 385, 1, 0},
                  {"up", 385, 20, 0, -1},
                  {"left", 20, 385, -1, 0}};
    for (const auto& a : arrows) {
        SCOPED_TRACE(a.arrow);
        const int column = Level().GetWindow().GetFirstColumn();
        const int row = Level().GetWindow().GetFirstRow();
        Click(a.x, a.y);
        EXPECT_EQ(Level().GetWindow().GetFirstColumn(), column + a.dx) << "at once";
        EXPECT_EQ(Level().GetWindow().GetFirstRow(), row + a.dy);
        EXPECT_EQ(app->GetPanel().GetPalette().GetHeld(), nullptr);
        Frames(10);
        EXPECT_EQ(Level().GetWindow().GetFirstColumn(), column + a.dx) << "the pointer resting there";
        EXPECT_EQ(Level().GetWindow().GetFirstRow(), row + a.dy);
        // Held down: one cell at the press, then one every time more than 100 ms passed
        // (the fifth and the ninth frame at 33 ms).
        platform::PressMouse(1);
        Frames(9);
        platform::ReleaseMouse(1);
        EXPECT_EQ(Level().GetWindow().GetFirstColumn(), column + 4 * a.dx);
        EXPECT_EQ(Level().GetWindow().GetFirstRow(), row + 4 * a.dy);
        platform::MoveMouse(600, 600);
    }
}

}  // namespace

namespace {

// The bytes of `picture` with one hint at (x, y).
std::vector<uint8_t> WithHint(const std::vector<std::string>& picture, uint8_t x, uint8_t y,
                              const std::string& text) {
    std::vector<uint8_t> bytes = LevelBytes("Hints", picture);
    // After the name, the sizes, three layers, and the robot and laser counts: the hints'.
    const size_t at = std::string("Hints\n").size() + 3 + 3 * picture.size() * picture[0].size() + 8;
    bytes[at] = 1;
    std::vector<uint8_t> hint = {x, y};
    hint.insert(hint.end(), text.begin(), text.end());
    hint.push_back('\n');
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4), hint.begin(), hint.end());
    return bytes;
}

// On screen (a headless display), as the player reads it.
class HintTest : public app_fixture::TAppTest {
  protected:
    void SetUp() override {
        TAppTest::SetUp();
        ASSERT_TRUE(platform::OpenDisplay(platform::TDisplayOptions{.headless = true}));
        app->LoadGameGraphics();
        gameFrames = true;
    }
    void TearDown() override {
        platform::CloseDisplay();
        TAppTest::TearDown();
    }
    // One frame of the main loop: the update, then the drawing.
    void Shown() {
        Frame();
        app->Draw();
    }
    bool HintReadable(const std::string& text) {
        return app->GetPanel().Message() == text && app->GetPanel().GetMessageVisible() != 0;
    }
};

// The hint showed up to a second and a half after the player stepped onto its marker.
TEST_F(HintTest, TheTextShowsWithinAFrameOrTwoOfSteppingOntoTheMarker) {
    const std::string text = "Mind the gap.";
    WriteLevels({WithHint({"#######", "#@H.H.#", "#######"}, 2, 1, text)});
    Play();
    for (int i = 0; i < 40; ++i) {
        Shown();
    }
    platform::PressKey(KeyRightArrow);
    Shown();
    platform::ReleaseKey(KeyRightArrow);
    ASSERT_EQ(Player().GetColumn(), 2);
    int frames = 1;
    while (!HintReadable(text) && frames < 90) {
        Shown();
        ++frames;
    }
    EXPECT_LE(frames, 2);
}

}  // namespace

namespace {

// A page fetches a language's pictures while the game runs: the menu, made long before,
// must take them on the frame after they came, and only then.
class ArrivingPicturesTest : public app_fixture::TAppTest {
  protected:
    void SetUp() override {
        TAppTest::SetUp();
        ASSERT_TRUE(platform::OpenDisplay(platform::TDisplayOptions{.headless = true}));
        platform::ResetGraphicsState();
        platform::MoveMouse(10, 700);
    }
    void TearDown() override {
        picture_language::Set("");
        platform::CloseDisplay();
        TAppTest::TearDown();
    }
    // How many of the picture's opaque pixels the screen shows at (x, y), of how many.
    static std::pair<int, int> Shown(const std::string& path, int x, int y) {
        platform::TImagePtr picture = platform::LoadImage(path, platform::ImageMasked);
        int opaque = 0, same = 0;
        for (int py = 0; py < picture->GetHeight(); py += 3) {
            for (int px = 0; px < picture->GetWidth(); px += 3) {
                const uint32_t colour = picture->GetPixel(0, px, py);
                if ((colour & 0xFFFFFFu) == 0) {
                    continue;
                }
                ++opaque;
                same += (platform::ReadPixel(x + px, y + py) | 0xFF000000u) ==
                        (colour | 0xFF000000u);
            }
        }
        return {same, opaque};
    }
};

TEST_F(ArrivingPicturesTest, TheMenuTakesALanguagesPicturesOnTheFrameAfterTheyCame) {
    ASSERT_EQ(app->TopScreen(), TScreenId::Menu);
    Frame();
    app->Draw();
    auto english = Shown("data/graphics/playup.png", 364, 150);
    ASSERT_GT(english.second, 100);
    EXPECT_EQ(english.first, english.second);
    const auto german = Shown("data/graphics/de/playup.png", 364, 150);
    ASSERT_LT(german.first, german.second * 9 / 10) << "the German Play button looks English";

    // Only queued when told: nothing changes until the game's own frame takes it, and of
    // two languages told before a frame the latest counts.
    platform::NotePicturesArrived("fr");
    platform::NotePicturesArrived("de");
    EXPECT_EQ(picture_language::Get(), "");
    Frame();
    app->Draw();
    EXPECT_EQ(picture_language::Get(), "de");
    const auto shown = Shown("data/graphics/de/playup.png", 364, 150);
    EXPECT_EQ(shown.first, shown.second);
}

}  // namespace
