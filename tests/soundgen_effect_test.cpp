// The sound generator's effects and files: recipes and their errors, levelling, clean
// starts and loop joins, and Ogg Vorbis files that are the same bytes every build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "dsp.h"
#include "effect.h"
#include "ogg_file.h"
#include "test_support.h"

namespace {

using soundgen::TEffectRecipe;

// Goes through a real file because the reader takes a path. Each call overwrites the same
// effects.txt, whose name the error messages then carry.
std::vector<TEffectRecipe> ReadRecipes(const std::string& text) {
    const std::string path = test_support::TempPath("effects.txt");
    test_support::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
    return soundgen::ReadEffectRecipes(path);
}

// The fallback "no error" contains none of the expected messages, so a recipe that is wrongly
// accepted fails the search in the caller. An exception of another type passes through and fails
// the test itself.
std::string ErrorOf(const std::string& text) {
    try {
        ReadRecipes(text);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

TEST(EffectRecipes, ReadLayersAndRejectMistakesWithTheLine) {
    const std::vector<TEffectRecipe> recipes = ReadRecipes(
        "# comment\neffect beep length=0.5 level=-20\n"
        "  tone wave=square freq=440 freq_to=220 decay=0.2  # falling\n"
        "  noise color=pink filter=lowpass cutoff=800\n"
        "effect hum length=2 loop=1\n  tone freq=50 hold=3\n");
    ASSERT_EQ(recipes.size(), 2u);
    EXPECT_EQ(recipes[0].name, "beep");
    EXPECT_DOUBLE_EQ(recipes[0].level, -20);
    ASSERT_EQ(recipes[0].layers.size(), 2u);
    EXPECT_EQ(recipes[0].layers[0].wave, "square");
    EXPECT_DOUBLE_EQ(recipes[0].layers[0].freqTo, 220);
    EXPECT_EQ(recipes[0].layers[1].color, "pink");
    EXPECT_TRUE(recipes[1].loop);

    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"effect a\n  tone fre=440\n", "effects.txt:2: unknown setting 'fre'"},
        {"effect a\n  tone wave=organ\n", ":2: unknown wave 'organ'"},
        {"effect a\n  hum freq=50\n", ":2: unknown layer kind 'hum'"},
        {"effect a\n  noise filter=comb\n", ":2: unknown filter 'comb'"},
        {"effect a\n  tone freq=440 freq=880\n", ":2: 'freq' is given twice"},
        {"effect a\n  tone decay=0\n", ":2: a time, count or frequency is out of range"},
        {"effect a\n  tone freq=fast\n", ":2: 'fast' is not a number"},
        {"  tone freq=440\n", ":1: a layer must follow an 'effect' line"},
        {"effect a\n  tone\neffect a\n  tone\n", ":3: effect 'a' is defined twice"},
        {"effect a\neffect b\n  tone\n", ":1: effect 'a' has no layers"},
        {"effect a length=60\n  tone\n", ":1: length must be between"},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf(c.text);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n  gave: " << error;
    }
}

TEST(EffectRender, LevelsToTheTargetAndStartsAndEndsAtSilence) {
    const std::vector<TEffectRecipe> recipes = ReadRecipes(
        "effect soft length=1 level=-26\n  tone freq=440 attack=0 hold=0.2 decay=0.3\n"
        "effect loud length=1 level=-14\n  noise filter=bandpass cutoff=1000 decay=0.4\n"
        "effect spiky length=1 level=-6\n  noise decay=0.01\n");
    for (const TEffectRecipe& r : recipes) {
        const std::vector<float> samples = soundgen::RenderEffect(r);
        const soundgen::TLevels lv = soundgen::MeasureLevels(samples, 1);
        // A spike can only come up to just under full scale, not to its target.
        if (r.name == "spiky") {
            // The target is -6, so the loudness has to stay below -9.
            EXPECT_LT(lv.loudDb, r.level - 3);
        } else {
            EXPECT_NEAR(lv.loudDb, r.level, 0.1) << r.name;
        }
        EXPECT_LE(lv.peakDb, -1.4) << r.name;
        // Even a tone that starts at full strength fades in; the trimmed end fades out.
        EXPECT_EQ(samples.front(), 0.0f) << r.name;
        EXPECT_LT(std::fabs(samples.back()), 1e-4) << r.name;
        EXPECT_LT(lv.seconds, 0.7) << r.name << ": silence is trimmed";
    }
}

TEST(EffectRender, LoopsJoinSmoothlyAndKeepTheirLength) {
    // 61 Hz does not fit the 0.5 s loop a whole number of times: only the cross-fade saves
    // the join.
    const std::vector<TEffectRecipe> recipes = ReadRecipes(
        "effect hum length=0.5 level=-20 loop=1\n"
        "  tone wave=saw freq=61 attack=0 hold=2 decay=0.1 filter=lowpass cutoff=600\n"
        "  noise color=brown attack=0 hold=2 decay=0.1 db=-10\n");
    const std::vector<float> s = soundgen::RenderEffect(recipes[0]);
    // A loop keeps its full 0.5 s, without the trimming that one-shot effects get. hold=2 makes
    // both layers outlast it, so there is sound beyond the end to fade into the start.
    ASSERT_EQ(s.size(), size_t(soundgen::SampleRate / 2));
    // 61 Hz makes 30.5 cycles in 0.5 s, so plain ends would meet half a cycle apart. The largest
    // step between neighbouring samples is the yardstick: the jump from the last sample back to
    // the first may not exceed it.
    double largestStep = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        largestStep = std::max(largestStep, double(std::fabs(s[i] - s[i - 1])));
    }
    EXPECT_GT(std::fabs(s.front()), 1e-3) << "a loop is not faded to silence";
    EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
}

