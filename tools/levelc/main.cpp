// botfield-levelc: compiles a level source to the game's level file, turns any level file
// back into source, and writes the level-set file.
//
//   botfield-levelc [--strict] SOURCE -o LEVEL.dat
//   botfield-levelc --decompile LEVEL.dat -o SOURCE
//   botfield-levelc --set NAME COUNT -o ls1.dat
//   botfield-levelc --pot [--text TEXT]... SOURCE... -o LEVELS.pot
//
// The pot holds what a player reads of the shipped levels (each level's name and hints, and
// the set names given with --text), with the compiled texts as the msgids: the game looks a
// shipped level's texts up by exactly those bytes.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "levelfile/level_model.h"
#include "levelfile/level_source.h"
#include "platform/files.h"

namespace {

int Usage() {
    std::cerr << "usage: botfield-levelc [--strict] SOURCE -o LEVEL.dat\n"
                 "       botfield-levelc --decompile LEVEL.dat -o SOURCE\n"
                 "       botfield-levelc --set NAME COUNT -o SETFILE.dat\n"
                 "       botfield-levelc --pot [--text TEXT]... SOURCE... -o LEVELS.pot\n";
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

// A text as a .po file quotes it. Level texts are Latin-1; the catalogue is UTF-8, as the
// game's texts are once read from a level.
std::string PoQuoted(const std::string& latin1) {
    std::string out = "\"";
    for (unsigned char c : latin1) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += char(c);
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c >= 0x80) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

int WritePot(const std::vector<std::string>& texts, const std::vector<std::string>& inputs,
             const std::string& output) {
    // Each text once, in the order first met, with every place it comes from.
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::string>> where;
    auto add = [&](const std::string& text, const std::string& from) {
        if (text.empty()) {
            return;
        }
        if (!where.count(text)) {
            order.push_back(text);
        }
        where[text].push_back(from);
    };
    for (const std::string& t : texts) {
        add(t, "set name");
    }
    for (const std::string& input : inputs) {
        std::string source, why;
        if (!ReadFile(input, source, why)) {
            std::cerr << why << "\n";
            return 1;
        }
        const levelfile::TCompileResult result = levelfile::CompileSource(source);
        if (!result.errors.empty()) {
            Report(input, result.errors.front(), "error");
            return 1;
        }
        // Named by the path from the content folder on, so the pot is the same wherever the
        // tree is checked out.
        const size_t content = input.rfind("content/");
        const std::string from = content == std::string::npos ? input : input.substr(content);
        add(result.level.name.bytes, from);
        for (const levelfile::THintRecord& h : result.level.hints) {
            add(h.text.bytes, from);
        }
    }
    std::string pot =
        "# The names and hints of Botfield's shipped levels.\n"
        "# This file is made by the build (target pot) from the level sources.\n"
        "#, fuzzy\n"
        "msgid \"\"\n"
        "msgstr \"\"\n"
        "\"Project-Id-Version: Botfield levels\\n\"\n"
        "\"MIME-Version: 1.0\\n\"\n"
        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"Content-Transfer-Encoding: 8bit\\n\"\n";
    for (const std::string& text : order) {
        pot += "\n";
        std::string last;
        for (const std::string& from : where[text]) {
            if (from != last) {
                pot += (from == "set name" ? "#. " : "#: ") + from + "\n";
            }
            last = from;
        }
        // A level text is shown as written: a "%" in it is never a placeholder.
        if (text.find('%') != std::string::npos) {
            pot += "#, no-c-format\n";
        }
        pot += "msgid " + PoQuoted(text) + "\nmsgstr \"\"\n";
    }
    if (!WriteFile(output, pot)) {
        std::cerr << output << ": cannot write the pot\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool strict = false, decompile = false, set = false, pot = false;
    std::string output;
    std::vector<std::string> inputs, texts;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--strict") {
            strict = true;
        } else if (args[i] == "--decompile") {
            decompile = true;
        } else if (args[i] == "--set") {
            set = true;
        } else if (args[i] == "--pot") {
            pot = true;
        } else if (args[i] == "--text" && i + 1 < args.size()) {
            texts.push_back(args[++i]);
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

    if (pot) {
        return WritePot(texts, inputs, output);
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
