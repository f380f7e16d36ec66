#pragma once
// The picture codecs behind LoadImage and SaveImagePng. Platform-internal.
#include <cstdint>
#include <vector>

namespace platform::detail {

struct TDecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, row by row
};

// PNG, JPEG or BMP, recognised by their first bytes. False (and an empty result) when the
// bytes are none of these or cannot be decoded.
bool DecodeImage(const std::vector<uint8_t>& bytes, TDecodedImage& out);
// A PNG file (8-bit RGBA) of the pixels at zlib level compressionLevel (clamped to 0..9).
bool EncodePng(const uint32_t* pixels, int width, int height, int compressionLevel,
               std::vector<uint8_t>& out);

}  // namespace platform::detail
