/*
 * Checks which cells a laser's beam covers, what it burns and kills, how a pushed laser moves and
 * how the beam is painted, on small boards built from rows of characters. The tests of beam cells
 * and of drawing put an emitter code in the top layer, add a laser at the same cell, call
 * RecomputeBeams and then read the result from the manager or the screen. Tests that start the
 * level with Begin do not make that call themselves. Facings count 1 up, 2 right, 3 down; a lit
 * value of 2 is on and 1 is off.
 */
#include <gtest/gtest.h>

#include "test_support.h"
#include "view/board_view.h"
#include "view/tile_graphics.h"
#include "world_fixture.h"

namespace {

using fixture::TWorld;

// Row 5 of a 12x8 board: a lit laser at (3, 5) facing right and a stopper further on.
TEST(Laser, BeamEndsBeforeTheFirstStopper) {
    struct TCase {
        const char* what;
        int stopperX;  // -1: none
        // An empty beam has its last cell before its first. With the block at 4 the range is 4..3,
        // so no x passes the inside check below.
        int firstX, lastX;
    };
    const TCase cases[] = {{"wall at 7", 7, 4, 6},
                           {"block at 4: empty", 4, 4, 3},
                           {"wall at 5: one cell", 5, 4, 4},
                           {"to the edge", -1, 4, 11}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TWorld w(std::vector<std::string>(8, std::string(12, '.')));
        w.Map().SetTop(3, 5, 2);
        if (c.stopperX == 4) {
            w.Map().PlaceBlock(4, 5);
        } else if (c.stopperX >= 0) {
            w.Map().Set(c.stopperX, 5, 1, 20);
        }
        w.AddLaser(3, 5, 2, 2);
        w.Level().GetLasers().RecomputeBeams(w.Level());
        const TLaser& laser = *w.Level().GetLasers().FindAt(3, 5);
        EXPECT_EQ(laser.GetBeamFirstX(), c.firstX);
        EXPECT_EQ(laser.GetBeamLastX(), c.lastX);
        // The whole row is asked, so the emitter's own cell and the stopper's must read as unlit
        // too: with the wall at 7, just 4, 5 and 6 are lit.
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= c.firstX && x <= c.lastX;
            EXPECT_EQ(w.Level().GetLasers().IsInLitBeam(x, 5), inside) << x;
        }
    }
}

TEST(Laser, BeamsAlongColumnsAndLines) {
    TWorld w(std::vector<std::string>(15, std::string(6, '.')));
    w.Map().SetTop(2, 0, 1);
    w.AddLaser(2, 0, 1, 2);  // facing up from row 0: empty beam
    w.Map().SetTop(4, 0, 3);
    w.AddLaser(4, 0, 3, 2);  // facing down: rows 1..14
    w.Level().GetLasers().RecomputeBeams(w.Level());
    const TLaser& up = *w.Level().GetLasers().FindAt(2, 0);
    // One step up from row 0 gives -1, off the board; the emitter's own cell does not count as lit
    // either.
    EXPECT_EQ(up.GetBeamFirstY(), -1);
    EXPECT_FALSE(w.Level().GetLasers().IsInLitBeam(2, 0));
    const TLaser& down = *w.Level().GetLasers().FindAt(4, 0);
    EXPECT_EQ(down.GetBeamFirstY(), 1);
    EXPECT_EQ(down.GetBeamLastY(), 14);
    // The line runs down the middle of the 48 pixel cell and ends on the last pixel of row 14: x
    // is 215 and y is 719.
    EXPECT_EQ(down.GetLineX1(), 4 * 48 + 23);
    EXPECT_EQ(down.GetLineY2(), 14 * 48 + 47);
}

