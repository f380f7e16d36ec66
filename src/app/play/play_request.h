#pragma once
// What the next level start plays, as the level selector (or a host) chose it: whether the
// stored save point is passed over, and a replay to watch instead of the player's play.
#include <optional>

#include "app/replays/replay.h"

struct TPlayRequest {
    // 1: start at the level's start whatever save point is stored.
    int skipSavePoint = 0;
    std::optional<TReplay> watch;
};
