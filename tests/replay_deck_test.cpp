// Recording and watching in the running application: an attempt played with keys, the
// command drawer and clicks is played back frame for frame whatever the devices do
// meanwhile; taking over a replay records on from there; wins are kept as the best and the
// last replay; watching never counts as the player's progress; F runs four frames a frame.
#include "app/replays/replay_deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/play/command_palette.h"
#include "app/widgets/hotspot.h"
#include "app/screens/level_selector.h"
#include "app/play/side_panel.h"
#include "app_fixture.h"
#include "app/files/progress_store.h"
#include "rules/command_tile_manager.h"
#include "platform/clock.h"
#include "app/replays/replay_library.h"
#include "rules/player.h"
#include "view/board_view.h"

namespace {

using app_fixture::LevelBytes;
using platform::KeyDownArrow;
using platform::KeyF;
using platform::KeyLeftArrow;
using platform::KeyRightArrow;
using platform::KeySpace;
using replay_library::TWhich;

const std::vector<std::string> Room = {
    "##########", "#........#", "#........#", "#........#", "#.@......#",
    "#.....V..#", "#........#", "#.......X#", "#........#", "##########",
};

class ReplayAppTest : public app_fixture::TAppTest {
  protected:
    void SetUp() override {
        TAppTest::SetUp();
        std::vector<int> stock(11, 0);
        stock[4] = 2;  // two stop commands
        WriteLevels({LevelBytes("Room", Room, stock)});
    }

    // One frame, then what a player sees of it: where the player is, the tiles on the board.
    void Step() {
        Frame();
        const auto& tiles = Level().GetCommandTiles().GetTiles();
        std::string seen =
            std::to_string(Player().GetColumn()) + "," + std::to_string(Player().GetRow()) + " p" +
            std::to_string(Player().GetPaused()) + " t" + std::to_string(tiles.size());
        for (const auto& t : tiles) {
            seen += " " + std::to_string(t.GetX()) + "/" + std::to_string(t.GetY());
        }
        trace.push_back(seen);
        if (Player().GetWon() != 0 && wonAt == 0) {
            wonAt = app->GetDeck().GetFrame();
        }
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            Step();
        }
    }
    void TapKey(int code) {
        platform::PressKey(code);
        Step();
        platform::ReleaseKey(code);
    }
    void ClickAt(int x, int y) {
        platform::MoveMouse(x, y);
        platform::PressMouse(1);
        Step();
        platform::ReleaseMouse(1);
    }
    int CellCentre(int axis, int cell) {
        const TBoardView& view = app->GetBoardView();
        return (axis == 1 ? view.MapToScreenX(Level(), cell * 48)
                          : view.MapToScreenY(Level(), cell * 48)) +
               24;
    }

    // A short attempt that uses every kind of input the game reacts to: taps, a held key,
    // the pause, a palette click, a board click, and the mouse moved about meanwhile.
    void PlayAnAttempt() {
        TapKey(KeyRightArrow);
        Steps(6);
        platform::PressKey(KeyDownArrow);
        Steps(12);
        platform::ReleaseKey(KeyDownArrow);
        TapKey(KeySpace);
        Steps(40);
        const THotspot& slot = app->GetPanel().GetPalette().GetSlot(5);
        ClickAt(slot.GetX() + 24, slot.GetY() + 24);
        platform::MoveMouse(500, 20);
        Steps(3);
        ClickAt(CellCentre(1, 6), CellCentre(2, 2));
        TapKey(KeySpace);
        Steps(40);
        TapKey(KeyLeftArrow);
        Steps(10);
    }

    // Watches `replay` from the start on the freshly read level.
    void Watch(const TReplay& replay) {
        app->ToSelector();
        app->WatchReplay(replay);
        app->BeginLevel();
        trace.clear();
    }

    std::vector<std::string> trace;
    // The deck's frame count when the player had first won (0 while not won).
    int64_t wonAt = 0;
};

