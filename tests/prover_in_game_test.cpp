// The prover inside the game: the editor's checks search the level in the background and
// offer the win they found as a replay; a hint in paused play searches from the very moment
// of the attempt; and a level won with a hint is marked beside the player's completions.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/editor/editor_screen.h"
#include "app/files/player_files.h"
#include "app/files/progress_store.h"
#include "app/play/command_palette.h"
#include "app/play/side_panel.h"
#include "app/screens/level_selector.h"
#include "app_fixture.h"
#include "editor/level_document.h"
#include "levelfile/level_source.h"
#include "platform/files.h"
#include "rules/tile_codes.h"
#include "sim_runner.h"
#include "sim_script.h"
#include "test_support.h"

namespace {

using app_fixture::LevelBytes;
namespace fs = std::filesystem;

class ProverInGameTest : public app_fixture::TAppTest {
  protected:
    template <class F>
    bool Until(F done) {
        for (int i = 0; i < 3000 && !done(); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
    TEditorScreen& Editor() { return app->GetEditor(); }
    TLevelDocument& Doc() { return Editor().GetDocument(); }
};

TEST_F(ProverInGameTest, TheChecksFindACheaperWinThanTheSolutionAndItsReplayPlaysToTheWin) {
    WriteLevels({LevelBytes("Set Level", {"#####", "#@.X#", "#####"})});
    app->OpenEditor("");
    // A room whose exit is a walk away, with a turn command in stock.
    Doc().New(8, 5);
    Doc().SetStart(1, 1);
    Doc().Paint(5, 3, 1, tiles::object::Exit);
    Doc().SetStock(2, 1);
    Frame();
    // The designer's play-test lays the command (for nothing) and walks to the exit.
    Tap(116);  // F5
    ASSERT_TRUE(app->IsPlayTesting());
    Frames(3);
    Tap(platform::KeySpace);
    Frames(45);
    const THotspot& slot = app->GetPanel().GetPalette().GetSlot(2);
    Click(slot.GetX() + 24, slot.GetY() + 24);
    Click(app->GetBoardView().MapToScreenX(Level(), 3 * 48) + 24,
          app->GetBoardView().MapToScreenY(Level(), 1 * 48) + 24);
    ASSERT_EQ(Level().GetCommandStock(2), 0);
    Tap(platform::KeySpace);
    Frames(45);
    const int walk[] = {platform::KeyDownArrow, platform::KeyDownArrow, platform::KeyRightArrow,
                        platform::KeyRightArrow, platform::KeyRightArrow, platform::KeyRightArrow};
    for (int key : walk) {
        Tap(key);
        Frames(6);
    }
    ASSERT_EQ(Player().GetWon(), 1);
    platform::TypeChar('x');
    Frame();
    ASSERT_EQ(app->TopScreen(), TScreenId::Editor);
    EXPECT_EQ(Editor().SolutionCommands(), 1);

    Tap('C');
    ASSERT_TRUE(Until([&] { return Editor().GetProver().IsDone(); }));
    const std::vector<std::string> lines = Editor().ProofLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("Won without a command, where your solution lays 1 command", 0), 0u)
        << lines[0];
    Tap('W');
    ASSERT_TRUE(app->IsPlayTesting());
    ASSERT_TRUE(PlayScreen().IsWatching());
    ASSERT_TRUE(Until([&] { return Player().GetWon() != 0; }));
    EXPECT_EQ(Level().GetCommandStock(2), 1) << "the watched win lays nothing";
    // Escape goes back to the editor.
    Tap(platform::KeyEscape);
    EXPECT_EQ(app->TopScreen(), TScreenId::Editor);
}

TEST_F(ProverInGameTest, ClosingTheChecksStopsTheSearchAndJoinsIt) {
    WriteLevels({LevelBytes("Set Level", {"#####", "#@.X#", "#####"})});
    app->OpenEditor("");
    // A wide room with a robot running to and fro and the exit walled in: no state is ever
    // seen twice, so the search would run to its bound.
    Doc().New(30, 30);
    Doc().SetStart(1, 1);
    for (int x = 19; x <= 21; ++x) {
        for (int y = 19; y <= 21; ++y) {
            Doc().Paint(x, y, 1, tiles::object::SteelFirst);
        }
    }
    Doc().Paint(20, 20, 1, tiles::object::Exit);
    levelfile::TRobotRecord robot;
    robot.x = 5;
    robot.y = 10;
    Doc().PlaceRobot(robot);
    Frame();
    Tap('C');
    ASSERT_TRUE(Editor().GetProver().IsRunning());
    Tap(platform::KeyEscape);
    EXPECT_FALSE(Editor().GetProver().IsRunning());
    EXPECT_FALSE(Editor().GetProver().IsDone());
    EXPECT_TRUE(Editor().GetProver().GetResults().empty());
}

TEST_F(ProverInGameTest, AHintShowsTheWayAndMarksTheWinButNoWayOutSaysSo) {
    // The third: no win either, but more positions (the player and five blocks in a hall)
    // than a hint may try, so the search ends at its bound without knowing.
    WriteLevels({LevelBytes("Walk", {"#######", "#@...X#", "#######"}),
                 LevelBytes("Boxed", {"#####", "#@#X#", "#####"}),
                 LevelBytes("Hall", {"################", "#@.............#",
                                     "#..B.......B...#", "#..............#",
                                     "#.....B........#", "#..............#",
                                     "#.........B....#", "#...B..........#",
                                     "#..............#", "################",
                                     "#X##############", "################"})});
    Play();
    Frame();
    Tap(platform::KeySpace);
    Frames(2);
    Tap(platform::KeyH);
    ASSERT_TRUE(PlayScreen().WasHintAsked());
    ASSERT_TRUE(Until([&] {
        return PlayScreen().GetHintState() != TPlayScreen::THintState::Thinking;
    }));
    ASSERT_EQ(PlayScreen().GetHintState(), TPlayScreen::THintState::Found);
    // Paused with nothing to lay: the next step is to go on, and the trail leads right.
    const TProveWin& win = PlayScreen().GetHintWin();
    ASSERT_GE(win.moves.size(), 2u);
    EXPECT_EQ(win.moves[0].action, TProveAction::Resume);
    EXPECT_EQ(win.moves[1].action, TProveAction::Right);
    EXPECT_NE(PlayScreen().StripText().find("follow the trail"), std::string::npos);
    app->Draw();
    // Going on (once the drawer is open) clears it; the player then wins, and the level is
    // marked.
    Frames(45);
    Tap(platform::KeySpace);
    EXPECT_EQ(PlayScreen().GetHintState(), TPlayScreen::THintState::None);
    Frames(45);
    for (int i = 0; i < 4 && Player().GetWon() == 0; ++i) {
        Tap(platform::KeyRightArrow);
        Frames(8);
    }
    ASSERT_EQ(Player().GetWon(), 1);
    EXPECT_TRUE(app->GetProgress().IsWonWithHint(1));

    // The second level: walled in, no win from anywhere.
    app->GetLevelSet().Next();
    Play();
    Frame();
    Tap(platform::KeySpace);
    Frames(2);
    Tap(platform::KeyH);
    ASSERT_TRUE(Until([&] {
        return PlayScreen().GetHintState() != TPlayScreen::THintState::Thinking;
    }));
    EXPECT_EQ(PlayScreen().GetHintState(), TPlayScreen::THintState::NoWayOut);
    EXPECT_NE(PlayScreen().StripText().find("No way out from here: rewind or restart"),
              std::string::npos)
        << PlayScreen().StripText();
    // Restarting clears it.
    Tap(platform::KeyR);
    EXPECT_EQ(PlayScreen().GetHintState(), TPlayScreen::THintState::None);

    // A search stopped by its bound does not call the level lost.
    app->GetLevelSet().Next();
    Play();
    Frame();
    Tap(platform::KeySpace);
    Frames(2);
    Tap(platform::KeyH);
    ASSERT_TRUE(Until([&] {
        return PlayScreen().GetHintState() != TPlayScreen::THintState::Thinking;
    }));
    EXPECT_EQ(PlayScreen().GetHintState(), TPlayScreen::THintState::NotFound);
    EXPECT_NE(PlayScreen().StripText().find("there may still be one"), std::string::npos)
        << PlayScreen().StripText();
}

// A shipped level in the middle of its attempt, paused: the hint's win from there, its first
// step then the rest, wins through the game's own code.
TEST(ProverHint, FromTheMiddleOfAShippedLevelItsWinPlaysToTheExit) {
    TScopedDataDir dir;
    fs::create_directory("data");
    fs::create_directory_symlink(BOTFIELD_GAME_DIR "/data/graphics", "data/graphics");
    fs::create_directory_symlink(BOTFIELD_GAME_DIR "/data/sounds", "data/sounds");
    fs::copy_file(BOTFIELD_GAME_DIR "/data/newlevels/ls1L9.dat", "ls1L9.dat");
    TSimRunner runner;
    ASSERT_TRUE(runner.Begin("ls1L9.dat", 1));
    // The level's solution but for its last three steps (and the check of the win), then a
    // pause: the command is laid, the robot gone by, the exit a few steps away.
    platform::TBinaryReader in;
    ASSERT_TRUE(in.Open(BOTFIELD_SOURCE_DIR "/content/levels/09-pause-and-place.sim"));
    std::vector<std::string> lines;
    while (!in.AtEnd()) {
        lines.push_back(in.ReadLine());
    }
    while (!lines.empty() && lines.back().rfind("press", 0) != 0) {
        lines.pop_back();
    }
    ASSERT_GT(lines.size(), 6u);
    lines.resize(lines.size() - 5);
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    const TSimScript prefix = ParseSimScript(text + "press space\nwait 40\n");
    ASSERT_TRUE(prefix.error.empty()) << prefix.error;
    for (const TSimStep& step : prefix.steps) {
        ASSERT_TRUE(runner.Run(step)) << runner.GetFailure();
    }
    ASSERT_FALSE(runner.IsWon());
    ASSERT_TRUE(runner.IsPaused());
    const TProveResult hint = TPlayScreen::SearchHint(runner.GetLevel(), platform::SaveClock());
    ASSERT_TRUE(hint.won) << hint.states << " states";
    ASSERT_FALSE(hint.win.moves.empty());
    // Paused with the command laid already: the next step is to go on.
    EXPECT_EQ(hint.win.moves[0].action, TProveAction::Resume);
    const TSimScript rest = ParseSimScript(hint.win.script);
    ASSERT_TRUE(rest.error.empty()) << rest.error;
    for (const TSimStep& step : rest.steps) {
        ASSERT_TRUE(runner.Run(step)) << runner.GetFailure() << "\n" << hint.win.script;
    }
    EXPECT_TRUE(runner.IsWon()) << hint.win.script;
}

// A hint asked for at once, paused at the start of a small level whose door a robot opens
// only when turned onto the switch: the next step lays the command on the robot's way, and
// the win from there (that lay, then the rest) plays to the exit.
TEST(ProverHint, PausedAtTheStartTheNextStepLaysTheCommandThatWins) {
    TScopedDataDir dir;
    fs::create_directory("data");
    fs::create_directory_symlink(BOTFIELD_GAME_DIR "/data/graphics", "data/graphics");
    const levelfile::TCompileResult level = levelfile::CompileSource(
        "name \"Turn It\"\nmap\n"
        "##########\n"
        "#@..D..X##\n"
        "##########\n"
        "#........#\n"
        "####s#####\n"
        "##########\n"
        "end\n"
        "robot 1 3 kind=plain facing=right speed=50 moving\n"
        "switch 4 4 toggle door 4 1\n"
        "stock down=1\n");
    ASSERT_TRUE(level.errors.empty()) << level.errors[0].text;
    test_support::WriteBytes("ls1L1.dat", levelfile::WriteLevel(level.level));
    TSimRunner runner;
    ASSERT_TRUE(runner.Begin("ls1L1.dat", 1));
    for (const TSimStep& step : ParseSimScript("press space\nwait 40\n").steps) {
        ASSERT_TRUE(runner.Run(step));
    }
    const TProveResult hint = TPlayScreen::SearchHint(runner.GetLevel(), platform::SaveClock());
    ASSERT_TRUE(hint.won) << hint.states << " states";
    const TProveMove& first = hint.win.moves.front();
    EXPECT_EQ(first.action, TProveAction::Lay);
    EXPECT_EQ(first.command, 3);  // down
    EXPECT_EQ(first.row, 3) << "on the robot's row";
    EXPECT_LE(first.column, 4) << "before the robot passes the switch";
    for (const TSimStep& step : ParseSimScript(hint.win.script).steps) {
        ASSERT_TRUE(runner.Run(step)) << runner.GetFailure() << "\n" << hint.win.script;
    }
    EXPECT_TRUE(runner.IsWon());
}

// The hint marks: written beside c.dat, read back; c.dat keeps the layout every build reads;
// a folder from before the marks loads every completion.
TEST(ProgressHintMarks, RoundTripBesideCompletionsAndOldFoldersLoadWhole) {
    TScopedDataDir dir;
    {
        TProgressStore store;
        // Level 3 won with a hint only; level 4 won without first, then with: no mark; level
        // 5 won with, then without: the mark goes.
        const struct {
            int level;
            bool withHint;
        } wins[] = {{3, true}, {4, false}, {4, true}, {5, true}, {5, false}};
        for (const auto& w : wins) {
            store.NoteWin(w.level, w.withHint);
            store.SetCompletion(w.level, 1);
        }
        store.WriteHintMarks();
        store.WriteCompletions();
    }
    TProgressStore read;
    EXPECT_TRUE(read.IsWonWithHint(3));
    EXPECT_FALSE(read.IsWonWithHint(4));
    EXPECT_FALSE(read.IsWonWithHint(5));
    // Two bytes a record, as before the marks.
    platform::TBinaryReader c;
    ASSERT_TRUE(c.Open(PlayerFilePath("c.dat")));
    EXPECT_EQ(c.ReadBlock(c.GetSize()), (std::vector<uint8_t>{3, 1, 4, 1, 5, 1}));

    // An older folder: completions and no h.dat.
    fs::remove(PlayerFilePath("h.dat"));
    test_support::WriteBytes(PlayerFilePath("c.dat"), {1, 1, 2, 1, 7, 1});
    TProgressStore old;
    EXPECT_EQ(old.GetCompletions().size(), 3u);
    for (int level : {1, 2, 7}) {
        EXPECT_TRUE(old.FindCompletion(level)) << level;
        EXPECT_FALSE(old.IsWonWithHint(level)) << level;
    }
    EXPECT_FALSE(fs::exists(PlayerFilePath("h.dat")));
}

TEST_F(ProverInGameTest, TheSelectorMarksALevelWonWithAHint) {
    WriteLevels({LevelBytes("One", {"#####", "#@.X#", "#####"}),
                 LevelBytes("Two", {"#####", "#@.X#", "#####"})});
    app->GetProgress().NoteWin(2, true);
    app->GetProgress().SetCompletion(2, 1);
    app->GetProgress().SetCompletion(1, 1);
    TLevelSelector& selector = app->GetSelector();
    EXPECT_EQ(app->GetLevelSet().GetCurrent(), 1);
    EXPECT_FALSE(selector.ShowsHintMark());
    app->GetLevelSet().Next();
    EXPECT_TRUE(selector.ShowsHintMark());
}

}  // namespace
