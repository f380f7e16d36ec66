#include <gtest/gtest.h>

#include <cstdlib>

#include "app/play/command_palette.h"
#include "app/play/side_panel.h"
#include "app_fixture.h"
#include "assets/assets.h"
#include "flat_tiles.h"
#include "rules/cell_effect_manager.h"
#include "app/play/command_icon.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "scoped_data_dir.h"
#include "view/cell_picture.h"
#include "view/tile_graphics.h"
#include "rules/key_ring.h"
#include "assets/robot_frames.h"
#include "world_fixture.h"

namespace {

// The window is the level's: the view reads it and never moves it.
class BoardViewTest : public ::testing::Test {
  protected:
    TScopedDataDir dir;
    TAssets assets;
    TTileGraphics tiles;
    TBoardView view{assets, tiles};
    // A 30x20 map.
    fixture::TWorld w{std::vector<std::string>(20, std::string(30, '.'))};
    TBoardWindow& window = w.Level().GetWindow();
    const TTileMap& map = w.Level().GetMap();
};

TEST_F(BoardViewTest, MapAndScreenPositionsFollowTheWindow) {
    window.SetFirstColumn(3, map);
    EXPECT_EQ(view.MapToScreenX(w.Level(), 244), 100);
    window.SetFirstRow(2, map);
    window.ScrollDown(12, map);
    EXPECT_EQ(view.MapToScreenY(w.Level(), 500), 500 - 2 * 48 - 12);
    window.SetFirstColumn(0, map);
    int cx = -1;
    int cy = -1;
    ASSERT_TRUE(view.CellAtScreen(w.Level(), 95, 100, cx, cy));
    EXPECT_EQ(cx, 1);
    EXPECT_EQ(cy, (100 + 2 * 48 + 12) / 48);
}

// The window may go as far as showing the map's last column under the frame, so that the
// last open column (width - 2) shows in the window's last open column.
TEST_F(BoardViewTest, SettersKeepTheWindowOnTheMap) {
    window.SetFirstColumn(50, map);
    window.SetFirstRow(-4, map);
    EXPECT_EQ(window.GetFirstColumn(), 14);
    EXPECT_EQ(window.GetFirstRow(), 0);
    window.SetFirstRow(9, map);
    EXPECT_EQ(window.GetFirstRow(), 4);
}

TEST_F(BoardViewTest, ScrollingStopsAtTheEdges) {
    window.SetFirstColumn(14, map);
    window.ScrollRight(12, map);
    EXPECT_EQ(window.GetFirstColumn(), 14);
    EXPECT_EQ(window.GetShiftX(), 0);
    window.SetFirstColumn(13, map);
    for (int i = 0; i < 3; ++i) {
        window.ScrollRight(12, map);
    }
    EXPECT_EQ(window.GetShiftX(), 36);
    window.ScrollRight(12, map);
    EXPECT_EQ(window.GetFirstColumn(), 14);
    EXPECT_EQ(window.GetShiftX(), 0);
    window.SetFirstColumn(5, map);
    window.ScrollLeft(12);
    EXPECT_EQ(window.GetFirstColumn(), 4);
    EXPECT_EQ(window.GetShiftX(), 36);
}

TEST_F(BoardViewTest, AutoScrollWaitsAFrameThenMovesOneCellInFourSteps) {
    const auto update = [&] { window.UpdateAutoScroll(platform::Millis(), w.Map(), w.Player()); };
    window.StartAutoScroll(TDirection::Right, w.Player());
    EXPECT_EQ(w.Player().GetScrolling(), 1);
    update();  // only starts the clock
    EXPECT_EQ(window.GetShiftX(), 0);
    const int expected[] = {12, 24, 36, 0};
    for (int shift : expected) {
        platform::AdvanceManualClock(33);
        update();
        EXPECT_EQ(window.GetShiftX(), shift);
    }
    EXPECT_EQ(window.GetFirstColumn(), 1);
    EXPECT_EQ(window.GetScrollDirection(), TDirection::None);
    EXPECT_EQ(w.Player().GetScrolling(), 0);
    // A step comes only when more than 25 ms have passed.
    window.StartAutoScroll(TDirection::Down, w.Player());
    update();
    platform::AdvanceManualClock(25);
    update();
    EXPECT_EQ(window.GetShiftY(), 0);
}

// The limits are inclusive and not symmetric: 48 pixels, one cell, beyond the left and top edges,
// but 864 - 768 = 96 pixels beyond the right and bottom ones.
TEST_F(BoardViewTest, IsOnBoardBounds) {
    EXPECT_TRUE(view.IsOnBoard(-48, 0));
    EXPECT_FALSE(view.IsOnBoard(-49, 0));
    EXPECT_TRUE(view.IsOnBoard(864, 864));
    EXPECT_FALSE(view.IsOnBoard(865, 0));
    EXPECT_FALSE(view.IsOnBoard(0, -49));
}

TEST_F(BoardViewTest, SmallMapPinsTheWindowAtZero) {
    fixture::TWorld small{{"....", "....", "...."}};
    TBoardWindow& smallWindow = small.Level().GetWindow();
    smallWindow.SetFirstColumn(2, small.Map());
    smallWindow.ScrollRight(48, small.Map());
    smallWindow.ScrollDown(48, small.Map());
    EXPECT_EQ(smallWindow.GetFirstColumn(), 0);
    EXPECT_EQ(smallWindow.GetShiftX(), 0);
    EXPECT_EQ(smallWindow.GetShiftY(), 0);
}

// The board scene drawn headless with flat-coloured tiles, read back pixel by pixel.
class BoardDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(platform::OpenDisplay(platform::TDisplayOptions{.headless = true}));
        platform::ResetGraphicsState();
        platform::SetClearColor(0, 0, 0);
        tiles = flat_tiles::Make();
        assets = std::make_unique<TAssets>();
        view = std::make_unique<TBoardView>(*assets, *tiles);
    }
    void TearDown() override {
        view.reset();
        tiles.reset();
        platform::CloseDisplay();
    }
    // The board, then the frame over it, as play draws them.
    void Draw(const TLevel& level) {
        view->DrawBoard(level);
        view->DrawFrame(level.GetPlayer().GetPaused() != 0);
    }
    void Draw() { Draw(w.Level()); }
    static uint32_t At(int x, int y) { return platform::ReadPixel(x, y) & 0xFFFFFF; }
    // Each channel within one step of rounding.
    static bool Near(uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16}) {
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                         static_cast<int>((b >> shift) & 0xFF)) > 2) {
                return false;
            }
        }
        return true;
    }

    TScopedDataDir dir;
    std::shared_ptr<TTileGraphics> tiles;
    std::unique_ptr<TAssets> assets;
    std::unique_ptr<TBoardView> view;
    // A 30x20 map of plain floor.
    fixture::TWorld w{std::vector<std::string>(20, std::string(30, '.'))};
    TBoardWindow& window = w.Level().GetWindow();
};

