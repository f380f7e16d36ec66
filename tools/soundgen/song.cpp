/*
 * Turns a text song file into a flat list of timed notes, sorted by beat. ReadSong first reads the
 * lines into parts, grooves and sections, parsing chords at once but keeping written melodies as
 * text. It then walks the play order and expands each section: ParseMacro handles written parts,
 * VoiceChord supplies keys for parts that follow the chords, and groove rows become drum hits.
 * Beats count from the section's start until the end of its expansion, when they are shifted to
 * song time and get swing and velocity variation. Chords and written parts must fill the section's
 * bars, or the song is refused.
 */
#include "song.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

#include "dsp.h"

namespace soundgen {

namespace {

// One chord and the time it holds. The beat counts from the section's start, and bass is a pitch
// class from 0 to 11 that equals the root unless the symbol names another after a slash.
struct TChord {
    double beat = 0, length = 0;
    std::vector<int> pitchClasses;  // root first
    int bass = 0;
};

// A one-bar drum pattern. The bar is divided evenly into steps, and hits has one character per
// step, so its length must equal steps; ReadSong refuses a row that differs.
struct TGroove {
    int steps = 16;
    struct TRow {
        int key = 0;
        int velocity = 0;  // 0: the drum part's
        std::string hits;  // one bar
    };
    std::vector<TRow> rows;
};

// A section as read, before expansion. Its chords are already timed, but written keeps the raw
// text by part name, because a part may be declared further down the file. Each text keeps its
// line so that later errors point at the right place.
struct TSection {
    std::string name;
    int bars = 1;
    std::vector<TChord> chords;
    std::map<std::string, std::vector<std::pair<TLine, std::string>>> written;  // by part
    std::vector<std::string> with;     // chord-style parts that play
    std::vector<std::string> grooves;  // one per bar, cycled
    TLine where;
};

// Keys of the General MIDI percussion set. Some names share a key: clap and snap are both 39,
// triangle and opentriangle both 81.
const std::map<std::string, int>& DrumKeys() {
    static const std::map<std::string, int> keys = {
        {"kick", 36},         {"rim", 37},    {"snare", 38},    {"clap", 39},      {"tom4", 41},
        {"hat", 42},          {"tom3", 45},   {"pedalhat", 44}, {"openhat", 46},   {"tom2", 47},
        {"crash", 49},        {"tom1", 50},   {"ride", 51},     {"bell", 53},      {"tamb", 54},
        {"cowbell", 56},      {"shaker", 70}, {"clave", 75},    {"woodblock", 76}, {"triangle", 81},
        {"opentriangle", 81}, {"snap", 39}};
    return keys;
}

// Reads one letter at i, in either case, and moves i past it. Accidentals are left to the caller,
// because chord symbols write a flat as 'b' while the macro language writes it as '-'.
int PitchClass(const TLine& line, const std::string& text, size_t& i) {
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (i >= text.size()) {
        line.Fail("missing note name in '" + text + "'");
    }
    const char c = char(std::tolower(text[i]));
    if (c < 'a' || c > 'g') {
        line.Fail("'" + text + "' does not start with a note name");
    }
    int pc = base[c - 'a'];
    ++i;
    return pc;
}

// Chord symbols: C, Am, F#m7, Bbmaj7, Gsus4, D/F#, Cadd9 ...
TChord ParseChord(const TLine& line, const std::string& symbol) {
    // Intervals in semitones above the root, in stacking order: a ninth is written as 2 and comes
    // last, so VoiceChord lands it above the other tones when it starts from the root.
    static const std::map<std::string, std::vector<int>> qualities = {
        {"", {0, 4, 7}},          {"m", {0, 3, 7}},      {"7", {0, 4, 7, 10}},
        {"maj7", {0, 4, 7, 11}},  {"m7", {0, 3, 7, 10}}, {"6", {0, 4, 7, 9}},
        {"m6", {0, 3, 7, 9}},     {"sus2", {0, 2, 7}},   {"sus4", {0, 5, 7}},
        {"7sus4", {0, 5, 7, 10}}, {"dim", {0, 3, 6}},    {"dim7", {0, 3, 6, 9}},
        {"m7b5", {0, 3, 6, 10}},  {"aug", {0, 4, 8}},    {"add9", {0, 4, 7, 2}},
        {"madd9", {0, 3, 7, 2}},  {"9", {0, 4, 10, 2}},  {"maj9", {0, 4, 11, 2}},
        {"m9", {0, 3, 10, 2}},    {"6/9", {0, 4, 9, 2}}};
    size_t i = 0;
    int root = PitchClass(line, symbol, i);
    if (i < symbol.size() && (symbol[i] == '#' || symbol[i] == 'b')) {
        // A flat adds 11 instead of subtracting 1, so the value never goes negative and % 12 gives
        // a valid pitch class: Bb is 11 + 11 = 22, which becomes 10.
        root += symbol[i] == '#' ? 1 : 11;
        ++i;
    }
    std::string rest = symbol.substr(i);
    int bass = root % 12;
    const size_t slash = rest.rfind('/');
    // Only the last slash can introduce a bass note, and "/9" belongs to the quality 6/9. D/F#
    // becomes pitch classes 2, 6 and 9 with the bass at 5 + 1 = 6.
    if (slash != std::string::npos && rest.substr(slash) != "/9") {
        std::string b = rest.substr(slash + 1);
        rest = rest.substr(0, slash);
        size_t j = 0;
        bass = PitchClass(line, b, j);
        if (j < b.size() && (b[j] == '#' || b[j] == 'b')) {
            bass += b[j] == '#' ? 1 : 11;
            ++j;
        }
        if (j != b.size()) {
            line.Fail("bad bass note in chord '" + symbol + "'");
        }
        bass %= 12;
    }
    auto q = qualities.find(rest);
    if (q == qualities.end()) {
        line.Fail("unknown chord '" + symbol + "'");
    }
    TChord chord;
    for (int iv : q->second) {
        chord.pitchClasses.push_back((root + iv) % 12);
    }
    chord.bass = bass;
    return chord;
}

// Chord lines: bars between '|', each bar shared equally by its words; '.' holds the chord.
std::vector<TChord> ParseChordLine(const TLine& line, const std::vector<std::string>& words,
                                   int beatsPerBar, double startBeat) {
    std::vector<TChord> chords;
    std::vector<std::vector<std::string>> bars(1);
    for (const std::string& w : words) {
        if (w == "|") {
            bars.emplace_back();
        } else {
            bars.back().push_back(w);
        }
    }
    // A closing '|' opens a bar that stays empty; it is dropped here, while any other empty bar is
    // an error.
    if (bars.back().empty()) {
        bars.pop_back();
    }
    double beat = startBeat;
    for (const auto& bar : bars) {
        if (bar.empty()) {
            line.Fail("empty bar in chord line");
        }
        // With 4 beats a bar, "Am . | F G |" gives Am at beat 0 for 4 beats, then F at 4 and G at
        // 6 for 2 beats each.
        const double share = double(beatsPerBar) / bar.size();
        for (const std::string& w : bar) {
            if (w == "." || w == "-") {
                // The list holds this line's chords only, so a line cannot begin by holding the
                // last chord of the line before.
                if (chords.empty()) {
                    line.Fail("'.' with no chord to hold");
                }
                chords.back().length += share;
            } else {
                TChord c = ParseChord(line, w);
                c.beat = beat;
                c.length = share;
                chords.push_back(c);
            }
            beat += share;
        }
    }
    return chords;
}

// Reads a note value at i and moves i past it. Digits divide a whole note of 4 beats, so "8" is
// 0.5; without digits the fallback stands. Each dot adds half of the amount added before it: "4."
// is 1.5 beats and "4.." is 1.75.
double ParseLength(const std::string& text, size_t& i, double fallback) {
    size_t j = i;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
        ++j;
    }
    double beats = fallback;
    if (j > i) {
        beats = 4.0 / std::stoi(text.substr(i, j - i));
    }
    double dot = beats / 2;
    while (j < text.size() && text[j] == '.') {
        beats += dot;
        dot /= 2;
        ++j;
    }
    i = j;
    return beats;
}

// Returns -1 without moving i when there are no digits, so callers can tell a missing number from
// 0. No sign is read, which leaves '-' free to mean a flat.
int ParseInt(const std::string& text, size_t& i) {
    size_t j = i;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
        ++j;
    }
    const int v = j > i ? std::stoi(text.substr(i, j - i)) : -1;
    i = j;
    return v;
}

