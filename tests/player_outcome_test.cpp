// The player's outcome as the running game shows and stores it: save points, the exit,
// death, and hints reach the progress files and the side panel.
#include <gtest/gtest.h>

#include "app/side_panel.h"
#include "app_fixture.h"
#include "app/progress_store.h"
#include "platform/files.h"
#include "rules/player.h"

namespace {

using app_fixture::LevelBytes;

class PlayerOutcome : public app_fixture::TAppTest {};

TEST_F(PlayerOutcome, SavePointIsRecordedAndWritten) {
    WriteLevels({LevelBytes("Save", {"######", "#@V..#", "#....#", "######"})});
    Play();
    app->Walk(2);
    const auto save = app->GetProgress().FindSavePoint(1);
    ASSERT_TRUE(save);
    EXPECT_EQ(save->x, 2);
    EXPECT_EQ(save->y, 1);
    EXPECT_TRUE(platform::FileExists("data/s.dat"));
    TProgressStore reread;
    ASSERT_TRUE(reread.FindSavePoint(1));
    EXPECT_EQ(reread.FindSavePoint(1)->x, 2);
}

TEST_F(PlayerOutcome, ExitIsRecordedBeforeALaterDeath) {
    WriteLevels({LevelBytes("Exit", {"######", "#@X..#", "#....#", "######"})});
    Play();
    app->Walk(2);
    EXPECT_EQ(Player().GetWon(), 1);
    EXPECT_EQ(app->GetPanel().Message(), TPlayer::ExitMessage);
    ASSERT_TRUE(TProgressStore().FindCompletion(1));
    Player().Die(*CurrentLevel);
    app->HandleLevelEvents();
    EXPECT_EQ(app->GetPanel().Message(), TPlayer::DeathMessage);
    EXPECT_TRUE(TProgressStore().FindCompletion(1));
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
    EXPECT_EQ(app->Walk(2), 1);
    EXPECT_EQ(app->GetPanel().Message(), "Push the block");
}

}  // namespace
