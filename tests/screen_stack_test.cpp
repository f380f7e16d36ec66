// The application's stack of screens, and its one frame per call: what a screen's update
// asks for (push, pop, replace) reaches the screens' Enter and Leave in order and takes
// effect once, at the end of the frame; and the whole game, from the loading screen to a
// level won, runs on nothing but that one call.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/files/level_previews.h"
#include "app/files/progress_store.h"
#include "app/widgets/screen_effect.h"
#include "app_fixture.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "rules/player.h"

namespace {

using app_fixture::LevelBytes;

// A screen that writes down what happens to it, and whose next update asks for `next`.
class TLoggedScreen : public TScreen {
  public:
    TLoggedScreen(std::string name, std::vector<std::string>& log)
        : name(std::move(name)), log(log) {}
    ~TLoggedScreen() override { log.push_back(name + " ends"); }
    TScreenId Id() const override { return TScreenId::Help; }
    void Enter() override { log.push_back(name + " enter"); }
    void Leave() override { log.push_back(name + " leave"); }
    TScreenChange Update() override {
        log.push_back(name + " update");
        if (!next) {
            return TScreenChange::Stay();
        }
        auto asked = std::move(next);
        next = nullptr;
        return asked();
    }
    TRedraw Redraw(int64_t) override { return redraw; }
    void Draw(TRedraw) override { log.push_back(name + " draw"); }

    std::function<TScreenChange()> next;
    TRedraw redraw = TRedraw::Whole;

  private:
    std::string name;
    std::vector<std::string>& log;
};

class ScreenStackTest : public app_fixture::TAppTest {
  protected:
    // A logged screen; `screen` points at it while the stack owns it.
    std::unique_ptr<TScreen> Make(const std::string& name, TLoggedScreen*& screen) {
        auto made = std::make_unique<TLoggedScreen>(name, log);
        screen = made.get();
        return made;
    }
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
    std::vector<std::string> log;
};

TEST_F(ScreenStackTest, PushPopAndReplaceReachEnterAndLeaveInOrderOnceAFrame) {
    ASSERT_EQ(app->TopScreen(), TScreenId::Menu);
    TLoggedScreen* a = nullptr;
    TLoggedScreen* b = nullptr;
    TLoggedScreen* c = nullptr;
    app->Apply(TScreenChange::Push(Make("A", a)));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A enter"}));

    a->next = [&] { return TScreenChange::Push(Make("B", b)); };
    app->Update();
    // The screen pushed comes on top at the end of the frame: it is not updated in it.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A update", "A leave", "B enter"}));
    EXPECT_EQ(app->StackDepth(), 3u);
    app->Draw();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"B draw"}));

    b->next = [&] { return TScreenChange::Replace(Make("C", c)); };
    app->Update();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"B update", "B leave", "B ends", "C enter"}));
    EXPECT_EQ(app->StackDepth(), 3u);

    // Nothing asked: the same screen stays, and a frame with nothing to draw draws nothing.
    c->redraw = TRedraw::None;
    app->Update();
    app->Draw();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"C update"}));

    c->next = [] { return TScreenChange::Pop(); };
    app->Update();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"C update", "C leave", "C ends", "A enter"}));
    a->next = [] { return TScreenChange::Pop(); };
    app->Update();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A update", "A leave", "A ends"}));
    EXPECT_EQ(app->TopScreen(), TScreenId::Menu);
}

TEST_F(ScreenStackTest, OneFrameUpdatesDrawsAndMovesTheClockUntilNoScreenIsLeft) {
    app->Apply(TScreenChange::Pop());  // the menu
    ASSERT_EQ(app->StackDepth(), 0u);
    TLoggedScreen* a = nullptr;
    app->Apply(TScreenChange::Push(Make("A", a)));
    TakeLog();
    const int64_t before = platform::Millis();
    EXPECT_TRUE(app->RunFrame());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A update", "A draw"}));
    EXPECT_EQ(platform::Millis() - before, 33);
    a->next = [] { return TScreenChange::Pop(); };
    EXPECT_FALSE(app->RunFrame()) << "the last screen ended: so does the game";
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A update", "A leave", "A ends"}));
}

