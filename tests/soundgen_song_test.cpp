// The sound generator's note data: the melody macro language, chords and their voicings,
// drum grooves, and the errors a composer gets for a wrong bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "dsp.h"
#include "song.h"
#include "song_renderer.h"
#include "test_support.h"

namespace {

using soundgen::TSong;
using soundgen::TSongNote;

// The text goes through a real file because errors quote the file name and line, which the error
// tests look for.
TSong ReadText(const std::string& text) {
    const std::string path = test_support::TempPath("piece.song");
    test_support::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
    return soundgen::ReadSong(path, "piece");
}

// An accepted text gives a string that matches none of the expected messages, so it fails the test
// as a wrong message would. Exceptions of other types are not caught and fail the test by
// themselves.
std::string ErrorOf(const std::string& text) {
    try {
        ReadText(text);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

// Keeps the order the song has, which lets callers compare by index.
std::vector<TSongNote> OnChannel(const TSong& song, int channel) {
    std::vector<TSongNote> notes;
    for (const TSongNote& n : song.notes) {
        if (n.channel == channel) {
            notes.push_back(n);
        }
    }
    return notes;
}

const std::string Header = "tempo 120\nmeter 4\npart lead program=0 legato=1 human=0\n";

TEST(SongMacro, ReadsPitchesLengthsOctavesRestsTiesAndChords) {
    const TSong song = ReadText(Header +
                                "section s bars=2\n"
                                "  lead | o4 c4 d8 e-8 f+4. r8 | o5 c8 < b8 ^4 [ceg]2 |\n"
                                "order s\n");
    struct TExpect {
        double beat, length;
        int key;
    };
    // Beats count from the start of the song and a quarter note is 1. The flat makes e 63, the
    // sharp makes f 66, and the dot makes its quarter 1.5 beats. In bar 2 the < drops from octave
    // 5 to 4, so b is 71 and the chord after it starts at 60.
    const std::vector<TExpect> expected = {
        {0.0, 1.0, 60}, {1.0, 0.5, 62}, {1.5, 0.5, 63}, {2.0, 1.5, 66},  // bar 1
        {4.0, 0.5, 72}, {4.5, 1.5, 71},                                  // b8 tied to ^4
        {6.0, 2.0, 60}, {6.0, 2.0, 64}, {6.0, 2.0, 67}};                 // the chord
    std::vector<TSongNote> notes = OnChannel(song, 0);
    ASSERT_EQ(notes.size(), expected.size());
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_DOUBLE_EQ(notes[i].beat, expected[i].beat) << "note " << i;
        EXPECT_DOUBLE_EQ(notes[i].length, expected[i].length) << "note " << i;
        EXPECT_EQ(notes[i].key, expected[i].key) << "note " << i;
    }
    EXPECT_DOUBLE_EQ(song.lengthBeats, 8.0);
    EXPECT_DOUBLE_EQ(song.Seconds(song.lengthBeats), 4.0);
}

TEST(SongMacro, SectionsFollowTheOrderAndSwingMovesOnlyOffBeats) {
    const TSong song = ReadText(
        "tempo 100\nswing 0.6\npart lead program=0 human=0\n"
        "section a bars=1\n  lead o4 c8 d8 e4 f2\n"
        "section b bars=1\n  lead o4 g1\n"
        "order a b a\n");
    // The sections start at beats 0, 4 and 8. Swing 0.6 moves the second eighth of a beat from 0.5
    // to 0.6, in both passes of section a, while the notes on whole beats stay put.
    const std::vector<double> expected = {0.0, 0.6, 1.0, 2.0, 4.0, 8.0, 8.6, 9.0, 10.0};
    ASSERT_EQ(song.notes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(song.notes[i].beat, expected[i], 1e-9) << "note " << i;
    }
    // Index 4 follows the four notes of section a, so it is the g that makes up section b.
    EXPECT_EQ(song.notes[4].key, 67);
}

TEST(SongErrors, NameTheFileLineAndWhatIsWrong) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"section s bars=1\n  lead o4 c4 d4 | e4 f4\norder s\n", "piece.song:5: bar line"},
        {"section s bars=2\n  lead o4 c1 | d2\norder s\n", "lasts 6.000000 beats, not 8"},
        {"section s bars=1\n  lead o4 h4\norder s\n", "unexpected 'h'"},
        {"section s bars=1\n  chords C | F\n  lead c1\norder s\n", "last 8.000000 beats, not 4"},
        {"section s bars=1\n  chords Cmaj13\n  lead c1\norder s\n", "unknown chord 'Cmaj13'"},
        {"section s bars=1\n  lead c1\norder s t\n", "unknown section 't'"},
        {"part pad program=0 style=pad colour=red\n", "piece.song:4: unknown setting 'colour'"},
        {"groove g steps=8\n  kick x.x.\n", "4 steps, not 8"},
        {"section s bars=1\n  lead c1\n", "no 'order' line"},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf(Header + c.text);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n  gave: " << error;
        // Checked apart from the message, since most of the expected fragments do not include the
        // file name.
        EXPECT_NE(error.find("piece.song"), std::string::npos) << error;
    }
}

