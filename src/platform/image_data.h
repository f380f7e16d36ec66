#pragma once
// What a TImage holds. Only the platform's own files include this.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/image.h"

namespace platform {

struct TFrameTexture {
    SDL_Texture* texture = nullptr;
    uint64_t generation = 0;  // the renderer generation the texture was made for
    bool stale = true;        // pixels changed since the texture was filled
};

struct TImageData {
    int width = 0;
    int height = 0;
    int flags = ImageDefault;
    int handleX = 0;
    int handleY = 0;
    std::vector<std::vector<uint32_t>> frames;
    // Made on first draw and kept; drawing a const image still fills this cache.
    mutable std::vector<TFrameTexture> textures;
    mutable int opaque = -1;                  // -1 not yet known, else 0 or 1
    mutable std::vector<int8_t> frameOpaque;  // per frame, as opaque

    ~TImageData();
    void ReleaseTextures();
};

namespace detail {
// The texture of one frame for the current renderer, made or refreshed if needed.
// nullptr when no display is open or the frame does not exist.
SDL_Texture* FrameTexture(const TImage& image, int frame);
}  // namespace detail

}  // namespace platform
