// One frame of board drawing in the headless software renderer: 18 x 18 cells of three
// layers (972 tile draws of 48 x 48), as the board view draws every frame. Opaque tiles
// must take the unblended path; tiles with transparency show the cost of blending.
#include <benchmark/benchmark.h>

#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/image.h"

namespace {

platform::TImagePtr Tile(bool transparentCorner) {
    auto image = platform::CreateImage(48, 48);
    uint32_t* p = image->LockFrame(0);
    for (int i = 0; i < 48 * 48; ++i) {
        p[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8 & 0xFFFFFF);
    }
    if (transparentCorner) {
        p[0] = 0;
    }
    image->UnlockFrame(0);
    return image;
}

void DrawBoard(benchmark::State& state, bool transparent, bool flip) {
    platform::OpenDisplay(platform::TDisplayOptions{.headless = true});
    auto tile = Tile(transparent);
    for (auto _ : state) {
        platform::ClearScreen();
        platform::SetOrigin(-12, -12);
        platform::SetViewport(0, 0, 768, 768);
        for (int layer = 0; layer < 3; ++layer) {
            for (int column = 0; column < 18; ++column) {
                for (int row = 0; row < 18; ++row) {
                    platform::DrawImage(*tile, column * 48, row * 48);
                }
            }
        }
        platform::SetOrigin(0, 0);
        platform::SetViewport(0, 0, 1024, 768);
        if (flip) {
            platform::Flip();
        }
        // Reading one pixel forces the renderer to finish the frame's queued draws.
        benchmark::DoNotOptimize(platform::ReadPixel(100, 100));
    }
    platform::CloseDisplay();
}

void BM_BoardOpaqueTiles(benchmark::State& state) {
    DrawBoard(state, false, true);
}
void BM_BoardBlendedTiles(benchmark::State& state) {
    DrawBoard(state, true, true);
}

BENCHMARK(BM_BoardOpaqueTiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardBlendedTiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