TEST_F(ReplayAppTest, AnAttemptPlaysBackFrameForFrameWhateverTheDevicesDoMeanwhile) {
    Play();
    PlayAnAttempt();
    const std::vector<std::string> live = trace;
    const TReplay recorded = app->GetDeck().GetReplay();
    ASSERT_EQ(recorded.frames.size(), live.size());
    ASSERT_EQ(Level().GetCommandTiles().GetTiles().size(), 1u) << "the stop was laid";
    ASSERT_NE(live.back().substr(0, 3), "2,4") << "the player walked";

    // Through the file format, as the game keeps it.
    const TReplayReadResult read = DecodeReplay(EncodeReplay(recorded), "a.rpl");
    ASSERT_TRUE(read.IsOk()) << read.error;
    Watch(read.replay);
    EXPECT_TRUE(app->IsWatching());
    for (size_t i = 0; i < live.size(); ++i) {
        // Keys, clicks and typing of someone watching never reach the game.
        if (i % 7 == 0) {
            platform::PressKey(KeyLeftArrow);
            platform::PressKey(platform::KeyR);
            platform::TypeChar('q');
            platform::MoveMouse(CellCentre(1, 3), CellCentre(2, 3));
            platform::PressMouse(1);
        }
        Step();
        platform::ReleaseKey(KeyLeftArrow);
        platform::ReleaseKey(platform::KeyR);
        platform::ReleaseMouse(1);
    }
    EXPECT_EQ(trace, live);
    EXPECT_TRUE(app->GetDeck().IsAtEnd());
    // At the end the board stands still.
    Steps(5);
    EXPECT_EQ(trace.back(), live.back());
}

TEST_F(ReplayAppTest, TakingOverRecordsOnFromThatFrameAndThatRecordingPlaysBackToo) {
    Play();
    PlayAnAttempt();
    const TReplay first = app->GetDeck().GetReplay();

    Watch(first);
    const size_t half = 45;  // while paused with the drawer open
    Steps(static_cast<int>(half));
    PlayScreen().TakeOver();
    EXPECT_FALSE(app->IsWatching());
    EXPECT_TRUE(app->GetDeck().IsRecording());
    const THotspot& slot = app->GetPanel().GetPalette().GetSlot(5);
    ClickAt(slot.GetX() + 24, slot.GetY() + 24);
    ClickAt(CellCentre(1, 3), CellCentre(2, 6));
    TapKey(KeySpace);
    Steps(40);
    TapKey(KeyDownArrow);
    Steps(10);
    const std::vector<std::string> live = trace;
    const TReplay second = app->GetDeck().GetReplay();
    ASSERT_EQ(second.frames.size(), live.size());
    EXPECT_TRUE(
        std::equal(second.frames.begin(), second.frames.begin() + half, first.frames.begin()));
    ASSERT_EQ(Level().GetCommandTiles().GetTiles().size(), 1u);

    Watch(second);
    Steps(static_cast<int>(live.size()));
    EXPECT_EQ(trace, live);
}

TEST_F(ReplayAppTest, WinsAreKeptAsTheShortestAndTheLastAndWatchingCountsForNothing) {
    auto winBy = [this](int pauseFrames) {
        wonAt = 0;
        for (int i = 0; i < 6; ++i) {
            TapKey(KeyRightArrow);
            Steps(4 + pauseFrames);
        }
        for (int i = 0; i < 3 && Player().GetWon() == 0; ++i) {
            TapKey(KeyDownArrow);
            Steps(4);
        }
        return wonAt;
    };
    Play();
    const int64_t quick = winBy(0);
    ASSERT_EQ(Player().GetWon(), 1);
    PlayScreen().RestartLevel();
    const int64_t slow = winBy(10);
    ASSERT_EQ(Player().GetWon(), 1);
    ASSERT_GT(slow, quick);

    const auto best = replay_library::Load(replay_library::PlayerReplayPath(TSetPlace::Shipped(1), 1, TWhich::Best));
    const auto last = replay_library::Load(replay_library::PlayerReplayPath(TSetPlace::Shipped(1), 1, TWhich::Last));
    ASSERT_TRUE(best.IsOk()) << best.error;
    ASSERT_TRUE(last.IsOk()) << last.error;
    // Kept at the winning frame: nothing after the win is in them.
    EXPECT_EQ(static_cast<int64_t>(best.replay.frames.size()), quick);
    EXPECT_EQ(static_cast<int64_t>(last.replay.frames.size()), slow);
    EXPECT_EQ(best.replay.levelHash, replay_library::HashLevelFile("data/newlevels/ls1L1.dat"));

    // A fresh player (no progress at all) watches the best win to its end.
    std::filesystem::remove("data/c.dat");
    std::filesystem::remove("data/s.dat");
    std::filesystem::remove_all("data/replays");
    app.reset();
    app = std::make_unique<TGameApp>();
    WriteLevels({LevelBytes("Room", Room, [] {
        std::vector<int> stock(11, 0);
        stock[4] = 2;
        return stock;
    }())});
    Watch(best.replay);
    Steps(static_cast<int>(best.replay.frames.size()) + 3);
    EXPECT_EQ(Player().GetWon(), 1) << "the replay wins";
    EXPECT_FALSE(app->GetProgress().FindCompletion(1)) << "but the level is not the player's";
    EXPECT_FALSE(app->GetProgress().FindSavePoint(1)) << "nor the save point it walked over";
    EXPECT_FALSE(std::filesystem::exists(replay_library::PlayerReplayPath(TSetPlace::Shipped(1), 1, TWhich::Last)));
}

