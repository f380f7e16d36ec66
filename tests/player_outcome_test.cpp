// The player's outcome as the running game shows and stores it: save points, the exit,
// death, and hints reach the progress files and the side panel.
#include <gtest/gtest.h>

#include "app/play/side_panel.h"
#include "app_fixture.h"
#include "app/files/progress_store.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "view/board_view.h"
#include "rules/player.h"

namespace {

using app_fixture::LevelBytes;

class PlayerOutcome : public app_fixture::TAppTest {};

TEST_F(PlayerOutcome, SavePointIsRecordedAndWritten) {
    WriteLevels({LevelBytes("Save", {"######", "#@V..#", "#....#", "######"})});
    Play();
    PlayScreen().Walk(TDirection::Right);
    const auto save = app->GetProgress().FindSavePoint(1);
    ASSERT_TRUE(save);
    EXPECT_EQ(save->x, 2);
    EXPECT_EQ(save->y, 1);
    EXPECT_EQ(app->GetPanel().Message(), TPlayer::SavePointMessage);
    EXPECT_TRUE(PlayScreen().GetBoardView().SavedSignShowing(platform::Millis()));
    EXPECT_TRUE(platform::FileExists("data/s.dat"));
    TProgressStore reread;
    ASSERT_TRUE(reread.FindSavePoint(1));
    EXPECT_EQ(reread.FindSavePoint(1)->x, 2);
}

TEST_F(PlayerOutcome, ExitIsRecordedBeforeALaterDeath) {
    WriteLevels({LevelBytes("Exit", {"######", "#@X..#", "#....#", "######"})});
    Play();
    PlayScreen().Walk(TDirection::Right);
    EXPECT_EQ(Player().GetWon(), 1);
    // The set's only level is its last: the message leads to the end of the set.
    EXPECT_EQ(app->GetPanel().Message(), "You found the exit! Press any key to finish the set.");
    ASSERT_TRUE(TProgressStore().FindCompletion(1));
    Player().Die(Level());
    PlayScreen().HandleLevelEvents();
    EXPECT_EQ(app->GetPanel().Message(), TPlayer::DeathMessage);
    EXPECT_TRUE(TProgressStore().FindCompletion(1));
}

// The panel's win message and the banner agree on what the next key does: another level,
// or, after the set's last level, the end of the set.
TEST_F(PlayerOutcome, TheWinMessageAgreesWithTheBannerOnTheLastLevel) {
    WriteLevels({LevelBytes("First", {"#####", "#@X.#", "#####"}),
                 LevelBytes("Last", {"#####", "#@X.#", "#####"})});
    struct TCase {
        int level;
        const char* says;
        const char* never;
    };
    for (const TCase& c : {TCase{1, "play the next level", "finish the set"},
                           TCase{2, "finish the set", "next level"}}) {
        while (app->GetLevelSet().GetCurrent() < c.level) {
            app->GetLevelSet().Next();
        }
        Play();
        PlayScreen().Walk(TDirection::Right);
        ASSERT_EQ(Player().GetWon(), 1) << "level " << c.level;
        const std::string panel = app->GetPanel().Message();
        EXPECT_NE(panel.find(c.says), std::string::npos) << panel;
        EXPECT_EQ(panel.find(c.never), std::string::npos) << panel;
        EXPECT_EQ(PlayScreen().WinBannerNote().find(c.never), std::string::npos) << PlayScreen().WinBannerNote();
    }
}

// The panel says what killed the player, in words a player uses.
TEST_F(PlayerOutcome, TheDeathMessageNamesTheCause) {
    WriteLevels({LevelBytes("Room", {"######", "#@...#", "#....#", "######"})});
    struct TCase {
        TDeathCause cause;
        const char* word;
    };
    for (const TCase& c : {TCase{TDeathCause::Beam, "laser beam"}, TCase{TDeathCause::Robot, "robot"},
                           TCase{TDeathCause::Explosion, "explosion"},
                           TCase{TDeathCause::Water, "water"}, TCase{TDeathCause::Fire, "fire"}}) {
        Play();
        Player().Die(Level(), c.cause);
        PlayScreen().HandleLevelEvents();
        EXPECT_EQ(PlayScreen().GetBoardView().GetDeathCause(), c.cause);
        EXPECT_NE(app->GetPanel().Message().find(c.word), std::string::npos)
            << app->GetPanel().Message();
        EXPECT_NE(app->GetPanel().Message().find("Restart"), std::string::npos);
    }
}

TEST_F(PlayerOutcome, HintTextIsShownOnTheHintCell) {
    // A hint record needs the full file layout: build it by hand.
    fixture::TLevelFile f;
    f.Line("Hint").Bytes({4, 3, 3});
    const char* rows[] = {"....", ".@H.", "...."};
    TTileMap map;
    map.SetWidth(4);
    map.SetHeight(3);
    map.SetLayers(3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            fixture::Paint(map, x, y, rows[y][x]);
        }
    }
    f.bytes.insert(f.bytes.end(), map.GetStore().begin(), map.GetStore().end());
    f.I32(0).I32(0).I32(1).Bytes({2, 1}).Line("Push the block");
    f.I32(0).Bytes({1, 1}).Fill(11, 0).I32(0);
    WriteLevels({f.bytes});
    Play();
    EXPECT_EQ(PlayScreen().Walk(TDirection::Right), 1);
    EXPECT_EQ(app->GetPanel().Message(), "Push the block");
}

}  // namespace
