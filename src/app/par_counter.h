#pragma once
// The designer's par in commands: how many commands a level's solution drops on its way to
// the exit. A solution is the player's input frame by frame, so the count is had only by
// playing it: here, off-screen, through the game's own play code, in an application of its
// own that reads no pictures, plays no sound, prints no line and keeps nothing in the
// player's files. The game's clock, input and random generator are left as they were found.
#include <cstdint>
#include <vector>

#include "app/replays/replay_library.h"

// The commands `solution` drops by its win on the level file `levelBytes`, or -1 when it
// does not win by its last frame (or is not made on those bytes). It runs at most one game
// frame more than the replay holds, however the replay is made.
int CountParCommands(const std::vector<uint8_t>& levelBytes, const TReplay& solution);

// The same as a value to hand to the parts below the application (installing a pack,
// making one, the editor), which cannot play a level themselves.
replay_library::TParCounter ParCounter();