TEST_F(BoardDrawing, ATileLandsOnItsCellAfterScrolling) {
    w.Map().Set(5, 3, 1, 20);  // a wall
    window.SetFirstColumn(2, w.Map());
    window.ScrollRight(12, w.Map());
    window.SetFirstRow(1, w.Map());
    window.ScrollDown(24, w.Map());
    Draw();
    // Cell (5, 3) is window cell (3, 2): its corner at (3*48 - 12, 2*48 - 24).
    EXPECT_EQ(At(132, 72), flat_tiles::Still(1, 20));
    EXPECT_EQ(At(179, 119), flat_tiles::Still(1, 20));
    EXPECT_EQ(At(131, 72), flat_tiles::Still(0, 2));
    EXPECT_EQ(At(180, 72), flat_tiles::Still(0, 2));
    EXPECT_EQ(At(132, 71), flat_tiles::Still(0, 2));
    // The board stops at the edge of its window.
    EXPECT_EQ(At(767, 300), flat_tiles::Still(0, 2));
    EXPECT_EQ(At(768, 300), 0u);
}

// A map smaller than the window sits in its middle, and positions on screen follow it.
TEST_F(BoardDrawing, ASmallMapIsDrawnCentredAndScreenPositionsFollowIt) {
    fixture::TWorld small{std::vector<std::string>(4, std::string(7, '.'))};
    small.Map().Set(2, 1, 1, 20);  // a wall
    // 7 x 4 cells: (768 - 336) / 2 = 216 pixels to the left, (768 - 192) / 2 = 288 above.
    ASSERT_EQ(view->GetOffsetX(small.Level()), 216);
    ASSERT_EQ(view->GetOffsetY(small.Level()), 288);
    Draw(small.Level());
    EXPECT_EQ(At(216 + 96, 288 + 48), flat_tiles::Still(1, 20));
    EXPECT_EQ(At(216 + 143, 288 + 95), flat_tiles::Still(1, 20));
    EXPECT_EQ(At(216, 288), flat_tiles::Still(0, 2));
    EXPECT_EQ(At(215, 300), 0u) << "nothing left of the map";
    EXPECT_EQ(At(300, 287), 0u) << "nothing above it";
    EXPECT_EQ(At(216 + 336, 300), 0u) << "nothing right of it";
    EXPECT_EQ(At(216 + 335, 288 + 191), flat_tiles::Still(0, 2));
    int cx = -1;
    int cy = -1;
    ASSERT_TRUE(view->CellAtScreen(small.Level(), 216 + 100, 288 + 50, cx, cy));
    EXPECT_EQ(cx, 2);
    EXPECT_EQ(cy, 1);
    EXPECT_FALSE(view->CellAtScreen(small.Level(), 200, 300, cx, cy)) << "left of the map";
    EXPECT_EQ(view->MapToScreenX(small.Level(), 96), 216 + 96);
    // A wide but low map is centred only from top to bottom.
    fixture::TWorld wide{std::vector<std::string>(4, std::string(30, '.'))};
    EXPECT_EQ(view->GetOffsetX(wide.Level()), 0);
    EXPECT_EQ(view->GetOffsetY(wide.Level()), 288);
}