// The game from its start: the loading sequence (the fade in, the set and its previews, the
// cross-fade), the menu, the selector, its start and zoom, and play to the exit, each frame
// by the one call a host makes.
class WholeGameByFrames : public app_fixture::TAppTest {
  protected:
    void TearDown() override {
        platform::CloseDisplay();
        TAppTest::TearDown();
    }
    // Frames until `done`, at most `limit` of them; how many it took.
    int RunUntil(const std::function<bool()>& done, int limit) {
        int frames = 0;
        while (!done() && frames < limit) {
            EXPECT_TRUE(app->RunFrame());
            ++frames;
        }
        return frames;
    }
    void ClickAt(int x, int y) {
        platform::MoveMouse(x, y);
        platform::PressMouse(1);
        EXPECT_TRUE(app->RunFrame());
        platform::ReleaseMouse(1);
    }
};

TEST_F(WholeGameByFrames, FromTheLoadingScreenToALevelWon) {
    WriteLevels({LevelBytes("First", {"#####", "#@X.#", "#####"})});
    app->SetDisplayOptions(platform::TDisplayOptions{.headless = true});
    app->Init();
    ASSERT_EQ(app->TopScreen(), TScreenId::Loading);
    EXPECT_TRUE(app->RunFrame());
    EXPECT_EQ(app->GetEffect().GetMode(), TScreenEffect::FadeInMode) << "the loading picture fades in";
    const int loading = RunUntil([&] { return app->TopScreen() != TScreenId::Loading; }, 600);
    ASSERT_EQ(app->TopScreen(), TScreenId::Menu);
    // Two fades played out frame by frame, a second or so of them.
    EXPECT_GT(loading, 20);
    EXPECT_TRUE(platform::FileExists(TLevelPreviews::ColourPath(TSetPlace::Shipped(1), 1))) << "the previews were made";

    ClickAt(500, 180);  // Play
    ASSERT_EQ(app->TopScreen(), TScreenId::LevelSelector);
    ClickAt(650, 700);  // the selector's Play
    RunUntil([&] { return app->TopScreen() == TScreenId::Playing; }, 300);
    ASSERT_EQ(app->TopScreen(), TScreenId::Playing);

    platform::PressKey(platform::KeyRightArrow);
    EXPECT_TRUE(app->RunFrame());
    platform::ReleaseKey(platform::KeyRightArrow);
    RunUntil([&] { return Player().GetWon() != 0; }, 60);
    EXPECT_EQ(Player().GetWon(), 1);
    EXPECT_TRUE(app->GetProgress().FindCompletion(1).has_value());
    EXPECT_TRUE(PlayScreen().IsWinBannerShown());
}

// A page's start: the loading picture shows at once (no fade in) and cross-fades to the
// menu, and no preview is made before the menu; the selector makes the one it shows.
TEST_F(WholeGameByFrames, APageStartSkipsTheFadeInAndMakesPreviewsWhenShown) {
    WriteLevels({LevelBytes("First", {"#####", "#@X.#", "#####"}),
                 LevelBytes("Second", {"######", "#@.X.#", "######"})});
    // The build's picture folder may hold previews a run of the game left there; the links
    // to them go, so that only what this start makes is found.
    for (const auto& entry : std::filesystem::directory_iterator("data/graphics")) {
        if (entry.path().filename().string().find("levelpreview") != std::string::npos) {
            std::filesystem::remove(entry.path());
        }
    }
    app->SetDisplayOptions(platform::TDisplayOptions{.headless = true});
    app->SetStartUp(TStartUp::Page());
    app->Init();
    ASSERT_EQ(app->TopScreen(), TScreenId::Loading);
    EXPECT_TRUE(app->RunFrame());
    EXPECT_EQ(app->GetEffect().GetMode(), TScreenEffect::CrossFadeMode)
        << "the first frame shows the loading picture, already cross-fading to the title";
    const int loading = RunUntil([&] { return app->TopScreen() != TScreenId::Loading; }, 600);
    ASSERT_EQ(app->TopScreen(), TScreenId::Menu);
    EXPECT_GT(loading, 20) << "the cross-fade plays out";
    for (int level : {1, 2}) {
        EXPECT_FALSE(platform::FileExists(TLevelPreviews::ColourPath(TSetPlace::Shipped(1), level)))
            << "level " << level << "'s preview was made before the menu";
    }

    ClickAt(500, 180);  // Play
    ASSERT_EQ(app->TopScreen(), TScreenId::LevelSelector);
    EXPECT_TRUE(app->RunFrame());
    EXPECT_TRUE(platform::FileExists(TLevelPreviews::ColourPath(TSetPlace::Shipped(1), 1)))
        << "the selector made the preview of the level it shows";
    ASSERT_TRUE(app->GetPreviews().GetColourPreview());
    EXPECT_GT(app->GetPreviews().GetColourPreview()->GetWidth(), 0);
}

}  // namespace
