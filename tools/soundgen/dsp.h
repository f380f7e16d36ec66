#pragma once
// Small signal-processing kit for the sound generator: a seeded random source, biquad
// filters and level measurement. Everything here is deterministic so that the same recipe
// always gives the same bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int SampleRate = 44100;
constexpr double Pi = 3.14159265358979323846;

double ToDb(double amplitude);
double FromDb(double db);

// xorshift64*: our own generator, so no library version can change a sound.
class TRng {
  public:
    explicit TRng(uint64_t seed);
    uint64_t Next();
    double Uniform();  // [0, 1)
    double Range(double lo, double hi);
    double Bipolar();  // [-1, 1)

  private:
    uint64_t state;
};

// Stable across runs and machines, unlike std::hash.
uint64_t HashName(const std::string& name);

enum class TFilterKind { None, LowPass, HighPass, BandPass };

// Robert Bristow-Johnson's cookbook biquad; coefficients may be reset at any time for sweeps.
class TBiquad {
  public:
    void Set(TFilterKind kind, double freq, double q);
    double Process(double x);

  private:
    TFilterKind kind = TFilterKind::None;
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
};

// Takes out what lies below hearing, a DC offset above all: it only eats headroom, and in a
// loop it makes the seam step. Effects and songs are cleaned by this one filter.
class TDcBlocker {
  public:
    TDcBlocker();
    double Process(double x) { return filter.Process(x); }

  private:
    TBiquad filter;
};

struct TLevels {
    double seconds = 0;
    double peakDb = -200;
    double rmsDb = -200;   // over the whole file
    double loudDb = -200;  // loudest 200 ms window, bass-weighted down (see MeasureLevels)
};

// samples are interleaved with the given channel count.
TLevels MeasureLevels(const std::vector<float>& samples, int channels);

// The mix measure, one scale for effects and music: bass-weighted energy over 100 ms
// windows (about what the ear sums for a short sound), in dBFS. An effect is as loud as its
// loudest window; a track as its typical (median) window.
struct TMixLoudness {
    double loudestDb = -200;
    double typicalDb = -200;
};
TMixLoudness MeasureMixLoudness(const std::vector<float>& samples, int channels);

}  // namespace soundgen
