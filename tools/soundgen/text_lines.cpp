/*
 * Splits text sources into lines of words and reads those words as numbers or key=value settings.
 * Each line carries its path and number, so later parsing steps can report mistakes through Fail.
 * TSettings records the keys it is asked for, so CheckAllUsed belongs after the last Number or
 * Text call.
 */
#include "text_lines.h"

#include <cstdlib>
#include <fstream>

namespace soundgen {

void TLine::Fail(const std::string& message) const {
    throw std::runtime_error(file + ":" + std::to_string(number) + ": " + message);
}

std::vector<TLine> ReadLines(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error(path + ": cannot be read");
    }
    std::vector<TLine> lines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        TLine line;
        line.file = path;
        line.number = number;
        while (line.indent < int(text.size()) && text[line.indent] == ' ') {
            ++line.indent;
        }
        std::string word;
        bool quoted = false, inWord = false;
        for (char c : text) {
            if (c == '"') {
                quoted = !quoted;
                // A quote opens a word even with nothing inside, so "" yields an empty word.
                // Quotes inside a word are dropped and join its pieces: arp="0 1" becomes the
                // single word arp=0 1.
                inWord = true;
                continue;
            }
            // A comment starts with a '#' of its own, so that F# and D/F# stay notes.
            if (!quoted && c == '#' && !inWord) {
                break;
            }
            // Counting '\r' as a blank keeps Windows line ends out of the last word.
            if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
                if (inWord) {
                    line.words.push_back(word);
                }
                word.clear();
                inWord = false;
                continue;
            }
            word += c;
            inWord = true;
        }
        if (quoted) {
            line.Fail("unclosed quote");
        }
        if (inWord) {
            line.words.push_back(word);
        }
        if (!line.words.empty()) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

double ParseNumber(const TLine& line, const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "4x" leaves end on the x. Empty text
    // would pass that test as 0, hence its own check.
    if (text.empty() || *end != '\0') {
        line.Fail("'" + text + "' is not a number");
    }
    return value;
}

// Only a reference to the line is kept, so the line must outlive this object.
TSettings::TSettings(const TLine& l, size_t first) : line(l) {
    for (size_t i = first; i < line.words.size(); ++i) {
        const std::string& w = line.words[i];
        const size_t eq = w.find('=');
        // "=5" is refused for its empty key, but "vel=" is accepted with an empty value.
        if (eq == std::string::npos || eq == 0) {
            line.Fail("expected key=value, found '" + w + "'");
        }
        const std::string key = w.substr(0, eq);
        if (values.count(key)) {
            line.Fail("'" + key + "' is given twice");
        }
        values[key] = w.substr(eq + 1);
    }
}

double TSettings::Number(const std::string& key, double fallback) {
    // Marked even when the key is absent and the fallback is returned.
    used[key] = true;
    auto it = values.find(key);
    return it == values.end() ? fallback : ParseNumber(line, it->second);
}

std::string TSettings::Text(const std::string& key, const std::string& fallback) {
    used[key] = true;
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

void TSettings::CheckAllUsed() const {
    for (const auto& [key, value] : values) {
        if (!used.count(key)) {
            line.Fail("unknown setting '" + key + "'");
        }
    }
}

}  // namespace soundgen