// The macro language: o4 octave, < > octave down/up, l8 default length, v90 velocity,
// c d e f g a b with + or # sharp and - flat, then a length (4 a beat, 8 half a beat, a dot
// adds half), r rest, ^4 lengthens the previous note, [ceg]2 a chord, | checks the bar line.
struct TMacroState {
    std::vector<TSongNote> notes;
    // Indices rather than pointers, since notes may move its elements as it grows.
    std::vector<size_t> lastNotes;  // indices of the notes that ^ lengthens
    int octave = 4;
    int velocity = 90;
    double defaultLength = 1.0;
    double beat = 0.0;
};

// Reads one line of a part's notes; the state carries over to the part's next line.
void ParseMacro(const TLine& line, const std::string& text, const TSongPart& part, int beatsPerBar,
                TMacroState& state) {
    std::vector<TSongNote>& notes = state.notes;
    std::vector<size_t>& lastNotes = state.lastNotes;
    int& octave = state.octave;
    int& velocity = state.velocity;
    double& defaultLength = state.defaultLength;
    double& beat = state.beat;
    size_t i = 0;
    // The octave starts at c, with c4 as key 60. Accidentals shift the key without wrapping inside
    // the octave, so at o4 "c-" is 59 and "b+" is 72.
    auto readKey = [&](size_t& k) {
        int pc = PitchClass(line, text, k);
        while (k < text.size() && (text[k] == '+' || text[k] == '#' || text[k] == '-')) {
            pc += text[k] == '-' ? -1 : 1;
            ++k;
        }
        return 12 * (octave + 1) + pc;
    };
    while (i < text.size()) {
        const char c = char(std::tolower(text[i]));
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == 'o') {
            ++i;
            octave = ParseInt(text, i);
            // A missing number arrives as -1 and fails this check as well.
            if (octave < 0 || octave > 8) {
                line.Fail("octave out of range in '" + part.name + "'");
            }
        } else if (c == '<' || c == '>') {
            octave += c == '>' ? 1 : -1;
            ++i;
        } else if (c == 'l') {
            ++i;
            defaultLength = ParseLength(text, i, defaultLength);
        } else if (c == 'v') {
            ++i;
            velocity = std::clamp(ParseInt(text, i), 1, 127);
        } else if (c == '|') {
            ++i;
            // remainder gives the distance to the nearest bar line on either side, so a beat such
            // as 3.9999999, rounded by triplet lengths, still passes. Beats count from the
            // section's start.
            if (std::fabs(std::remainder(beat, beatsPerBar)) > 1e-6) {
                line.Fail("bar line in '" + part.name + "' at beat " + std::to_string(beat) +
                          ", not at the end of a bar");
            }
        } else if (c == 'r') {
            ++i;
            beat += ParseLength(text, i, defaultLength);
            // Forgetting the notes makes '^' after a rest an error; otherwise it would stretch a
            // note that the rest has already ended.
            lastNotes.clear();
        } else if (c == '^') {
            ++i;
            const double extra = ParseLength(text, i, defaultLength);
            if (lastNotes.empty()) {
                line.Fail("'^' with no note to lengthen in '" + part.name + "'");
            }
            // After a chord all its notes grow together, and the beat moves on by the same amount
            // so that the next note still starts where they end.
            for (size_t n : lastNotes) {
                notes[n].length += extra;
            }
            beat += extra;
        } else if (c == '[') {
            ++i;
            std::vector<int> keys;
            // Octave shifts inside the brackets end with them: at o4, "[ce>c]2" sounds keys 60, 64
            // and 72 for 2 beats, and the next note is in octave 4 again.
            const int savedOctave = octave;
            while (i < text.size() && text[i] != ']') {
                if (text[i] == '<' || text[i] == '>') {
                    octave += text[i] == '>' ? 1 : -1;
                    ++i;
                } else if (text[i] == ' ') {
                    ++i;
                } else {
                    keys.push_back(readKey(i));
                }
            }
            if (i >= text.size()) {
                line.Fail("unclosed '[' in '" + part.name + "'");
            }
            ++i;
            octave = savedOctave;
            const double len = ParseLength(text, i, defaultLength);
            lastNotes.clear();
            for (int key : keys) {
                lastNotes.push_back(notes.size());
                notes.push_back({beat, len, part.channel, key, velocity});
            }
            beat += len;
        } else if (c >= 'a' && c <= 'g') {
            const int key = readKey(i);
            const double len = ParseLength(text, i, defaultLength);
            lastNotes = {notes.size()};
            notes.push_back({beat, len, part.channel, key, velocity});
            beat += len;
        } else {
            line.Fail(std::string("unexpected '") + text[i] + "' in '" + part.name + "'");
        }
    }
}