TEST_F(ReplayAppTest, HoldingFRunsFourGameFramesAFrameAndTheRecordingHasEveryOne) {
    Play();
    platform::PressKey(KeyF);
    platform::PressKey(KeyRightArrow);
    const int64_t clockBefore = platform::Millis();
    Steps(5);
    EXPECT_EQ(app->GetDeck().GetFrame(), 5 * TPlayScreen::FastForwardSteps);
    // The frame clock ran three extra frames per frame shown (the fixture adds its own 33).
    EXPECT_GE(platform::Millis() - clockBefore, 5 * 33 + 15 * 33);
    platform::ReleaseKey(KeyF);
    platform::ReleaseKey(KeyRightArrow);
    Steps(3);
    EXPECT_EQ(app->GetDeck().GetFrame(), 5 * TPlayScreen::FastForwardSteps + 3);
    // Five frames shown under F carried the held arrow as far as twenty would.
    EXPECT_GE(Player().GetColumn(), 5);
}

// A level won and left for the next one stayed, won, in the level set: watching its best run
// later in the same process started from the finished board, the worker on the exit.
TEST_F(ReplayAppTest, ABestRunWatchedAfterPlayingOnStartsFromTheLevelsStart) {
    std::vector<std::string> second = Room;
    second[7][8] = '.';  // no exit: level 2 is only walked about in
    WriteLevels({LevelBytes("First", Room), LevelBytes("Second", second)});
    Play();
    for (int i = 0; i < 6; ++i) {
        TapKey(KeyRightArrow);
        Steps(4);
    }
    for (int i = 0; i < 3 && Player().GetWon() == 0; ++i) {
        TapKey(KeyDownArrow);
        Steps(4);
    }
    ASSERT_EQ(Player().GetWon(), 1);
    Steps(30);
    platform::TypeChar('x');
    Step();
    ASSERT_EQ(app->LevelNumber(), 2);
    TapKey(KeyRightArrow);
    Steps(10);
    // Out to the menu, into the selector, back to level 1 and "Watch your best run".
    app->BackToMenu();
    ClickAt(500, 180);
    ASSERT_EQ(app->TopScreen(), TScreenId::LevelSelector);
    ClickAt(80, 600);
    ASSERT_EQ(app->LevelNumber(), 1);
    ASSERT_TRUE(app->GetSelector().HasBestReplay());
    ClickAt(96, 264);
    ASSERT_EQ(app->GetSelector().GetMode(), TLevelSelector::Starting);
    app->BeginLevel();  // where the selector's zoom ends
    ASSERT_TRUE(app->IsWatching());
    EXPECT_EQ(Player().GetWon(), 0);
    EXPECT_EQ(std::make_pair(Player().GetColumn(), Player().GetRow()), std::make_pair(2, 4))
        << "the watched run starts where the level starts";
    for (int guard = 0; !app->GetDeck().IsAtEnd() && guard < 300; ++guard) {
        Step();
    }
    EXPECT_EQ(Player().GetWon(), 1) << "and wins";
}

}  // namespace