TEST_F(BoardDrawing, EachLayerDrawsItsCodesAndSkipsWhatOthersDraw) {
    struct Case {
        int layer, code;
        uint32_t expected;
        const char* why;
    };
    const uint32_t floor = flat_tiles::Still(0, 2);
    const Case cases[] = {
        {2, 2, flat_tiles::Still(2, 2), "a laser"},
        {2, 12, flat_tiles::Still(2, 2), "a laser of codes 11..14 looks like 1..4"},
        {2, 14, flat_tiles::Still(2, 4), "a laser of codes 11..14 looks like 1..4"},
        {2, 6, floor, "a bomb draws itself"},
        {2, 129, floor, "one-shot animation"},
        {2, 131, floor, "one-shot animation"},
        {2, 130, flat_tiles::Animated(2, 2), "fire loops in the map"},
        {1, 129, flat_tiles::Animated(1, 0), "animated object"},
        {1, 60, flat_tiles::Still(1, 60), "last still object"},
        {1, 0, floor, "nothing"},
        {0, 0, 0u, "no ground"},
        {0, 19, flat_tiles::Still(0, 19), "last still ground"},
    };
    for (const Case& c : cases) {
        w.Map().Set(1, 1, 0, c.layer == 0 ? c.code : 2);
        w.Map().Set(1, 1, c.layer, c.code);
        Draw();
        EXPECT_EQ(At(72, 72), c.expected) << c.why << ": layer " << c.layer << " code " << c.code;
        w.Map().Set(1, 1, c.layer, 0);
    }
}

TEST_F(BoardDrawing, IceIsDrawnTranslucentOverAnimatedWater) {
    for (int code : {8, 12, 15}) {
        w.Map().Set(2, 2, 0, code);
        Draw();
        const uint32_t ice = flat_tiles::Still(0, code);
        const uint32_t water = flat_tiles::Animated(0, 0);
        uint32_t mixed = 0;
        for (int shift : {0, 8, 16}) {
            const double v = 0.75 * ((ice >> shift) & 0xFF) + 0.25 * ((water >> shift) & 0xFF);
            mixed |= static_cast<uint32_t>(v + 0.5) << shift;
        }
        EXPECT_TRUE(Near(At(100, 100), mixed))
            << code << ": " << std::hex << At(100, 100) << " want " << mixed;
        // The translucency stays with the ice: the next cell is solid floor again.
        EXPECT_EQ(At(148, 100), flat_tiles::Still(0, 2));
    }
}

