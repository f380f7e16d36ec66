#pragma once
// What a TImage holds. Only the platform's own files include this.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/image.h"

namespace platform {

struct TFrameTexture {
    SDL_Texture* texture = nullptr;
    uint64_t generation = 0;  // the renderer generation the texture was made for
    bool stale = true;        // pixels changed since the texture was filled
};

// Where an image's pixels were read from: a whole picture, or `count` cells of a strip.
struct TImageSource {
    std::string path;
    bool strip = false;
    int cellWidth = 0;
    int cellHeight = 0;
    int first = 0;
    int count = 0;
};

struct TImageData {
    int width = 0;
    int height = 0;
    int flags = ImageDefault;
    int handleX = 0;
    int handleY = 0;
    // Empty while released (see source); each frame width x height pixels otherwise.
    mutable std::vector<std::vector<uint32_t>> frames;
    // An image read from a file and not changed since. Its pixels are let go once read (and
    // checked), read again for its first drawing, and let go again once every frame has its
    // texture, which is the picture from then on; they are read again only if something asks
    // for them (a pixel read, a new renderer). Changing the pixels makes the image its own,
    // kept for good.
    mutable std::optional<TImageSource> source;
    mutable bool released = false;
    // Made on first draw and kept; drawing a const image still fills this cache.
    mutable std::vector<TFrameTexture> textures;
    mutable int opaque = -1;                  // -1 not yet known, else 0 or 1
    mutable std::vector<int8_t> frameOpaque;  // per frame, as opaque
    // Per frame, the see-through rectangle about its middle (empty if none worth skipping);
    // nullopt while not yet known.
    mutable std::vector<std::optional<SDL_Rect>> frameHoles;

    ~TImageData();
    void ReleaseTextures();
    // The pixels are there (read again if they were let go). False when they cannot be had:
    // the frames are then transparent black.
    bool EnsurePixels() const;
    // Lets the pixels go if the image came from a file and every frame has a current texture.
    void ReleasePixelsIfDrawn() const;
    // Lets the pixels go if the image came from a file, its opacity learnt first.
    void ReleasePixels() const;
};

namespace detail {
// The texture of one frame for the current renderer, made or refreshed if needed.
// nullptr when no display is open or the frame does not exist.
SDL_Texture* FrameTexture(const TImage& image, int frame);
// A rectangle of wholly transparent pixels about the middle of a frame, when it covers at
// least a quarter of the picture (a frame round the board, say): blended, those pixels change
// nothing, so a draw can leave them out. Empty (w == 0) otherwise.
SDL_Rect FrameHole(const TImage& image, int frame);
// The same, found in width x height pixels.
SDL_Rect FindHole(const std::vector<uint32_t>& pixels, int width, int height);
}  // namespace detail

}  // namespace platform