// Rewinding: input that taps keys and clicks the panel on a fixed schedule, so that the
// same frames can be fed again after going back.
class RewindAppTest : public ReplayAppTest {
  protected:
    // Frames of 33 and 34 ms, as the game's loop and botfield-sim count them: going back
    // between two saved states runs frames of those lengths again.
    void SetUp() override {
        ReplayAppTest::SetUp();
        gameFrames = true;
    }

    // The input of frame `f` of the schedule, pressed before the frame and let go after it.
    // Without `advance` the frame runs at the clock the last one left (botfield-sim runs its
    // first frame at the clock the level began at).
    void ScheduledStep(int f, bool advance = true) {
        static const int Keys[4] = {KeyRightArrow, KeyDownArrow, KeyLeftArrow,
                                    platform::KeyUpArrow};
        int key = 0;
        if (f % 7 == 3) {
            key = Keys[(f / 7) % 4];
        } else if (f == 50 || f == 95) {
            key = KeySpace;
        }
        if (key != 0) {
            platform::PressKey(key);
        }
        if (f == 75) {
            const THotspot& slot = app->GetPanel().GetPalette().GetSlot(5);
            platform::MoveMouse(slot.GetX() + 24, slot.GetY() + 24);
            platform::PressMouse(1);
        } else if (f == 80) {
            platform::MoveMouse(CellCentre(1, 3), CellCentre(2, 6));
            platform::PressMouse(1);
        }
        if (advance) {
            Frame();
        } else {
            app->Update();
        }
        if (key != 0) {
            platform::ReleaseKey(key);
        }
        platform::ReleaseMouse(1);
        hashes.push_back(Level().Hash());
    }

    // The room with one plain robot in it, driving from (x, y) towards `facing`.
    static std::vector<uint8_t> RoomWithRobot(uint8_t x, uint8_t y, uint8_t facing) {
        std::vector<uint8_t> bytes = LevelBytes("Room", Room, std::vector<int>(11, 0));
        const size_t robotCount =
            std::string("Room\n").size() + 3 + 3 * Room.size() * Room[0].size();
        bytes[robotCount] = 1;
        const uint8_t robot[7] = {x, y, 1, facing, 60, 0, 1};
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(robotCount + 4), robot, robot + 7);
        return bytes;
    }

    std::vector<uint64_t> hashes;
};

TEST_F(RewindAppTest, GoingBackAndFeedingTheSameInputAgainGivesTheSameStatesAsTheStraightRun) {
    constexpr int Frames = 160;
    Play();
    const uint64_t start = Level().Hash();
    for (int f = 0; f < Frames; ++f) {
        ScheduledStep(f);
    }
    const std::vector<uint64_t> straight = hashes;
    ASSERT_EQ(Level().GetCommandTiles().GetTiles().size(), 1u) << "the stop was laid";

    // Back by amounts that land on saved states, between sparse ones, across the pause and
    // the laying of the command, and to the very start.
    for (int back : {1, 7, 45, 100, 160}) {
        SCOPED_TRACE("rewind " + std::to_string(back));
        ASSERT_TRUE(PlayScreen().RewindFrames(back));
        const int at = Frames - back;
        ASSERT_EQ(PlayScreen().GetAttemptFrame(), at);
        EXPECT_EQ(app->GetDeck().GetReplay().frames.size(), static_cast<size_t>(at))
            << "the recorded future is cut";
        EXPECT_EQ(Level().Hash(), at == 0 ? start : straight[at - 1]);
        hashes.clear();
        for (int f = at; f < Frames; ++f) {
            ScheduledStep(f);
        }
        EXPECT_TRUE(std::equal(hashes.begin(), hashes.end(), straight.begin() + at));
    }
    // Going back further than the start stops at the start.
    ASSERT_TRUE(PlayScreen().RewindFrames(100000));
    EXPECT_EQ(PlayScreen().GetAttemptFrame(), 0);
    EXPECT_EQ(Level().Hash(), start);
}