TEST_F(BoardDrawing, RunningShowsThePauseHintAndPausingHidesIt) {
    for (int x = 0; x < 30; ++x) {
        for (int y = 0; y < 20; ++y) {
            w.Map().Set(x, y, 0, 0);  // a black board, so the texts stand out
        }
    }
    auto litPixels = [](int top) {
        int lit = 0;
        for (int y = top; y < top + 30; ++y) {
            for (int x = 350; x < 430; ++x) {
                lit += At(x, y) != 0;
            }
        }
        return lit;
    };
    Draw();
    EXPECT_GT(litPixels(4), 20);
    EXPECT_GT(litPixels(732), 20);
    w.Player().SetPaused(1);
    Draw();
    EXPECT_EQ(litPixels(4), 0);
    EXPECT_EQ(litPixels(732), 0);
}

TEST_F(BoardDrawing, CellEffectsPlayTheirFramesAndStayInsideTheWindow) {
    TCellEffectManager& effects = w.Level().GetCellEffects();
    window.ScrollRight(12, w.Map());  // window column 16 now peeks in at x 756..767
    effects.SetTimings(tiles->EffectTimings());
    w.Level().SetNow(platform::Millis());
    effects.Add(w.Level(), 15, 2, 131);  // window column 15: the last one drawn
    effects.Add(w.Level(), 16, 4, 131);  // window column 16: not drawn
    Draw();
    EXPECT_EQ(At(720, 2 * 48 + 24), flat_tiles::Animated(2, 3));
    EXPECT_EQ(At(760, 4 * 48 + 24), flat_tiles::Still(0, 2));
    platform::AdvanceManualClock(101);
    w.Level().SetNow(platform::Millis());
    effects.Update(w.Level());
    Draw();
    EXPECT_EQ(At(720, 2 * 48 + 24), flat_tiles::Animated(2, 4));
    // One cell further on, the second effect is in column 15 and shows.
    window.SetFirstColumn(1, w.Map());
    Draw();
    EXPECT_EQ(At(720, 4 * 48 + 24), flat_tiles::Animated(2, 4));
}

// The game's own pictures, each sprite checked against the picture it should show.
class SpriteDrawing : public app_fixture::TAppTest {
  protected:
    void SetUp() override {
        TAppTest::SetUp();
        ASSERT_TRUE(platform::OpenDisplay(platform::TDisplayOptions{.headless = true}));
        app->LoadGameGraphics();
        std::vector<std::string> picture(24, std::string(24, '.'));
        picture[12][12] = '@';
        picture[13][14] = 'O';
        WriteLevels({app_fixture::LevelBytes("Sprites", picture, std::vector<int>(11, 2))});
        Play();
    }
    void TearDown() override {
        platform::CloseDisplay();
        TAppTest::TearDown();
    }
    // True when the frame's fully opaque pixels all show at (sx, sy) on screen.
    static ::testing::AssertionResult Shows(const platform::TImage& image, int frame, int sx,
                                            int sy) {
        int checked = 0;
        for (int y = 0; y < image.GetHeight(); y += 3) {
            for (int x = 0; x < image.GetWidth(); x += 3) {
                const uint32_t want = image.GetPixel(frame, x, y);
                if (want >> 24 != 0xFF || (want & 0xFFFFFF) == 0) {
                    continue;
                }
                ++checked;
                const uint32_t got = platform::ReadPixel(sx + x, sy + y) & 0xFFFFFF;
                if (got != (want & 0xFFFFFF)) {
                    return ::testing::AssertionFailure()
                           << "pixel " << x << "," << y << " of frame " << frame << " is "
                           << std::hex << got << ", want " << (want & 0xFFFFFF);
                }
            }
        }
        if (checked < 20) {
            return ::testing::AssertionFailure() << "frame " << frame << " is nearly empty";
        }
        return ::testing::AssertionSuccess();
    }
    // The board scene's objects under the board's origin, without the drifting flyovers.
    void DrawObjects() {
        platform::ClearScreen();
        TBoardView& view = app->GetBoardView();
        platform::SetOrigin(-Level().GetWindow().GetShiftX(), -Level().GetWindow().GetShiftY());
        view.DrawCommandTiles(Level());
        view.DrawBombs(Level());
        for (const auto& robot : Level().GetRobots().GetList()) {
            view.DrawRobot(Level(), *robot);
        }
        view.DrawPlayer(Level());
        platform::SetOrigin(0, 0);
    }
};

