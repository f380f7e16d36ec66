#pragma once
// The level source language: reading it into a level model, and writing any level model
// back as source. The language is described in content/levels/README.md.
#include <string>
#include <vector>

#include "levelfile/level_model.h"

namespace levelfile {

struct TDiagnostic {
    int line = 0, column = 0;  // 1-based; 0 when the message is about the whole file
    std::string text;
};

struct TCompileResult {
    TLevelModel level;
    std::vector<TDiagnostic> errors;
    // Things that are legal in a file but most likely a designer's slip (a hint record with
    // no marker, a switch off any switch tile ...). The build treats them as errors.
    std::vector<TDiagnostic> warnings;
    // The source gave the player's start ('@' or a start line); without one it is 0 0.
    bool hasStart = false;
};

TCompileResult CompileSource(const std::string& text);
std::string DecompileToSource(const TLevelModel& level);
// The source as a designer writes it: legend lines and the map, then only what differs from
// the defaults (no size line unless the map needs one, no zero stock, no default speed). It
// compiles to the same bytes. A file that only the decompiler's statements can describe
// (odd counts, bytes after the end, a cut file, other than three layers) is written as
// DecompileToSource writes it. hasStart false leaves out the start (it must then be 0 0).
std::string WriteSource(const TLevelModel& level, bool hasStart);

}  // namespace levelfile
