/*
 * Reads effect recipes from text and synthesises each to mono samples. An 'effect' line opens a
 * recipe and the layer lines after it are checked and attached to it. Rendering draws each repeat
 * of a layer into a buffer, removes its DC, then either folds it into a loop or sums it with the
 * others, and finally levels and limits the result. Randomness is seeded from the effect's name
 * and the layer's position, so a recipe renders the same way each time, while renaming an effect
 * or reordering its layers changes its random details.
 */
#include "effect.h"

#include <algorithm>
#include <cmath>

#include "dsp.h"

namespace soundgen {

namespace {

// Turns a filter name into its kind, with an empty name meaning no filter. ReadLayer calls it only
// to reject bad names early, and RenderLayerOnce calls it again for the value. There is no return
// after Fail, so the function depends on Fail not coming back.
TFilterKind ParseFilter(const TLine& line, const std::string& name) {
    if (name.empty()) {
        return TFilterKind::None;
    }
    if (name == "lowpass") {
        return TFilterKind::LowPass;
    }
    if (name == "highpass") {
        return TFilterKind::HighPass;
    }
    if (name == "bandpass") {
        return TFilterKind::BandPass;
    }
    line.Fail("unknown filter '" + name + "'");
}

// Builds a layer from one line, passing each field's own default as the fallback, so the defaults
// live only in TEffectLayer. It leaves the line member unset; the caller fills that in, and
// rendering needs it for messages.
TEffectLayer ReadLayer(const TLine& line) {
    static const std::vector<std::string> kinds = {"tone", "noise", "crackle", "bubbles"};
    TEffectLayer l;
    l.kind = line.words[0];
    if (std::find(kinds.begin(), kinds.end(), l.kind) == kinds.end()) {
        line.Fail("unknown layer kind '" + l.kind + "'");
    }
    TSettings s(line, 1);
    l.at = s.Number("at", l.at);
    l.attack = s.Number("attack", l.attack);
    l.hold = s.Number("hold", l.hold);
    l.decay = s.Number("decay", l.decay);
    l.curve = s.Number("curve", l.curve);
    l.db = s.Number("db", l.db);
    l.repeat = int(s.Number("repeat", l.repeat));
    l.every = s.Number("every", l.every);
    l.jitter = s.Number("jitter", l.jitter);
    l.pitchJitter = s.Number("pitch_jitter", l.pitchJitter);
    l.dbJitter = s.Number("db_jitter", l.dbJitter);
    l.wave = s.Text("wave", l.wave);
    l.freq = s.Number("freq", l.freq);
    l.freqTo = s.Number("freq_to", l.freqTo);
    l.sweep = s.Number("sweep", l.sweep);
    l.duty = s.Number("duty", l.duty);
    l.vibRate = s.Number("vib_rate", l.vibRate);
    l.vibDepth = s.Number("vib_depth", l.vibDepth);
    l.fmRatio = s.Number("fm_ratio", l.fmRatio);
    l.fmIndex = s.Number("fm_index", l.fmIndex);
    l.fmIndexTo = s.Number("fm_index_to", l.fmIndexTo);
    l.unison = int(s.Number("unison", l.unison));
    l.detune = s.Number("detune", l.detune);
    l.color = s.Text("color", l.color);
    l.rate = s.Number("rate", l.rate);
    l.click = s.Number("click", l.click);
    l.bubbleDecay = s.Number("bubble_decay", l.bubbleDecay);
    l.filter = s.Text("filter", l.filter);
    l.cutoff = s.Number("cutoff", l.cutoff);
    l.cutoffTo = s.Number("cutoff_to", l.cutoffTo);
    l.q = s.Number("q", l.q);
    l.amRate = s.Number("am_rate", l.amRate);
    l.amDepth = s.Number("am_depth", l.amDepth);
    l.drive = s.Number("drive", l.drive);
    // Has to follow the last read, so a new setting belongs above this call.
    s.CheckAllUsed();
    ParseFilter(line, l.filter);
    static const std::vector<std::string> waves = {"sine", "triangle", "square", "saw", "pulse"};
    if (std::find(waves.begin(), waves.end(), l.wave) == waves.end()) {
        line.Fail("unknown wave '" + l.wave + "'");
    }
    static const std::vector<std::string> colors = {"white", "pink", "brown"};
    if (std::find(colors.begin(), colors.end(), l.color) == colors.end()) {
        line.Fail("unknown noise colour '" + l.color + "'");
    }
    // These limits protect the later arithmetic: Envelope divides by decay, Glide divides by the
    // starting frequency, and the voice mix divides by the root of unison. Attack and hold may be
    // zero because Envelope then skips those stages.
    if (l.attack < 0 || l.hold < 0 || l.decay <= 0 || l.repeat < 1 || l.unison < 1 || l.freq <= 0 ||
        l.rate < 0) {
        line.Fail("a time, count or frequency is out of range");
    }
    return l;
}

// Band-limited step correction for the saw and pulse waves (polyBLEP).
double Blep(double t, double dt) {
    // Within one sample step dt of the wrap, this returns a curve running from 0 up to +1 just
    // before it and from -1 back to 0 just after. The saw subtracts it: at phase 0 the raw -1
    // becomes -1 - (-1) = 0, and just before the wrap 1 - 1 = 0, so the two sides meet.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Gives one sample of a wave for a phase already wrapped into [0, 1); dt is the phase step per
// sample, which sets how wide the edge correction is. Sine and triangle have no jumps and ignore
// it.
double Oscillator(const std::string& wave, double phase, double dt, double duty) {
    if (wave == "sine") {
        return std::sin(2.0 * Pi * phase);
    }
    if (wave == "triangle") {
        return 1.0 - 4.0 * std::fabs(phase - 0.5);
    }
    if (wave == "saw") {
        return 2.0 * phase - 1.0 - Blep(phase, dt);
    }
    // The clamp keeps a pulse from narrowing to nothing at either extreme.
    const double width = wave == "square" ? 0.5 : std::clamp(duty, 0.05, 0.95);
    double v = phase < width ? 1.0 : -1.0;
    v += Blep(phase, dt);
    // Shifts the phase so the falling edge at width lands on 0, where Blep expects a jump. The
    // sign is opposite to the rising edge above because this step goes down.
    v -= Blep(std::fmod(phase + 1.0 - width, 1.0), dt);
    return v;
}

// Noise source that draws one random number per sample and colours it with running state. One
// instance must serve a whole render, since pink and brown depend on the samples before.
class TNoise {
  public:
    TNoise(const std::string& color, uint64_t seed) : rng(seed), color(color) {}
    double Next() {
        const double w = rng.Bipolar();
        if (color == "white") {
            return w;
        }
        if (color == "brown") {
            // Sums the white noise into a slow wander; the factor 0.998 leaks a little away at
            // each step so the sum cannot drift off without limit.
            brown = (brown + 0.02 * w) * 0.998;
            return brown * 3.5;
        }
        // Paul Kellet's economy pink filter.
        p0 = 0.99765 * p0 + w * 0.0990460;
        p1 = 0.96300 * p1 + w * 0.2965164;
        p2 = 0.57000 * p2 + w * 1.0526913;
        return (p0 + p1 + p2 + w * 0.1848) * 0.25;
    }
    TRng rng;

  private:
    std::string color;
    double brown = 0, p0 = 0, p1 = 0, p2 = 0;
};

// Amplitude at t seconds after the layer starts, zero before the start and after the decay. With
// attack 0.002, hold 0, decay 0.1 and curve 2, t = 0.001 gives sin²(45°) = 0.5, and t = 0.052 is
// halfway down the decay, giving 0.5² = 0.25.
double Envelope(const TEffectLayer& l, double t) {
    if (t < 0) {
        return 0.0;
    }
    if (t < l.attack) {
        const double s = std::sin(0.5 * Pi * t / l.attack);
        return s * s;
    }
    t -= l.attack;
    if (t < l.hold) {
        return 1.0;
    }
    t -= l.hold;
    if (t >= l.decay) {
        return 0.0;
    }
    return std::pow(1.0 - t / l.decay, l.curve);
}

// Exponential glide from a to b over `span` seconds, then holding b.
double Glide(double a, double b, double t, double span) {
    // A target of zero or less means no glide, which is why freqTo and cutoffTo can default to 0.
    // Otherwise equal times give equal ratios: 440 to 880 passes about 622 at the halfway point.
    if (b <= 0 || span <= 0) {
        return a;
    }
    const double u = std::clamp(t / span, 0.0, 1.0);
    return a * std::pow(b / a, u);
}

// Synthesises one repeat of a layer and adds it to out. Random events are prepared first, then
// each sample passes through source, filter, tremolo, drive and envelope in that order. The start
// may be negative or the end may lie past the buffer; those samples are computed but not written.
void RenderLayerOnce(const TEffectLayer& l, double start, double pitch, double gain, uint64_t seed,
                     std::vector<double>& out) {
    const double length = l.attack + l.hold + l.decay;
    const double span = l.sweep > 0 ? l.sweep : length;
    const long first = std::lround(start * SampleRate);
    const long count = long(std::ceil(length * SampleRate));
    TNoise noise(l.color, seed);
    // A second stream for voice phases and burst times, kept apart from the noise samples so that
    // noise drawn inside the bursts does not move the events.
    TRng events(seed ^ 0xA5A5A5A5ull);
    TBiquad filter;
    const TFilterKind filterKind = ParseFilter(l.line, l.filter);
    std::vector<double> phases(l.unison, 0.0);
    for (int u = 0; u < l.unison; ++u) {
        phases[u] = u == 0 ? 0.0 : events.Uniform();  // unison voices start spread out
    }
    double fmPhase = 0.0;
    // Crackle and bubbles: short events at random times, each with its own shape.
    struct TEvent {
        long at;
        double amp, freq;
    };
    std::vector<TEvent> bursts;
    if (l.kind == "crackle" || l.kind == "bubbles") {
        double t = 0;
        while (true) {
            // Exponentially distributed gaps make the events independent of each other, averaging
            // rate per second: the default 20 gives a mean gap of 0.05 s. The lower bound avoids
            // dividing by a zero rate, which then yields practically no events.
            t += -std::log(1.0 - events.Uniform()) / std::max(l.rate, 1e-6);
            if (t >= length) {
                break;
            }
            const double amp = std::pow(events.Uniform(), 2.0);  // mostly small, a few loud
            // Glide serves here as a random pick, with the uniform number as its position, so
            // pitches spread evenly by ratio between freq and freqTo. The number is drawn for
            // crackle too, although only bubbles use the frequency.
            const double f = Glide(l.freq, l.freqTo > 0 ? l.freqTo : l.freq, events.Uniform(), 1.0);
            bursts.push_back({long(t * SampleRate), 0.2 + 0.8 * amp, f});
        }
    }
    std::vector<double> local(count, 0.0);
    for (const TEvent& b : bursts) {
        // Six time constants bring the exponential down to about 0.0025, some 52 dB below its
        // start, so cutting the burst there is hardly heard.
        const long n = long((l.kind == "crackle" ? l.click * 6 : l.bubbleDecay * 6) * SampleRate);
        double ph = 0.0;
        for (long i = 0; i < n && b.at + i < count; ++i) {
            const double tt = double(i) / SampleRate;
            if (l.kind == "crackle") {
                local[b.at + i] += b.amp * noise.Next() * std::exp(-tt / l.click);
            } else {
                // A bubble rings at its size's pitch, which rises as it reaches the surface.
                const double f = b.freq * pitch * (1.0 + 4.0 * tt / (l.bubbleDecay * 6));
                // Phase is accumulated because the frequency changes from sample to sample;
                // multiplying the current frequency by the time would bend the pitch wrongly.
                ph += f / SampleRate;
                // One millisecond of ramp, so that a bubble does not begin with a click.
                const double fadeIn = std::min(1.0, tt / 0.001);
                local[b.at + i] +=
                    b.amp * fadeIn * std::sin(2.0 * Pi * ph) * std::exp(-tt / l.bubbleDecay);
            }
        }
    }
    const double fmIndexTo = l.fmIndexTo >= 0 ? l.fmIndexTo : l.fmIndex;
    for (long i = 0; i < count; ++i) {
        const double t = double(i) / SampleRate;
        // Coefficients are refreshed every 32 samples, about 0.7 ms, to save work during sweeps.
        // Sample 0 qualifies, so the filter is set before its first use. The pitch factor moves
        // the cutoff along with the tone.
        if ((i & 31) == 0 && filterKind != TFilterKind::None) {
            filter.Set(filterKind, Glide(l.cutoff, l.cutoffTo, t, span) * pitch, l.q);
        }
        double v = 0.0;
        if (l.kind == "tone") {
            double f = Glide(l.freq, l.freqTo, t, span) * pitch;
            if (l.vibDepth != 0) {
                f *= std::pow(2.0, l.vibDepth / 12.0 * std::sin(2.0 * Pi * l.vibRate * t));
            }
            double pm = 0.0;
            if (l.fmRatio > 0) {
                // The modulation depth moves in a straight line and then holds its end value; the
                // default fmIndexTo of -1 was replaced by fmIndex above, which keeps it constant.
                const double index = l.fmIndex + (fmIndexTo - l.fmIndex) * std::min(1.0, t / span);
                fmPhase += f * l.fmRatio / SampleRate;
                fmPhase -= std::floor(fmPhase);
                // The index is in radians while oscillator phase is counted in cycles, hence the
                // division by 2 pi.
                pm = index * std::sin(2.0 * Pi * fmPhase) / (2.0 * Pi);
            }
            for (int u = 0; u < l.unison; ++u) {
                // Places the voices evenly from -0.5 to +0.5 of the detune: three voices at 10
                // cents sit at -5, 0 and +5. A single voice is handled apart because the formula
                // would divide by zero.
                const double spread = l.unison == 1 ? 0.0 : (double(u) / (l.unison - 1) - 0.5);
                const double fu = f * std::pow(2.0, spread * l.detune / 1200.0);
                const double dt = fu / SampleRate;
                // Modulation is added to a copy of the phase, so the stored phase keeps advancing
                // at the voice's own frequency. Wrapping with floor also handles a negative
                // modulation.
                double p = phases[u] + pm;
                p -= std::floor(p);
                v += Oscillator(l.wave, p, dt, l.duty);
                phases[u] += dt;
                phases[u] -= std::floor(phases[u]);
            }
            // Detuned voices add roughly in power, not amplitude, so the square root keeps
            // loudness about level as voices are added.
            v /= std::sqrt(double(l.unison));
        } else if (l.kind == "noise") {
            v = noise.Next();
        } else {
            v = local[i];
        }
        v = filter.Process(v);
        if (l.amDepth > 0) {
            // Starts at full gain and dips to 1 - amDepth half a cycle later: a depth of 0.4
            // swings between 1 and 0.6.
            v *= 1.0 - l.amDepth * (0.5 - 0.5 * std::cos(2.0 * Pi * l.amRate * t));
        }
        if (l.drive > 0) {
            // Dividing by tanh(drive) keeps an input of 1 at 1 while quieter parts are lifted:
            // with drive 3, 0.1 becomes about 0.29. The envelope and gain come afterwards, so a
            // fading layer keeps its distortion character.
            v = std::tanh(l.drive * v) / std::tanh(l.drive);
        }
        const long at = first + i;
        if (at >= 0 && at < long(out.size())) {
            out[at] += gain * Envelope(l, t) * v;
        }
    }
}

// A look-ahead peak limiter: the gain dips smoothly around each peak above the ceiling
// (2 ms to get down, 40 ms to come back) instead of clipping it.
void LimitPeaks(std::vector<float>& x, double ceiling) {
    const size_t n = x.size();
    std::vector<double> g(n, 1.0);
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        const double a = std::fabs(x[i]);
        if (a > ceiling) {
            g[i] = ceiling / a;
            any = true;
        }
    }
    // Leaving here also covers an empty buffer, for which n - 1 below would wrap around.
    if (!any) {
        return;
    }
    // Slopes per sample for a full swing of the gain between 0 and 1. A peak at twice the ceiling
    // needs gain 0.5, so the dip begins about 44 samples ahead and recovers over 882.
    const double down = 1.0 / (0.002 * SampleRate);
    const double up = 1.0 / (0.040 * SampleRate);
    // Backward pass: start dipping before each peak; forward pass: recover after it. Each
    // pass only lowers the gain, so every sample stays under the ceiling.
    for (size_t i = n - 1; i-- > 0;) {
        g[i] = std::min(g[i], g[i + 1] + down);
    }
    for (size_t i = 1; i < n; ++i) {
        g[i] = std::min(g[i], g[i - 1] + up);
    }
    for (size_t i = 0; i < n; ++i) {
        x[i] = float(x[i] * g[i]);
    }
}

// Adds one layer of a loop to `out`, its overhang cross-faded into its start so that the
// last sample is followed by what the layer would have made next. The fade keeps the power
// steady whatever the layer is: for noise (uncorrelated ends) it is the equal-power fade,
// for a hum that repeats exactly it is the plain sum-to-one fade that avoids a swell.
void FoldLoop(const std::vector<double>& layer, size_t loopFrames, size_t fadeFrames,
              std::vector<float>& out) {
    // Expects the layer to hold loopFrames + fadeFrames samples. These sums measure how alike the
    // start and the overhang are; a silent stretch or opposite signals count as unrelated.
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < fadeFrames; ++i) {
        ab += layer[i] * layer[loopFrames + i];
        aa += layer[i] * layer[i];
        bb += layer[loopFrames + i] * layer[loopFrames + i];
    }
    const double rho = aa > 0 && bb > 0 ? std::clamp(ab / std::sqrt(aa * bb), 0.0, 1.0) : 0.0;
    for (size_t i = 0; i < loopFrames; ++i) {
        double v = layer[i];
        if (i < fadeFrames) {
            const double t = 0.5 * Pi * double(i) / fadeFrames;
            const double a = std::sin(t), b = std::cos(t);
            // With rho 0 this is 1, leaving the sine and cosine weights as they are. With rho 1 it
            // equals 1 / (a + b), so the weights sum to one. At i = 0 the output is exactly
            // layer[loopFrames], the sample that follows the loop's last one.
            const double k = 1.0 / std::sqrt(1.0 + 2.0 * rho * a * b);
            v = k * (a * layer[i] + b * layer[loopFrames + i]);
        }
        out[i] += float(v);
    }
}

}  // namespace

