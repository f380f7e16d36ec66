#pragma once
// Sound effects described as layers of oscillators, noise, crackle and bubbles, read from
// the effect recipe file and synthesised to mono samples.
#include <string>
#include <vector>

#include "text_lines.h"

namespace soundgen {

struct TEffectLayer {
    std::string kind;  // tone, noise, crackle, bubbles
    // When and how loud: linear-in-power attack, hold, then a (1 - u)^curve decay to zero.
    double at = 0, attack = 0.002, hold = 0, decay = 0.1, curve = 2, db = 0;
    int repeat = 1;
    double every = 0.1, jitter = 0, pitchJitter = 0, dbJitter = 0;
    // Oscillator.
    std::string wave = "sine";
    double freq = 440, freqTo = 0, sweep = 0, duty = 0.5;
    double vibRate = 0, vibDepth = 0;
    double fmRatio = 0, fmIndex = 0, fmIndexTo = -1;
    int unison = 1;
    double detune = 0;  // cents between unison voices
    // Noise, crackle and bubbles.
    std::string color = "white";
    double rate = 20, click = 0.002, bubbleDecay = 0.03;
    // Shaping for every kind.
    std::string filter;
    double cutoff = 1000, cutoffTo = 0, q = 0.707;
    double amRate = 0, amDepth = 0;
    double drive = 0;
    TLine line;  // for messages
};

struct TEffectRecipe {
    std::string name;  // the file is name + ".ogg"
    double length = 1;
    double level = -16;  // loudness target in dBFS, as MeasureLevels reports it
    bool loop = false;
    // Its band in the mix, by how far over the music it may sound: quiet, interface,
    // event or big (see MixBands).
    std::string mix = "event";
    std::vector<TEffectLayer> layers;
    TLine where;
};

// The bands of the mix: how many dB an effect may sound over the gameplay music as it
// plays in the game (the mix measure of MeasureMixLoudness).
struct TMixBand {
    const char* name;
    double lowDb, highDb;
};
const TMixBand* FindMixBand(const std::string& name);

// Fails with the file and line of the first mistake.
std::vector<TEffectRecipe> ReadEffectRecipes(const std::string& path);

// Mono samples at SampleRate, levelled to the recipe's target. A looping effect joins its
// end to its start without a step.
std::vector<float> RenderEffect(const TEffectRecipe& recipe);

}  // namespace soundgen
