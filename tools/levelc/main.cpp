// botfield-levelc: compiles a level source to the game's level file, turns any level file
// back into source, and writes the level-set file.
//
//   botfield-levelc [--strict] SOURCE -o LEVEL.dat
//   botfield-levelc --decompile LEVEL.dat -o SOURCE
//   botfield-levelc --set NAME COUNT -o ls1.dat
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "levelfile/level_model.h"
#include "levelfile/level_source.h"
#include "platform/files.h"

namespace {

int Usage() {
    std::cerr << "usage: botfield-levelc [--strict] SOURCE -o LEVEL.dat\n"
                 "       botfield-levelc --decompile LEVEL.dat -o SOURCE\n"
                 "       botfield-levelc --set NAME COUNT -o SETFILE.dat\n";
    return 2;
}

// Read as the editor reads a level or its source: only a regular file of at most the
// reader's limit, so a folder, a FIFO, a device or a file of gigabytes is refused at once
// instead of aborting, blocking or filling the memory. The reason names the file.
bool ReadFile(const std::string& path, std::string& out, std::string& why) {
    platform::TBinaryReader in;
    if (!in.Open(path)) {
        why = in.GetError().empty() ? path + ": cannot read the file (there is none)"
                                    : in.GetError();
        return false;
    }
    const std::vector<uint8_t> bytes = in.ReadBlock(in.GetSize());
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// Written as the game writes its files: a new temporary file of a name of its own (never one
// that is there already, so a link planted beside the target is not followed) renamed over
// the target, so a failed build never leaves half a file that a later incremental build
// would take for finished.
bool WriteFile(const std::string& path, const std::string& bytes) {
    return platform::WriteFileReplacing(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void Report(const std::string& file, const levelfile::TDiagnostic& d, const char* what) {
    std::cerr << file;
    if (d.line > 0) {
        std::cerr << ":" << d.line << ":" << d.column;
    }
    std::cerr << ": " << what << ": " << d.text << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool strict = false, decompile = false, set = false;
    std::string output;
    std::vector<std::string> inputs;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--strict") {
            strict = true;
        } else if (args[i] == "--decompile") {
            decompile = true;
        } else if (args[i] == "--set") {
            set = true;
        } else if (args[i] == "-o" && i + 1 < args.size()) {
            output = args[++i];
        } else if (!args[i].empty() && args[i][0] == '-' && args[i] != "-") {
            return Usage();
        } else {
            inputs.push_back(args[i]);
        }
    }
    if (output.empty() || (decompile && set)) {
        return Usage();
    }

    if (set) {
        if (inputs.size() != 2) {
            return Usage();
        }
        const int count = std::atoi(inputs[1].c_str());
        if (count < 1 || count > 255 || inputs[0].find('\n') != std::string::npos) {
            std::cerr << "botfield-levelc: a set has 1 to 255 levels and a one-line name\n";
            return 1;
        }
        const std::vector<uint8_t> bytes = levelfile::WriteSetFile(inputs[0], uint8_t(count));
        if (!WriteFile(output, std::string(bytes.begin(), bytes.end()))) {
            std::cerr << output << ": cannot write the set file\n";
            return 1;
        }
        return 0;
    }

    if (inputs.size() != 1) {
        return Usage();
    }
    const std::string& input = inputs[0];
    std::string text, why;
    if (!ReadFile(input, text, why)) {
        std::cerr << why << "\n";
        return 1;
    }

    if (decompile) {
        const std::vector<uint8_t> bytes(text.begin(), text.end());
        // A handful of bytes can declare a board of 255 x 255 x 255 cells; written out, the
        // zeros the game would read past the end come to megabytes of source.
        const std::string unfit = levelfile::CheckMapFits(bytes);
        if (!unfit.empty()) {
            std::cerr << input << ": " << unfit << "; not decompiled\n";
            return 1;
        }
        const levelfile::TLevelModel level = levelfile::ReadLevel(bytes);
        if (level.cut) {
            std::cerr << input
                      << ": warning: the file ends early; the game reads the rest as "
                         "zeros\n";
        }
        if (!WriteFile(output, levelfile::DecompileToSource(level))) {
            std::cerr << output << ": cannot write the source\n";
            return 1;
        }
        return 0;
    }

    const levelfile::TCompileResult result = levelfile::CompileSource(text);
    for (const auto& e : result.errors) {
        Report(input, e, "error");
    }
    for (const auto& w : result.warnings) {
        Report(input, w, strict ? "error" : "warning");
    }
    if (!result.errors.empty() || (strict && !result.warnings.empty())) {
        return 1;
    }
    const std::vector<uint8_t> bytes = levelfile::WriteLevel(result.level);
    if (!WriteFile(output, std::string(bytes.begin(), bytes.end()))) {
        std::cerr << output << ": cannot write the level file\n";
        return 1;
    }
    return 0;
}