// Exact-name lookup that returns null for an unknown band. The pointer refers to a static table,
// so it stays valid and the caller must not free it.
const TMixBand* FindMixBand(const std::string& name) {
    // Quiet: sounds that repeat all the time or hum under everything; interface: the
    // player's own clicks, which need only be heard; event: something happening on the
    // board; big: the moments a level turns on.
    static const TMixBand bands[] = {
        {"quiet", -10, 0}, {"interface", 0, 5}, {"event", 2, 7}, {"big", 4, 10}};
    for (const TMixBand& b : bands) {
        if (name == b.name) {
            return &b;
        }
    }
    return nullptr;
}

// Reads the recipes in file order, relying on each line having at least one word.
std::vector<TEffectRecipe> ReadEffectRecipes(const std::string& path) {
    std::vector<TEffectRecipe> recipes;
    for (const TLine& line : ReadLines(path)) {
        if (line.words[0] == "effect") {
            if (line.words.size() < 2) {
                line.Fail("an effect needs a name");
            }
            TEffectRecipe r;
            r.name = line.words[1];
            r.where = line;
            TSettings s(line, 2);
            r.length = s.Number("length", r.length);
            r.level = s.Number("level", r.level);
            r.loop = s.Number("loop", 0) != 0;
            r.mix = s.Text("mix", r.mix);
            s.CheckAllUsed();
            if (!FindMixBand(r.mix)) {
                line.Fail("mix must be quiet, interface, event or big");
            }
            if (r.length <= 0.01 || r.length > 30) {
                line.Fail("length must be between 0.01 and 30 seconds");
            }
            // Names must be unique because a name is both the output file's name and the source of
            // the random seed.
            for (const TEffectRecipe& other : recipes) {
                if (other.name == r.name) {
                    line.Fail("effect '" + r.name + "' is defined twice");
                }
            }
            recipes.push_back(r);
        } else {
            if (recipes.empty()) {
                line.Fail("a layer must follow an 'effect' line");
            }
            TEffectLayer layer = ReadLayer(line);
            layer.line = line;
            // Layers go to the latest recipe, which is why it is stored before its layers have
            // been read.
            recipes.back().layers.push_back(layer);
        }
    }
    // Checked after the loop, since a recipe's layers are complete only once the next effect line
    // or the end of the file is reached.
    for (const TEffectRecipe& r : recipes) {
        if (r.layers.empty()) {
            r.where.Fail("effect '" + r.name + "' has no layers");
        }
    }
    return recipes;
}

