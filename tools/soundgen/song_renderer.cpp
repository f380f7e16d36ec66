/*
 * Renders a song's timed notes into a stereo loop with FluidSynth. The constructor builds one
 * synth and loads the font into it, and each Render call reuses both, so calls must run one after
 * another. Render resets the synth, sets up the part channels, turns notes into on and off events
 * at sample frames, and alternates between rendering up to an event and sending it. The raw audio
 * then has its offset removed, its tail folded into the start and its level set, in that order.
 */
#include "song_renderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "dsp.h"

namespace soundgen {

// Plain handles with no destructor of their own: the renderer has to free them, in its destructor
// or before its constructor throws.
struct TSongRenderer::TState {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    int font = -1;
};

TSongRenderer::TSongRenderer(const std::string& soundFontPath) : state(std::make_unique<TState>()) {
    // A null handler drops these three kinds of message; errors still reach FluidSynth's default
    // log.
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    // The synth takes its sample rate from the settings when it is created, so they are filled in
    // first.
    state->settings = new_fluid_settings();
    fluid_settings_setnum(state->settings, "synth.sample-rate", SampleRate);
    fluid_settings_setint(state->settings, "synth.polyphony", 256);
    fluid_settings_setint(state->settings, "synth.cpu-cores", 1);
    fluid_settings_setint(state->settings, "synth.reverb.active", 1);
    fluid_settings_setint(state->settings, "synth.chorus.active", 1);
    fluid_settings_setnum(state->settings, "synth.gain", 0.4);
    state->synth = new_fluid_synth(state->settings);
    if (!state->synth) {
        // A destructor does not run for an object whose constructor throws, so each failure path
        // here frees what exists so far.
        delete_fluid_settings(state->settings);
        throw std::runtime_error("FluidSynth could not start");
    }
    state->font = fluid_synth_sfload(state->synth, soundFontPath.c_str(), 1);
    if (state->font == FLUID_FAILED) {
        delete_fluid_synth(state->synth);
        delete_fluid_settings(state->settings);
        throw std::runtime_error(soundFontPath + ": not a readable SoundFont");
    }
}

TSongRenderer::~TSongRenderer() {
    // The synth goes first because it still refers to the settings.
    delete_fluid_synth(state->synth);
    delete_fluid_settings(state->settings);
}

std::vector<float> TSongRenderer::Render(const TSong& song) {
    fluid_synth_t* synth = state->synth;
    // Every song starts from silence with clean controllers and an empty reverb.
    fluid_synth_system_reset(synth);
    // Group -1 means all reverb groups. Set for every song, or the previous song's room would
    // carry over.
    fluid_synth_set_reverb_group_roomsize(synth, -1, song.reverbRoom);
    fluid_synth_set_reverb_group_damp(synth, -1, song.reverbDamp);
    // FluidSynth's width runs from 0 to 100, so a song's 0.8 becomes 80.
    fluid_synth_set_reverb_group_width(synth, -1, song.reverbWidth * 100.0);
    fluid_synth_set_reverb_group_level(synth, -1, song.reverbLevel);
    for (const TSongPart& p : song.parts) {
        if (p.style == "drums") {
            fluid_synth_set_channel_type(synth, p.channel, CHANNEL_TYPE_DRUM);
            // Drum kits sit in bank 128, so the part's own bank is ignored and its program picks
            // the kit.
            if (fluid_synth_program_select(synth, p.channel, state->font, 128, p.program) !=
                FLUID_OK) {
                throw std::runtime_error(song.name + ": the sound font has no drum kit " +
                                         std::to_string(p.program));
            }
        } else {
            fluid_synth_set_channel_type(synth, p.channel, CHANNEL_TYPE_MELODIC);
            if (fluid_synth_program_select(synth, p.channel, state->font, p.bank, p.program) !=
                FLUID_OK) {
                throw std::runtime_error(song.name + ": the sound font has no program " +
                                         std::to_string(p.program) + " for part " + p.name);
            }
        }
        // Controllers 7, 10, 91 and 93 are volume, pan, reverb send and chorus send. FluidSynth
        // refuses values outside 0..127, and the result is not checked here, hence the clamps.
        fluid_synth_cc(synth, p.channel, 7, std::clamp(p.volume, 0, 127));
        fluid_synth_cc(synth, p.channel, 10, std::clamp(p.pan, 0, 127));
        fluid_synth_cc(synth, p.channel, 91, std::clamp(p.reverb, 0, 127));
        fluid_synth_cc(synth, p.channel, 93, std::clamp(p.chorus, 0, 127));
    }

    struct TEvent {
        long frame;
        bool on;
        int channel, key, velocity;
    };
    std::vector<TEvent> events;
    // Converts from the absolute beat, so rounding errors do not add up: at tempo 120, beat 3 is
    // 1.5 seconds, rounded once to a frame.
    auto toFrame = [&](double beat) { return long(std::lround(song.Seconds(beat) * SampleRate)); };
    for (const TSongNote& n : song.notes) {
        const long on = toFrame(n.beat);
        // Even a note that rounds to nothing lasts one frame, which keeps its off after its on.
        const long off = std::max(on + 1, toFrame(n.beat + n.length));
        events.push_back({on, true, n.channel, n.key, n.velocity});
        events.push_back({off, false, n.channel, n.key, 0});
    }
    // Offs first at equal times, so a repeated note is released before it is struck again.
    std::stable_sort(events.begin(), events.end(), [](const TEvent& a, const TEvent& b) {
        return a.frame != b.frame ? a.frame < b.frame : (!a.on && b.on);
    });

    const long loopFrames = toFrame(song.lengthBeats);
    // The fold adds each tail frame to one loop frame, so the tail cannot be longer than the loop:
    // a 4 second loop with a tail of 6 renders 8 seconds in all.
    const long tailFrames = std::min(loopFrames, long(song.tail * SampleRate));
    const long total = loopFrames + tailFrames;
    std::vector<float> left(total, 0.0f), right(total, 0.0f);
    long done = 0;
    auto renderTo = [&](long frame) {
        // Events past the buffer's end render only up to it, and a frame already reached renders
        // nothing.
        frame = std::min(frame, total);
        while (done < frame) {
            const int n = int(std::min<long>(frame - done, 4096));
            fluid_synth_write_float(synth, n, left.data() + done, 0, 1, right.data() + done, 0, 1);
            done += n;
        }
    };
    for (const TEvent& e : events) {
        renderTo(e.frame);
        if (e.on) {
            fluid_synth_noteon(synth, e.channel, e.key, e.velocity);
        } else {
            fluid_synth_noteoff(synth, e.channel, e.key);
        }
    }
    renderTo(total);
    fluid_synth_all_sounds_off(synth, -1);
    // Some of the sound font's samples (the pads) sit off zero. Cleaned before the fold, the
    // ringing tail carries on from the song's end as it would played round again.
    for (std::vector<float>* channel : {&left, &right}) {
        // A new blocker for each channel, so nothing from the left carries into the right.
        TDcBlocker dcBlock;
        for (float& v : *channel) {
            v = float(dcBlock.Process(v));
        }
    }

    std::vector<float> out(size_t(loopFrames) * 2);
    for (long i = 0; i < loopFrames; ++i) {
        float l = left[i], r = right[i];
        if (i < tailFrames) {
            // With 1000 loop frames and 300 tail frames, frame 1000 is added to frame 0 and frame
            // 1299 to frame 299; frames 300 to 999 stay as they are.
            l += left[loopFrames + i];
            r += right[loopFrames + i];
        }
        out[2 * i] = l;
        out[2 * i + 1] = r;
    }
    // Measured after the fold, which changes both RMS and peak.
    const TLevels levels = MeasureLevels(out, 2);
    if (levels.peakDb < -150) {
        throw std::runtime_error(song.name + ": the song is silent");
    }
    // The smaller gain wins, so the peak never passes -1 dBFS even if the target is missed. With
    // level -24, RMS -30 and peak -4, the target asks for +6 dB but the peak allows +3, giving an
    // RMS of -27.
    const double gainDb = std::min(song.level - levels.rmsDb, -1.0 - levels.peakDb);
    const float gain = float(FromDb(gainDb));
    for (float& v : out) {
        v *= gain;
    }
    return out;
}

}  // namespace soundgen