// Far back the saved states are sparse: 4,000 frames back and more the nearest is the
// attempt's start, and going there runs every recorded frame from it again. That ran the
// first frame a frame later than it had run in botfield-sim (which runs it at the clock the
// level began at), and the clock came back 33 ms ahead and stayed so. Every part of the
// state comes back, the clock too.
TEST_F(RewindAppTest, ALongRewindRestoresTheWholeStateClockIncluded) {
    constexpr int Frames = 5200;
    constexpr int Back = 5000;
    Play();
    TLevel then;
    platform::TClockState clockThen;
    for (int f = 0; f < Frames; ++f) {
        if (f == Frames - Back) {
            then = Level();
            clockThen = platform::SaveClock();
        }
        ScheduledStep(f, f > 0);
    }
    ASSERT_TRUE(PlayScreen().RewindFrames(Back));
    ASSERT_EQ(PlayScreen().GetAttemptFrame(), Frames - Back);
    EXPECT_EQ(Level().Now(), then.Now());
    EXPECT_EQ(platform::SaveClock().now, clockThen.now);
    EXPECT_EQ(platform::SaveClock().frameRemainder, clockThen.frameRemainder);
    EXPECT_TRUE(Level() == then);
    // And the frames after it run as they ran the first time.
    const std::vector<uint64_t> straight = hashes;
    hashes.clear();
    for (int f = Frames - Back; f < Frames - Back + 60; ++f) {
        ScheduledStep(f);
    }
    EXPECT_TRUE(std::equal(hashes.begin(), hashes.end(), straight.begin() + (Frames - Back)));
}

TEST_F(RewindAppTest, AReplaySavedAfterARewindPlaysBackToTheSameEndAndTheCutFutureNeverReturns) {
    Play();
    for (int f = 0; f < 120; ++f) {
        ScheduledStep(f);
    }
    const std::pair<int, int> abandoned{Player().GetColumn(), Player().GetRow()};
    ASSERT_TRUE(PlayScreen().RewindFrames(70));
    // A different future: the player walks elsewhere.
    TapKey(KeyDownArrow);
    Steps(8);
    TapKey(KeyRightArrow);
    Steps(30);
    const std::vector<std::string> live = trace;
    ASSERT_NE(std::make_pair(Player().GetColumn(), Player().GetRow()), abandoned);
    const TReplay recorded = app->GetDeck().GetReplay();
    ASSERT_EQ(recorded.frames.size(), 50u + 40u);

    const TReplayReadResult read = DecodeReplay(EncodeReplay(recorded), "a.rpl");
    ASSERT_TRUE(read.IsOk()) << read.error;
    Watch(read.replay);
    Steps(static_cast<int>(recorded.frames.size()));
    EXPECT_TRUE(app->GetDeck().IsAtEnd());
    // (The watching began at another time of the clock, so the states are compared as the
    // player sees them, not by their hashes, which hold the time.)
    EXPECT_TRUE(std::equal(trace.end() - 40, trace.end(), live.end() - 40));
}

TEST_F(RewindAppTest, BackspaceHeldRunsBackFromAWinAtLeastTwiceAsFastAndLettingGoPlaysOn) {
    Play();
    for (int i = 0; i < 6; ++i) {
        TapKey(KeyRightArrow);
        Steps(5);
    }
    for (int i = 0; i < 3 && Player().GetWon() == 0; ++i) {
        TapKey(KeyDownArrow);
        Steps(5);
    }
    ASSERT_NE(Player().GetWon(), 0) << "the player reached the exit";
    Steps(20);
    const int64_t wonFrame = PlayScreen().GetAttemptFrame();
    // Backspace also types a character, which after a win would start the next level.
    platform::PressKey(platform::KeyBackspace);
    platform::TypeChar(8);
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    EXPECT_TRUE(PlayScreen().IsRewinding());
    EXPECT_LE(PlayScreen().GetAttemptFrame(), wonFrame - 2 * 20);
    EXPECT_EQ(Player().GetWon(), 0);
    platform::ReleaseKey(platform::KeyBackspace);
    const int64_t resumed = PlayScreen().GetAttemptFrame();
    Step();
    EXPECT_FALSE(PlayScreen().IsRewinding());
    EXPECT_EQ(PlayScreen().GetAttemptFrame(), resumed + 1);
    EXPECT_EQ(app->GetDeck().GetReplay().frames.size(), static_cast<size_t>(resumed + 1));
    EXPECT_EQ(app->TopScreen(), TScreenId::Playing);
    // Held long enough, it reaches the start of the attempt and stays there.
    platform::PressKey(platform::KeyBackspace);
    Frames(200);
    platform::ReleaseKey(platform::KeyBackspace);
    Frame();
    EXPECT_EQ(Player().GetColumn(), 2);
    EXPECT_EQ(Player().GetRow(), 4);
    EXPECT_EQ(app->GetDeck().GetReplay().frames.size(), 1u);
}

