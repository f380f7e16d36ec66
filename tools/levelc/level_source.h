#pragma once
// The level source language: reading it into a level model, and writing any level model
// back as source. The language is described in content/levels/README.md.
#include <string>
#include <vector>

#include "level_model.h"

namespace levelc {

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
};

TCompileResult CompileSource(const std::string& text);
std::string DecompileToSource(const TLevelModel& level);

}  // namespace levelc