TEST_F(SpriteDrawing, RobotsPlayerBombsAndTilesSitOnTheirCells) {
    // The player at (12, 12) centres the window at column and row 4.
    ASSERT_EQ(Level().GetWindow().GetFirstColumn(), 4);
    Level().GetWindow().ScrollRight(12, Level().GetMap());
    Level().GetRobots().AddRobot(6, 7, 3, 2, 50, 1);  // a freezer facing right
    Level().GetCommandTiles().Add(9, 5, 7, 1);
    DrawObjects();
    const TRobot& robot = *Level().GetRobots().GetList()[0];
    EXPECT_EQ(RobotPictureOf(robot), 2 * 24 + 6);
    EXPECT_TRUE(
        Shows(*app->GetServices().assets.GetRobotImage(), RobotPictureOf(robot), 2 * 48 - 12, 3 * 48));
    EXPECT_TRUE(Shows(*app->GetServices().assets.GetPlayerImage(3), 0, 8 * 48 - 12, 8 * 48));
    const auto top = app->GetServices().tiles.GetTileSet(2)->GetImage();
    EXPECT_TRUE(Shows(*top, 5, 10 * 48 - 12, 9 * 48));
    // The tile's symbol lies over its empty background.
    const auto commands = app->GetServices().assets.GetCommandImage();
    EXPECT_TRUE(Shows(*commands, 7, 5 * 48 - 12, 1 * 48));
    // A lit bomb is shown by its fuse effect only.
    Level().GetBombs().GetList()[0]->SetState(2);
    DrawObjects();
    EXPECT_EQ(platform::ReadPixel(10 * 48 - 12 + 24, 9 * 48 + 24) & 0xFFFFFF, 0u);
}

// Which way a robot faced was told only by two small eyes, and a stopped robot looked like a
// moving one. Every picture now has a lit mark on the side it faces, and a stopped robot has
// a picture of its own: the mark unlit, and unlike any of its walking frames.
TEST_F(SpriteDrawing, RobotsShowTheirHeadingAndAStoppedLook) {
    const auto strip = app->GetServices().assets.GetRobotImage();
    ASSERT_TRUE(strip);
    const uint32_t lit = 0xfff6c0;  // the palette's lamp
    const int towards[5][2] = {{0, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (int kind = 1; kind <= robot_frames::Kinds; ++kind) {
        for (int facing = 1; facing <= robot_frames::Facings; ++facing) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " facing " + std::to_string(facing));
            const int stopped = robot_frames::Index(kind, facing, 0, true);
            for (int step = 0; step < robot_frames::WalkFrames; ++step) {
                const int frame = robot_frames::Index(kind, facing, step, false);
                // Where the lit pixels lie, from the cell's centre along the facing.
                int count = 0;
                double along = 0;
                bool differs = false;
                for (int y = 0; y < 48; ++y) {
                    for (int x = 0; x < 48; ++x) {
                        const uint32_t pixel = strip->GetPixel(frame, x, y) & 0xFFFFFF;
                        differs = differs || pixel != (strip->GetPixel(stopped, x, y) & 0xFFFFFF);
                        if (pixel == lit) {
                            ++count;
                            along +=
                                (x - 23.5) * towards[facing][0] + (y - 23.5) * towards[facing][1];
                        }
                    }
                }
                ASSERT_GT(count, 150) << "step " << step << ": the heading mark is too small";
                EXPECT_GT(along / count, 8.0) << "step " << step << ": the mark is not in front";
                EXPECT_TRUE(differs) << "step " << step << " looks like the stopped picture";
            }
            for (int y = 0; y < 48; ++y) {
                for (int x = 0; x < 48; ++x) {
                    ASSERT_NE(strip->GetPixel(stopped, x, y) & 0xFFFFFF, lit) << x << "," << y;
                }
            }
        }
    }
    // On the board: stopped, or with no speed, the robot stands in its stopped picture.
    ASSERT_EQ(Level().GetWindow().GetFirstColumn(), 4);
    Level().GetWindow().ScrollRight(12, Level().GetMap());
    Level().GetRobots().AddRobot(6, 7, 5, 4, 50, 2);   // a bomber facing left, stopped
    Level().GetRobots().AddRobot(8, 7, 2, 3, 0, 1);    // a fire robot with no speed
    Level().GetRobots().AddRobot(10, 7, 2, 3, 50, 1);  // and one on the move
    DrawObjects();
    const auto& robots = Level().GetRobots().GetList();
    EXPECT_EQ(RobotPictureOf(*robots[0]), robot_frames::Index(5, 4, 0, true));
    EXPECT_EQ(RobotPictureOf(*robots[1]), robot_frames::Index(2, 3, 0, true));
    EXPECT_EQ(RobotPictureOf(*robots[2]), robot_frames::Index(2, 3, 0, false));
    EXPECT_TRUE(Shows(*strip, RobotPictureOf(*robots[0]), 2 * 48 - 12, 3 * 48));
    EXPECT_TRUE(Shows(*strip, RobotPictureOf(*robots[1]), 4 * 48 - 12, 3 * 48));
    EXPECT_TRUE(Shows(*strip, RobotPictureOf(*robots[2]), 6 * 48 - 12, 3 * 48));
}