TEST(Laser, ToggleAndBurningAlongTheBeam) {
    TWorld w({"........", ".L.gg.F.", "........"});
    w.AddLaser(1, 1, 2, 1);
    TLaserManager& lasers = w.Level().GetLasers();
    lasers.RecomputeBeams(w.Level());
    EXPECT_FALSE(lasers.IsInLitBeam(2, 1));
    // Toggle takes the level because lighting the beam acts on the board at once: the checks below
    // need no second RecomputeBeams.
    lasers.FindAt(1, 1)->Toggle(w.Level());
    EXPECT_TRUE(lasers.IsInLitBeam(2, 1));
    // The beam sets fire to the burnable ground and the flammable object it crosses.
    EXPECT_TRUE(w.Map().IsFire(3, 1));
    EXPECT_TRUE(w.Map().IsFire(4, 1));
    EXPECT_TRUE(w.Map().IsFire(6, 1));
    // Cells 3, 4 and 6 burn, while the plain floor at 2, 5 and 7 adds no fire to the list.
    EXPECT_EQ(w.Level().GetFires().GetList().Size(), 3u);
    lasers.FindAt(1, 1)->Toggle(w.Level());
    EXPECT_FALSE(lasers.IsInLitBeam(2, 1));
}

TEST(Laser, LitBeamKillsThePlayerAtTheSecondTick) {
    TWorld w({"........", ".L..@...", "........"});
    // The player stands at (4, 1), already in the path of the beam, so the one tick of delay does
    // not come from any movement.
    w.AddLaser(1, 1, 2, 2);
    w.Level().Begin(platform::Millis());
    w.Frame();  // the first tick only starts the lasers' clock
    EXPECT_EQ(w.Player().GetDead(), 0);
    w.Frame();
    EXPECT_EQ(w.Player().GetDead(), 1);
    EXPECT_EQ(w.DeathCause(), TDeathCause::Beam);
}

TEST(Laser, ShimmerWidthsRunUpAndDown) {
    TWorld w({"..."});
    TLaserManager& lasers = w.Level().GetLasers();
    // This tick only starts the clock, so its width is not recorded; the board has no laser, as
    // the glow width belongs to the manager.
    lasers.Tick(w.Level());
    std::vector<int> widths;
    for (int i = 0; i < 8; ++i) {
        platform::AdvanceManualClock(126);
        lasers.Tick(w.Level());
        widths.push_back(lasers.GetGlowWidth());
    }
    // The width turns at 4 and at 1 without repeating either, so a full round takes six steps: the
    // seventh value is 1 again.
    EXPECT_EQ(widths, (std::vector<int>{1, 2, 3, 4, 3, 2, 1, 2}));
}

TEST(Laser, PushedLaserMovesItsCodeAndIsStillFoundByItsStart) {
    TWorld w({"......", ".@L...", "......"});
    // The map's top code is 2 but the laser faces 3, so the checks show that the code moves
    // unchanged while the beam follows the laser's facing, down to (3, 2).
    w.AddLaser(2, 1, 3, 2);
    w.Level().Begin(platform::Millis());
    w.Player().Move(w.Level(), TDirection::Right, 1);
    EXPECT_EQ(w.Map().GetTop(3, 1), 2);
    EXPECT_EQ(w.Map().GetTop(2, 1), 0);
    auto laser = w.Level().GetLasers().FindByStart(2, 1);
    ASSERT_TRUE(laser);
    EXPECT_EQ(laser->GetX(), 3);
    EXPECT_TRUE(w.Level().GetLasers().IsInLitBeam(3, 2));
}

TEST(Laser, InitialPushAlwaysLeavesTheStartCell) {
    TWorld w({"......", "..L#..", "......"});
    // The fifth argument is the initial push, here 2 for right. It carries the laser onto the '#'
    // cell at (3, 1) when the level begins.
    w.AddLaser(2, 1, 3, 1, 2);
    w.Level().Begin(platform::Millis());
    EXPECT_EQ(w.Level().GetLasers().GetItems()[0]->GetX(), 3);
    EXPECT_EQ(w.Map().GetTop(3, 1), 2);
}

class LaserDrawing : public test_support::THeadlessDisplayTest {
  protected:
    // The view is constructed from the tiles, so they must be declared before it.
    TTileGraphics tiles;
    TBoardView view{test_support::EmptyCatalogue(), tiles};
};

