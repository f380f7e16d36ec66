// The generated sound tree as the game sees it: every effect and music track the catalogue
// loads must be there, decode through the game's own loader, have sound in it, and the
// looping ones must run from their last sample into their first without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace {

struct TSoundFile {
    const char* path;
    bool loop;
    bool music;
};

void PrintTo(const TSoundFile& f, std::ostream* os) {
    *os << f.path;
}

// Every sound file the catalogue loads, with the mode it loads it in.
const TSoundFile SoundFiles[] = {
    {"data/sounds/speedUp.ogg", false, false},     {"data/sounds/slowDown.ogg", false, false},
    {"data/sounds/error.ogg", false, false},       {"data/sounds/projector.ogg", true, false},
    {"data/sounds/exit.ogg", false, false},        {"data/sounds/pickupcommand.ogg", false, false},
    {"data/sounds/opendoor.ogg", false, false},    {"data/sounds/closedoor.ogg", false, false},
    {"data/sounds/switchon.ogg", false, false},    {"data/sounds/switchoff.ogg", false, false},
    {"data/sounds/laseron.ogg", false, false},     {"data/sounds/fallintowater.ogg", false, false},
    {"data/sounds/pushObject.ogg", false, false},  {"data/sounds/runOver.ogg", false, false},
    {"data/sounds/iceslide.ogg", false, false},    {"data/sounds/waterfreezing.ogg", false, false},
    {"data/sounds/firecrackle.ogg", false, false}, {"data/sounds/winner.ogg", false, false},
    {"data/sounds/drill.ogg", false, false},       {"data/sounds/doorunlock.ogg", false, false},
    {"data/sounds/hint.ogg", false, false},        {"data/sounds/footstep.ogg", false, false},
    {"data/sounds/bump.ogg", false, false},
    {"data/sounds/savePoint.ogg", false, false},   {"data/sounds/dropCommand.ogg", false, false},
    {"data/sounds/robotdies.ogg", false, false},   {"data/sounds/keyjingle.ogg", false, false},
    {"data/sounds/brake.ogg", false, false},       {"data/sounds/morph.ogg", false, false},
    {"data/sounds/burnt.ogg", false, false},       {"data/sounds/explosion.ogg", false, false},
    {"data/sounds/gameplay1.ogg", true, true},     {"data/sounds/opening.ogg", true, true},
    {"data/sounds/closing.ogg", true, true},
};

struct TLevels {
    double peak = 0;  // 0..1 of full scale
    double rms = 0;
    double loudest = 0;  // RMS of the loudest 200 ms
};

TLevels Measure(const std::vector<int16_t>& samples, int channels, int rate) {
    TLevels lv;
    const size_t frames = samples.size() / channels;
    const size_t window = size_t(rate) / 5;
    double sum = 0, windowSum = 0, best = 0;
    std::vector<double> energy(frames, 0.0);
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            const double v = samples[i * channels + c] / 32768.0;
            lv.peak = std::max(lv.peak, std::fabs(v));
            energy[i] += v * v;
        }
        sum += energy[i];
        windowSum += energy[i];
        if (i >= window) {
            windowSum -= energy[i - window];
        }
        best = std::max(best, windowSum);
    }
    lv.rms = std::sqrt(sum / std::max<size_t>(1, samples.size()));
    lv.loudest = std::sqrt(best / (double(window) * channels));
    return lv;
}

// A loop clicks when the step from its last sample back to its first is larger than the
// sound's own steps between neighbours near the join (with a little room for the lossy
// coding). Returns the worst ratio over the channels; under 1 is a clean join.
double JoinRoughness(const std::vector<int16_t>& samples, int channels) {
    const size_t frames = samples.size() / channels;
    const size_t span = std::min<size_t>(64, frames / 2);
    double worst = 0;
    for (int c = 0; c < channels; ++c) {
        auto at = [&](size_t i) { return double(samples[i * channels + c]); };
        double local = 0;
        for (size_t i = 0; i + 1 < span; ++i) {
            local = std::max(local, std::fabs(at(i + 1) - at(i)));
            local = std::max(local, std::fabs(at(frames - 1 - i) - at(frames - 2 - i)));
        }
        const double jump = std::fabs(at(0) - at(frames - 1));
        worst = std::max(worst, jump / (1.5 * local + 65.0));
    }
    return worst;
}