TEST_F(SpriteDrawing, ThePaletteShowsStockedCommandsAndTheHeldOneFramesItsDropCell) {
    TCommandPalette& palette = app->GetPanel().GetPalette();
    Level().SetCommandStock(4, 0);
    platform::ClearScreen();
    palette.Draw(Level());
    const auto commands = app->GetServices().assets.GetCommandImage();
    EXPECT_TRUE(Shows(*commands, 1, 783, 496));
    EXPECT_TRUE(Shows(*commands, 11, 937, 617));
    // Kind 4 has none left: no picture and no number.
    for (int y = 496; y < 496 + 60; ++y) {
        for (int x = 962; x < 962 + 60; ++x) {
            ASSERT_EQ(platform::ReadPixel(x, y) & 0xFFFFFF, 0u) << x << "," << y;
        }
    }
    // Held, the icon is centred on the pointer and the cell under the pointer is framed:
    // green and plain over a floor cell, red and with the no-entry mark over a wall.
    palette.SetHeld(std::make_shared<TCommandIcon>(palette.GetBoard()));
    palette.GetHeld()->SetCommand(2);
    platform::MoveMouse(5 * 48 + 24, 5 * 48 + 24);
    platform::ClearScreen();
    palette.Draw(Level());
    EXPECT_TRUE(Shows(*commands, 2, 5 * 48, 5 * 48));
    const auto frameAt = [] { return platform::ReadPixel(5 * 48, 5 * 48 + 24) & 0xFFFFFF; };
    EXPECT_GT(frameAt() >> 8 & 0xFF, 150u) << std::hex << frameAt();  // green
    EXPECT_LT(frameAt() >> 16 & 0xFF, 100u) << std::hex << frameAt();
    Level().GetMap().Set(4 + 5, 4 + 5, 1, 20);
    platform::ClearScreen();
    palette.Draw(Level());
    EXPECT_TRUE(Shows(*commands, 12, 5 * 48, 5 * 48));
    EXPECT_GT(frameAt() >> 16 & 0xFF, 150u) << std::hex << frameAt();  // red
    EXPECT_LT(frameAt() >> 8 & 0xFF, 100u) << std::hex << frameAt();
    // Over the side panel neither the mark nor a frame shows.
    platform::MoveMouse(800, 100);
    platform::ClearScreen();
    palette.Draw(Level());
    EXPECT_TRUE(Shows(*commands, 2, 800 - 24, 100 - 24));
}

TEST_F(SpriteDrawing, KeysHangInTheirSlotsOnThePanel) {
    TKeyRing& keys = Level().GetKeyRing();
    for (int code : {18, 16}) {
        Level().GetMap().Set(2, 2, 1, code);
        keys.PickUp(Level(), 2, 2);
    }
    platform::ClearScreen();
    app->GetPanel().DrawKeys(keys);
    const auto objects = app->GetServices().tiles.GetTileSet(1)->GetImage();
    EXPECT_TRUE(Shows(*objects, 18 - 1, 798, 705));
    EXPECT_TRUE(Shows(*objects, 16 - 1, 848, 705));
    EXPECT_EQ(platform::ReadPixel(898 + 24, 705 + 24) & 0xFFFFFF, 0u);
}

}  // namespace