// From a death, Backspace used to change nothing for a while (the frames after the death all
// look the same) and then jump to the attempt's start: it runs back from the moment before
// the death, as it does from anywhere else, through the states the run went through.
TEST_F(RewindAppTest, BackspaceAfterADeathRunsBackThroughTheMomentsBeforeIt) {
    WriteLevels({RoomWithRobot(8, 4, 4)});  // on the player's row, coming at the player
    Play();
    for (int guard = 0; Player().GetDead() == 0 && guard < 600; ++guard) {
        Frame();
        hashes.push_back(Level().Hash());
    }
    ASSERT_NE(Player().GetDead(), 0) << "the robot ran the player over";
    const int64_t death = PlayScreen().GetAttemptFrame();
    ASSERT_GT(death, 60);
    for (int i = 0; i < 300; ++i) {  // ten seconds of the dead screen
        Frame();
        hashes.push_back(Level().Hash());
    }

    platform::PressKey(platform::KeyBackspace);
    Frame();
    EXPECT_EQ(Player().GetDead(), 0) << "the first frame held is already before the death";
    std::vector<int64_t> seen;
    for (int i = 0; i < 20; ++i) {
        seen.push_back(PlayScreen().GetAttemptFrame());
        ASSERT_GT(seen.back(), 0);
        ASSERT_EQ(Level().Hash(), hashes[size_t(seen.back() - 1)]) << "frame " << seen.back();
        Frame();
    }
    EXPECT_GE(seen.front(), death - 3);
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_LT(seen[i], seen[i - 1]) << "running back, a step at every frame";
        EXPECT_GE(seen[i], seen[i - 1] - TPlayScreen::RewindSteps);
    }
    platform::ReleaseKey(platform::KeyBackspace);
    const int64_t resumed = PlayScreen().GetAttemptFrame();
    Frame();
    EXPECT_FALSE(PlayScreen().IsRewinding());
    EXPECT_EQ(Player().GetDead(), 0);
    EXPECT_EQ(PlayScreen().GetAttemptFrame(), resumed + 1) << "play goes on from there";
}

// Stepping paused play: Tab runs one frame's worth of the board and the game stays paused;
// Backspace goes back to before the step, still paused; a replay recorded with steps (and
// a step undone) plays back to the same end, because the steps are the recorded Tab's.
class PausedStepTest : public RewindAppTest {
  protected:
    // The room with one moving robot in it, on the top row going right.
    void SetUp() override {
        RewindAppTest::SetUp();
        WriteLevels({RoomWithRobot(2, 1, 2)});
    }
    std::pair<double, double> RobotAt() {
        const auto& robots = Level().GetRobots().GetList();
        return robots.Empty() ? std::make_pair(-1.0, -1.0)
                              : std::make_pair(robots[0]->GetX(), robots[0]->GetY());
    }
    void PlayAndPause() {
        Play();
        Steps(20);
        TapKey(KeySpace);
        Steps(5);
        ASSERT_NE(Player().GetPaused(), 0);
        ASSERT_GT(RobotAt().first, 0.0) << "the robot is out and walking";
    }
};

