// The platform's Ogg Vorbis decoder on any bytes: a sound comes out with whole frames of
// samples, or not at all.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const platform::TSoundPtr sound =
        platform::DecodeSound(std::vector<uint8_t>(data, data + size), false);
    if (sound && (sound->GetFrames() <= 0 || sound->GetChannels() < 1 || sound->GetRate() < 1)) {
        __builtin_trap();
    }
    return 0;
}