// Picks concrete keys for a chord between low and high. It stacks the chord upward from each of
// its tones in the register's lowest octave, adds open variants for larger chords, and returns the
// candidate with the least cost, which favours small movement from prev. The keys ascend, and on a
// tie the earlier candidate wins.
std::vector<int> VoiceChord(const TChord& chord, int low, int high, const std::vector<int>& prev) {
    std::vector<std::vector<int>> candidates;
    const size_t n = chord.pitchClasses.size();
    for (int start = low; start < low + 12; ++start) {
        // The double % keeps the pitch class in 0..11 even for a negative key.
        const int pc = ((start % 12) + 12) % 12;
        auto it = std::find(chord.pitchClasses.begin(), chord.pitchClasses.end(), pc);
        if (it == chord.pitchClasses.end()) {
            continue;
        }
        size_t idx = size_t(it - chord.pitchClasses.begin());
        // Each further tone goes to the first matching key above the voice before it, following
        // the chord's list around in a circle: C major started from 55 gives 55, 60, 64.
        std::vector<int> v = {start};
        for (size_t k = 1; k < n; ++k) {
            const int next = chord.pitchClasses[(idx + k) % n];
            int key = v.back() + 1;
            while (((key % 12) + 12) % 12 != next) {
                ++key;
            }
            v.push_back(key);
        }
        if (v.back() <= high) {
            candidates.push_back(v);
        }
        // Drop-2: the second voice from the top an octave down, an open sound that keeps a
        // major seventh away from its root.
        if (n >= 4) {
            // Cmaj7 at 60, 64, 67, 71 becomes 55, 60, 64, 71. The sort restores ascending order,
            // which the range test and the voice-by-voice comparison in cost rely on.
            std::vector<int> d = v;
            d[n - 2] -= 12;
            std::sort(d.begin(), d.end());
            if (d.front() >= low && d.back() <= high) {
                candidates.push_back(d);
            }
        }
    }
    if (candidates.empty()) {
        // Too narrow a register for a closed chord: fall back to the lowest stacking.
        std::vector<int> v;
        // The upper limit is not enforced here: each tone takes its lowest key from low upward, so
        // the chord spans at most 11 semitones.
        for (int pc : chord.pitchClasses) {
            int key = low;
            while (((key % 12) + 12) % 12 != pc) {
                ++key;
            }
            v.push_back(key);
        }
        std::sort(v.begin(), v.end());
        return v;
    }
    auto cost = [&](const std::vector<int>& v) {
        double c = 0;
        // Voices a semitone (or a minor ninth) apart grind against each other.
        for (size_t a = 0; a < v.size(); ++a) {
            for (size_t b = a + 1; b < v.size(); ++b) {
                if ((v[b] - v[a]) % 12 == 1) {
                    c += 24;
                }
            }
        }
        // Pairs the voices in order and adds up their movement in semitones. From C at 55, 60, 64
        // to F, the stacking 57, 60, 65 costs 2 + 0 + 1 = 3 against 9 for 53, 57, 60, so it is
        // preferred.
        if (prev.size() == v.size()) {
            for (size_t k = 0; k < v.size(); ++k) {
                c += std::abs(v[k] - prev[k]);
            }
        } else {
            // Voices cannot be paired when the counts differ, as for the first chord. The average
            // key is compared instead, with the middle of the register or, after another chord,
            // with the midpoint of its outer voices.
            double centre = 0;
            for (int key : v) {
                centre += key;
            }
            const double target =
                prev.empty() ? (low + high) / 2.0 : double(prev.front() + prev.back()) / 2.0;
            c = std::fabs(centre / v.size() - target) * v.size();
        }
        return c;
    };
    return *std::min_element(candidates.begin(), candidates.end(),
                             [&](const auto& a, const auto& b) { return cost(a) < cost(b); });
}