TEST_F(PausedStepTest, TabRunsOneFrameOfTheBoardAndTheGameStaysPaused) {
    PlayAndPause();
    const uint64_t paused = Level().Hash();
    const int64_t boardTime = Level().Now();
    const auto robot = RobotAt();
    Steps(5);
    ASSERT_EQ(Level().Hash(), paused) << "nothing runs while paused";

    const int64_t frame = PlayScreen().GetAttemptFrame();
    TapKey(platform::KeyTab);
    EXPECT_NE(Player().GetPaused(), 0);
    EXPECT_EQ(PlayScreen().GetAttemptFrame(), frame + 1);
    EXPECT_EQ(PlayScreen().GetCommandCursor().GetPlace(), TCommandCursor::Off) << "Tab is the step";
    EXPECT_GT(Level().Now(), boardTime);
    EXPECT_EQ(Level().Now(), platform::Millis()) << "the board caught up with the step";
    EXPECT_NE(RobotAt(), robot) << "the robot walked";
    EXPECT_LT(std::abs(RobotAt().first - robot.first) + std::abs(RobotAt().second - robot.second),
              48.0)
        << "a frame's worth, not more";
    const uint64_t stepped = Level().Hash();
    Steps(5);
    EXPECT_EQ(Level().Hash(), stepped) << "paused again after the step";

    // With the command cursor out, Tab is the cursor's again.
    TapKey(platform::KeyEnter);
    ASSERT_EQ(PlayScreen().GetCommandCursor().GetPlace(), TCommandCursor::Palette);
    TapKey(platform::KeyTab);
    EXPECT_EQ(PlayScreen().GetCommandCursor().GetPlace(), TCommandCursor::Board);
    EXPECT_EQ(Level().Hash(), stepped);
}

TEST_F(PausedStepTest, BackspaceGoesBackToBeforeTheStepStillPausedAndNoFurtherThanThePause) {
    PlayAndPause();
    const uint64_t beforeSteps = Level().Hash();
    TapKey(platform::KeyTab);
    Steps(2);
    const uint64_t afterOne = Level().Hash();
    const int64_t secondStepFrame = PlayScreen().GetAttemptFrame();
    TapKey(platform::KeyTab);
    Steps(2);
    ASSERT_NE(Level().Hash(), afterOne);

    TapKey(platform::KeyBackspace);
    EXPECT_NE(Player().GetPaused(), 0);
    EXPECT_FALSE(PlayScreen().IsRewinding());
    EXPECT_EQ(PlayScreen().GetAttemptFrame(), secondStepFrame + 1) << "back, and the frame shown";
    EXPECT_EQ(Level().Hash(), afterOne);
    EXPECT_EQ(app->GetDeck().GetReplay().frames.size(), static_cast<size_t>(secondStepFrame + 1))
        << "the undone step is no longer recorded";
    Steps(3);
    EXPECT_EQ(Level().Hash(), afterOne) << "still paused";

    TapKey(platform::KeyBackspace);
    EXPECT_NE(Player().GetPaused(), 0);
    EXPECT_EQ(Level().Hash(), beforeSteps);
    // Before the first step lies unpaused play: the pause stays where it was taken.
    TapKey(platform::KeyBackspace);
    EXPECT_NE(Player().GetPaused(), 0);
    EXPECT_EQ(Level().Hash(), beforeSteps);
}

TEST_F(PausedStepTest, ARecordingWithStepsAndAStepUndonePlaysBackToTheSameEnd) {
    PlayAndPause();
    for (int i = 0; i < 4; ++i) {
        TapKey(platform::KeyTab);
        Steps(1);
    }
    TapKey(platform::KeyBackspace);
    TapKey(platform::KeyTab);
    TapKey(platform::KeyTab);
    Steps(3);
    TapKey(KeySpace);
    Steps(10);
    TapKey(KeyDownArrow);
    Steps(10);
    const auto robot = RobotAt();
    const std::vector<std::string> live = trace;
    const TReplay recorded = app->GetDeck().GetReplay();

    const TReplayReadResult read = DecodeReplay(EncodeReplay(recorded), "a.rpl");
    ASSERT_TRUE(read.IsOk()) << read.error;
    Watch(read.replay);
    Steps(static_cast<int>(recorded.frames.size()));
    EXPECT_TRUE(app->GetDeck().IsAtEnd());
    EXPECT_EQ(trace.back(), live.back());
    EXPECT_EQ(RobotAt(), robot) << "the robot stands where the steps took it";
}
