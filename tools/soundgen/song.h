#pragma once
// A piece of music written as note data: parts (General MIDI instruments), drum grooves,
// sections with chords, melody lines in a small music macro language, and the order in
// which the sections play. Read from a .song file and flattened into timed notes.
#include <string>
#include <vector>

#include "text_lines.h"

namespace soundgen {

struct TSongPart {
    std::string name;
    std::string style;  // "" written notes, pad, arp, comp, root, drums
    int channel = 0;
    int program = 0;
    int bank = 0;
    int volume = 100, pan = 64, reverb = 40, chorus = 0;
    int velocity = 90;
    int human = 6;            // random velocity spread
    double legato = 0.95;     // share of each note's length that sounds
    int low = 48, high = 72;  // register for chord styles
    double step = 0.5;        // beats per arp or grid step
    std::vector<int> arp;     // voicing indices, -1 rests
    std::string grid;         // one bar of comp or root hits
};

struct TSongNote {
    double beat = 0;    // from the start of the loop
    double length = 1;  // in beats
    int channel = 0;
    int key = 60;
    int velocity = 90;
};

struct TSong {
    std::string name;
    double tempo = 100;  // beats per minute
    int beatsPerBar = 4;
    double swing = 0.5;  // where the off-beat eighth falls: 0.5 straight, 0.67 triplet feel
    double level = -24;  // RMS target of the whole track, dBFS
    double tail = 6;     // seconds rendered past the end and folded into the start
    double reverbRoom = 0.6, reverbDamp = 0.4, reverbWidth = 0.8, reverbLevel = 0.6;
    std::vector<TSongPart> parts;
    std::vector<TSongNote> notes;
    double lengthBeats = 0;

    double Seconds(double beats) const { return beats * 60.0 / tempo; }
};

// Fails with the file and line of the first mistake, including bars of the wrong length.
TSong ReadSong(const std::string& path, const std::string& name);

}  // namespace soundgen
