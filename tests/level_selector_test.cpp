#include "app/screens/level_selector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/widgets/screen_effect.h"
#include "app_fixture.h"
#include "app/files/level_previews.h"
#include "app/files/progress_store.h"
#include "app/files/settings.h"
#include "app/play/side_panel.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "app/replays/replay_deck.h"
#include "rules/player.h"
#include "app/replays/replay_library.h"
#include "test_support.h"

namespace {

using app_fixture::LevelBytes;

// Six columns by three rows. X lies three cells to the right of @ in an open corridor, so
// right-arrow presses alone win it, which the replay test relies on.
const std::vector<std::string> Small = {
    "######",
    "#@..X#",
    "######",
};

// The selector on screen: a headless display, the board's pictures, and a set of levels.
class LevelSelectorTest : public app_fixture::TAppTest {
  protected:
    void SetUp() override {
        TAppTest::SetUp();
        ASSERT_TRUE(platform::OpenDisplay(platform::TDisplayOptions{.headless = true}));
        platform::ResetGraphicsState();
        app->LoadGameGraphics();
    }
    void TearDown() override {
        platform::CloseDisplay();
        TAppTest::TearDown();
    }
    void WriteSet(int count) {
        std::vector<std::vector<uint8_t>> levels;
        for (int i = 1; i <= count; ++i) {
            levels.push_back(LevelBytes("Level " + std::to_string(i), Small));
        }
        WriteLevels(levels);
        app->ShowScreenForTest(TScreenId::LevelSelector);
    }
    TLevelSelector& Selector() { return app->GetSelector(); }
    void ClickPrevious() { Click(60, 590); }
    void ClickNext() { Click(940, 600); }
};

TEST_F(LevelSelectorTest, StepsStopAtTheFirstAndLastLevels) {
    WriteSet(3);
    ClickPrevious();
    EXPECT_EQ(app->LevelNumber(), 1) << "on level 1 only next reacts";
    ClickNext();
    EXPECT_EQ(app->LevelNumber(), 2);
    ClickNext();
    EXPECT_EQ(app->LevelNumber(), 3);
    ClickNext();
    EXPECT_EQ(app->LevelNumber(), 3) << "on the last level only previous reacts";
    ClickPrevious();
    EXPECT_EQ(app->LevelNumber(), 2);
    EXPECT_EQ(Level().GetName(), "Level 2");
}

TEST_F(LevelSelectorTest, MissingLevelFilesArePassedOver) {
    WriteSet(4);
    std::filesystem::remove("data/newlevels/ls1L2.dat");
    std::filesystem::remove("data/newlevels/ls1L3.dat");
    // The files went away after the set was written, so it is loaded again. Next must then go from
    // 1 straight to 4, and previous straight back.
    app->GetLevelSet().Load(1);
    ClickNext();
    EXPECT_EQ(app->LevelNumber(), 4);
    ClickPrevious();
    EXPECT_EQ(app->LevelNumber(), 1);
}

TEST_F(LevelSelectorTest, PlayStartsTheLevelThroughTheCrossFadeAndTheZoom) {
    WriteSet(2);
    Click(650, 700);  // play
    EXPECT_EQ(Selector().GetMode(), TLevelSelector::Starting);
    EXPECT_EQ(app->GetSkipSavePoint(), 1);
    for (int i = 0; i < 200 && app->TopScreen() != TScreenId::Playing; ++i) {
        Frame();
        app->Draw();
    }
    EXPECT_EQ(app->TopScreen(), TScreenId::Playing);
    EXPECT_EQ(Level().GetName(), "Level 1");
}

TEST_F(LevelSelectorTest, AStoredSavePointOffersResumeAndRestart) {
    WriteSet(2);
    app->GetProgress().SetSavePoint(1, 3, 1);
    app->GetProgress().WriteSavePoints();
    Click(500, 700);  // resume
    EXPECT_EQ(Selector().GetMode(), TLevelSelector::Starting);
    EXPECT_EQ(app->GetSkipSavePoint(), 0);
    // Resuming leaves the stored record on disk as it was; restarting, below, removes it.
    EXPECT_EQ(ReadFileBytes("data/s.dat"), (std::vector<uint8_t>{1, 3, 1}));

    // The first click left the mode at Starting, so it is put back by hand for the second click to
    // be made while browsing.
    Selector().SetMode(TLevelSelector::Browsing);
    Click(650, 700);  // restart, where play would be
    EXPECT_EQ(app->GetSkipSavePoint(), 1);
    EXPECT_FALSE(app->GetProgress().FindSavePoint(1));
    EXPECT_TRUE(ReadFileBytes("data/s.dat").empty()) << "restart forgets the save point at once";
}

// Only replays made on the very level file are offered; a click on one watches it, and the
// win it shows is not the player's.
TEST_F(LevelSelectorTest, OffersTheReplaysThatFitTheLevelAndWatchesThem) {
    WriteSet(2);
    TReplay walk;
    walk.levelNumber = 1;
    walk.levelHash = replay_library::HashLevelFile("data/newlevels/ls1L1.dat");
    walk.frames.resize(30);
    for (int f = 0; f < 30; f += 8) {
        walk.frames[f].events = {{TReplayEvent::KeyPress, platform::KeyRightArrow, 0}};
        walk.frames[f + 1].events = {{TReplayEvent::KeyRelease, platform::KeyRightArrow, 0}};
    }
    std::filesystem::create_directories("data/replays");
    std::filesystem::create_directories("data/solutions");
    ASSERT_TRUE(replay_library::Save(
        replay_library::PlayerReplayPath(TSetPlace::Shipped(1), 1, replay_library::TWhich::Best), walk));
    TReplay other = walk;
    other.levelHash = replay_library::HashLevelFile("data/newlevels/ls1L2.dat");
    ASSERT_TRUE(replay_library::Save(replay_library::SolutionPath(TSetPlace::Shipped(1), 1), other));
    WriteFileText(replay_library::SolutionPath(TSetPlace::Shipped(1), 2), "BFRP and then nonsense");

    Selector().CheckReplays();
    EXPECT_TRUE(Selector().HasBestReplay());
    EXPECT_FALSE(Selector().IsBestReplayOutdated());
    EXPECT_FALSE(Selector().HasSolution()) << "a solution made on another level file";
    // The keyboard reaches the button as the mouse does.
    const std::vector<THotspot*> buttons = Selector().VisibleButtons();
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), &Selector().GetWatchBestButton()),
              buttons.end());
    ClickNext();
    app->Draw();
    EXPECT_FALSE(Selector().HasBestReplay());
    EXPECT_FALSE(Selector().HasSolution()) << "a damaged solution";
    ClickPrevious();
    app->Draw();

    const THotspot& watch = Selector().GetWatchBestButton();
    Click(watch.GetX() + 10, watch.GetY() + 10);
    EXPECT_EQ(Selector().GetMode(), TLevelSelector::Starting);
    for (int i = 0; i < 200 && app->TopScreen() != TScreenId::Playing; ++i) {
        Frame();
        app->Draw();
    }
    ASSERT_EQ(app->TopScreen(), TScreenId::Playing);
    EXPECT_TRUE(app->IsWatching());
    for (int i = 0; i < 40; ++i) {
        Frame();
    }
    EXPECT_TRUE(app->GetDeck().IsAtEnd());
    EXPECT_EQ(Level().GetPlayer().GetWon(), 1);
    EXPECT_FALSE(app->GetProgress().FindCompletion(1));
    // The watched win says how to go back, not that a key plays on.
    EXPECT_EQ(app->GetPanel().Message(), TPlayScreen::WatchedWinMessage);
    EXPECT_EQ(PlayScreen().WinBannerNote(), "Esc: back to the level selector");
}

