#pragma once
// A whole application without a window: a fresh working folder whose data/ links to the
// generated pictures and sounds of the build, a hand-set clock, and a level set written
// from small text pictures. Frames are stepped by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "assets/assets.h"
#include "app/files/level_set.h"
#include "app/play/play_screen.h"
#include "app/screens/closing_screen.h"
#include "app/screens/end_of_set_screen.h"
#include "app/screens/selector_screen.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/program.h"
#include "scoped_data_dir.h"
#include "view/board_view.h"
#include "rules/level.h"
#include "world_fixture.h"

namespace app_fixture {

// The bytes of a level file: a name, a board from a picture (see fixture::Paint), the
// player's start at '@', and a command stock.
inline std::vector<uint8_t> LevelBytes(const std::string& name,
                                       const std::vector<std::string>& picture,
                                       std::vector<int> stock = std::vector<int>(11, 0)) {
    const int w = static_cast<int>(picture[0].size());
    const int h = static_cast<int>(picture.size());
    TTileMap map;
    map.SetWidth(w);
    map.SetHeight(h);
    map.SetLayers(3);
    int startX = 0, startY = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            fixture::Paint(map, x, y, picture[y][x]);
            if (picture[y][x] == '@') {
                startX = x;
                startY = y;
            }
        }
    }
    fixture::TLevelFile file;
    file.Line(name).Byte(w).Byte(h).Byte(3);
    for (int layer = 0; layer < 3; ++layer) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                file.Byte(map.Get(x, y, layer));
            }
        }
    }
    file.I32(0).I32(0).I32(0).I32(0).Byte(startX).Byte(startY);
    for (int k = 0; k < 11; ++k) {
        file.Byte(stock[k]);
    }
    file.I32(0);
    return file.bytes;
}

class TAppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dataDir = std::make_unique<TScopedDataDir>();
        // The generated files are linked one by one, so that what the game writes beside
        // them (level previews) stays in this test's own folder.
        const std::filesystem::path generated = std::filesystem::path(BOTFIELD_GAME_DIR) / "data";
        for (const char* folder : {"graphics", "sounds"}) {
            const std::filesystem::path mine = std::filesystem::path("data") / folder;
            std::filesystem::create_directory(mine);
            for (const auto& entry : std::filesystem::directory_iterator(generated / folder)) {
                std::filesystem::create_symlink(entry.path(), mine / entry.path().filename());
            }
        }
        std::filesystem::create_directory("data/newlevels");
        platform::ThrowOnFatalError();
        platform::ResetInput();
        platform::ResetQuitRequest();
        platform::SetManualClock(1000000);
        app = std::make_unique<TGameApp>();
    }

    void TearDown() override {
        app.reset();
        platform::SetFatalErrorHandler(nullptr);
        platform::UseRealClock();
        dataDir.reset();
    }

    // Writes set 1 with the given levels and loads it; level 1 becomes current.
    void WriteLevels(const std::vector<std::vector<uint8_t>>& levels) {
        std::vector<uint8_t> set = {'T', 'e', 's', 't', '\n', static_cast<uint8_t>(levels.size())};
        WriteFileBytes("data/newlevels/ls1.dat", set);
        for (size_t i = 0; i < levels.size(); ++i) {
            WriteFileBytes("data/newlevels/ls1L" + std::to_string(i + 1) + ".dat", levels[i]);
        }
        app->GetLevelSet().Load(1);
    }

    // Starts the current level the way the selector does, without a save point.
    void Play() {
        app->SetSkipSavePoint(1);
        app->BeginLevel();
    }

    // One frame of the main loop: time moves on by a 30 Hz frame, then the update runs.
    void Frame(int64_t ms = 33) {
        if (gameFrames && ms == 33) {
            platform::AdvanceFrameClock();
        } else {
            platform::AdvanceManualClock(ms);
        }
        app->Update();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    // A key pressed and held for one frame, then let go.
    void Tap(int code) {
        platform::PressKey(code);
        Frame();
        platform::ReleaseKey(code);
    }
    void Click(int x, int y) {
        platform::MoveMouse(x, y);
        platform::PressMouse(1);
        Frame();
        platform::ReleaseMouse(1);
    }
    // The level played: the play screen's own. Outside play, the set's current level (what
    // the other screens show), or the test's own empty one when the set has none.
    TLevel& Level() {
        if (TPlayScreen* play = app->GetPlay()) {
            return play->GetLevel();
        }
        TLevelSet& set = app->GetLevelSet();
        if (std::shared_ptr<TLevel> current = set.GetLevel(set.GetCurrent())) {
            return *current;
        }
        return offPlay;
    }
    TPlayer& Player() { return Level().GetPlayer(); }
    // The play screen on top; a test that expects play where there is none fails here.
    TPlayScreen& PlayScreen() {
        if (TPlayScreen* play = app->GetPlay()) {
            return *play;
        }
        throw std::logic_error("no level is being played");
    }
    // What the closing screen on top says about leaving.
    std::string ClosingNote() {
        if (app->TopScreen() != TScreenId::Closing) {
            throw std::logic_error("the closing screen is not shown");
        }
        return static_cast<TClosingScreen*>(app->Top())->Note();
    }

    std::unique_ptr<TScopedDataDir> dataDir;
    std::unique_ptr<TGameApp> app;
    TLevel offPlay;
    // Frame() moves the clock as the game's loop does (33 and 34 ms) instead of 33 ms.
    bool gameFrames = false;
};

}  // namespace app_fixture
