// A level file of any bytes: it loads (or is refused), begins, and plays a few seconds of
// walking with robots, lasers, bombs and fire running, touching no memory it does not own.
// The last bytes of the input steer the player, so the fuzzer can walk into things. Halfway
// a copy is taken: it must equal the level it was taken from, hash alike, and play on alike.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rules/level.h"

namespace {

void Play(TLevel& level, const uint8_t* data, size_t size, int from, int to, int64_t& now) {
    const size_t moves = size < 16 ? size : 16;
    for (int frame = from; frame < to; ++frame) {
        now += 33;
        level.Advance(now);
        level.TakeEvents();
        const TPlayer& player = level.GetPlayer();
        if (moves > 0 && frame % 5 == 0 && player.GetDead() == 0 && player.GetWon() == 0 &&
            player.GetSliding() == 0) {
            const int direction = data[size - 1 - (frame / 5) % moves] % 5;
            if (direction != 0) {
                level.Walk(DirectionFromNumber(direction), now);
                level.TakeEvents();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TLevel level;
    if (!level.LoadBytes(std::vector<uint8_t>(data, data + size))) {
        return 0;
    }
    int64_t now = 1000000;
    level.Begin(now);
    level.TakeEvents();
    // Three seconds of play, a move every few frames while the player can walk.
    Play(level, data, size, 0, 45, now);
    TLevel copy = level;
    if (!(copy == level) || copy.Hash() != level.Hash()) {
        __builtin_trap();
    }
    int64_t copyNow = now;
    Play(level, data, size, 45, 90, now);
    Play(copy, data, size, 45, 90, copyNow);
    if (!(copy == level)) {
        __builtin_trap();
    }
    return 0;
}
