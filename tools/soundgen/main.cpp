// soundgen: writes every sound effect and music track of the game's data tree from the
// recipes and note data in content/sound/, then decodes each file again to check it.
//
//   soundgen CONTENT_DIR OUT_DIR [--soundfont FILE]   generate, check and report
//   soundgen --check CONTENT_DIR OUT_DIR                only check and report what is there
//   soundgen --notes SONG_FILE                          print a song's notes, for composers
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "dsp.h"
#include "effect.h"
#include "ogg_file.h"
#include "song.h"
#include "song_renderer.h"

namespace fs = std::filesystem;
using namespace soundgen;

namespace {

struct TItem {
    std::string name;
    bool loop = false;
    bool music = false;
    double target = 0;  // effects: loudness of the loudest 200 ms; music: RMS
    std::string mix;    // effects: the band in the mix
};

std::vector<TItem> ListItems(const std::string& contentDir) {
    std::vector<TItem> items;
    for (const TEffectRecipe& r : ReadEffectRecipes(contentDir + "/effects.txt")) {
        items.push_back({r.name, r.loop, false, r.level, r.mix});
    }
    std::vector<std::string> songs;
    for (const auto& entry : fs::directory_iterator(contentDir)) {
        if (entry.path().extension() == ".song") {
            songs.push_back(entry.path().stem().string());
        }
    }
    std::sort(songs.begin(), songs.end());
    for (const std::string& s : songs) {
        items.push_back({s, true, true, ReadSong(contentDir + "/" + s + ".song", s).level, ""});
    }
    return items;
}

// How far the last sample jumps to the first, against the largest step between neighbours
// near either end: a loop clicks when the join jumps further than the sound itself moves.
struct TJoin {
    double jump = 0;
    double local = 0;
    bool ok = true;
};

TJoin MeasureJoin(const TDecoded& d) {
    TJoin j;
    const size_t frames = d.samples.size() / d.channels;
    const size_t span = std::min<size_t>(64, frames / 2);
    for (int c = 0; c < d.channels; ++c) {
        auto at = [&](size_t i) { return double(d.samples[i * d.channels + c]); };
        double local = 0;
        for (size_t i = 0; i + 1 < span; ++i) {
            local = std::max(local, std::fabs(at(i + 1) - at(i)));
            local = std::max(local, std::fabs(at(frames - 1 - i) - at(frames - 2 - i)));
        }
        const double jump = std::fabs(at(0) - at(frames - 1));
        j.jump = std::max(j.jump, jump);
        j.local = std::max(j.local, local);
        if (jump > 1.5 * local + 0.002) {
            j.ok = false;
        }
    }
    return j;
}

// Decodes one written file, prints its report line, and says whether it passes.
bool CheckFile(const std::string& path, const TItem& item) {
    try {
        const TDecoded d = ReadOgg(path);
        const TLevels lv = MeasureLevels(d.samples, d.channels);
        bool ok = d.rate == SampleRate && d.channels == (item.music ? 2 : 1);
        std::string problems;
        if (!ok) {
            problems += " wrong-format";
        }
        if (lv.peakDb < -30 || lv.rmsDb < -60) {
            ok = false;
            problems += " silent";
        }
        if (lv.peakDb > -0.5) {
            problems += " near-clipping";
        }
        std::string joinText = "      -";
        if (item.loop) {
            const TJoin join = MeasureJoin(d);
            char buf[64];
            std::snprintf(buf, sizeof buf, "%7.4f", join.jump);
            joinText = buf;
            if (!join.ok) {
                ok = false;
                problems += " clicks-at-loop";
            }
        }
        // A sound with sharp peaks may stay under its target rather than clip.
        const double reached = item.music ? lv.rmsDb : lv.loudDb;
        if (reached < item.target - 0.5) {
            char buf[64];
            std::snprintf(buf, sizeof buf, " (%.1f dB under target: peaks)", item.target - reached);
            problems += buf;
        }
        std::printf("%-16s %-5s %7.2f %7.1f %7.1f %7.1f %7.1f %s %s%s\n", item.name.c_str(),
                    item.loop ? "loop" : "once", lv.seconds, lv.peakDb, lv.rmsDb, lv.loudDb,
                    item.target, joinText.c_str(), ok ? "ok" : "FAIL:", problems.c_str());
        return ok;
    } catch (const std::exception& e) {
        std::printf("%-16s FAIL: %s\n", item.name.c_str(), e.what());
        return false;
    }
}

// The track under every level, and how loud the game plays music (its channel never goes
// over 0.8 of full volume).
const char* const MixReference = "gameplay1";
const double MusicVolumeDb = 20.0 * std::log10(0.8);

// Prints every sound's mix loudness against the gameplay music as heard in the game, and
// says whether each effect sits in its band.
bool CheckMix(const std::vector<TItem>& items, const std::string& outDir) {
    double musicDb = 0;
    try {
        const TDecoded music = ReadOgg(outDir + "/" + MixReference + ".ogg");
        musicDb = MeasureMixLoudness(music.samples, music.channels).typicalDb + MusicVolumeDb;
    } catch (const std::exception& e) {
        std::printf("mix: FAIL: %s\n", e.what());
        return false;
    }
    std::printf("\n%-16s %-9s %8s %8s %11s\n", "mix", "band", "loudness", "vs music", "band range");
    bool ok = true;
    for (const TItem& item : items) {
        try {
            const TDecoded d = ReadOgg(outDir + "/" + item.name + ".ogg");
            const TMixLoudness mix = MeasureMixLoudness(d.samples, d.channels);
            if (item.music) {
                std::printf("%-16s %-9s %8.1f %+8.1f %11s\n", item.name.c_str(), "music",
                            mix.typicalDb, mix.typicalDb + MusicVolumeDb - musicDb, "-");
                continue;
            }
            const TMixBand* band = FindMixBand(item.mix);
            const double over = mix.loudestDb - musicDb;
            const bool inside = band && over >= band->lowDb && over <= band->highDb;
            ok = ok && inside;
            std::printf("%-16s %-9s %8.1f %+8.1f %+5.0f..%+3.0f %s\n", item.name.c_str(),
                        item.mix.c_str(), mix.loudestDb, over, band ? band->lowDb : 0,
                        band ? band->highDb : 0, inside ? "ok" : "FAIL: outside its band");
        } catch (const std::exception& e) {
            std::printf("%-16s FAIL: %s\n", item.name.c_str(), e.what());
            ok = false;
        }
    }
    std::printf(
        "mix loudness: loudest 100 ms of an effect, typical (median) 100 ms of a track, bass\n"
        "weighted down, dBFS; vs music: over the gameplay music as the game plays it (x0.8)\n");
    return ok;
}

bool CheckAll(const std::vector<TItem>& items, const std::string& outDir) {
    std::printf("%-16s %-5s %7s %7s %7s %7s %7s %7s\n", "sound", "mode", "seconds", "peak", "rms",
                "loud", "target", "join");
    bool ok = true;
    for (const TItem& item : items) {
        ok = CheckFile(outDir + "/" + item.name + ".ogg", item) && ok;
    }
    std::printf(
        "levels in dBFS; loud = loudest 200 ms, bass weighted down; target = the loud level of "
        "an effect,\nthe rms level of a music track; join = step from the last sample to the "
        "first\n");
    return CheckMix(items, outDir) && ok;
}

// Written under a temporary name and renamed, so a failed run never leaves half a file that
// a later build would take for finished.
void WriteAtomically(const std::string& outDir, const std::string& name,
                     const std::vector<float>& samples, int channels, float quality) {
    const std::string final = outDir + "/" + name + ".ogg";
    const std::string temp = final + ".part";
    WriteOgg(temp, samples, channels, quality, name);
    fs::rename(temp, final);
}

int Run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool checkOnly = false;
    bool dumpNotes = false;
    std::string soundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--check") {
            checkOnly = true;
        } else if (args[i] == "--notes") {
            dumpNotes = true;
        } else if (args[i] == "--soundfont" && i + 1 < args.size()) {
            soundFont = args[++i];
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() == 1 && dumpNotes) {
        // For composers: the flattened notes of one song, to check voicings and timing.
        const fs::path songPath(positional[0]);
        const TSong song = ReadSong(songPath.string(), songPath.stem().string());
        for (const TSongNote& n : song.notes) {
            std::printf("%8.3f %6.3f ch%-2d key%-3d vel%d\n", n.beat, n.length, n.channel, n.key,
                        n.velocity);
        }
        return 0;
    }
    if (positional.size() != 2) {
        std::fprintf(stderr,
                     "usage: soundgen [--check] [--soundfont FILE] CONTENT_DIR OUT_DIR\n"
                     "       soundgen --notes SONG_FILE\n");
        return 2;
    }
    const std::string contentDir = positional[0];
    const std::string outDir = positional[1];
    const std::vector<TItem> items = ListItems(contentDir);
    if (checkOnly) {
        return CheckAll(items, outDir) ? 0 : 1;
    }

    fs::create_directories(outDir);
    for (const TEffectRecipe& r : ReadEffectRecipes(contentDir + "/effects.txt")) {
        WriteAtomically(outDir, r.name, RenderEffect(r), 1, 0.6f);
    }
    // Parse every song before the slow sound-font load, so a typo fails at once.
    std::vector<TSong> songs;
    for (const TItem& item : items) {
        if (item.music) {
            songs.push_back(ReadSong(contentDir + "/" + item.name + ".song", item.name));
        }
    }
    if (!songs.empty()) {
        TSongRenderer renderer(soundFont);
        for (const TSong& s : songs) {
            WriteAtomically(outDir, s.name, renderer.Render(s), 2, 0.45f);
        }
    }
    return CheckAll(items, outDir) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
}
