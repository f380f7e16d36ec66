// A font description of any bytes is either read or stops the game with a message naming
// the file; a font that was read draws every character code without faults.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/bitmap_font.h"
#include "platform/files.h"
#include "platform/program.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::ThrowOnFatalError();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::TBinaryReader in;
    in.OpenBytes(std::vector<uint8_t>(data, data + size));
    TBitmapFont font;
    try {
        font.ReadDescription(in, "fuzz.ini");
    } catch (const platform::TFatalError& e) {
        if (std::string(e.what()).find("fuzz.ini") == std::string::npos) {
            __builtin_trap();  // the message must name the file
        }
        return 0;
    }
    // With no picture and no display the drawing does its layout only.
    std::string all;
    for (int c = 1; c < 256; ++c) {
        all.push_back(static_cast<char>(c));
    }
    font.DrawText(all, 10, 10, 1, 2);
    font.DrawTextBlock(all, 10, 10, 1, 0, 180, 0);
    font.DrawWaveText(all, 10, 10, 0, 45, 8, 1, 8);
    return 0;
}
