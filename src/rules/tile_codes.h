#pragma once
// The names of the map's cell codes, one set per layer. The same number means different
// things in different layers (129 is water on the ground, a hint marker among the objects
// and a puff of smoke on top), so a code is always named with its layer. The numbers are the
// level files' own: they never change. Codes 129 and up are animated pictures, 1..128
// still ones.
#include "rules/direction.h"

namespace tiles {

namespace ground {
constexpr int Empty = 0;
constexpr int Burnable = 1;  // dry scrub: fire spreads over it, the player cannot cross it
constexpr int Floor = 2;
constexpr int Doorway = 4;  // what a locked door leaves behind
constexpr int Ice = 8;
constexpr int SwitchOn = 9;
constexpr int SwitchOff = 10;
// The four ice bends, each open on two sides.
constexpr int BendUpRight = 12;
constexpr int BendLeftUp = 13;
constexpr int BendDownRight = 14;
constexpr int BendDownLeft = 15;
constexpr int FirstBend = BendUpRight, LastBend = BendDownLeft;
constexpr int Water = 129;
}  // namespace ground

namespace object {
constexpr int None = 0;
constexpr int DoorOpen = 9;
constexpr int Door = 10;
constexpr int Wreck = 11;      // a dead robot; fills water
constexpr int SunkBlock = 12;  // fills water
constexpr int Crate = 13;
constexpr int Bridge = 14;                  // fills water
constexpr int BridgeAlong = 15;             // fills water
constexpr int KeyRed = 16, KeyYellow = 19;  // the four keys, red, blue, green, yellow
constexpr int Hay = 22;
constexpr int Barrel = 23;
constexpr int SavePoint = 24;
// The joined steel wall: the first code plus a mask of joined sides (1 up, 2 right, 4 down,
// 8 left).
constexpr int SteelFirst = 27, SteelLast = 42;
constexpr int Hint = 129;
constexpr int LockRed = 130, LockYellow = 133;  // the locks, in the keys' order
constexpr int Exit = 134;
}  // namespace object

namespace top {
constexpr int None = 0;
constexpr int Block = 5;
constexpr int Bomb = 6;
constexpr int Fire = 130;
// The laser emitters, facing up, right, down, left: two runs of four pictures, 1..4 and
// 11..14, the facing counted in each run as the directions are numbered.
constexpr bool IsLaser(int code) {
    return (code >= 1 && code <= 4) || (code >= 11 && code <= 14);
}
constexpr TDirection LaserFacing(int code) {
    return IsLaser(code) ? DirectionFromNumber((code - 1) % 10 + 1) : TDirection::None;
}
}  // namespace top

// The one-shot animations the level plays on a cell's top layer (never stored in the map).
namespace effect {
constexpr int Puff = 129;  // a door moved, a robot died, a wall was drilled away
constexpr int Fuse = 131;  // a bomb was lit
constexpr int Blast = 132;
}  // namespace effect

}  // namespace tiles
