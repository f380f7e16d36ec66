#include <gtest/gtest.h>

#include "app/play/command_palette.h"
#include "platform/input.h"
#include "test_support.h"
#include "view/board_view.h"
#include "view/tile_graphics.h"
#include "world_fixture.h"

namespace {

using fixture::TWorld;

// What the palette and its icons are made with; the level is handed to each call.
struct TBoardParts {
    TBoardContext Context() { return {test_support::EmptyCatalogue(), tiles, view}; }

    TTileGraphics tiles;
    TBoardView view{test_support::EmptyCatalogue(), tiles};
};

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
    TBoardParts parts;
    const TCommandIcon icon(parts.Context());
    for (const TCase& c : cases) {
        EXPECT_EQ(icon.CanDropAt(w.Level(), c.x, c.y), c.ok) << c.x << "," << c.y;
    }
    w.Map().PlaceFire(4, 2);
    EXPECT_EQ(icon.CanDropAt(w.Level(), 4, 2), 1);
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

// The tiles are found by cell through an index beside the list: it must answer as a walk of
// the list does (the first tile of the cell) through every change, and in copies.
void ExpectFoundAsInTheList(const TCommandTileManager& tiles, const char* when) {
    for (int y = -1; y <= 6; ++y) {
        for (int x = -1; x <= 6; ++x) {
            const TCommandTile* first = nullptr;
            for (const TCommandTile& t : tiles.GetTiles()) {
                if (t.GetX() == x && t.GetY() == y) {
                    first = &t;
                    break;
                }
            }
            ASSERT_EQ(tiles.FindAt(x, y), first) << when << ": " << x << "," << y;
        }
    }
}

TEST(CommandTiles, FoundByCellThroughDropsPickUpsCopiesAndRestores) {
    TWorld w({"......", "......", "......"});
    TLevel& level = w.Level();
    TCommandTileManager& tiles = level.GetCommandTiles();
    tiles.Add(1, 1, 2, 0);
    tiles.Add(1, 1, 4, 1);  // a second tile on the cell, as a level file may list
    tiles.Add(4, 2, 3, 1);
    ExpectFoundAsInTheList(tiles, "loaded");
    EXPECT_TRUE(tiles.HasIndex());
    EXPECT_EQ(tiles.FindAt(1, 1)->GetCommand(), 2);
    ASSERT_TRUE(level.DropTile(3, 0, 5));
    ExpectFoundAsInTheList(tiles, "dropped");
    const TLevel snapshot = level;
    EXPECT_FALSE(snapshot.GetCommandTiles().HasIndex()) << "a copy carries no index";
    ASSERT_EQ(level.PickUpTile(1, 1), 2);
    ExpectFoundAsInTheList(tiles, "picked up");
    EXPECT_EQ(tiles.FindAt(1, 1)->GetCommand(), 4) << "the tile under it shows";
    EXPECT_EQ(tiles.FindAt(3, 0)->GetCommand(), 5) << "the tiles after it moved up";
    ASSERT_TRUE(level.DropTile(2, 2, 7));
    ExpectFoundAsInTheList(tiles, "dropped after a pick-up");
    ExpectFoundAsInTheList(snapshot.GetCommandTiles(), "the copy");
    level = snapshot;
    EXPECT_FALSE(tiles.HasIndex()) << "a restored level makes its index anew";
    ExpectFoundAsInTheList(tiles, "restored");
    EXPECT_EQ(tiles.FindAt(1, 1)->GetCommand(), 2);
    EXPECT_EQ(tiles.FindAt(2, 2), nullptr);
}

// Robots are steered by what lies on the cell now: a tile picked up no longer turns them, a
// tile dropped after the index was made does, in the level and in a restored snapshot.
TEST(CommandTiles, RobotsObeyTheTilesAsTheyAreNow) {
    TWorld w({"........", "........", "........", "........", "......@."});
    TLevel& level = w.Level();
    ASSERT_TRUE(level.DropTile(3, 1, 3));  // down
    ASSERT_TRUE(level.DropTile(5, 1, 3));
    w.AddRobot(0, 1, 1, 2, 50, 2);
    ASSERT_NE(level.GetCommandTiles().FindAt(3, 1), nullptr);
    ASSERT_EQ(level.PickUpTile(3, 1), 3);
    const TLevel snapshot = level;
    level.GetRobots().GetList()[0]->SetState(1);
    w.Frames(170);  // five cells at 50 px/s
    const TRobot& r = *level.GetRobots().GetList()[0];
    EXPECT_EQ(r.GetFacing(), TDirection::Down) << "turned at the tile still there";
    EXPECT_DOUBLE_EQ(r.GetX(), 5 * 48.0);
    // The snapshot, given a tile on the cell picked up, turns there.
    level = snapshot;
    ASSERT_TRUE(level.DropTile(3, 1, 3));
    level.GetRobots().GetList()[0]->SetState(1);
    w.Frames(110);
    EXPECT_EQ(level.GetRobots().GetList()[0]->GetFacing(), TDirection::Down);
    EXPECT_DOUBLE_EQ(level.GetRobots().GetList()[0]->GetX(), 3 * 48.0);
}

TEST(CommandPalette, TakingAndReturningCommandsMovesTheStock) {
    TWorld w({"...."});
    w.Level().SetCommandStock(2, 1);
    TBoardParts parts;
    TCommandPalette palette(parts.Context());
    ASSERT_EQ(palette.GetIcons().size(), 11u);
    EXPECT_EQ(palette.GetSlot(9).GetX(), 807);
    EXPECT_EQ(palette.GetSlot(9).GetY(), 617);
    const auto clickSlot = [&](int kind) {
        platform::MoveMouse(palette.GetSlot(kind).GetX() + 10, palette.GetSlot(kind).GetY() + 10);
        palette.Click(w.Level(), 0, 0);
    };
    clickSlot(2);  // not paused: nothing
    EXPECT_FALSE(palette.GetHeld());
    w.Player().SetPaused(1);
    clickSlot(1);  // stock 0: nothing
    EXPECT_FALSE(palette.GetHeld());
    clickSlot(2);
    ASSERT_TRUE(palette.GetHeld());
    EXPECT_EQ(w.Level().GetCommandStock(2), 0);
    clickSlot(7);  // returning goes to the command's own slot
    EXPECT_FALSE(palette.GetHeld());
    EXPECT_EQ(w.Level().GetCommandStock(2), 1);
    EXPECT_EQ(w.Level().GetCommandStock(7), 0);
    platform::ResetInput();
}

TEST(CommandPalette, IconMouseOverIncludesBothEdges) {
    TWorld w({"...."});
    TBoardParts parts;
    TCommandIcon icon(parts.Context());
    icon.SetX(100);
    icon.SetY(200);
    platform::MoveMouse(148, 248);
    EXPECT_EQ(icon.IsMouseOver(), 1);
    platform::MoveMouse(149, 248);
    EXPECT_EQ(icon.IsMouseOver(), 0);
    platform::ResetInput();
}

}  // namespace