TEST(SongChords, PadVoicingsHoldTheChordInRangeWithoutSemitoneRubs) {
    const TSong song = ReadText(
        "tempo 120\npart pad program=0 style=pad low=f3 high=e5\n"
        "section s bars=6\n"
        "  chords Bbmaj7 | Fmaj7 | Am7 D7 | Gm7 | C7sus4 | F#m7b5\n"
        "  with pad\n"
        "order s\n");
    // Semitones above C, one set per chord. Seven chords fill six bars because Am7 and D7 share
    // the third, starting at beats 8 and 10.
    const std::vector<std::set<int>> pitchClasses = {{10, 2, 5, 9}, {5, 9, 0, 4},  {9, 0, 4, 7},
                                                     {2, 6, 9, 0},  {7, 10, 2, 5}, {0, 5, 7, 10},
                                                     {6, 9, 0, 4}};
    const std::vector<double> starts = {0, 4, 8, 10, 12, 16, 20};
    for (size_t c = 0; c < starts.size(); ++c) {
        std::vector<int> keys;
        for (const TSongNote& n : song.notes) {
            // Notes are gathered by their exact start, so a chord that began off its beat would
            // leave the set empty and fail.
            if (n.beat == starts[c]) {
                keys.push_back(n.key);
            }
        }
        std::sort(keys.begin(), keys.end());
        std::set<int> classes;
        for (int k : keys) {
            classes.insert(k % 12);
            // 53 and 76 are the f3 and e5 given as low and high, counting c4 as 60.
            EXPECT_GE(k, 53) << "chord " << c;
            EXPECT_LE(k, 76) << "chord " << c;
        }
        // Equal sets mean that no chord tone is missing and no foreign one is added; doubling a
        // tone in another octave is allowed.
        EXPECT_EQ(classes, pitchClasses[c]) << "chord " << c;
        // Chords such as Fmaj7 hold both E and F, so the voicing has to set them further apart
        // than one key. Sorted keys make it enough to compare neighbours.
        for (size_t i = 0; i + 1 < keys.size(); ++i) {
            EXPECT_NE(keys[i + 1] - keys[i], 1) << "chord " << c << " rubs";
        }
    }
}

TEST(SongChords, BassFollowsSlashChordsAndGridsAndArpsWalkTheVoicing) {
    const TSong song = ReadText(
        "tempo 120\n"
        "part bass program=32 style=root grid=\"x-f.O...\" step=8 low=e2 human=0 legato=1\n"
        "part arp program=0 style=arp step=4 arp=\"0 1 2 3\" low=c4 high=c5 human=0 legato=1\n"
        "section s bars=1\n  chords C/E\n  with bass arp\norder s\n");
    // The parts take channels in the order they are declared: bass 0, arp 1.
    const std::vector<TSongNote> bass = OnChannel(song, 0);
    ASSERT_EQ(bass.size(), 3u);
    // E2 rings two steps, then the fifth of C (G2) and E an octave up.
    EXPECT_EQ(bass[0].key, 40);
    EXPECT_DOUBLE_EQ(bass[0].length, 1.0);
    // An eighth step is half a beat, so f, the third step, falls on beat 1. Its fifth is counted
    // from the root C, giving G, and not from the slash bass E, which would give B.
    EXPECT_EQ(bass[1].key, 43);
    EXPECT_DOUBLE_EQ(bass[1].beat, 1.0);
    EXPECT_EQ(bass[2].key, 52);
    const std::vector<TSongNote> arp = OnChannel(song, 1);
    ASSERT_EQ(arp.size(), 4u);
    // Index 3 of a three-note voicing is its lowest note an octave up.
    EXPECT_EQ(arp[3].key, arp[0].key + 12);
    EXPECT_LT(arp[0].key, arp[1].key);
    EXPECT_LT(arp[1].key, arp[2].key);
}

