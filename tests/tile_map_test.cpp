/*
 * Checks the tile map's byte store and the level's rules for water, ice, bends and doors. The
 * first two tests use a bare map; the others draw a small world in characters, make pushes or door
 * changes through the level or the map, and read back cells, return values and the slider and
 * effect lists.
 */
#include <gtest/gtest.h>

#include "world_fixture.h"

namespace {

using fixture::TWorld;

TEST(TileMap, StoreLayoutIsLayerPlanesOfRows) {
    TTileMap map;
    map.SetWidth(20);
    map.SetHeight(15);
    map.SetLayers(3);
    ASSERT_EQ(map.GetStore().size(), 900u);
    map.Set(3, 2, 1, 0x1FF);  // only the low byte is kept
    // Layer 1, row 2, column 3 of a 20 by 15 map: 1 * 300 + 2 * 20 + 3 = 343.
    EXPECT_EQ(map.GetStore()[343], 0xFF);
    EXPECT_EQ(map.Get(3, 2, 1), 255);
    EXPECT_TRUE(map.InBounds(0, 14));
    EXPECT_FALSE(map.InBounds(0, 15));
    EXPECT_TRUE(map.InBounds(19, 0));
    EXPECT_FALSE(map.InBounds(-1, 0));
}

TEST(TileMap, AccessOutsideTheStoreReadsZeroAndIgnoresWrites) {
    TTileMap map;
    map.SetWidth(4);
    map.SetHeight(4);
    map.SetLayers(1);  // a file may say one layer
    map.Set(1, 1, 2, 7);
    // As a plain index this would be 4, which is cell (0, 1) of the 16-byte store, so the column
    // has to be checked on its own.
    map.Set(4, 0, 0, 7);
    map.Set(-1, 0, 0, 7);
    map.Set(1, 1, -1, 7);
    for (uint8_t b : map.GetStore()) {
        EXPECT_EQ(b, 0);
    }
    EXPECT_EQ(map.Get(1, 1, 2), 0);
    EXPECT_EQ(map.Get(0, 9, 0), 0);
    EXPECT_FALSE(map.IsBomb(1, 1));
}

TEST(TileMap, WaterIsDeepUnlessFilled) {
    TWorld w({"WWW"});
    // Object 12 is also what a sunk block leaves behind in the next test; 16 does not fill the
    // water.
    w.Map().Set(0, 0, 1, 12);
    w.Map().Set(1, 0, 1, 16);
    EXPECT_FALSE(w.Map().IsDeepWater(0, 0));
    EXPECT_TRUE(w.Map().IsDeepWater(1, 0));
    EXPECT_TRUE(w.Map().IsDeepWater(2, 0));
}

TEST(TileMap, PushingABlockIntoDeepWaterSinksIt) {
    TWorld w({"#####", "#.BW#", "#####"});
    // The block leaves the top layer altogether and becomes object 12 in the water cell, which is
    // no longer deep.
    EXPECT_EQ(w.Level().PushBlock(2, 1, TDirection::Right, false), 1);
    EXPECT_EQ(w.Map().GetTop(2, 1), 0);
    EXPECT_EQ(w.Map().GetTop(3, 1), 0);
    EXPECT_EQ(w.Map().GetObject(3, 1), 12);
    EXPECT_FALSE(w.Map().IsDeepWater(3, 1));
}

TEST(TileMap, BombsAndLasersNeverEnterDeepWater) {
    TWorld w({"#####", "#.OW#", "#.LW#", "#####"});
    w.AddLaser(2, 2, 1, 1);
    EXPECT_EQ(w.Level().PushBomb(2, 1, TDirection::Right, false), 0);
    // With the last argument true the call returns 1, yet the bomb stays where it was, as the
    // check at the end shows.
    EXPECT_EQ(w.Level().PushBomb(2, 1, TDirection::Right, true), 1);
    EXPECT_EQ(w.Level().PushLaser(2, 2, TDirection::Right, false), 0);
    EXPECT_TRUE(w.Map().IsBomb(2, 1));
    EXPECT_TRUE(w.Map().IsLaser(2, 2));
}

TEST(TileMap, PushOntoIceRegistersASlideOnlyForAFreshPush) {
    TWorld w({"#######", "#.BII.#", "#######"});
    EXPECT_EQ(w.Level().PushBlock(2, 1, TDirection::Right, false), 2);
    EXPECT_EQ(w.Level().GetSliders().GetList().Size(), 1u);
    // Moves the same block on from (3, 1); with the last argument true no second slider is added.
    EXPECT_EQ(w.Level().PushBlock(3, 1, TDirection::Right, true), 2);
    EXPECT_EQ(w.Level().GetSliders().GetList().Size(), 1u);
}

TEST(TileMap, EntryRuleAndBends) {
    TWorld w({"#####", "#.a.#", "#.c.#", "#@..#", "#####"});
    TTileMap& m = w.Map();
    EXPECT_TRUE(w.Level().BlockedAt(2, 1, TDirection::Up));     // up into 12: closed
    EXPECT_FALSE(w.Level().BlockedAt(2, 1, TDirection::Down));  // down into 12: open
    EXPECT_FALSE(w.Level().BlockedAt(2, 2, TDirection::Up));    // up into 14: open
    // Moving up into the bend turns the mover to the right.
    EXPECT_EQ(TSlideManager::BendTurn(m, 2, 2, TDirection::Up), TDirection::Right);
    EXPECT_TRUE(w.Level().BlockedAt(1, 3, TDirection::Right));  // the player stands there
    EXPECT_TRUE(w.Level().BlockedAt(-1, 0, TDirection::Right));
    EXPECT_TRUE(w.Level().BlockedAt(0, 0, TDirection::Right));  // a wall
    // The cell is plain in the drawing, so it is the robot that blocks it.
    w.AddRobot(3, 2, 1, 1, 50, 2);
    EXPECT_TRUE(w.Level().BlockedAt(3, 2, TDirection::Right));
}

TEST(TileMap, DoorsAndLockedDoors) {
    TWorld w({"d Ks"});
    TTileMap& m = w.Map();
    w.Level().ToggleDoor(0, 0);
    EXPECT_EQ(m.GetObject(0, 0), 10);
    w.Level().ToggleDoor(0, 0);
    EXPECT_EQ(m.GetObject(0, 0), 9);
    // The door lies in the object layer, so the ground under it decides what is left once it is
    // destroyed.
    m.CloseDoor(1, 0);
    m.DestroyDoor(1, 0);  // over empty ground: plain floor
    EXPECT_EQ(m.GetGround(1, 0), 2);
    m.CloseDoor(3, 0);
    m.DestroyDoor(3, 0);  // over a switch: the switch stays
    EXPECT_EQ(m.GetGround(3, 0), 9);
    m.OpenLockedDoor(2, 0);
    EXPECT_EQ(m.GetObject(2, 0), 0);
    EXPECT_EQ(m.GetGround(2, 0), 4);
    EXPECT_EQ(w.Level().GetCellEffects().GetList().Size(), 1u);  // one per cell
}

}  // namespace
