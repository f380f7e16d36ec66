#pragma once
// Plays a song's notes through FluidSynth with a General MIDI sound font into a buffer, and
// makes a seamless loop of it.
#include <memory>
#include <string>
#include <vector>

#include "song.h"

namespace soundgen {

class TSongRenderer {
  public:
    // Loads the sound font once for every song. Throws std::runtime_error naming the file.
    explicit TSongRenderer(const std::string& soundFontPath);
    ~TSongRenderer();
    TSongRenderer(const TSongRenderer&) = delete;
    TSongRenderer& operator=(const TSongRenderer&) = delete;

    // Stereo interleaved samples at SampleRate, levelled to the song's RMS target. The sound
    // that rings past the end (releases, reverb) is folded into the start, so the last
    // sample runs on into the first as if the song had been played round again.
    std::vector<float> Render(const TSong& song);

  private:
    struct TState;
    std::unique_ptr<TState> state;
};

}  // namespace soundgen
