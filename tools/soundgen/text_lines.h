#pragma once
// Reading the generator's text sources: lines of words, comments (from a '#' that starts a
// word to the end of the line), key=value settings, and errors that name the file and line.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace soundgen {

struct TLine {
    std::string file;
    int number = 0;
    int indent = 0;                  // leading spaces
    std::vector<std::string> words;  // split on blanks; "quoted text" stays one word

    [[noreturn]] void Fail(const std::string& message) const;
};

// Throws std::runtime_error naming the file when it cannot be read. Blank and comment-only
// lines are dropped.
std::vector<TLine> ReadLines(const std::string& path);

// The key=value words of a line from word `first` on. Fails on a word without '=' and on a
// repeated key.
class TSettings {
  public:
    TSettings(const TLine& line, size_t first);
    double Number(const std::string& key, double fallback);
    std::string Text(const std::string& key, const std::string& fallback);
    bool Has(const std::string& key) const { return values.count(key) != 0; }
    // Fails on every key that no call above asked for: a misspelt setting must not be
    // silently ignored.
    void CheckAllUsed() const;

  private:
    const TLine& line;
    std::map<std::string, std::string> values;
    std::map<std::string, bool> used;
};

double ParseNumber(const TLine& line, const std::string& text);

}  // namespace soundgen