// Renders the layers, joins or trims the result, then sets its level. Loops gather directly in
// out, while one-shot effects gather in mix and are copied over after trimming.
std::vector<float> RenderEffect(const TEffectRecipe& recipe) {
    // A loop is rendered a little long; the overhang is cross-faded into its start.
    const double fade = recipe.loop ? std::min(0.5, recipe.length * 0.25) : 0.0;
    const size_t loopFrames = size_t(std::lround(recipe.length * SampleRate));
    const size_t fadeFrames = size_t(std::lround(fade * SampleRate));
    const size_t frames = loopFrames + fadeFrames;
    std::vector<double> mix(frames, 0.0);
    std::vector<float> out(recipe.loop ? loopFrames : 0, 0.0f);
    const uint64_t seed = HashName(recipe.name);
    for (size_t li = 0; li < recipe.layers.size(); ++li) {
        const TEffectLayer& l = recipe.layers[li];
        // Each layer has its own stream, so adding a layer at the end leaves the earlier ones
        // unchanged.
        TRng rng(seed + 7919 * (li + 1));
        std::vector<double> layer(frames, 0.0);
        for (int k = 0; k < l.repeat; ++k) {
            // Jitter only delays a repeat, while pitch (in semitones) and level (in dB) vary both
            // ways. Each repeat makes its draws even when the jitters are zero, so changing one
            // jitter amount does not disturb the other random values.
            const double start = l.at + k * l.every + l.jitter * rng.Uniform();
            const double pitch = std::pow(2.0, l.pitchJitter * rng.Bipolar() / 12.0);
            const double gain = FromDb(l.db + l.dbJitter * rng.Bipolar());
            RenderLayerOnce(l, start, pitch, gain, rng.Next(), layer);
        }
        // Runs before folding, straight through into the overhang. Filtering the finished loop
        // would start from empty state at its beginning but end settled, putting a step back at
        // the seam.
        TDcBlocker dcBlock;
        for (double& v : layer) {
            v = dcBlock.Process(v);
        }
        if (recipe.loop) {
            FoldLoop(layer, loopFrames, fadeFrames, out);
        } else {
            for (size_t i = 0; i < frames; ++i) {
                mix[i] += layer[i];
            }
        }
    }

    if (!recipe.loop) {
        double peak = 0.0;
        for (double v : mix) {
            peak = std::max(peak, std::fabs(v));
        }
        // Trim the inaudible end, then fade the last 10 ms so nothing stops with a step.
        size_t end = mix.size();
        // Drops the tail that is more than 60 dB below the peak, for example under 0.0005 when the
        // peak is 0.5.
        while (end > 0 && std::fabs(mix[end - 1]) < peak * 1e-3) {
            --end;
        }
        // Gives 10 ms back so that the fade falls on the faint tail. A sound still loud at its
        // full length has nothing to give back, and its own last 10 ms are faded.
        end = std::min(mix.size(), end + SampleRate / 100);
        out.assign(mix.begin(), mix.begin() + end);
        const size_t fadeOut = std::min(out.size(), size_t(SampleRate / 100));
        for (size_t i = 0; i < fadeOut; ++i) {
            out[out.size() - 1 - i] *= float(double(i) / fadeOut);
        }
        // About 1 ms of fade from zero at the start. Loops skip both fades, which would leave a
        // dip at the seam.
        const size_t fadeIn = std::min(out.size(), size_t(SampleRate / 1000));
        for (size_t i = 0; i < fadeIn; ++i) {
            out[i] *= float(double(i) / fadeIn);
        }
    }

    const TLevels levels = MeasureLevels(out, 1);
    // Silence measures -200 dB and has no usable gain, so it is rejected before the levelling
    // below.
    if (levels.peakDb < -150) {
        recipe.where.Fail("effect '" + recipe.name + "' is silent");
    }
    // Sharp transients (a crack, a click) may be limited by up to 6 dB to reach the target;
    // past that the level target gives way to clean peaks.
    double gainDb = recipe.level - levels.loudDb;
    // With a target of -16, loudness -30 and peak -5, the wish is +14 dB but the cap is -1.5 + 5 +
    // 6 = 9.5 dB. The peak then reaches +4.5 dB and the limiter takes 6 dB off it.
    gainDb = std::min(gainDb, -1.5 - levels.peakDb + 6.0);
    const float gain = float(FromDb(gainDb));
    for (float& v : out) {
        v *= gain;
    }
    // Must come after the gain, because the ceiling applies to the final level.
    LimitPeaks(out, FromDb(-1.5));
    return out;
}

}  // namespace soundgen