std::vector<int16_t> Samples(const platform::TSound& s) {
    const int16_t* p = s.GetSamples();
    return std::vector<int16_t>(p, p + s.GetFrames() * s.GetChannels());
}

TEST(SoundJoin, TellsAWholeCycleFromACutOne) {
    // 1000 samples of a sine: with a 100-sample period the loop holds ten whole cycles and
    // joins cleanly; with 97.5 it stops near a crest and jumps back to zero.
    auto sine = [](double period) {
        std::vector<int16_t> v(1000);
        for (size_t i = 0; i < v.size(); ++i) {
            v[i] = int16_t(std::lround(16000 * std::sin(2 * M_PI * double(i) / period)));
        }
        return v;
    };
    const std::vector<int16_t> clean = sine(100.0), cut = sine(97.5);
    EXPECT_LT(JoinRoughness(clean, 1), 1.0);
    EXPECT_GT(JoinRoughness(cut, 1), 1.0);
    // A click in either channel of a stereo sound counts.
    std::vector<int16_t> stereo;
    for (size_t i = 0; i < clean.size(); ++i) {
        stereo.push_back(clean[i]);
        stereo.push_back(cut[i]);
    }
    EXPECT_GT(JoinRoughness(stereo, 2), 1.0);
}

class GeneratedSound : public ::testing::TestWithParam<TSoundFile> {};

TEST_P(GeneratedSound, LoadsWithSoundInItAndLoopsCleanly) {
    const TSoundFile& f = GetParam();
    const platform::TSoundPtr sound = platform::LoadSound(f.path, f.loop);
    ASSERT_NE(sound, nullptr) << f.path << " is missing or does not decode";
    EXPECT_EQ(sound->IsLooping(), f.loop);
    EXPECT_EQ(sound->GetRate(), 44100);
    EXPECT_EQ(sound->GetChannels(), f.music ? 2 : 1);
    if (f.music) {
        // A loop of one to two minutes.
        EXPECT_GE(sound->GetLengthMs(), 60000);
        EXPECT_LE(sound->GetLengthMs(), 120000);
    } else {
        EXPECT_GE(sound->GetLengthMs(), 30);
        EXPECT_LE(sound->GetLengthMs(), 3000);
    }
    const std::vector<int16_t> samples = Samples(*sound);
    const TLevels lv = Measure(samples, sound->GetChannels(), sound->GetRate());
    // Not silence: peaks above -30 dBFS and real energy, yet no clipped samples.
    EXPECT_GT(lv.peak, 0.03) << f.path;
    EXPECT_GT(lv.rms, 0.003) << f.path;
    EXPECT_LT(lv.peak, 0.99) << f.path;
    if (f.loop) {
        EXPECT_LT(JoinRoughness(samples, sound->GetChannels()), 1.0) << f.path << " clicks";
    } else {
        // One-shots start and end quietly: no click as they begin or stop.
        EXPECT_LT(std::abs(samples.front()), 1000) << f.path;
        EXPECT_LT(std::abs(samples.back()), 300) << f.path;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFile, GeneratedSound, ::testing::ValuesIn(SoundFiles),
                         [](const ::testing::TestParamInfo<TSoundFile>& info) {
                             std::string name = info.param.path;
                             name = name.substr(name.rfind('/') + 1);
                             return name.substr(0, name.find('.'));
                         });

TEST(GeneratedSounds, MusicSitsUnderTheEffects) {
    // Loudness of the loudest 200 ms: every track stays under the typical effect, so that
    // the sounds of play are heard over the music.
    std::vector<double> effects, music;
    for (const TSoundFile& f : SoundFiles) {
        const platform::TSoundPtr sound = platform::LoadSound(f.path, f.loop);
        ASSERT_NE(sound, nullptr) << f.path;
        const TLevels lv = Measure(Samples(*sound), sound->GetChannels(), sound->GetRate());
        (f.music ? music : effects).push_back(lv.loudest);
    }
    std::sort(effects.begin(), effects.end());
    const double medianEffect = effects[effects.size() / 2];
    for (double m : music) {
        EXPECT_LT(m, medianEffect);
    }
}

}  // namespace
