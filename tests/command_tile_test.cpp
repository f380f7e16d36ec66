/*
 * Covers command tiles on the board and the palette they are taken from: where a tile may be
 * dropped, which tiles can be picked up again, and how the stock changes as commands are taken and
 * returned. The palette tests steer the platform's shared mouse position, so they reset the input
 * when they finish.
 */
#include <gtest/gtest.h>

#include "app/command_palette.h"
#include "platform/input.h"
#include "world_fixture.h"

namespace {

using fixture::TWorld;

// The map is 7 cells wide and 3 high, so (7, 1) and (3, 3) are the first cells past its right and
// bottom edges.
TEST(CommandTiles, WhereADropIsRefused) {
    TWorld w({"#DdK.F.", "BWIsO.@", "......."});
    w.AddRobot(5, 2, 1, 2, 50, 2);
    w.Level().GetCommandTiles().Add(4, 0, 1, 1);
    struct TCase {
        int x, y, ok;
    };
    const TCase cases[] = {
        {0, 0, 0}, {1, 0, 0},  {2, 0, 0}, {3, 0, 0},  // wall, doors, locked door
        {4, 0, 0}, {5, 0, 0},                         // a tile already there, flammable
        {0, 1, 0}, {1, 1, 0},                         // block, deep water
        {2, 1, 1}, {3, 1, 1},  {4, 1, 1},             // ice, switch, bomb
        {6, 1, 0}, {5, 2, 0},  {4, 2, 1},             // player, robot, floor
        {7, 1, 0}, {-1, 0, 0}, {3, 3, 0},             // outside the map
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(TCommandIcon::CanDropAt(c.x, c.y), c.ok) << c.x << "," << c.y;
    }
    // Fire does not block a drop: the same floor cell gives 1 before and after it is lit.
    w.Map().PlaceFire(4, 2);
    EXPECT_EQ(TCommandIcon::CanDropAt(4, 2), 1);
}

// Picking up returns the tile's command and removes it from the board, or returns 0 and leaves it.
// Tiles dropped during play can be taken back until LockAll makes them as fixed as those from the
// level file.
TEST(CommandTiles, PickUpDropAndLock) {
    TWorld w({"......", "......"});
    TLevel& level = w.Level();
    TCommandTileManager& tiles = level.GetCommandTiles();
    tiles.Add(1, 1, 5, 1);  // from the level file: fixed
    EXPECT_EQ(level.PickUpTile(1, 1), 0);
    EXPECT_FALSE(level.DropTile(1, 1, 3));  // occupied: refused
    EXPECT_TRUE(level.DropTile(2, 1, 3));
    EXPECT_EQ(level.PickUpTile(2, 1), 3);
    EXPECT_EQ(tiles.FindAt(2, 1), nullptr);
    EXPECT_TRUE(level.DropTile(3, 1, 3));
    tiles.LockAll();
    EXPECT_EQ(level.PickUpTile(3, 1), 0);
    EXPECT_NE(tiles.FindAt(3, 1), nullptr);
}

TEST(CommandPalette, TakingAndReturningCommandsMovesTheStock) {
    TWorld w({"...."});
    w.Level().SetCommandStock(2, 1);
    TCommandPalette palette;
    ASSERT_EQ(palette.GetIcons().size(), 11u);
    EXPECT_EQ(palette.GetSlot(9).GetX(), 807);
    EXPECT_EQ(palette.GetSlot(9).GetY(), 617);
    // Ten pixels in from the corner lands well inside the icon, away from its edges.
    const auto clickSlot = [&](int kind) {
        platform::MoveMouse(palette.GetSlot(kind).GetX() + 10, palette.GetSlot(kind).GetY() + 10);
        palette.Click(0, 0);
    };
    clickSlot(2);  // not paused: nothing
    EXPECT_FALSE(palette.GetHeld());
    w.Player().SetPaused(1);
    clickSlot(1);  // stock 0: nothing
    EXPECT_FALSE(palette.GetHeld());
    clickSlot(2);
    ASSERT_TRUE(palette.GetHeld());
    EXPECT_EQ(w.Level().GetCommandStock(2), 0);
    // The held command is 2, so clicking slot 7 raises the stock of 2 from 0 to 1 and leaves that
    // of 7 at 0.
    clickSlot(7);  // returning goes to the command's own slot
    EXPECT_FALSE(palette.GetHeld());
    EXPECT_EQ(w.Level().GetCommandStock(2), 1);
    EXPECT_EQ(w.Level().GetCommandStock(7), 0);
    platform::ResetInput();
}

// An icon at x 100 reacts up to and including 100 + 48 = 148, and 149 is the first column outside.
// The y of 248 is likewise the last row that counts.
TEST(CommandPalette, IconMouseOverIncludesBothEdges) {
    TCommandIcon icon;
    icon.SetX(100);
    icon.SetY(200);
    platform::MoveMouse(148, 248);
    EXPECT_EQ(icon.IsMouseOver(), 1);
    platform::MoveMouse(149, 248);
    EXPECT_EQ(icon.IsMouseOver(), 0);
    platform::ResetInput();
}

}  // namespace
