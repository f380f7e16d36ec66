#include <gtest/gtest.h>

#include "world_fixture.h"

namespace {

using fixture::TWorld;

// Row 5 of a 12x8 board: a lit laser at (3, 5) facing right and a stopper further on.
TEST(Laser, BeamEndsBeforeTheFirstStopper) {
    struct TCase {
        const char* what;
        int stopperX;  // -1: none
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
        w.Level().GetLasers().RecomputeBeams();
        const TLaser& laser = *w.Level().GetLasers().FindAt(3, 5);
        EXPECT_EQ(laser.GetBeamFirstX(), c.firstX);
        EXPECT_EQ(laser.GetBeamLastX(), c.lastX);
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
    w.Level().GetLasers().RecomputeBeams();
    const TLaser& up = *w.Level().GetLasers().FindAt(2, 0);
    EXPECT_EQ(up.GetBeamFirstY(), -1);
    EXPECT_FALSE(w.Level().GetLasers().IsInLitBeam(2, 0));
    const TLaser& down = *w.Level().GetLasers().FindAt(4, 0);
    EXPECT_EQ(down.GetBeamFirstY(), 1);
    EXPECT_EQ(down.GetBeamLastY(), 14);
    EXPECT_EQ(down.GetLineX1(), 4 * 48 + 23);
    EXPECT_EQ(down.GetLineY2(), 14 * 48 + 47);
}

TEST(Laser, ToggleAndBurningAlongTheBeam) {
    TWorld w({"........", ".L.gg.F.", "........"});
    w.AddLaser(1, 1, 2, 1);
    TLaserManager& lasers = w.Level().GetLasers();
    lasers.RecomputeBeams();
    EXPECT_FALSE(lasers.IsInLitBeam(2, 1));
    lasers.FindAt(1, 1)->Toggle();
    EXPECT_TRUE(lasers.IsInLitBeam(2, 1));
    // The beam sets fire to the burnable ground and the flammable object it crosses.
    EXPECT_TRUE(w.Map().IsFire(3, 1));
    EXPECT_TRUE(w.Map().IsFire(4, 1));
    EXPECT_TRUE(w.Map().IsFire(6, 1));
    EXPECT_EQ(w.Level().GetFires().GetList().Size(), 3u);
    lasers.FindAt(1, 1)->Toggle();
    EXPECT_FALSE(lasers.IsInLitBeam(2, 1));
}

TEST(Laser, LitBeamKillsThePlayerAtTheSecondTick) {
    TWorld w({"........", ".L..@...", "........"});
    w.AddLaser(1, 1, 2, 2);
    w.Level().Begin();
    w.Frame();  // the first tick only starts the lasers' clock
    EXPECT_EQ(w.Player().GetDead(), 0);
    w.Frame();
    EXPECT_EQ(w.Player().GetDead(), 1);
}

TEST(Laser, ShimmerWidthsRunUpAndDown) {
    TWorld w({"..."});
    TLaserManager& lasers = w.Level().GetLasers();
    lasers.Tick();
    std::vector<int> widths;
    for (int i = 0; i < 8; ++i) {
        platform::AdvanceManualClock(126);
        lasers.Tick();
        widths.push_back(lasers.GetGlowWidth());
    }
    EXPECT_EQ(widths, (std::vector<int>{1, 2, 3, 4, 3, 2, 1, 2}));
}

TEST(Laser, PushedLaserMovesItsCodeAndIsStillFoundByItsStart) {
    TWorld w({"......", ".@L...", "......"});
    w.AddLaser(2, 1, 3, 2);
    w.Level().Begin();
    w.Player().MoveRight(1);
    EXPECT_EQ(w.Map().GetTop(3, 1), 2);
    EXPECT_EQ(w.Map().GetTop(2, 1), 0);
    auto laser = w.Level().GetLasers().FindByStart(2, 1);
    ASSERT_TRUE(laser);
    EXPECT_EQ(laser->GetX(), 3);
    EXPECT_TRUE(w.Level().GetLasers().IsInLitBeam(3, 2));
}

TEST(Laser, InitialPushAlwaysLeavesTheStartCell) {
    TWorld w({"......", "..L#..", "......"});
    w.AddLaser(2, 1, 3, 1, 2);
    w.Level().Begin();
    EXPECT_EQ(w.Level().GetLasers().GetItems()[0]->GetX(), 3);
    EXPECT_EQ(w.Map().GetTop(3, 1), 2);
}

}  // namespace
