// A level file of any bytes: it loads (or is refused), begins, and plays a few seconds of
// walking with robots, lasers, bombs and fire running, touching no memory it does not own.
// The last bytes of the input steer the player, so the fuzzer can walk into things.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/globals.h"
#include "platform/clock.h"
#include "world/board_view.h"
#include "world/coordinates_converter.h"
#include "world/level.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    BoardView = std::make_shared<TBoardView>();
    Converter = std::make_shared<TCoordinatesConverter>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::SetManualClock(1000000);
    auto level = std::make_shared<TLevel>();
    CurrentLevel = level;
    if (level->LoadBytes(std::vector<uint8_t>(data, data + size))) {
        level->Begin();
        // Three seconds of play, a move every few frames while the player can walk.
        const size_t moves = size < 16 ? size : 16;
        for (int frame = 0; frame < 90; ++frame) {
            platform::AdvanceManualClock(33);
            level->Tick();
            TPlayer& player = level->GetPlayer();
            if (moves > 0 && frame % 5 == 0 && player.GetDead() == 0 && player.GetWon() == 0 &&
                player.GetSliding() == 0) {
                const int direction = data[size - 1 - (frame / 5) % moves] % 5;
                if (direction != 0) {
                    player.Move(direction, 1);
                }
            }
        }
    }
    CurrentLevel.reset();
    return 0;
}
