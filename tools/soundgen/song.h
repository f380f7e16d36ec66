#pragma once
// A piece of music written as note data: parts (General MIDI instruments), drum grooves,
// sections with chords, melody lines in a small music macro language, and the order in
// which the sections play. Read from a .song file and flattened into timed notes.
//
// A .song file, line by line ('#' starting a word comments out the rest of the line):
//
//   tempo 96                 beats a minute          meter 4      beats a bar
//   swing 0.56               where off-beat eighths fall (0.5 straight)
//   level -28                RMS of the finished track, dBFS
//   tail 6                   seconds of ringing after the end, folded into the start
//   reverb room= damp= width= level=
//   part NAME program=N [style=pad|arp|comp|root|drums] vel= volume= pan= reverb= chorus=
//        human= (velocity spread) legato= (share of each note that sounds)
//        low=f3 high=c5 (register of chord styles) step=8 (arp or grid step, a note length)
//        arp="0 1 2 1" (voicing indices, 3 of a triad is its root an octave up; - rests)
//        grid="x--x...." (one bar: x hit, X accent, o soft, - ring on, . rest; root style
//        also f the fifth, O the octave)
//   groove NAME steps=16     then indented rows:  kick x...x...  or  shaker@44 x.o.x.o.
//                            (drum names: kick rim snare clap hat pedalhat openhat ride
//                            crash bell tom1..tom4 tamb cowbell shaker clave woodblock
//                            triangle)
//   section NAME bars=8      then indented lines:
//     chords C . Am7 . | F G7 |     each bar shared equally by its words; '.' holds
//     PART | o4 c8 d8 e4 ... |      written notes (below); a part may take several lines
//     with PART PART                chord-style parts that play in this section
//     drums GROOVE GROOVE -         one groove a bar, cycled; '-' is a silent bar
//   order intro A A B A          the sections of one pass of the loop
//
// Written notes: o4 sets the octave (o4 c is middle C), < and > step it, l8 sets the default
// length, v90 the velocity; c d e f g a b take + or # (sharp) or - (flat), then a length
// (1 whole, 2 half, 4 a beat, 8 half a beat, 16; each dot adds half again); r is a rest,
// ^4 lengthens the last note, [ceg]2 is a chord, and | must fall on a bar line.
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
