/*
 * Supplies the numeric groundwork for synthesis: decibel conversion, a seeded random stream, a
 * name hash for seeds, a sweepable second-order filter and two loudness meters. Both meters
 * high-pass each channel, square the result and add it into running totals, so a window's energy
 * is one subtraction. Filters and generators carry state from call to call, so samples must go
 * through them in order, and each separate signal needs an instance of its own.
 */
#include "dsp.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

double ToDb(double amplitude) {
    // The floor at -200 dB keeps silence finite instead of taking the logarithm of zero, so
    // callers can compare against it.
    return amplitude > 1e-10 ? 20.0 * std::log10(amplitude) : -200.0;
}

double FromDb(double db) {
    return std::pow(10.0, db / 20.0);
}

// A zero state would stay zero through every shift and xor, so a zero seed is swapped for a fixed
// nonzero one.
TRng::TRng(uint64_t seed) : state(seed ? seed : 0x9E3779B97F4A7C15ull) {}

uint64_t TRng::Next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1Dull;
}

double TRng::Uniform() {
    // Keeps the top 53 bits, as many as a double holds exactly, and scales by 2^-53, so the result
    // stays below 1 and log(1 - Uniform()) is finite.
    return (Next() >> 11) * (1.0 / 9007199254740992.0);
}

double TRng::Range(double lo, double hi) {
    return lo + (hi - lo) * Uniform();
}

double TRng::Bipolar() {
    return Uniform() * 2.0 - 1.0;
}

uint64_t HashName(const std::string& name) {
    uint64_t h = 0xcbf29ce484222325ull;
    // FNV-1a over the bytes; reading them as unsigned gives the same hash whether plain char is
    // signed or not.
    for (unsigned char c : name) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Changes only the coefficients and leaves z1 and z2 alone, so a sweep can call it in mid-signal
// without restarting the filter.
void TBiquad::Set(TFilterKind newKind, double freq, double q) {
    kind = newKind;
    if (kind == TFilterKind::None) {
        return;
    }
    // Keeps the corner between 10 Hz and 19845 Hz, below half the sample rate, and q above zero
    // because alpha divides by it.
    freq = std::clamp(freq, 10.0, SampleRate * 0.45);
    q = std::max(q, 0.05);
    const double w = 2.0 * Pi * freq / SampleRate;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    switch (kind) {
        case TFilterKind::LowPass:
            b0 = (1.0 - cw) / 2.0;
            b1 = 1.0 - cw;
            b2 = b0;
            break;
        case TFilterKind::HighPass:
            b0 = (1.0 + cw) / 2.0;
            b1 = -(1.0 + cw);
            b2 = b0;
            break;
        case TFilterKind::BandPass:  // constant 0 dB peak gain
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            break;
        case TFilterKind::None:
            break;
    }
    a1 = -2.0 * cw;
    a2 = 1.0 - alpha;
    // Dividing by a0 comes last, since the cases above fill in unnormalised values and Process
    // assumes a leading coefficient of 1.
    b0 /= a0;
    b1 /= a0;
    b2 /= a0;
    a1 /= a0;
    a2 /= a0;
}

double TBiquad::Process(double x) {
    if (kind == TFilterKind::None) {
        return x;
    }
    // Transposed direct form II: stays well behaved while coefficients sweep.
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
}

TDcBlocker::TDcBlocker() {
    filter.Set(TFilterKind::HighPass, 25.0, 0.707);
}

TLevels MeasureLevels(const std::vector<float>& samples, int channels) {
    TLevels levels;
    const size_t frames = channels > 0 ? samples.size() / channels : 0;
    if (frames == 0) {
        return levels;
    }
    levels.seconds = double(frames) / SampleRate;
    double peak = 0.0, sum = 0.0;
    for (float s : samples) {
        peak = std::max(peak, double(std::fabs(s)));
        sum += double(s) * s;
    }
    levels.peakDb = ToDb(peak);
    levels.rmsDb = ToDb(std::sqrt(sum / samples.size()));

    // Loudness as the ear judges short sounds: energy over 200 ms (a shorter sound counts
    // as quieter), with the deep bass that small speakers hardly play weighted down.
    std::vector<double> weighted(frames, 0.0);
    for (int c = 0; c < channels; ++c) {
        // A new filter for each channel, so no channel starts with the tail of the one before.
        TBiquad hp;
        hp.Set(TFilterKind::HighPass, 100.0, 0.5);
        for (size_t i = 0; i < frames; ++i) {
            const double y = hp.Process(samples[i * channels + c]);
            weighted[i] += y * y;
        }
    }
    const size_t window = SampleRate / 5;
    const size_t hop = SampleRate / 100;
    double best = 0.0;
    double run = 0.0;
    std::vector<double> prefix(frames + 1, 0.0);
    for (size_t i = 0; i < frames; ++i) {
        run += weighted[i];
        prefix[i + 1] = run;
    }
    for (size_t start = 0; start < frames; start += hop) {
        const size_t end = std::min(frames, start + window);
        best = std::max(best, prefix[end] - prefix[start]);
        if (end == frames) {
            break;
        }
    }
    // Divides by the full window even when fewer frames exist: a steady 50 ms sound fills a
    // quarter of it and reads about 6 dB lower.
    levels.loudDb = ToDb(std::sqrt(best / (double(window) * channels)));
    return levels;
}

TMixLoudness MeasureMixLoudness(const std::vector<float>& samples, int channels) {
    TMixLoudness mix;
    const size_t frames = channels > 0 ? samples.size() / channels : 0;
    if (frames == 0) {
        return mix;
    }
    std::vector<double> prefix(frames + 1, 0.0);
    // Frames are walked once with the channels interleaved, so each channel needs its own filter
    // state.
    std::vector<TBiquad> filters(channels);
    for (TBiquad& hp : filters) {
        hp.Set(TFilterKind::HighPass, 100.0, 0.5);
    }
    for (size_t i = 0; i < frames; ++i) {
        double energy = 0;
        for (int c = 0; c < channels; ++c) {
            const double y = filters[c].Process(samples[i * channels + c]);
            energy += y * y;
        }
        prefix[i + 1] = prefix[i] + energy;
    }
    const size_t window = SampleRate / 10;
    const size_t hop = SampleRate / 100;
    std::vector<double> levels;
    for (size_t start = 0; start < frames; start += hop) {
        const size_t end = std::min(frames, start + window);
        // A sound shorter than the window counts as its energy spread over the window.
        levels.push_back(ToDb(std::sqrt((prefix[end] - prefix[start]) / (double(window) * channels))));
        if (end == frames) {
            break;
        }
    }
    mix.loudestDb = *std::max_element(levels.begin(), levels.end());
    // Only the middle element has to be in place, so a partial sort is enough; with an even count
    // this picks the upper of the two middle windows.
    std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
    mix.typicalDb = levels[levels.size() / 2];
    return mix;
}

}  // namespace soundgen
