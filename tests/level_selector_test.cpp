#include "app/level_selector.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/screen_effect.h"
#include "app_fixture.h"
#include "app/level_previews.h"
#include "app/progress_store.h"
#include "app/settings.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "test_support.h"

namespace {

using app_fixture::LevelBytes;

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
        app->SetState(TGameApp::LevelSelector);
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
    EXPECT_EQ(CurrentLevel->GetName(), "Level 2");
}

TEST_F(LevelSelectorTest, MissingLevelFilesArePassedOver) {
    WriteSet(4);
    std::filesystem::remove("data/newlevels/ls1L2.dat");
    std::filesystem::remove("data/newlevels/ls1L3.dat");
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
    for (int i = 0; i < 200 && app->GetState() != TGameApp::Playing; ++i) {
        Frame();
        app->Draw();
    }
    EXPECT_EQ(app->GetState(), TGameApp::Playing);
    EXPECT_EQ(CurrentLevel->GetName(), "Level 1");
}

TEST_F(LevelSelectorTest, AStoredSavePointOffersResumeAndRestart) {
    WriteSet(2);
    app->GetProgress().SetSavePoint(1, 3, 1);
    app->GetProgress().WriteSavePoints();
    Click(500, 700);  // resume
    EXPECT_EQ(Selector().GetMode(), TLevelSelector::Starting);
    EXPECT_EQ(app->GetSkipSavePoint(), 0);
    EXPECT_EQ(ReadFileBytes("data/s.dat"), (std::vector<uint8_t>{1, 3, 1}));

    Selector().SetMode(TLevelSelector::Browsing);
    Click(650, 700);  // restart, where play would be
    EXPECT_EQ(app->GetSkipSavePoint(), 1);
    EXPECT_FALSE(app->GetProgress().FindSavePoint(1));
    EXPECT_TRUE(ReadFileBytes("data/s.dat").empty()) << "restart forgets the save point at once";
}

TEST_F(LevelSelectorTest, TheMenuButtonLeavesForTheMainMenu) {
    WriteSet(2);
    Click(350, 700);
    EXPECT_EQ(app->GetState(), TGameApp::Menu);
}

TEST_F(LevelSelectorTest, ACompletedLevelShowsTheCompletedMark) {
    WriteSet(1);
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
    for (int m = 1; m <= 2; ++m) {
        auto colour = platform::LoadImage(TLevelPreviews::ColourPath(m), 0);
        auto grey = platform::LoadImage(TLevelPreviews::GreyPath(m), 0);
        ASSERT_TRUE(colour && grey) << "level " << m;
        EXPECT_EQ(colour->GetWidth(), 36);
        EXPECT_EQ(colour->GetHeight(), 18);
    }
}

TEST_F(LevelSelectorTest, ADeletedOrDamagedGreyPreviewIsMadeAgain) {
    WriteSet(3);
    app->GetPreviews().GenerateAll();
    std::filesystem::remove(TLevelPreviews::GreyPath(3));
    WriteFileText(TLevelPreviews::GreyPath(2), "not a picture");
    app->GetPreviews().LoadAll();
    for (int m : {2, 3}) {
        while (app->LevelNumber() < m) {
            app->NextLevel();
        }
        EXPECT_TRUE(app->GetPreviews().GetGreyPreview()) << "level " << m;
        EXPECT_TRUE(platform::LoadImage(TLevelPreviews::GreyPath(m), 0)) << "level " << m;
    }
}

TEST(LevelPreviews, GreyIsTheMeanOfTheThreeColours) {
    auto image = platform::CreateImage(2, 1);
    uint32_t* pixels = image->LockFrame(0);
    pixels[0] = test_support::Argb(255, 10, 20, 31);
    pixels[1] = test_support::Argb(128, 255, 255, 254);
    image->UnlockFrame(0);
    TLevelPreviews::ToGrey(*image);
    EXPECT_EQ(image->GetPixel(0, 0, 0), test_support::Argb(255, 20, 20, 20));
    EXPECT_EQ(image->GetPixel(0, 1, 0), test_support::Argb(128, 254, 254, 254));
}

}  // namespace