TEST(EffectRender, AHumThatRepeatsExactlyKeepsItsLevelThroughTheFold) {
    // 50 Hz fits 0.5 s exactly; folding its overhang in with an equal-power fade would swell
    // it by 3 dB in the middle of the fade.
    const std::vector<TEffectRecipe> recipes = ReadRecipes(
        "effect hum length=0.5 level=-20 loop=1\n  tone freq=50 attack=0 hold=2 decay=0.1\n");
    const std::vector<float> s = soundgen::RenderEffect(recipes[0]);
    // The energy of one whole cycle does not depend on where in the cycle the window starts, so
    // windows differ by level alone. The loop holds 25 such cycles.
    const size_t window = soundgen::SampleRate / 50;  // one cycle
    std::vector<double> levels;
    for (size_t at = 0; at + window <= s.size(); at += window) {
        double sum = 0;
        for (size_t i = at; i < at + window; ++i) {
            sum += double(s[i]) * s[i];
        }
        levels.push_back(sum);
    }
    const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
    // The sums are energies, so the root of their ratio is an amplitude ratio. A 3 dB swell would
    // double a window's energy, a root of about 1.41 and far over the 0.2 dB allowed.
    EXPECT_LT(soundgen::ToDb(std::sqrt(*high / *low)), 0.2);
}

TEST(OggFiles, SameSamplesGiveTheSameBytesAndDecodeBack) {
    // Interleaved, 20000 samples for each channel. The two differ in pitch and level, so swapped
    // channels would break the error limit below.
    std::vector<float> stereo;
    for (int i = 0; i < 20000; ++i) {
        stereo.push_back(0.5f * float(std::sin(i * 0.05)));
        stereo.push_back(0.25f * float(std::sin(i * 0.031)));
    }
    const std::string a = test_support::TempPath("a.ogg"), b = test_support::TempPath("b.ogg");
    soundgen::WriteOgg(a, stereo, 2, 0.5f, "test");
    soundgen::WriteOgg(b, stereo, 2, 0.5f, "test");
    // An Ogg stream carries a serial number, which encoders commonly pick at random; the files
    // match only if it is the same in both.
    EXPECT_EQ(test_support::ReadBytes(a), test_support::ReadBytes(b));

    const soundgen::TDecoded d = soundgen::ReadOgg(a);
    EXPECT_EQ(d.rate, soundgen::SampleRate);
    EXPECT_EQ(d.channels, 2);
    // Vorbis codes in blocks, so an exact count shows that no padding is left. The loop below also
    // relies on equal sizes.
    ASSERT_EQ(d.samples.size(), stereo.size());
    double worst = 0;
    for (size_t i = 0; i < stereo.size(); ++i) {
        worst = std::max(worst, double(std::fabs(d.samples[i] - stereo[i])));
    }
    EXPECT_LT(worst, 0.02);

    // Begins with the Ogg page mark but stops after 7 bytes, before a page header is complete, so
    // here the parsing has to fail. The missing path tests the opening instead.
    test_support::WriteBytes(b, {'O', 'g', 'g', 'S', 0, 1, 2});
    EXPECT_THROW(soundgen::ReadOgg(b), std::runtime_error);
    EXPECT_THROW(soundgen::ReadOgg(test_support::TempPath("missing.ogg")), std::runtime_error);
}

}  // namespace
