#pragma once
// A win the prover found, as a replay the watch path plays: the keys of its steps, waits and
// pauses, and for each command it lays the two clicks a player makes (its slot in the
// drawer, then its cell), frame for frame as the headless runner plays the win's script.
#include <functional>

#include "app/replays/replay.h"
#include "prove/level_prover.h"

struct TWinClicks {
    // The screen point of a command's slot in the drawer.
    std::function<void(int command, int& x, int& y)> slot;
    // The screen point of a lay's cell, in the view the lay was made in.
    std::function<void(const TProveMove& lay, int& x, int& y)> cell;
};

// `header` gives the level's hash, the seed and the start; its frames are replaced.
TReplay WinToReplay(const TProveWin& win, const TReplay& header, const TWinClicks& clicks);
