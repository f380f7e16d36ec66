// The platform's picture decoders (PNG, JPEG, BMP, chosen by content) on any bytes: a
// picture comes out whole, with a sane size, or not at all.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image_codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::detail::TDecodedImage image;
    if (platform::detail::DecodeImage(std::vector<uint8_t>(data, data + size), image)) {
        if (image.width <= 0 || image.height <= 0 ||
            image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
            __builtin_trap();
        }
    } else if (!image.pixels.empty()) {
        __builtin_trap();
    }
    return 0;
}