TEST(SongDrums, GroovesRepeatPerBarWithAccentsAndRowVelocities) {
    const TSong song = ReadText(
        "tempo 120\npart drums style=drums vel=80 human=0\n"
        "groove g steps=4\n  kick X.x.\n  hat@40 .o.o\n"
        "section s bars=2\n  drums g -\norder s\n");
    std::vector<std::pair<int, int>> hits;  // key, velocity
    for (const TSongNote& n : song.notes) {
        // Channel 9, counted from 0, is the General MIDI drum channel.
        EXPECT_EQ(n.channel, 9);
        EXPECT_LT(n.beat, 4.0) << "the second bar is silent";
        hits.push_back({n.key, n.velocity});
    }
    // The four steps fill the bar: kick on the first and third, hat on the second and fourth. A
    // plain x takes the part's velocity 80, X lifts it to 102, and o in the row marked @40 comes
    // out at 10.
    EXPECT_EQ(hits, (std::vector<std::pair<int, int>>{{36, 102}, {42, 10}, {36, 80}, {42, 10}}));
}

}  // namespace

// The pad's sound-font samples carry a DC offset: the gameplay track sat at +0.02 from the
// pad's entry to its end, and its loop seam stepped by as much. A rendered song is cleaned
// of it as the effects are.
TEST(SongRender, APadSectionHasNoDcOffsetAndTheLoopSeamDoesNotStep) {
    const std::string soundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    // Rendering needs a sound font installed on the machine. Where there is none the test is
    // reported as skipped, not failed.
    if (!std::filesystem::exists(soundFont)) {
        GTEST_SKIP() << "no " << soundFont << " (tools/install-deps.sh installs it)";
    }
    const TSong song = ReadText(
        "tempo 120\nlevel -21\ntail 2\n"
        "part lead program=11 human=0\n"
        "part pad program=89 style=pad low=a3 high=a5 vel=44 volume=70 reverb=70 legato=0.99\n"
        "section quiet bars=2\n  lead | o5 d4 f4 a4 f4 | o5 e1 |\n"
        "section padded bars=4\n  chords Dm7 | G9 | Dm7 | G9\n  with pad\n"
        "order quiet padded\n");
    soundgen::TSongRenderer renderer(soundFont);
    const std::vector<float> out = renderer.Render(song);
    const size_t frames = out.size() / 2;
    // Six bars of four beats at half a second each make 12 s. The 2 s tail adds nothing to the
    // length, which the windows measured below depend on.
    ASSERT_EQ(frames, size_t(12 * soundgen::SampleRate));
    // The mean of each channel over [from, to) seconds.
    auto dc = [&](double from, double to, int channel) {
        // Samples of the two channels alternate, so frame i of a channel is at 2 * i + channel.
        // The window must not be empty, as the sum is divided by its length.
        const size_t a = size_t(from * soundgen::SampleRate), b = size_t(to * soundgen::SampleRate);
        double sum = 0;
        for (size_t i = a; i < b; ++i) {
            sum += out[2 * i + channel];
        }
        return sum / double(b - a);
    };
    // Each side is checked by itself, since opposite offsets would cancel in a common mean. The
    // first window opens at 5 s, a second after the pad enters; the seam compares the last and
    // first quarter seconds.
    for (int channel = 0; channel < 2; ++channel) {
        SCOPED_TRACE(channel);
        // The pad enters at 4 s and holds to the end; -54 dBFS is far below hearing.
        EXPECT_LT(std::fabs(dc(5.0, 12.0, channel)), 0.002);
        // What the loop joins: the end of the pad section and the start of the quiet one.
        EXPECT_LT(std::fabs(dc(11.75, 12.0, channel) - dc(0.0, 0.25, channel)), 0.002);
    }
}