// A best run kept on an earlier version of the level is not offered, and the selector says
// why; a run of another level in its place is only not offered.
TEST_F(LevelSelectorTest, ABestRunOfAnEarlierVersionOfTheLevelIsToldNotOffered) {
    WriteSet(2);
    TReplay old;
    old.levelNumber = 1;
    old.levelHash = replay_library::HashLevelFile("data/newlevels/ls1L1.dat") + 1;
    old.frames.resize(3);
    std::filesystem::create_directories("data/replays");
    const std::string path = replay_library::PlayerReplayPath(TSetPlace::Shipped(1), 1, replay_library::TWhich::Best);
    ASSERT_TRUE(replay_library::Save(path, old));
    Selector().CheckReplays();
    EXPECT_FALSE(Selector().HasBestReplay());
    EXPECT_TRUE(Selector().IsBestReplayOutdated());
    old.levelNumber = 2;
    ASSERT_TRUE(replay_library::Save(path, old));
    Selector().CheckReplays();
    EXPECT_FALSE(Selector().IsBestReplayOutdated());
}

// Left alone, the selector draws only its film and its name, and those less often; whatever
// the player does draws it whole at once, and its name's wave travels as fast either way.
TEST_F(LevelSelectorTest, LeftAloneItDrawsOnlyWhatMovesAndThatLessOften) {
    WriteSet(2);
    gameFrames = true;
    platform::MoveMouse(1010, 20);  // clear of the film, the name and every button
    enum TDrawn { Nothing, MovingParts, Whole };
    constexpr uint32_t Mark = 0xFFFF00FFu;
    // Marks painted over the last drawing, one where nothing moves, one on the film and one
    // on the name: which ones the frame drew over tells what it drew.
    auto frame = [&] {
        platform::SetColor(255, 0, 255);
        for (const auto& [x, y] : {std::pair{100, 20}, {512, 100}, {512, 760}}) {
            platform::FillRect(x, y, 1, 1);
        }
        platform::SetColor(255, 255, 255);
        Frame();
        app->Draw();
        const bool still = platform::ReadPixel(100, 20) != Mark;
        const bool film = platform::ReadPixel(512, 100) != Mark;
        const bool name = platform::ReadPixel(512, 760) != Mark;
        EXPECT_EQ(film, name) << "the film and the name are drawn together";
        return still ? Whole : film ? MovingParts : Nothing;
    };
    EXPECT_EQ(frame(), Whole);
    const int64_t start = platform::Millis();
    // Busy: the moving parts every frame.
    while (platform::Millis() - start < TSelectorScreen::BusyMs - 100) {
        ASSERT_EQ(frame(), MovingParts) << platform::Millis() - start;
    }
    // Left alone: a drawing every SelectorIdleFrameMs, and nothing between; whole now and
    // then, the film and the name otherwise.
    while (platform::Millis() - start < TSelectorScreen::BusyMs + 200) {
        frame();
    }
    int drawn = 0;
    int whole = 0;
    int lastPhase = -1;
    int64_t lastDrawn = 0;
    const int64_t idleFrom = platform::Millis();
    while (platform::Millis() - idleFrom < 6000) {
        const TDrawn d = frame();
        if (d == Nothing) {
            continue;
        }
        ++drawn;
        whole += d == Whole;
        if (lastPhase >= 0) {
            // Five degrees a frame of 30 Hz, drawn or not.
            const int64_t frames = (platform::Millis() - lastDrawn + 16) * 30 / 1000;
            EXPECT_GE(frames, TSelectorScreen::IdleFrameMs * 30 / 1000);
            EXPECT_EQ((Selector().GetWavePhase() - lastPhase + 360) % 360, frames * 5 % 360);
        }
        lastPhase = Selector().GetWavePhase();
        lastDrawn = platform::Millis();
    }
    EXPECT_NEAR(drawn, 6000 / TSelectorScreen::IdleFrameMs, 1);
    EXPECT_LE(whole, 6000 / TSelectorScreen::WholeRedrawMs + 1);
    // The pointer moved, a level stepped: drawn whole at once, then busy again.
    platform::MoveMouse(1000, 30);
    EXPECT_EQ(frame(), Whole);
    EXPECT_EQ(frame(), MovingParts);
    ClickNext();
    EXPECT_EQ(app->LevelNumber(), 2);
    platform::MoveMouse(1010, 20);
    EXPECT_EQ(frame(), Whole);
}