// Unlike in the macro language, the octave follows the note, and nothing may come after it. f#3
// gives 12 * 4 + 5 + 1 = 54; c3 and c5, the default register of a part, are 48 and 72.
int ParseNoteName(const TLine& line, const std::string& text) {
    size_t i = 0;
    int pc = PitchClass(line, text, i);
    while (i < text.size() && (text[i] == '+' || text[i] == '#' || text[i] == '-')) {
        pc += text[i] == '-' ? -1 : 1;
        ++i;
    }
    const int octave = ParseInt(text, i);
    if (octave < 0 || i != text.size()) {
        line.Fail("'" + text + "' is not a note like c4 or f#3");
    }
    return 12 * (octave + 1) + pc;
}

// Builds a part from its settings and gives it a MIDI channel. nextChannel belongs to the caller
// and must run on from one part to the next, or two melodic parts would share a channel and with
// it their instrument.
TSongPart ReadPart(const TLine& line, int& nextChannel) {
    if (line.words.size() < 2) {
        line.Fail("a part needs a name");
    }
    TSongPart p;
    p.name = line.words[1];
    TSettings s(line, 2);
    p.style = s.Text("style", "");
    static const std::vector<std::string> styles = {"", "pad", "arp", "comp", "root", "drums"};
    if (std::find(styles.begin(), styles.end(), p.style) == styles.end()) {
        line.Fail("unknown style '" + p.style + "'");
    }
    p.program = int(s.Number("program", 0));
    p.bank = int(s.Number("bank", 0));
    p.volume = int(s.Number("volume", p.volume));
    p.pan = int(s.Number("pan", p.pan));
    p.reverb = int(s.Number("reverb", p.reverb));
    p.chorus = int(s.Number("chorus", p.chorus));
    p.velocity = int(s.Number("vel", p.velocity));
    p.human = int(s.Number("human", p.human));
    p.legato = s.Number("legato", p.legato);
    p.low = ParseNoteName(line, s.Text("low", "c3"));
    p.high = ParseNoteName(line, s.Text("high", "c5"));
    const std::string step = s.Text("step", "8");
    size_t i = 0;
    p.step = ParseLength(step, i, 0.5);
    p.grid = s.Text("grid", "");
    std::istringstream arp(s.Text("arp", "0 1 2 1"));
    std::string w;
    while (arp >> w) {
        // -1 stands for a rest; ReadSong skips steps with a negative index.
        p.arp.push_back(w == "-" ? -1 : int(ParseNumber(line, w)));
    }
    s.CheckAllUsed();
    // Channel 9, counted from 0, is the General MIDI drum channel. Melodic parts step over it, so
    // they get 0 to 8 and then 10 to 15, fifteen in all.
    if (p.style == "drums") {
        p.channel = 9;
    } else {
        if (nextChannel == 9) {
            ++nextChannel;
        }
        if (nextChannel > 15) {
            line.Fail("more than fifteen melodic parts");
        }
        p.channel = nextChannel++;
    }
    // ReadSong takes grid positions modulo the grid's size, so an empty grid would mean a division
    // by zero.
    if ((p.style == "comp" || p.style == "root") && p.grid.empty()) {
        line.Fail("a " + p.style + " part needs a grid");
    }
    return p;
}

}  // namespace

