// An animation description of any bytes is either read or stops the game with a message
// naming the file; a description that was read animates and answers for every code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "view/animated_tile_set.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/program.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::ThrowOnFatalError();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::TBinaryReader in;
    in.OpenBytes(std::vector<uint8_t>(data, data + size));
    TAnimatedTileSet set;
    try {
        set.ReadDescription(in, "fuzz.dat");
    } catch (const platform::TFatalError& e) {
        if (std::string(e.what()).find("fuzz.dat") == std::string::npos) {
            __builtin_trap();  // the message must name the file
        }
        return 0;
    }
    platform::SetManualClock(1000);
    for (int step = 0; step < 5; ++step) {
        set.Update();
        platform::AdvanceManualClock(250);
    }
    for (int code = 0; code < 400; ++code) {
        set.Draw(0, 0, code);
        const int first = set.GetFirstFrame(code);
        const int frames = set.GetFrameCount(code);
        if (first < 0 || frames < 0 || set.GetCurrentFrame(code) >= (frames > 0 ? frames : 1)) {
            __builtin_trap();
        }
    }
    return 0;
}