TEST_F(LevelSelectorTest, TheMenuButtonLeavesForTheMainMenu) {
    WriteSet(2);
    Click(350, 700);
    EXPECT_EQ(app->TopScreen(), TScreenId::Menu);
}

TEST_F(LevelSelectorTest, ACompletedLevelShowsTheCompletedMark) {
    WriteSet(1);
    // Clearing first means that the two grabs differ only by what the selector itself draws in
    // this 40 by 40 patch.
    auto drawSelector = [&] {
        platform::ClearScreen();
        Selector().Draw();
        return platform::GrabImage(484, 332, 40, 40);
    };
    const auto before = drawSelector();
    app->GetProgress().SetCompletion(1, 1);
    const auto after = drawSelector();
    ASSERT_TRUE(before && after);
    int differing = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            differing += before->GetPixel(0, x, y) != after->GetPixel(0, x, y);
        }
    }
    EXPECT_GT(differing, 100);
}

TEST_F(LevelSelectorTest, AFirstStartMakesThePreviewsAndMarksThemDone) {
    WriteSet(2);
    ASSERT_EQ(ReadFileBytes("data/cf.dat"), (std::vector<uint8_t>{1, 1, 0}));
    app->GetPreviews().GenerateAll();
    EXPECT_EQ(ReadFileBytes("data/cf.dat"), (std::vector<uint8_t>{1, 1, 1}));
    // A map this small is drawn at the board's own cell size: the film shows it unblurred.
    ASSERT_EQ(TLevelPreviews::CellPixels(6, 3), 48);
    for (int m = 1; m <= 2; ++m) {
        auto colour = platform::LoadImage(TLevelPreviews::ColourPath(TSetPlace::Shipped(1), m), 0);
        auto grey = platform::LoadImage(TLevelPreviews::GreyPath(TSetPlace::Shipped(1), m), 0);
        ASSERT_TRUE(colour && grey) << "level " << m;
        EXPECT_EQ(colour->GetWidth(), 6 * 48);
        EXPECT_EQ(colour->GetHeight(), 3 * 48);
    }
}

