#pragma once
// Ogg Vorbis writing and reading for the sound generator.
#include <string>
#include <vector>

namespace soundgen {

struct TDecoded {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
};

// Encodes interleaved float samples (-1..1) as a quality-q Vorbis file. The stream serial
// number is fixed so that the same samples always give the same bytes. Throws
// std::runtime_error naming the file on failure.
void WriteOgg(const std::string& path, const std::vector<float>& samples, int channels,
              float quality, const std::string& title);

// Decodes a whole file with libvorbisfile. Throws std::runtime_error naming the file when it
// is missing or undecodable.
TDecoded ReadOgg(const std::string& path);

}  // namespace soundgen
