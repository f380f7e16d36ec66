#pragma once
// Tile pictures in which every frame is one flat colour that tells its layer and code, so a
// test can read back which tile landed on a pixel. Written into the current data folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "view/tile_graphics.h"
#include "platform/image.h"
#include "scoped_data_dir.h"

namespace flat_tiles {

// Still tile of code c (1-based) in layer l, as 0xRRGGBB.
constexpr uint32_t Still(int layer, int code) {
    return (static_cast<uint32_t>(0x20 + 0x40 * layer) << 16) |
           (static_cast<uint32_t>(code * 2 + 10) << 8) | 0x80u;
}
// Frame f of an animated strip of layer l.
constexpr uint32_t Animated(int layer, int frame) {
    return (static_cast<uint32_t>(0xF0 - 0x20 * layer) << 16) |
           (static_cast<uint32_t>(frame * 8 + 10) << 8) | 0x30u;
}

inline void WriteStrip(const std::string& path, int frames, uint32_t (*colour)(int, int), int layer,
                       int firstCode) {
    const platform::TImagePtr strip = platform::CreateImage(frames * 48, 48);
    uint32_t* pixels = strip->LockFrame(0);
    for (int f = 0; f < frames; ++f) {
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 48; ++x) {
                pixels[y * frames * 48 + f * 48 + x] = 0xFF000000u | colour(layer, f + firstCode);
            }
        }
    }
    strip->UnlockFrame(0);
    ASSERT_TRUE(platform::SaveImagePng(*strip, 0, path, 1));
}

// The three still sets (19, 60 and 6 codes, as the game adds them) and three animated
// sets: animated codes 129.. have frames [2, 1, 4, 3] of 100 ms each in every layer.
inline std::shared_ptr<TTileGraphics> Make() {
    std::filesystem::create_directories("data/graphics");
    auto tiles = std::make_shared<TTileGraphics>();
    const int counts[3] = {19, 60, 6};
    for (int layer = 0; layer < 3; ++layer) {
        const std::string still = "data/graphics/layer" + std::to_string(layer) + ".png";
        WriteStrip(still, counts[layer], Still, layer, 1);
        tiles->AddTileSet(still, counts[layer]);
    }
    for (int layer = 0; layer < 3; ++layer) {
        const std::string base = "data/graphics/animlayer" + std::to_string(layer);
        WriteStrip(base + ".png", 10, Animated, layer, 0);
        WriteFileText(base + ".dat", "4\n2\n100\n1\n100\n4\n100\n3\n100\n");
        tiles->AddAnimatedTileSet(base + ".png", base + ".dat");
    }
    return tiles;
}

}  // namespace flat_tiles