// As many whole pixels a cell as let the map fit the film, within the bounds; a map of the
// largest size still fits.
TEST(LevelPreviews, CellPixelsFillTheFilmWithoutPassingIt) {
    const TLevelSelector::TArea film = TLevelSelector::FilmSeeThrough();
    struct TCase {
        int width, height, cell;
    };
    for (const TCase& c : {TCase{6, 3, 48}, TCase{16, 16, film.width / 16}, TCase{40, 12, film.width / 40},
                           TCase{20, 60, film.height / 60}, TCase{255, 255, 2}}) {
        EXPECT_EQ(TLevelPreviews::CellPixels(c.width, c.height), c.cell) << c.width << "x" << c.height;
        EXPECT_LE(c.width * c.cell, std::max(film.width, 255 * 2));
        EXPECT_LE(c.height * c.cell, std::max(film.height, 255 * 2));
    }
}

// An earlier build kept pictures of six pixels a cell: they are made again at this build's
// size when the selector shows them, and stored so.
TEST_F(LevelSelectorTest, AStoredPreviewOfAnEarlierSizeIsMadeAgain) {
    WriteSet(1);
    for (const std::string& path : {TLevelPreviews::ColourPath(TSetPlace::Shipped(1), 1), TLevelPreviews::GreyPath(TSetPlace::Shipped(1), 1)}) {
        auto old = platform::CreateImage(36, 18);
        ASSERT_TRUE(old && platform::SaveImagePng(*old, 0, path, 1));
    }
    app->GetPreviews().LoadAll();
    auto colour = app->GetPreviews().GetColourPreview();
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->GetWidth(), 6 * 48);
    auto stored = platform::LoadImage(TLevelPreviews::ColourPath(TSetPlace::Shipped(1), 1), 0);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetWidth(), 6 * 48);
}

// The preview is the board as play shows it: the player at the start, the robots, the
// command tiles lying on the floor.
TEST_F(LevelSelectorTest, ThePreviewShowsThePlayersStartAndTheRobots) {
    const std::vector<std::string> room = {"########", "#@.....#", "#......#", "########"};
    WriteLevels({LevelBytes("Room", room)});
    const int cell = TLevelPreviews::CellPixels(8, 4);
    // The sum of a cell's pixels in the miniature drawn at the top left corner.
    auto cellSum = [&](int column, int row) {
        platform::ClearScreen();
        app->GetPreviews().DrawMiniature(0, 0, Level());
        auto grab = platform::GrabImage(column * cell, row * cell, cell, cell);
        int64_t sum = 0;
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < cell; ++x) {
                sum += grab->GetPixel(0, x, y) & 0xFFFFFF;
            }
        }
        return sum;
    };
    // Two floor cells alike but for what stands on them.
    EXPECT_NE(cellSum(1, 1), cellSum(2, 1)) << "the player's start";
    const int64_t bare = cellSum(4, 2);
    EXPECT_EQ(bare, cellSum(5, 2));
    Level().GetRobots().AddRobot(4, 2, 1, 2, 50, 1);
    EXPECT_NE(cellSum(4, 2), bare) << "a robot";
}

