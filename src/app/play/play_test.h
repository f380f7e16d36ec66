#pragma once
// A play-test: the editor's level played through the normal play path from bytes held in
// memory, and what the editor is told when it ends.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/replays/replay.h"

struct TPlayTest {
    std::vector<uint8_t> levelBytes;
    // Whether the player reached the exit, the winning run up to the win (else null), and
    // how many commands lie on the board then that were not there at the start.
    std::function<void(bool won, const TReplay* win, int commandsLaid)> ended;
    // A run to watch on the level (the prover's win) instead of playing it; Enter takes
    // over from it as in any replay watched.
    std::optional<TReplay> watch;
};