// Painted over black, each line shows its colour times its alpha.
TEST_F(LaserDrawing, TheBeamIsAHotCoreInDeepRedWithAGlowAsWideAsTheShimmer) {
    TWorld w(std::vector<std::string>(30, std::string(30, '.')));
    w.Map().SetTop(3, 5, 2);
    w.Map().Set(7, 5, 1, 20);
    w.AddLaser(3, 5, 2, 2);
    w.Level().GetLasers().RecomputeBeams(w.Level());
    const TLaser& laser = *w.Level().GetLasers().GetItems()[0];
    auto at = [](int x, int y) { return platform::ReadPixel(x, y) & 0xFFFFFF; };
    auto rgb = [](double r, double g, double b) {
        return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
               static_cast<uint32_t>(b);
    };
    // Compares each colour channel alone with a slack of 2, since blending rounds and rgb cuts off
    // fractions.
    auto near = [](uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16}) {
            const int d =
                static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            if (d < -2 || d > 2) {
                return false;
            }
        }
        return true;
    };
    struct TCase {
        int width;
        int rings;  // lit rows each side of the core
    };
    for (const TCase& c : {TCase{1, 0}, TCase{3, 2}, TCase{4, 3}}) {
        SCOPED_TRACE(c.width);
        platform::ClearScreen();
        view.DrawBeam(w.Level(), laser, c.width);
        // The beam runs along y 264 from x 192 to 335: the cells (4, 5)..(6, 5), a hot
        // core between two rows of deep red.
        EXPECT_TRUE(near(at(250, 264), rgb(255, 235, 200))) << std::hex << at(250, 264);
        EXPECT_TRUE(near(at(250, 263), rgb(235, 20, 20))) << std::hex << at(250, 263);
        EXPECT_TRUE(near(at(250, 265), rgb(235, 20, 20))) << std::hex << at(250, 265);
        EXPECT_NE(at(192, 264), 0u);
        EXPECT_NE(at(335, 264), 0u);
        EXPECT_EQ(at(191, 264), 0u);
        EXPECT_EQ(at(336, 264), 0u);
        // Colour times alpha from the inside out: reds of about 110, 51 and 21.
        const uint32_t ringColour[] = {rgb(200 * 0.55, 0, 0), rgb(170 * 0.3, 0, 0),
                                       rgb(140 * 0.15, 0, 0)};
        for (int i = 1; i <= 3; ++i) {
            // Ring i lies i rows outside the red rows 263 and 265. At width 4 the rings reach 260
            // and 268; at width 1 even 262 and 266 must stay black.
            for (int y : {263 - i, 265 + i}) {
                if (i <= c.rings) {
                    EXPECT_TRUE(near(at(250, y), ringColour[i - 1]))
                        << i << " " << std::hex << at(250, y);
                } else {
                    EXPECT_EQ(at(250, y), 0u) << i;
                }
            }
        }
    }
    // On the palest floor the beam still reads red, not washed out to white.
    platform::SetClearColor(240, 240, 236);
    platform::ClearScreen();
    view.DrawBeam(w.Level(), laser, 4);
    // Black is restored for the later clears; the pixels already drawn keep the pale floor.
    platform::SetClearColor(0, 0, 0);
    for (int y : {263, 265}) {
        const uint32_t p = at(250, y);
        EXPECT_GE(p >> 16 & 0xFF, 200u) << std::hex << p;
        // A green of 20 blended over 240 stays within 40 only from an alpha of about 0.91, so the
        // red rows must be nearly opaque.
        EXPECT_LE(p >> 8 & 0xFF, 40u) << std::hex << p;
        EXPECT_LE(p & 0xFF, 40u) << std::hex << p;
    }
    // The beam scrolls with the board; an unlit laser draws nothing.
    platform::ClearScreen();
    w.Level().GetWindow().SetFirstRow(2, w.Map());
    view.DrawBeam(w.Level(), laser, 1);
    EXPECT_NE(at(250, 264 - 96), 0u);
    EXPECT_EQ(at(250, 264), 0u);
    // The reference laser names this same object, so the next DrawBeam sees the change. The pixel
    // read is the scrolled one, 264 - 96 = 168.
    w.Level().GetLasers().GetItems()[0]->SetLit(1);
    platform::ClearScreen();
    view.DrawBeam(w.Level(), laser, 4);
    EXPECT_EQ(at(250, 264 - 96), 0u);
}

}  // namespace