// Browsing from the keys: one level with the arrows and the wheel, ten with the page keys,
// the ends with Home and End, and any level by its number.
TEST_F(LevelSelectorTest, KeysTheWheelAndATypedNumberBrowseTheSet) {
    WriteSet(25);
    std::filesystem::remove("data/newlevels/ls1L13.dat");
    app->GetLevelSet().Load(1);
    using namespace platform;
    struct TCase {
        std::vector<int> keys;
        int level;
    };
    const std::vector<TCase> cases = {
        {{KeyRightArrow}, 2},
        {{KeyLeftArrow}, 1},
        {{KeyLeftArrow}, 1},  // nothing before the first
        {{KeyWheelDown, KeyWheelDown}, 3},
        {{KeyWheelUp}, 2},
        {{KeyPageDown}, 12},
        {{KeyRightArrow}, 14},  // 13 has no file
        {{KeyPageDown}, 24},
        {{KeyPageDown}, 25},  // as far as the last
        {{KeyPageUp}, 15},
        {{KeyHome}, 1},
        {{KeyEnd}, 25},
        {{'1', '3'}, 14},  // the nearest level beyond a number without one
        {{'2', '1'}, 21},
        {{'9', '9'}, 9},  // 99 passes the end: the second 9 starts a new number
    };
    for (const TCase& c : cases) {
        // A number is typed afresh after a pause.
        Frames(40);
        for (int key : c.keys) {
            Tap(key);
        }
        EXPECT_EQ(app->LevelNumber(), c.level) << "after key " << c.keys[0];
    }
    // Digits typed with a pause between them are two numbers.
    Tap('2');
    Frames(40);
    Tap('5');
    EXPECT_EQ(app->LevelNumber(), 5);
}

// A set that holds no levels offers nothing to play or step to: only the way back.
TEST_F(LevelSelectorTest, AnEmptySetOffersOnlyTheMenu) {
    WriteLevels({});
    ASSERT_EQ(app->SelectableLevels(), 0);
    app->ShowScreenForTest(TScreenId::LevelSelector);
    EXPECT_EQ(Selector().VisibleButtons().size(), 1u);
    Click(650, 700);  // where Play would be
    EXPECT_EQ(Selector().GetMode(), TLevelSelector::Browsing);
    Tap(platform::KeyEnd);
    Tap(platform::KeyEnter);
    Tap(platform::KeyEnter);
    EXPECT_EQ(app->TopScreen(), TScreenId::Menu);
}

// A new start shows the first level still to do, and the first level when all are done.
TEST_F(LevelSelectorTest, ANewStartShowsTheFirstLevelNotYetCompleted) {
    WriteSet(5);
    for (int level : {1, 2, 3, 5}) {
        app->GetProgress().SetCompletion(level, 1);
    }
    Selector().GoToFirstUnfinished();
    EXPECT_EQ(app->LevelNumber(), 4);
    EXPECT_EQ(Level().GetName(), "Level 4");
    app->GetProgress().SetCompletion(4, 1);
    Selector().GoToFirstUnfinished();
    EXPECT_EQ(app->LevelNumber(), 1);
}

TEST_F(LevelSelectorTest, ADeletedOrDamagedGreyPreviewIsMadeAgain) {
    WriteSet(3);
    app->GetPreviews().GenerateAll();
    std::filesystem::remove(TLevelPreviews::GreyPath(TSetPlace::Shipped(1), 3));
    WriteFileText(TLevelPreviews::GreyPath(TSetPlace::Shipped(1), 2), "not a picture");
    app->GetPreviews().LoadAll();
    for (int m : {2, 3}) {
        while (app->LevelNumber() < m) {
            app->NextLevel();
        }
        EXPECT_TRUE(app->GetPreviews().GetGreyPreview()) << "level " << m;
        EXPECT_TRUE(platform::LoadImage(TLevelPreviews::GreyPath(TSetPlace::Shipped(1), m), 0)) << "level " << m;
    }
}

TEST(LevelPreviews, GreyIsTheMeanOfTheThreeColours) {
    auto image = platform::CreateImage(2, 1);
    uint32_t* pixels = image->LockFrame(0);
    pixels[0] = test_support::Argb(255, 10, 20, 31);
    pixels[1] = test_support::Argb(128, 255, 255, 254);
    image->UnlockFrame(0);
    TLevelPreviews::ToGrey(*image);
    // The mean drops its fraction and alpha is kept: (10 + 20 + 31) / 3 = 20.33 gives 20, and 764
    // / 3 = 254.67 below gives 254, not 255.
    EXPECT_EQ(image->GetPixel(0, 0, 0), test_support::Argb(255, 20, 20, 20));
    EXPECT_EQ(image->GetPixel(0, 1, 0), test_support::Argb(128, 254, 254, 254));
}

}  // namespace