// Reads the whole file before expanding the sections in play order, so parts and grooves may stand
// after the sections that use them. The meter is an exception: chord lines are divided into beats
// as they are read, so it has to come before them.
TSong ReadSong(const std::string& path, const std::string& name) {
    TSong song;
    song.name = name;
    std::map<std::string, TGroove> grooves;
    std::vector<TSection> sections;
    std::vector<std::string> order;
    int nextChannel = 0;
    // An indented line belongs to the block opened by the last unindented one. Every unindented
    // line closes that block, even one that opens none itself.
    enum { None, InGroove, InSection } block = None;
    std::string current;
    const std::vector<TLine> lines = ReadLines(path);
    for (const TLine& line : lines) {
        const std::string& key = line.words[0];
        if (line.indent > 0) {
            if (block == InGroove) {
                // "shaker@50" plays that row at its own velocity instead of the part's.
                const size_t atSign = key.find('@');
                const std::string drumName = key.substr(0, atSign);
                const int rowVelocity = atSign == std::string::npos
                                            ? 0
                                            : int(ParseNumber(line, key.substr(atSign + 1)));
                auto drum = DrumKeys().find(drumName);
                if (drum == DrumKeys().end() || line.words.size() != 2) {
                    line.Fail("expected a drum name and one bar of hits");
                }
                TGroove& g = grooves[current];
                if (int(line.words[1].size()) != g.steps) {
                    line.Fail("groove row has " + std::to_string(line.words[1].size()) +
                              " steps, not " + std::to_string(g.steps));
                }
                g.rows.push_back({drum->second, rowVelocity, line.words[1]});
            } else if (block == InSection) {
                TSection& sec = sections.back();
                std::vector<std::string> rest(line.words.begin() + 1, line.words.end());
                if (key == "chords") {
                    // Further chord lines carry on where the last chord ended, so a long section
                    // can be spread over several lines.
                    const double start = sec.chords.empty()
                                             ? 0.0
                                             : sec.chords.back().beat + sec.chords.back().length;
                    for (const TChord& c : ParseChordLine(line, rest, song.beatsPerBar, start)) {
                        sec.chords.push_back(c);
                    }
                } else if (key == "with") {
                    sec.with.insert(sec.with.end(), rest.begin(), rest.end());
                } else if (key == "drums") {
                    sec.grooves.insert(sec.grooves.end(), rest.begin(), rest.end());
                } else {
                    // Any other word is taken as a part's name. A misspelt one is only noticed by
                    // findPart, once the order plays this section.
                    std::string text;
                    for (const std::string& w : rest) {
                        text += " " + w;
                    }
                    sec.written[key].push_back({line, text});
                }
            } else {
                line.Fail("indented line outside a groove or section");
            }
            continue;
        }
        block = None;
        if (key == "tempo") {
            song.tempo = ParseNumber(line, line.words.at(1));
        } else if (key == "meter") {
            song.beatsPerBar = int(ParseNumber(line, line.words.at(1)));
        } else if (key == "swing") {
            song.swing = ParseNumber(line, line.words.at(1));
        } else if (key == "level") {
            song.level = ParseNumber(line, line.words.at(1));
        } else if (key == "tail") {
            song.tail = ParseNumber(line, line.words.at(1));
        } else if (key == "reverb") {
            TSettings s(line, 1);
            song.reverbRoom = s.Number("room", song.reverbRoom);
            song.reverbDamp = s.Number("damp", song.reverbDamp);
            song.reverbWidth = s.Number("width", song.reverbWidth);
            song.reverbLevel = s.Number("level", song.reverbLevel);
            s.CheckAllUsed();
        } else if (key == "part") {
            song.parts.push_back(ReadPart(line, nextChannel));
        } else if (key == "groove") {
            if (line.words.size() < 2) {
                line.Fail("a groove needs a name");
            }
            TSettings s(line, 2);
            current = line.words[1];
            grooves[current].steps = int(s.Number("steps", 16));
            s.CheckAllUsed();
            block = InGroove;
        } else if (key == "section") {
            if (line.words.size() < 2) {
                line.Fail("a section needs a name");
            }
            TSection sec;
            sec.name = line.words[1];
            sec.where = line;
            TSettings s(line, 2);
            sec.bars = int(s.Number("bars", 4));
            s.CheckAllUsed();
            sections.push_back(sec);
            block = InSection;
        } else if (key == "order") {
            order.insert(order.end(), line.words.begin() + 1, line.words.end());
        } else {
            line.Fail("unknown word '" + key + "'");
        }
    }
    if (order.empty()) {
        throw std::runtime_error(path + ": no 'order' line");
    }

    // The reference points into song.parts, which must not grow while it is in use. Fail has to
    // throw, since no value is returned after it.
    auto findPart = [&](const TLine& line, const std::string& partName) -> const TSongPart& {
        for (const TSongPart& p : song.parts) {
            if (p.name == partName) {
                return p;
            }
        }
        line.Fail("no part called '" + partName + "'");
    };

    // One generator, seeded from the name, serves the whole song. A repeated section therefore
    // draws new velocity offsets each time, and adding a note changes the draws of those after it.
    TRng rng(HashName(name));
    double sectionStart = 0.0;
    for (const std::string& sectionName : order) {
        auto sec = std::find_if(sections.begin(), sections.end(),
                                [&](const TSection& s) { return s.name == sectionName; });
        if (sec == sections.end()) {
            throw std::runtime_error(path + ": the order names an unknown section '" + sectionName +
                                     "'");
        }
        const double sectionBeats = double(sec->bars) * song.beatsPerBar;
        if (!sec->chords.empty()) {
            const double chordBeats = sec->chords.back().beat + sec->chords.back().length;
            // Shares such as 4/3 of a beat need not add up exactly, hence the tolerance.
            if (std::fabs(chordBeats - sectionBeats) > 1e-6) {
                sec->where.Fail("the chords of section '" + sec->name + "' last " +
                                std::to_string(chordBeats) + " beats, not " +
                                std::to_string(sectionBeats));
            }
        }
        std::vector<TSongNote> notes;
        for (const auto& [partName, lines] : sec->written) {
            const TLine& first = lines.front().first;
            const TSongPart& part = findPart(first, partName);
            if (!part.style.empty()) {
                first.Fail("part '" + partName + "' plays from the chords; use 'with'");
            }
            // Each playing of a section starts its written parts afresh, with octave 4, one-beat
            // notes and the part's velocity. Only lines of the same part within the section carry
            // state over.
            TMacroState state;
            state.velocity = part.velocity;
            for (const auto& [line, text] : lines) {
                ParseMacro(line, text, part, song.beatsPerBar, state);
            }
            if (std::fabs(state.beat - sectionBeats) > 1e-6) {
                lines.back().first.Fail("part '" + partName + "' in section '" + sec->name +
                                        "' lasts " + std::to_string(state.beat) + " beats, not " +
                                        std::to_string(sectionBeats));
            }
            // Applied after the length check, because legato changes how long notes sound and not
            // where the next one begins.
            for (TSongNote& n : state.notes) {
                n.length *= part.legato;
            }
            notes.insert(notes.end(), state.notes.begin(), state.notes.end());
        }
        for (const std::string& partName : sec->with) {
            const TSongPart& part = findPart(sec->where, partName);
            if (part.style.empty() || part.style == "drums") {
                sec->where.Fail("part '" + partName + "' does not play from the chords");
            }
            if (sec->chords.empty()) {
                sec->where.Fail("section '" + sec->name + "' has no chords for '" + partName + "'");
            }
            // Carrying the voicing from chord to chord lets VoiceChord keep the movement small; it
            // starts empty for each part in each section.
            std::vector<int> voicing;
            for (const TChord& chord : sec->chords) {
                voicing = VoiceChord(chord, part.low, part.high, voicing);
                if (part.style == "pad") {
                    for (int key : voicing) {
                        notes.push_back({chord.beat, chord.length * part.legato, part.channel, key,
                                         part.velocity});
                    }
                    continue;
                }
                const int steps = int(std::lround(chord.length / part.step));
                for (int s = 0; s < steps; ++s) {
                    const double beat = chord.beat + s * part.step;
                    // Steps are counted from the section's start, so the pattern runs on across
                    // chord changes. With half-beat steps, beat 4.5 is step 9, and an arp of 4
                    // entries plays entry 1 there.
                    const int global = int(std::lround(beat / part.step));
                    if (part.style == "arp") {
                        const int idx = part.arp[size_t(global) % part.arp.size()];
                        if (idx < 0) {
                            continue;
                        }
                        const int n = int(voicing.size());
                        // An index past the top voice climbs by octaves: with 3 voices, index 4 is
                        // voice 1 an octave up.
                        const int key = voicing[idx % n] + 12 * (idx / n);
                        notes.push_back(
                            {beat, part.step * part.legato, part.channel, key, part.velocity});
                        continue;
                    }
                    const char hit = part.grid[size_t(global) % part.grid.size()];
                    // A '-' on the first step of a chord stays silent, since the hit before it
                    // stopped at the chord change.
                    if (hit == '.' || hit == '-') {  // a rest, or the last hit ringing on
                        continue;
                    }
                    const int vel = std::clamp(part.velocity + (hit == 'X'   ? 20
                                                                : hit == 'o' ? -25
                                                                             : 0),
                                               1, 127);
                    // Hits ring until the next hit or the chord change.
                    int ring = 1;
                    // With half-beat steps, a hit followed by "--." gets ring 3, which is 1.5
                    // beats before legato.
                    while (s + ring < steps &&
                           part.grid[size_t(global + ring) % part.grid.size()] == '-') {
                        ++ring;
                    }
                    const double len = ring * part.step * part.legato;
                    if (part.style == "comp") {
                        for (int key : voicing) {
                            notes.push_back({beat, len, part.channel, key, vel});
                        }
                    } else {
                        // The bass is the lowest key from the part's low upward that matches the
                        // chord's bass; the part's high plays no role. For D/F# with low at 36
                        // that is 42, 'O' gives 54, and 'f' gives 45, the first A above the bass.
                        int bass = part.low;
                        while (bass % 12 != chord.bass) {
                            ++bass;
                        }
                        const int root = chord.pitchClasses[0];
                        int fifth = bass;
                        while (fifth % 12 != (root + 7) % 12) {
                            ++fifth;
                        }
                        const int key = hit == 'f' ? fifth : hit == 'O' ? bass + 12 : bass;
                        notes.push_back({beat, len, part.channel, key, vel});
                    }
                }
            }
        }
        if (!sec->grooves.empty()) {
            const TSongPart* drums = nullptr;
            for (const TSongPart& p : song.parts) {
                if (p.style == "drums") {
                    drums = &p;
                }
            }
            if (!drums) {
                sec->where.Fail("drums in a song with no drum part");
            }
            for (int bar = 0; bar < sec->bars; ++bar) {
                // The list of grooves repeats over the bars: four names in an eight-bar section
                // put the fourth in bars 4 and 8. A '-' leaves its bar without drums.
                const std::string& gname = sec->grooves[size_t(bar) % sec->grooves.size()];
                if (gname == "-") {
                    continue;
                }
                auto g = grooves.find(gname);
                if (g == grooves.end()) {
                    sec->where.Fail("no groove called '" + gname + "'");
                }
                // With 4 beats a bar, 16 steps are 0.25 beats each, so step 6, counted from 0,
                // falls on beat 1.5.
                const double stepBeats = double(song.beatsPerBar) / g->second.steps;
                for (const TGroove::TRow& row : g->second.rows) {
                    const int base = row.velocity > 0 ? row.velocity : drums->velocity;
                    for (size_t s = 0; s < row.hits.size(); ++s) {
                        const char hit = row.hits[s];
                        if (hit == '.') {
                            continue;
                        }
                        // Only '.' is silent in a groove; any other character strikes, and just X
                        // and o change the velocity.
                        const int accent = hit == 'X' ? 22 : hit == 'o' ? -30 : 0;
                        const int vel = std::clamp(base + accent, 1, 127);
                        notes.push_back({bar * double(song.beatsPerBar) + s * stepBeats, 0.25,
                                         drums->channel, row.key, vel});
                    }
                }
            }
        }
        for (TSongNote& n : notes) {
            n.beat += sectionStart;
            // Swing the off-beat eighths, and let no two hits sound machine-identical.
            const double frac = n.beat - std::floor(n.beat);
            // Only notes halfway through a beat move: with swing 0.6, beat 2.5 becomes 2.6, while
            // sixteenths at .25 and .75 stay. A swing of 0.5 changes nothing, and note lengths are
            // left alone.
            if (std::fabs(frac - 0.5) < 1e-6) {
                n.beat += song.swing - 0.5;
            }
            int human = 6;
            // A note carries only its channel, so the part's setting is looked up through that.
            for (const TSongPart& p : song.parts) {
                if (p.channel == n.channel) {
                    human = p.human;
                }
            }
            // A part with human 0 uses no random draw and keeps its velocities as they are.
            if (human > 0) {
                n.velocity =
                    std::clamp(n.velocity + int(std::lround(rng.Bipolar() * human)), 1, 127);
            }
            song.notes.push_back(n);
        }
        sectionStart += sectionBeats;
    }
    // The sum of the section lengths and not the end of the last note, so closing rests count.
    song.lengthBeats = sectionStart;
    // Notes were gathered part by part and are not yet in time order. The stable sort keeps notes
    // on the same beat in the order they were added, whichever standard library is used.
    std::stable_sort(song.notes.begin(), song.notes.end(),
                     [](const TSongNote& a, const TSongNote& b) { return a.beat < b.beat; });
    return song;
}

}  // namespace soundgen
