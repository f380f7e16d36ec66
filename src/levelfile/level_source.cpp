/*
 * Compiles the text form of a level into a TLevelModel and writes a model back as text. The parser
 * splits the text into lines, hands each statement to a method that stores records in the result,
 * then builds the cell map and finally looks for doubtful content. Errors are collected while
 * reading, and the later stages run only if there are none, since they rely on complete input. In
 * the other direction, one writer lists everything so that the same bytes come back, and one
 * leaves out defaults for a reader's sake. Both share the search for a character map and fall back
 * to numeric layer blocks when there is none.
 */
#include "levelfile/level_source.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "levelfile/legend.h"
#include "platform/language.h"

using platform::Format;

namespace levelfile {
namespace {

// One word of a line, or one text in quotes. A quoted text is stored without its quotes but with
// its escapes untouched, because ParseString decodes them later.
struct TToken {
    std::string text;
    int column = 0;  // 1-based, in characters of the line
    // Tells "" from a missing word: an unquoted token has at least one character, and Run relies
    // on that when it looks at text[0].
    bool quoted = false;
};

// Where a record came from, for the checks that run after the whole file is read.
struct TPlace {
    int line = 0, column = 0;
};

// Serves one text: the constructor splits it into lines and Run consumes them and moves the result
// out. The statement methods share the cursor next, the legend and the start, so the order of
// lines in the source matters.
class TParser {
  public:
    explicit TParser(const std::string& text) { SplitLines(text); }
    TCompileResult Run();

  private:
    void SplitLines(const std::string& text);
    void Error(int line, int column, const std::string& text) {
        result.errors.push_back({line, column, text});
    }
    void Warn(const TPlace& at, const std::string& text) {
        result.warnings.push_back({at.line, at.column, text});
    }
    std::vector<TToken> Tokenize(int lineNo);
    bool ParseString(const TToken& tok, int lineNo, TLine& out);
    std::optional<int> Int(const TToken& tok, int lineNo, int lo, int hi);
    // Limits the value to the one byte it has in the file, not to the board, whose size may not be
    // known yet. Check compares it with the board later.
    std::optional<uint8_t> Coord(const TToken& tok, int lineNo) {
        auto v = Int(tok, lineNo, 0, 255);
        return v ? std::optional<uint8_t>(uint8_t(*v)) : std::nullopt;
    }
    // key=value splitting; value empty when there is no '='.
    static std::pair<std::string, std::string> KeyValue(const std::string& word) {
        // Cuts at the first '=': "speed=60" gives "speed" and "60", and "moving" gives "moving"
        // with an empty value. "moving=" gives the same pair as "moving".
        const size_t eq = word.find('=');
        if (eq == std::string::npos) {
            return {word, ""};
        }
        return {word.substr(0, eq), word.substr(eq + 1)};
    }

    // The methods below get the tokens of their line with the keyword at index 0. They report
    // problems through Error and store a record only once the whole line has been read.
    void Statement(int lineNo, const std::vector<TToken>& toks);
    void MapBlock(int lineNo);
    void LayerBlock(int lineNo, const std::vector<TToken>& toks);
    void Legend(int lineNo, const std::vector<TToken>& toks);
    void Robot(int lineNo, const std::vector<TToken>& toks);
    void Laser(int lineNo, const std::vector<TToken>& toks);
    void Hint(int lineNo, const std::vector<TToken>& toks);
    void Switch(int lineNo, const std::vector<TToken>& toks);
    void Stock(int lineNo, const std::vector<TToken>& toks);
    void Tile(int lineNo, const std::vector<TToken>& toks);
    void Count(int lineNo, const std::vector<TToken>& toks);
    void BuildMap();
    void Check();

    // lines and rawLines have the same length and index: decoded characters for parsing, and the
    // bytes for recognising an "end" line.
    std::vector<std::vector<char32_t>> lines;
    std::vector<std::string> rawLines;
    size_t next = 0;  // index of the next line to read
    TCompileResult result;
    // Another name for result.level, so what the statement methods store is already part of what
    // Run returns.
    TLevelModel& level = result.level;

    // A copy of the standard legend, so that legend lines change it for this level alone.
    std::map<char32_t, TCell> legend = StandardLegend();
    bool haveName = false;
    // Unset differs from 0 by 0: a level without a map needs a size line, but an empty board is
    // allowed.
    std::optional<std::pair<int, int>> size;
    std::optional<int> layers;
    // The character map, if any: rows of code points and the line of its first row.
    std::vector<std::vector<char32_t>> mapRows;
    int mapLine = 0;
    bool haveMap = false;
    // Layer grids: layer number to rows of codes.
    std::map<int, std::vector<std::vector<int>>> layerRows;
    // The line of the layer statement itself; row y of that layer is at this line + 1 + y.
    std::map<int, int> layerLines;
    // Column and row, set either by '@' in the map or by a start line. Both places check it, so a
    // second start is noticed whichever way it is given.
    std::optional<std::pair<int, int>> start;
    TPlace startPlace;
    bool stockSeen = false;
    // Run in step with level.robots, level.lasers and so on: entry i tells where record i was
    // written. Check indexes both with the same i, so a record and its place must be pushed
    // together.
    std::vector<TPlace> robotAt, laserAt, hintAt, switchAt, tileAt;
    // Kept aside until BuildMap, which knows the full file length that it must not exceed.
    std::optional<size_t> cutLength;
    int cutLine = 0;
};

// Splits at line feeds and drops one carriage return before each, so CRLF text reads the same. A
// last line without a line feed still counts, and a final line feed does not add an empty line.
void TParser::SplitLines(const std::string& text) {
    std::string current;
    auto flush = [&] {
        if (!current.empty() && current.back() == '\r') {
            current.pop_back();
        }
        rawLines.push_back(current);
        current.clear();
    };
    for (char c : text) {
        if (c == '\n') {
            flush();
        } else {
            current += c;
        }
    }
    if (!current.empty()) {
        flush();
    }
    for (size_t i = 0; i < rawLines.size(); ++i) {
        bool ok = true;
        lines.push_back(DecodeUtf8(rawLines[i], &ok));
        if (!ok) {
            Error(int(i) + 1, 1, _("the line is not valid UTF-8"));
            // Drops the part decoded before the bad byte, so that it is not parsed as a statement.
            // The line itself stays in the list to keep the numbering right.
            lines.back().clear();
        }
    }
}

// Takes a 1-based line number. Blanks and tabs separate words; a quoted text is one token whatever
// it holds. An empty result means a blank line or a quote left open, which has then been reported.
std::vector<TToken> TParser::Tokenize(int lineNo) {
    const std::vector<char32_t>& line = lines[size_t(lineNo) - 1];
    std::vector<TToken> toks;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == U' ' || line[i] == U'\t') {
            ++i;
            continue;
        }
        TToken tok;
        tok.column = int(i) + 1;
        if (line[i] == U'"') {
            tok.quoted = true;
            size_t j = i + 1;
            while (j < line.size() && line[j] != U'"') {
                // Copies the backslash and the character after it as a pair, so that an escaped
                // quote does not end the text. In "a\"b" the token text is a\"b, with the escape
                // still in it.
                if (line[j] == U'\\' && j + 1 < line.size()) {
                    tok.text += EncodeUtf8(line[j]);
                    ++j;
                }
                tok.text += EncodeUtf8(line[j]);
                ++j;
            }
            // Giving up the whole line avoids a second error from a statement that is short of
            // words.
            if (j >= line.size()) {
                Error(lineNo, tok.column, _("the text has no closing quote"));
                return {};
            }
            // Goes on after the closing quote, which is not part of the text.
            i = j + 1;
        } else {
            while (i < line.size() && line[i] != U' ' && line[i] != U'\t') {
                tok.text += EncodeUtf8(line[i]);
                ++i;
            }
        }
        toks.push_back(tok);
    }
    return toks;
}

// Turns a quoted token into Latin-1 bytes, one for each character or escape. It returns false
// after reporting the first problem, and out may then be half filled.
bool TParser::ParseString(const TToken& tok, int lineNo, TLine& out) {
    if (!tok.quoted) {
        Error(lineNo, tok.column, _("expected a text in double quotes"));
        return false;
    }
    bool ok = true;
    const std::vector<char32_t> cps = DecodeUtf8(tok.text, &ok);
    out = TLine{};
    bool warnedCr = false;
    for (size_t i = 0; i < cps.size(); ++i) {
        // The 1 steps over the opening quote. As the token keeps its escapes, index i still
        // matches the source: with the quote at column 6, the character at i = 1 is in column 8.
        const int col = tok.column + 1 + int(i);
        // Tested at the start of each round, so \0 as the last escape passes and a character after
        // it is refused.
        if (out.endsWithNul) {
            Error(lineNo, col, _("nothing may follow \\0 in a text"));
            return false;
        }
        char32_t c = cps[i];
        if (c == U'\\') {
            if (i + 1 >= cps.size()) {
                Error(lineNo, col, _("a text may not end with a lone backslash"));
                return false;
            }
            const char32_t e = cps[++i];
            if (e == U'\\' || e == U'"') {
                out.bytes += char(e);
            } else if (e == U'r') {
                out.bytes += '\r';
            } else if (e == U't') {
                out.bytes += '\t';
            } else if (e == U'0') {
                // The zero is kept as a flag for the line's terminator and is not added to the
                // bytes.
                out.endsWithNul = true;
            } else if (e == U'x' && i + 2 < cps.size() && isxdigit(int(cps[i + 1])) &&
                       isxdigit(int(cps[i + 2]))) {
                // i stands on the x here, so the two digits are at i + 1 and i + 2, and the loop
                // resumes after them. \x41 adds the byte 65.
                const std::string hex = {char(cps[i + 1]), char(cps[i + 2])};
                out.bytes += char(std::strtol(hex.c_str(), nullptr, 16));
                i += 2;
            } else {
                Error(lineNo, col, _("unknown escape in a text (use \\\\ \\\" \\r \\t \\0 \\xNN)"));
                return false;
            }
        } else if (c > 0xff) {
            // Code points up to 0xff have the same number in Latin-1, so they can be stored
            // directly. Higher ones have no byte.
            Error(lineNo, col, _("this character has no Latin-1 code; the game cannot show it"));
            return false;
        } else {
            out.bytes += char(c);
        }
        // The game reads a text as one line: a line feed or a zero byte inside it would end
        // the line there and the rest of the file would be read out of step.
        const char added = out.bytes.empty() ? 1 : out.bytes.back();
        if (added == '\n' || added == '\0') {
            Error(lineNo, col,
                  added == '\n'
                      ? _("a text cannot hold a line feed: the game would end the line there (\\0 "
                          "may only end a text)")
                      : _("a text cannot hold a zero byte: the game would end the line there (\\0 "
                          "may only end a text)"));
            return false;
        }
        // A carriage return is legal in a file, but the game drops it, so the text shown
        // is not the text written.
        if (added == '\r' && !warnedCr) {
            // One warning for a text is enough, however many carriage returns it holds.
            warnedCr = true;
            Warn({lineNo, col}, _("the game drops carriage returns from texts"));
        }
    }
    return true;
}

// Reads a decimal number with an optional minus sign and reports an error if it is malformed or
// outside lo..hi, both inclusive. An empty text or a lone "-" has no digits and fails, which is
// how "speed=" without a value is caught.
std::optional<int> TParser::Int(const TToken& tok, int lineNo, int lo, int hi) {
    const std::string& s = tok.text;
    size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
    // At most ten digits: enough for a 32-bit value such as -2147483648 and far too few to
    // overflow the long long below.
    bool digits = i < s.size() && s.size() - i <= 10;
    for (size_t k = i; k < s.size() && digits; ++k) {
        digits = s[k] >= '0' && s[k] <= '9';
    }
    const long long v = digits ? std::atoll(s.c_str()) : 0;
    if (!digits || v < lo || v > hi) {
        Error(lineNo, tok.column,
              Format(_("expected a number from %1$d to %2$d, found '%3$s'"), lo, hi, s));
        return std::nullopt;
    }
    return int(v);
}

// Reads to the end of the text even after errors, then builds the map, then checks it.
TCompileResult TParser::Run() {
    while (next < lines.size()) {
        const int lineNo = int(next) + 1;
        // Moves on before the statement runs, because map and layer blocks continue from next and
        // leave it after their "end" line.
        ++next;
        std::vector<TToken> toks = Tokenize(lineNo);
        // A comment is a line whose first word begins with '#'. Later in a line '#' is an ordinary
        // character, so a legend line can name it.
        if (toks.empty() || (!toks[0].quoted && toks[0].text[0] == '#')) {
            continue;
        }
        Statement(lineNo, toks);
    }
    if (!haveName) {
        Error(0, 0, _("the level has no name line (name \"...\")"));
    }
    // BuildMap depends on a clean read: its legend lookup would throw for a map character that has
    // no entry.
    if (result.errors.empty()) {
        BuildMap();
    }
    // BuildMap can add errors of its own and return with the map half filled, so the list is
    // tested again before Check reads cells.
    if (result.errors.empty()) {
        Check();
    }
    // result is a member, so without the explicit move it would be copied. The parser holds no
    // usable result afterwards.
    return std::move(result);
}

// Picks the method for the first word; toks must not be empty. The short statements are handled in
// place, and map and layer go on to read the lines that follow.
void TParser::Statement(int lineNo, const std::vector<TToken>& toks) {
    const std::string& word = toks[0].text;
    // n counts the keyword too, so "size WIDTH HEIGHT" needs 3. It sets a minimum and says nothing
    // about extra words.
    auto need = [&](size_t n, const char* usage) {
        if (toks.size() < n) {
            Error(lineNo, toks[0].column, Format(_("too few words; write %s"), usage));
            return false;
        }
        return true;
    };
    if (word == "name") {
        if (need(2, "name \"TEXT\"") && ParseString(toks[1], lineNo, level.name)) {
            // The flag is set after a text that parsed, so a second good name line is the one that
            // gets reported.
            if (haveName) {
                Error(lineNo, 1, _("the level has a second name line"));
            }
            haveName = true;
        }
    } else if (word == "size") {
        if (need(3, "size WIDTH HEIGHT")) {
            auto w = Int(toks[1], lineNo, 0, 255);
            auto h = Int(toks[2], lineNo, 0, 255);
            // Stored as a pair or not at all, so BuildMap does not meet a width without a height.
            if (w && h) {
                size = std::make_pair(*w, *h);
            }
        }
    } else if (word == "layers") {
        if (need(2, "layers COUNT")) {
            layers = Int(toks[1], lineNo, 0, 255);
        }
    } else if (word == "legend") {
        Legend(lineNo, toks);
    } else if (word == "map") {
        MapBlock(lineNo);
    } else if (word == "layer") {
        LayerBlock(lineNo, toks);
    } else if (word == "start") {
        if (need(3, "start COLUMN ROW")) {
            auto x = Coord(toks[1], lineNo);
            auto y = Coord(toks[2], lineNo);
            if (x && y) {
                // A start may already come from '@' in a map above this line.
                if (start) {
                    Error(lineNo, 1, _("the player's start is given twice"));
                }
                start = std::make_pair(int(*x), int(*y));
                startPlace = {lineNo, 1};
            }
        }
    } else if (word == "robot") {
        Robot(lineNo, toks);
    } else if (word == "laser") {
        Laser(lineNo, toks);
    } else if (word == "hint") {
        Hint(lineNo, toks);
    } else if (word == "switch") {
        Switch(lineNo, toks);
    } else if (word == "stock") {
        Stock(lineNo, toks);
    } else if (word == "tile") {
        Tile(lineNo, toks);
    } else if (word == "count") {
        Count(lineNo, toks);
    } else if (word == "trailing") {
        // Several trailing lines add up, in order. A token must be exactly two hex digits, so "0a"
        // is fine and "a" is not.
        for (size_t i = 1; i < toks.size(); ++i) {
            const std::string& t = toks[i].text;
            if (t.size() != 2 || !isxdigit(t[0]) || !isxdigit(t[1])) {
                Error(lineNo, toks[i].column, _("expected a byte as two hex digits"));
                return;
            }
            level.trailing.push_back(uint8_t(std::strtol(t.c_str(), nullptr, 16)));
        }
    } else if (word == "cut") {
        if (need(2, "cut LENGTH")) {
            // The length is only checked for range here. Whether the file is that long is known
            // once BuildMap has the finished level.
            auto n = Int(toks[1], lineNo, 0, 2147483647);
            if (n) {
                cutLength = size_t(*n);
                cutLine = lineNo;
            }
        }
    } else {
        Error(lineNo, toks[0].column, Format(_("unknown statement '%s'"), word));
    }
}

// Adds or replaces one entry of this level's legend. Layers that the line does not mention keep
// the defaults of TCell, so "legend A object=crate" is a crate on ground code 2. A new character
// must be defined before the map that uses it, but cells are looked up after the whole text is
// read, so the last definition applies to the whole map.
void TParser::Legend(int lineNo, const std::vector<TToken>& toks) {
    if (toks.size() < 2) {
        Error(lineNo, 1, _("write legend CHARACTER ground=CODE object=CODE top=CODE"));
        return;
    }
    bool ok = true;
    const std::vector<char32_t> ch = DecodeUtf8(toks[1].text, &ok);
    // A quoted character is refused, and a blank cannot be a word without quotes, so the meaning
    // of the blank that fills short rows cannot be changed.
    if (!ok || ch.size() != 1 || toks[1].quoted) {
        Error(lineNo, toks[1].column, _("a legend entry names exactly one map character"));
        return;
    }
    TCell cell;
    for (size_t i = 2; i < toks.size(); ++i) {
        auto [key, value] = KeyValue(toks[i].text);
        const int layer = key == "ground" ? 0 : key == "object" ? 1 : key == "top" ? 2 : -1;
        if (layer < 0) {
            Error(lineNo, toks[i].column, _("expected ground=, object= or top="));
            return;
        }
        if (layer == 1 && value == "steel-joined") {
            // A provisional code; the flag makes BuildMap work out the final one from the
            // neighbours.
            cell.object = tiles::object::SteelFirst;
            cell.steel = true;
            continue;
        }
        auto code = ParseCode(layer, value);
        if (!code) {
            Error(lineNo, toks[i].column, Format(_("unknown %1$s code '%2$s'"), key, value));
            return;
        }
        (layer == 0 ? cell.ground : layer == 1 ? cell.object : cell.top) = uint8_t(*code);
        // A plain object code after steel-joined switches the joining off again, so the last
        // object= on the line decides.
        if (layer == 1) {
            cell.steel = false;
        }
    }
    // MapBlock replaces '@' before cells are looked up, so an entry for it would have no effect.
    if (ch[0] == U'@') {
        Error(lineNo, toks[1].column, _("'@' marks the player's start and cannot be redefined"));
        return;
    }
    legend[ch[0]] = cell;
}

// Takes the lines after the map statement as rows until one that is exactly "end"; with a blank
// before or after it, the line is a row. Comments are not recognised here, since '#' is a map
// character.
void TParser::MapBlock(int lineNo) {
    // The rows are still read after this error, as they would otherwise be taken for statements
    // and cause more errors.
    if (haveMap || !layerRows.empty()) {
        Error(lineNo, 1, _("the board is given twice"));
    }
    haveMap = true;
    mapLine = lineNo + 1;
    while (next < lines.size()) {
        const int rowLine = int(next) + 1;
        std::vector<char32_t> row = lines[next++];
        if (rawLines[size_t(rowLine) - 1] == "end") {
            return;
        }
        for (size_t i = 0; i < row.size(); ++i) {
            if (row[i] == U'@') {
                if (start) {
                    Error(rowLine, int(i) + 1, _("the player's start is given twice"));
                }
                // The row is not in mapRows yet, so its size is the current row number: '@' as the
                // fifth character of the second row gives column 4, row 1.
                start = std::make_pair(int(i), int(mapRows.size()));
                startPlace = {rowLine, int(i) + 1};
                // The start cell gets whatever '.' stands for in the legend. '@' itself has no
                // entry, so it must not stay in the row.
                row[i] = U'.';
            } else if (!legend.count(row[i])) {
                Error(rowLine, int(i) + 1,
                      "the character '" + EncodeUtf8(row[i]) + "' is not in the legend");
            }
        }
        mapRows.push_back(row);
    }
    Error(lineNo, 1, _("the map has no 'end' line"));
}

// Reads rows of codes, separated by blanks, for one layer until a line that is exactly "end". Size
// and layer count are not compared here, because their statements may still follow; BuildMap does
// that.
void TParser::LayerBlock(int lineNo, const std::vector<TToken>& toks) {
    if (toks.size() < 2) {
        Error(lineNo, 1, _("write layer NUMBER, then rows of codes, then end"));
        return;
    }
    int layer = -1;
    if (toks[1].text == "ground") {
        layer = 0;
    } else if (toks[1].text == "object") {
        layer = 1;
    } else if (toks[1].text == "top") {
        layer = 2;
    } else if (auto n = Int(toks[1], lineNo, 0, 254)) {
        // At most 254, as there can be no more than 255 layers, counted from 0.
        layer = *n;
    } else {
        return;
    }
    // A character map fills the three layers by itself, so a layer block after it is refused too.
    if (haveMap || layerRows.count(layer)) {
        Error(lineNo, 1, _("this layer is given twice"));
    }
    // Creates the entry even if no rows follow, so an empty block counts as given.
    auto& rows = layerRows[layer];
    layerLines[layer] = lineNo;
    while (next < lines.size()) {
        const int rowLine = int(next) + 1;
        ++next;
        if (rawLines[size_t(rowLine) - 1] == "end") {
            return;
        }
        std::vector<int> row;
        for (const TToken& t : Tokenize(rowLine)) {
            // Layers above 2 have no names of their own and use the object names.
            auto code = ParseCode(layer <= 2 ? layer : 1, t.text);
            if (!code) {
                // Mainly here for its error message: names and numbers from 0 to 255 have normally
                // been accepted by ParseCode.
                code = Int(t, rowLine, 0, 255);
            }
            // The 0 keeps the number of codes in the row right after an error, and the error keeps
            // the map from being built.
            row.push_back(code ? *code : 0);
        }
        rows.push_back(row);
    }
    Error(lineNo, 1, _("the layer has no 'end' line"));
}

// Needs the position, kind= and facing=; speed and state have defaults in TRobotRecord. Fields may
// come in any order, and a repeated one replaces the earlier value.
void TParser::Robot(int lineNo, const std::vector<TToken>& toks) {
    if (toks.size() < 3) {
        Error(lineNo, 1, _("write robot COLUMN ROW kind=K facing=F [speed=S] [moving|stopped]"));
        return;
    }
    TRobotRecord r;
    // Both coordinates are read before the test, so a line with two bad ones gets both errors.
    auto x = Coord(toks[1], lineNo);
    auto y = Coord(toks[2], lineNo);
    if (!x || !y) {
        return;
    }
    r.x = *x;
    r.y = *y;
    bool haveKind = false, haveFacing = false;
    for (size_t i = 3; i < toks.size(); ++i) {
        auto [key, value] = KeyValue(toks[i].text);
        std::optional<int> v;
        if (key == "moving" && value.empty()) {
            r.state = 1;
            continue;
        }
        if (key == "stopped" && value.empty()) {
            r.state = 2;
            continue;
        }
        if (key == "kind") {
            v = ParseKind(value);
            if (v) {
                r.kind = uint8_t(*v);
                haveKind = true;
            }
        } else if (key == "facing") {
            v = ParseDirection(value);
            if (v) {
                r.facing = uint8_t(*v);
                haveFacing = true;
            }
        } else if (key == "speed") {
            // Int wants a token, so the value is wrapped in one with the column of the whole
            // field, which is where an error will point.
            TToken t{value, toks[i].column, false};
            v = Int(t, lineNo, 0, 65535);
            if (v) {
                r.speed = uint16_t(*v);
            }
            // Skips the test for an unknown word below: Int has already reported a bad number.
            continue;
        } else if (key == "state") {
            TToken t{value, toks[i].column, false};
            v = Int(t, lineNo, 0, 255);
            if (v) {
                r.state = uint8_t(*v);
            }
            continue;
        } else {
            Error(lineNo, toks[i].column, Format(_("unknown robot field '%s'"), toks[i].text));
            return;
        }
        // Reached for kind= and facing=, whose parsers return nothing without a message. Numbers
        // up to 255 pass them, and Check warns about those out of range.
        if (!v) {
            Error(lineNo, toks[i].column, "unknown " + key + " '" + value + "'");
            return;
        }
    }
    if (!haveKind || !haveFacing) {
        Error(lineNo, 1, _("a robot needs kind= and facing="));
        return;
    }
    // The place goes in with the record, so that robotAt[i] still belongs to robots[i].
    level.robots.push_back(r);
    robotAt.push_back({lineNo, 1});
}

// Needs facing= and one of on, off or lit=; push= may be left out and stays 0, for no push
// direction.
void TParser::Laser(int lineNo, const std::vector<TToken>& toks) {
    if (toks.size() < 3) {
        Error(lineNo, 1, _("write laser COLUMN ROW facing=F on|off [push=DIRECTION]"));
        return;
    }
    TLaserRecord l;
    auto x = Coord(toks[1], lineNo);
    auto y = Coord(toks[2], lineNo);
    if (!x || !y) {
        return;
    }
    l.x = *x;
    l.y = *y;
    bool haveFacing = false, haveLit = false;
    for (size_t i = 3; i < toks.size(); ++i) {
        auto [key, value] = KeyValue(toks[i].text);
        if ((key == "on" || key == "off") && value.empty()) {
            // The file has 2 for lit and 1 for unlit. Other values can be written as lit=N, which
            // lets an unusual file be expressed.
            l.lit = key == "on" ? 2 : 1;
            haveLit = true;
            continue;
        }
        std::optional<int> v;
        if (key == "facing") {
            v = ParseDirection(value);
            haveFacing = true;
        } else if (key == "push") {
            // "none" is the word for 0 and has to be tested first, since the list of directions
            // starts at 1.
            v = value == "none" ? std::optional<int>(0) : ParseDirection(value);
        } else if (key == "lit") {
            TToken t{value, toks[i].column, false};
            v = Int(t, lineNo, 0, 255);
            // Int has reported the bad number already, so the general message below is skipped.
            if (!v) {
                return;
            }
            haveLit = true;
        } else {
            Error(lineNo, toks[i].column, Format(_("unknown laser field '%s'"), toks[i].text));
            return;
        }
        if (!v) {
            Error(lineNo, toks[i].column, "unknown " + key + " '" + value + "'");
            return;
        }
        (key == "facing" ? l.facing : key == "push" ? l.push : l.lit) = uint8_t(*v);
    }
    if (!haveFacing || !haveLit) {
        Error(lineNo, 1, _("a laser needs facing= and on or off"));
        return;
    }
    level.lasers.push_back(l);
    laserAt.push_back({lineNo, 1});
}

// Exactly four tokens, since the quoted text counts as one. A text without quotes falls apart into
// words and usually fails this count.
void TParser::Hint(int lineNo, const std::vector<TToken>& toks) {
    if (toks.size() != 4) {
        Error(lineNo, 1, _("write hint COLUMN ROW \"TEXT\""));
        return;
    }
    THintRecord h;
    auto x = Coord(toks[1], lineNo);
    auto y = Coord(toks[2], lineNo);
    // The text is parsed only if both coordinates are good, because || stops at the first failure.
    if (!x || !y || !ParseString(toks[3], lineNo, h.text)) {
        return;
    }
    h.x = *x;
    h.y = *y;
    level.hints.push_back(h);
    hintAt.push_back({lineNo, 1});
}

// After the position and the mode come targets of three words each, with an optional targets=N
// between them. The record is stored only if the whole line is good.
void TParser::Switch(int lineNo, const std::vector<TToken>& toks) {
    if (toks.size() < 4) {
        Error(lineNo, 1, _("write switch COLUMN ROW toggle|hold TARGET COLUMN ROW ..."));
        return;
    }
    TSwitchRecord s;
    auto x = Coord(toks[1], lineNo);
    auto y = Coord(toks[2], lineNo);
    if (!x || !y) {
        return;
    }
    s.x = *x;
    s.y = *y;
    auto [mode, modeValue] = KeyValue(toks[3].text);
    if (mode == "toggle" && modeValue.empty()) {
        // 0 means toggle and a non-zero value means hold. Plain "hold" is 1, and hold=N keeps
        // another byte from 1 to 255.
        s.hold = 0;
    } else if (mode == "hold" && modeValue.empty()) {
        s.hold = 1;
    } else if (mode == "hold") {
        TToken t{modeValue, toks[3].column, false};
        auto v = Int(t, lineNo, 1, 255);
        if (!v) {
            return;
        }
        s.hold = uint8_t(*v);
    } else {
        Error(lineNo, toks[3].column, _("expected toggle or hold"));
        return;
    }
    size_t i = 4;
    while (i < toks.size()) {
        auto [key, value] = KeyValue(toks[i].text);
        // Overrides the count byte without adding a target. If it is absent, targetCount keeps -1,
        // which stands for the real number of targets.
        if (key == "targets" && !value.empty()) {
            TToken t{value, toks[i].column, false};
            auto v = Int(t, lineNo, 0, 255);
            if (!v) {
                return;
            }
            s.targetCount = *v;
            ++i;
            continue;
        }
        // The column and row are at i + 1 and i + 2 and must exist. With "door 3" at the end of a
        // line of six tokens, i is 4 and i + 2 is 6, so the target is incomplete.
        if (i + 2 >= toks.size()) {
            Error(lineNo, toks[i].column, _("a target is KIND COLUMN ROW"));
            return;
        }
        auto kind = ParseTargetKind(toks[i].text);
        if (!kind) {
            Error(lineNo, toks[i].column, Format(_("unknown target kind '%s'"), toks[i].text));
            return;
        }
        auto tx = Coord(toks[i + 1], lineNo);
        auto ty = Coord(toks[i + 2], lineNo);
        if (!tx || !ty) {
            return;
        }
        s.targets.push_back({*tx, *ty, uint8_t(*kind)});
        i += 3;
    }
    // The target count is a single byte in the file.
    if (s.targets.size() > 255) {
        Error(lineNo, 1, _("a switch has at most 255 targets"));
        return;
    }
    level.switches.push_back(s);
    switchAt.push_back({lineNo, 1});
}

// Commands that are not listed keep a stock of 0.
void TParser::Stock(int lineNo, const std::vector<TToken>& toks) {
    if (stockSeen) {
        Error(lineNo, 1, _("the command stock is given twice"));
    }
    stockSeen = true;
    for (size_t i = 1; i < toks.size(); ++i) {
        auto [key, value] = KeyValue(toks[i].text);
        auto kind = ParseCommand(key);
        // ParseCommand lets numbers from 0 to 255 through, but stock has 11 entries and is indexed
        // by the code minus 1, so the range must be tested here. "stop" is 5 and goes to index 4.
        if (!kind || *kind < 1 || *kind > 11) {
            Error(lineNo, toks[i].column, Format(_("unknown command '%s'"), key));
            return;
        }
        TToken t{value, toks[i].column, false};
        // A command without "=N" has an empty value, which Int reports.
        auto n = Int(t, lineNo, 0, 255);
        if (!n) {
            return;
        }
        level.stock[size_t(*kind) - 1] = uint8_t(*n);
    }
}

// Position and command are all parsed before giving up, so one line can report several errors. A
// command number above 11 is stored and left to a warning in Check.
void TParser::Tile(int lineNo, const std::vector<TToken>& toks) {
    if (toks.size() != 4) {
        Error(lineNo, 1, _("write tile COLUMN ROW COMMAND"));
        return;
    }
    auto x = Coord(toks[1], lineNo);
    auto y = Coord(toks[2], lineNo);
    auto c = ParseCommand(toks[3].text);
    if (!c) {
        Error(lineNo, toks[3].column, Format(_("unknown command '%s'"), toks[3].text));
    }
    if (!x || !y || !c) {
        return;
    }
    level.tiles.push_back({*x, *y, uint8_t(*c)});
    tileAt.push_back({lineNo, 1});
}

// Sets the count written for a section independently of its records, so that a file whose count
// disagrees can be expressed. Negative values are allowed.
void TParser::Count(int lineNo, const std::vector<TToken>& toks) {
    if (toks.size() != 3) {
        Error(lineNo, 1, _("write count robots|lasers|hints|switches|tiles NUMBER"));
        return;
    }
    const std::string& what = toks[1].text;
    TCount* count = what == "robots"     ? &level.robotCount
                    : what == "lasers"   ? &level.laserCount
                    : what == "hints"    ? &level.hintCount
                    : what == "switches" ? &level.switchCount
                    : what == "tiles"    ? &level.tileCount
                                         : nullptr;
    if (!count) {
        Error(lineNo, toks[1].column, Format(_("unknown section '%s'"), what));
        return;
    }
    // The lower bound is spelled as a difference because 2147483648 is no int literal that could
    // be negated.
    auto n = Int(toks[2], lineNo, -2147483647 - 1, 2147483647);
    if (n) {
        count->set = true;
        count->value = *n;
    }
}

// Turns the rows that were read into the cell map, then settles the start, the cut and the counts.
// It needs an error-free parse, which guarantees that each map character has a legend entry.
void TParser::BuildMap() {
    int w = 0, h = 0;
    if (haveMap) {
        h = int(mapRows.size());
        for (const auto& row : mapRows) {
            w = std::max(w, int(row.size()));
        }
        if (size) {
            // The size may be wider than the longest row, as blanks at the end of rows may be
            // missing, but the height must match. Rows of up to 18 characters with "size 20 12"
            // give a board of 20 by 12 if there are 12 rows.
            if (size->second != h || size->first < w) {
                Error(mapLine, 1,
                      "the map is " + std::to_string(w) + " by " + std::to_string(h) +
                          " but size says " + std::to_string(size->first) + " by " +
                          std::to_string(size->second));
                return;
            }
            w = size->first;
        }
        if (w > 255 || h > 255) {
            Error(mapLine, 1, _("a board is at most 255 by 255 cells"));
            return;
        }
        if (layers && *layers != 3) {
            Error(mapLine, 1, _("a character map always makes three layers; use layer blocks"));
            return;
        }
    } else if (size) {
        // Layer blocks are measured against the size, so without a character map the size line is
        // required.
        w = size->first;
        h = size->second;
    } else {
        Error(0, 0, _("the level has no map (map ... end) and no size"));
        return;
    }
    level.width = uint8_t(w);
    level.height = uint8_t(h);
    level.layers = uint8_t(layers.value_or(3));
    // MapSize multiplies the three fields set just above, so they have to be stored first.
    level.map.assign(level.MapSize(), 0);
    if (haveMap) {
        // Joining needs to know the neighbours to the right and below, so a first pass marks the
        // steel cells and a second one sets their codes.
        std::vector<std::vector<bool>> steel(size_t(h), std::vector<bool>(size_t(w), false));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const char32_t c =
                    x < int(mapRows[size_t(y)].size()) ? mapRows[size_t(y)][size_t(x)] : U' ';
                const TCell& cell = legend.at(c);
                level.Set(x, y, 0, cell.ground);
                level.Set(x, y, 1, cell.object);
                level.Set(x, y, 2, cell.top);
                steel[size_t(y)][size_t(x)] = cell.steel;
            }
        }
        // Joined steel: each side that meets more joined steel is drawn open.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (!steel[size_t(y)][size_t(x)]) {
                    continue;
                }
                auto at = [&](int cx, int cy) {
                    // Beyond the edge counts as no steel, so the outer side of a border wall stays
                    // closed.
                    return cx >= 0 && cy >= 0 && cx < w && cy < h && steel[size_t(cy)][size_t(cx)];
                };
                // One bit for each side: 1 up, 2 right, 4 down, 8 left. The top left corner of a
                // steel frame has steel to the right and below, so its mask is 2 + 4 = 6 and its
                // code SteelFirst + 6.
                const int mask = (at(x, y - 1) ? 1 : 0) | (at(x + 1, y) ? 2 : 0) |
                                 (at(x, y + 1) ? 4 : 0) | (at(x - 1, y) ? 8 : 0);
                level.Set(x, y, 1, uint8_t(tiles::object::SteelFirst + mask));
            }
        }
    } else {
        for (const auto& [layer, rows] : layerRows) {
            if (layer >= level.layers) {
                Error(layerLines[layer], 1,
                      "the level has only " + std::to_string(level.layers) + " layers");
                return;
            }
            if (int(rows.size()) != h) {
                Error(layerLines[layer], 1,
                      "the layer has " + std::to_string(rows.size()) + " rows; the board has " +
                          std::to_string(h));
                return;
            }
            for (int y = 0; y < h; ++y) {
                if (int(rows[size_t(y)].size()) != w) {
                    // Row y follows the layer statement directly, so its line is that of the
                    // statement + 1 + y.
                    Error(layerLines[layer] + 1 + y, 1,
                          "the row has " + std::to_string(rows[size_t(y)].size()) +
                              " codes; the board is " + std::to_string(w) + " wide");
                    return;
                }
                for (int x = 0; x < w; ++x) {
                    level.Set(x, y, layer, uint8_t(rows[size_t(y)][size_t(x)]));
                }
            }
        }
        // Layer numbers are distinct and below the layer count at this point, so equal numbers
        // mean that none is missing. A board without cells needs no blocks.
        if (w > 0 && h > 0 && int(layerRows.size()) != level.layers) {
            Error(0, 0, _("every layer of the board needs its layer block"));
            return;
        }
    }
    if (start) {
        // Lets the caller tell a start at 0 0 from a level without one, as the bytes are the same.
        result.hasStart = true;
        level.startX = uint8_t(start->first);
        level.startY = uint8_t(start->second);
    }
    if (cutLength) {
        level.cut = true;
        level.cutLength = *cutLength;
    }
    // Counts that promise more records than are written only make sense in a cut file.
    const size_t full = [&] {
        // Measures a copy with the cut switched off, since the cut has to be compared with the
        // length of the whole file.
        TLevelModel whole = level;
        whole.cut = false;
        return WriteLevel(whole).size();
    }();
    // A count that was not set stands for the number of records and cannot promise more.
    auto overCount = [&](const TCount& c, size_t n) { return c.set && c.value > int32_t(n); };
    bool promisesMore = overCount(level.robotCount, level.robots.size()) ||
                        overCount(level.laserCount, level.lasers.size()) ||
                        overCount(level.hintCount, level.hints.size()) ||
                        overCount(level.switchCount, level.switches.size()) ||
                        overCount(level.tileCount, level.tiles.size());
    for (const auto& s : level.switches) {
        // An unset targetCount is -1 and so never exceeds the number of targets.
        promisesMore = promisesMore || s.targetCount > int(s.targets.size());
    }
    // The game refuses a file whose section lists more objects than the board has cells.
    const int64_t cells = int64_t(w) * h;
    // Uses the count as it will be written: the explicit one if set, else the number of records.
    const std::pair<const char*, int64_t> sections[] = {
        {"robots", level.robotCount.set ? level.robotCount.value : int64_t(level.robots.size())},
        {"lasers", level.laserCount.set ? level.laserCount.value : int64_t(level.lasers.size())},
        {"hints", level.hintCount.set ? level.hintCount.value : int64_t(level.hints.size())},
        {"switches",
         level.switchCount.set ? level.switchCount.value : int64_t(level.switches.size())},
        {"command tiles",
         level.tileCount.set ? level.tileCount.value : int64_t(level.tiles.size())},
    };
    // A warning, not an error: the decompiler writes such files back as they are.
    for (const auto& [what, n] : sections) {
        // As many records as cells is still fine: on a board of 20 by 12, 240 pass and 241 bring
        // the warning.
        if (n > cells) {
            Warn({0, 0}, std::string("the level lists ") + std::to_string(n) + " " + what +
                             " but its " + std::to_string(w) + " x " + std::to_string(h) +
                             " board has room for " + std::to_string(cells) +
                             ": the game refuses the file");
        }
    }
    // A cut at the full length is allowed. It drops nothing, but it still marks the level as cut.
    if (cutLength && *cutLength > full) {
        Error(cutLine, 1, Format(_("the file is only %d bytes long"), full));
    } else if (promisesMore && !cutLength) {
        Error(0, 0, _("a count promises more records than the level has; only a cut file may"));
    }
}

// Checks of things a file may hold but a designer almost never means.
void TParser::Check() {
    const int w = level.width, h = level.height;
    // The tests below give layers 0, 1 and 2 the meaning ground, object and top, which holds for
    // three layers.
    if (level.layers != 3) {
        return;
    }
    // Only the upper bounds matter, as the coordinates are loop counters from 0 or unsigned bytes.
    auto inside = [&](int x, int y) { return x < w && y < h; };
    // Get does not check its arguments, so these three wrappers give 0 for a cell off the board. A
    // door target out there is then simply no door.
    auto obj = [&](int x, int y) { return inside(x, y) ? level.Get(x, y, 1) : 0; };
    auto top = [&](int x, int y) { return inside(x, y) ? level.Get(x, y, 2) : 0; };
    auto ground = [&](int x, int y) { return inside(x, y) ? level.Get(x, y, 0) : 0; };
    // Columns 1 to w - 2 and rows 1 to h - 2 are playable. With a width of 20, column 18 passes,
    // as 18 + 2 is not above 20, and column 19 brings the warning.
    if (!start) {
        Warn({0, 0}, _("the player's start is not given ('@' in the map or a start line)"));
    } else if (start->first < 1 || start->second < 1 || start->first + 2 > w ||
               start->second + 2 > h) {
        Warn(startPlace, _("the player starts outside the playable area (the outer ring)"));
    }
    bool exit = false;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            exit = exit || obj(x, y) == tiles::object::Exit;
            // Looks from the map to the records; the loops further down look from the records to
            // the map, so a mismatch shows on whichever side is left alone.
            if (obj(x, y) == tiles::object::Hint &&
                std::none_of(level.hints.begin(), level.hints.end(),
                             [&](const THintRecord& r) { return r.x == x && r.y == y; })) {
                Warn({0, 0}, "the hint marker at " + std::to_string(x) + " " + std::to_string(y) +
                                 " has no hint text");
            }
            const int t = top(x, y);
            if (tiles::top::IsLaser(t)) {
                if (std::none_of(level.lasers.begin(), level.lasers.end(),
                                 [&](const TLaserRecord& r) { return r.x == x && r.y == y; })) {
                    Warn({0, 0}, "the laser emitter at " + std::to_string(x) + " " +
                                     std::to_string(y) + " has no laser line");
                }
            }
            if (t == tiles::top::Fire) {
                Warn({0, 0}, _("fire cannot be placed by a level: it would never burn out"));
            }
        }
    }
    if (!exit) {
        Warn({0, 0}, _("the level has no exit"));
    }
    // Finds robots that share a cell, and serves the switch loop below for robot targets, so it
    // must be filled before that loop.
    std::set<std::pair<int, int>> robotCells;
    for (size_t i = 0; i < level.robots.size(); ++i) {
        const TRobotRecord& r = level.robots[i];
        if (!inside(r.x, r.y)) {
            Warn(robotAt[i], _("the robot is outside the board"));
        }
        if (!robotCells.insert({r.x, r.y}).second) {
            Warn(robotAt[i], _("a second robot on the same cell is never created"));
        }
        if (r.kind < 1 || r.kind > 7 || r.facing < 1 || r.facing > 4 || r.state < 1 ||
            r.state > 2) {
            Warn(robotAt[i], _("the robot's kind, facing or state is out of range"));
        }
    }
    for (size_t i = 0; i < level.lasers.size(); ++i) {
        const TLaserRecord& l = level.lasers[i];
        const int t = top(l.x, l.y);
        // The direction is compared only where there is an emitter, because other top codes have
        // no facing.
        if (!tiles::top::IsLaser(t)) {
            Warn(laserAt[i], _("there is no laser emitter on the map at the laser's cell"));
        } else if (DirectionNumber(tiles::top::LaserFacing(t)) != l.facing) {
            Warn(laserAt[i], _("the emitter on the map faces another way than the laser"));
        }
        // push may be 0 for none, so only its upper bound is tested.
        if (l.facing < 1 || l.facing > 4 || l.lit < 1 || l.lit > 2 || l.push > 4) {
            Warn(laserAt[i], _("the laser's facing, lit state or push is out of range"));
        }
    }
    for (size_t i = 0; i < level.hints.size(); ++i) {
        if (obj(level.hints[i].x, level.hints[i].y) != tiles::object::Hint) {
            Warn(hintAt[i], _("there is no hint marker ('?') at the hint's cell"));
        }
    }
    for (size_t i = 0; i < level.switches.size(); ++i) {
        const TSwitchRecord& s = level.switches[i];
        // 9 and 10 are the two switch tiles of the ground layer, off and on.
        if (ground(s.x, s.y) != 9 && ground(s.x, s.y) != 10) {
            Warn(switchAt[i], _("there is no switch tile ('s' or 'S') at the switch's cell"));
        }
        for (const TTargetRecord& t : s.targets) {
            const std::string at = std::to_string(t.x) + " " + std::to_string(t.y);
            // Each branch joins a kind with its failed test. A target that is fine matches none of
            // them and also passes the range test at the end, so it gives no warning.
            if (t.kind == 1 && obj(t.x, t.y) != 9 && obj(t.x, t.y) != 10) {
                Warn(switchAt[i], Format(_("the door target at %s is no door"), at));
            } else if (t.kind == 2 && std::none_of(level.lasers.begin(), level.lasers.end(),
                                                   [&](const TLaserRecord& l) {
                                                       return l.x == t.x && l.y == t.y;
                                                   })) {
                Warn(switchAt[i], Format(_("the laser target at %s is no laser's cell"), at));
            } else if (t.kind == 3 && top(t.x, t.y) != 6) {
                Warn(switchAt[i], Format(_("the bomb target at %s is no bomb"), at));
            } else if (t.kind == 4 && !robotCells.count({t.x, t.y})) {
                Warn(switchAt[i], Format(_("the robot target at %s is no robot's cell"), at));
            } else if (t.kind < 1 || t.kind > 4) {
                Warn(switchAt[i], _("unknown target kind"));
            }
        }
    }
    for (size_t i = 0; i < level.tiles.size(); ++i) {
        const TTileRecord& t = level.tiles[i];
        // The command range is tested here because Tile accepts numbers up to 255.
        if (!inside(t.x, t.y) || t.command < 1 || t.command > 11) {
            Warn(tileAt[i], _("the command tile is outside the board or has no command"));
        }
    }
}

// ---- writing source ----

std::string Quote(const TLine& line) {
    std::string out = "\"";
    for (char ch : line.bytes) {
        // char may be signed, and a byte above 0x7f would then be negative and fail the range
        // tests.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += char(c);
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || (c >= 0x7f && c < 0xa0)) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += EncodeUtf8(c);
        }
    }
    if (line.endsWithNul) {
        // Must come last, since ParseString allows nothing after \0.
        out += "\\0";
    }
    return out + "\"";
}

// Characters offered for cells that the standard legend does not cover. 'e' is left out so
// that no map row can read "end".
const char32_t* kSpareChars =
    U"ABCEFHIJKLMNOPQTUWZacfijklmnpqtwz0123456789!$',-/;[]{}|`\u00e4\u00f6\u00fc\u00df"
    U"\u00e9\u00e8\u00e0\u00f1\u00e7\u00c4\u00d6\u00dc\u00c9\u00c8\u00c0\u00d1\u00c7"
    U"\u00e2\u00ea\u00ee\u00f4\u00fb\u00c2\u00ca\u00ce\u00d4\u00db\u00e1\u00ed\u00f3\u00fa"
    U"\u00c1\u00cd\u00d3\u00da\u00e5\u00c5\u00f8\u00d8\u00e6\u00c6\u00fe\u00de\u00f0\u00d0"
    U"\u00ff\u00fd\u00dd\u00eb\u00ef\u00cb\u00cf\u00ec\u00f2\u00f9\u00cc\u00d2\u00d9\u00b5"
    U"\u03b1\u03b2\u03b3\u03b4\u03b5\u03b6\u03b7\u03b8\u03b9\u03ba\u03bb\u03bc\u03bd\u03be"
    U"\u03c0\u03c1\u03c3\u03c4\u03c5\u03c6\u03c7\u03c8\u03c9\u0393\u0394\u0398\u039b\u039e"
    U"\u03a0\u03a3\u03a6\u03a8\u03a9";

// The map as characters, or nothing when the level is better written as layer blocks.
std::optional<std::pair<std::vector<std::u32string>, std::vector<std::string>>> CharacterMap(
    const TLevelModel& level) {
    const int w = level.width, h = level.height;
    // A character map compiles to exactly three layers and at least one cell here, so other boards
    // go to layer blocks.
    if (level.layers != 3 || w == 0 || h == 0) {
        return std::nullopt;
    }
    // The legend turned round, from cell codes to character. Joined steel is left out because the
    // code of a '#' cell depends on its neighbours and not on the legend alone.
    std::map<std::tuple<int, int, int>, char32_t> known;
    for (const auto& [ch, cell] : StandardLegend()) {
        if (!cell.steel) {
            known[{cell.ground, cell.object, cell.top}] = ch;
        }
    }
    auto isSteel = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) {
            return false;
        }
        const int o = level.Get(x, y, 1);
        // Besides a steel object, '#' implies floor and an empty top, so a steel cell with other
        // ground or something on top needs its own character.
        return level.Get(x, y, 0) == tiles::ground::Floor && level.Get(x, y, 2) == 0 &&
               o >= tiles::object::SteelFirst && o <= tiles::object::SteelLast;
    };
    // A steel cell is written '#' when joining the '#' cells gives back its code. Joining
    // depends on the neighbours, so settle it until nothing changes.
    std::vector<std::vector<bool>> hash(size_t(h), std::vector<bool>(size_t(w), false));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            hash[size_t(y)][size_t(x)] = isSteel(x, y);
        }
    }
    // Starts with all steel cells as '#' and drops those whose computed code is wrong. A dropped
    // cell changes the masks of its neighbours, hence another round. Cells only go from true to
    // false, so the loop ends.
    for (bool changed = true; changed;) {
        changed = false;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (!hash[size_t(y)][size_t(x)]) {
                    continue;
                }
                auto at = [&](int cx, int cy) {
                    return cx >= 0 && cy >= 0 && cx < w && cy < h && hash[size_t(cy)][size_t(cx)];
                };
                const int mask = (at(x, y - 1) ? 1 : 0) | (at(x + 1, y) ? 2 : 0) |
                                 (at(x, y + 1) ? 4 : 0) | (at(x - 1, y) ? 8 : 0);
                // For example, a steel cell with code SteelFirst + 2 but no '#' to its right gets
                // mask 0. It is dropped and later gets a legend character with its explicit code.
                if (tiles::object::SteelFirst + mask != level.Get(x, y, 1)) {
                    hash[size_t(y)][size_t(x)] = false;
                    changed = true;
                }
            }
        }
    }
    std::vector<std::u32string> rows(static_cast<size_t>(h));
    std::vector<std::string> legendLines;
    std::map<std::tuple<int, int, int>, char32_t> custom;
    const char32_t* spare = kSpareChars;
    // Spare characters that the standard legend uses are passed over, so the legend lines written
    // here do not redefine a standard character.
    std::set<char32_t> taken;
    for (const auto& [ch, cell] : StandardLegend()) {
        taken.insert(ch);
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::tuple<int, int, int> cell{level.Get(x, y, 0), level.Get(x, y, 1),
                                                 level.Get(x, y, 2)};
            char32_t ch;
            // Tested first, because known holds no joined steel. A steel cell that was dropped
            // above goes on to the other cases.
            if (hash[size_t(y)][size_t(x)]) {
                ch = U'#';
            } else if (known.count(cell)) {
                ch = known[cell];
            } else if (custom.count(cell)) {
                ch = custom[cell];
            } else {
                while (*spare && taken.count(*spare)) {
                    ++spare;
                }
                // More distinct cells than spare characters: the caller then writes layer blocks
                // instead.
                if (!*spare) {
                    return std::nullopt;
                }
                ch = *spare++;
                custom[cell] = ch;
                // The object code is given as a plain name or number and not as steel-joined, so
                // Legend leaves the joining off and the exact code comes back.
                legendLines.push_back("legend " + EncodeUtf8(ch) +
                                      " ground=" + CodeName(0, std::get<0>(cell)) +
                                      " object=" + CodeName(1, std::get<1>(cell)) +
                                      " top=" + CodeName(2, std::get<2>(cell)));
            }
            rows[size_t(y)] += ch;
        }
        // BuildMap puts these blanks back, provided it knows the width. A writer must therefore
        // add a size line when the longest row left is shorter than the board.
        while (!rows[size_t(y)].empty() && rows[size_t(y)].back() == U' ') {
            rows[size_t(y)].pop_back();
        }
    }
    return std::make_pair(rows, legendLines);
}

std::string HintLine(const THintRecord& hint) {
    return "hint " + std::to_string(hint.x) + " " + std::to_string(hint.y) + " " +
           Quote(hint.text) + "\n";
}

// Writes the words that TParser::Switch reads. targets=N appears only when the count was set, so
// that an unset one is still unset after compiling.
std::string SwitchLine(const TSwitchRecord& s) {
    std::string out = "switch " + std::to_string(s.x) + " " + std::to_string(s.y) + " " +
                      (s.hold == 0   ? std::string("toggle")
                       : s.hold == 1 ? std::string("hold")
                                     : "hold=" + std::to_string(s.hold));
    for (const TTargetRecord& t : s.targets) {
        out += " " + TargetKindName(t.kind) + " " + std::to_string(t.x) + " " +
               std::to_string(t.y);
    }
    if (s.targetCount >= 0) {
        out += " targets=" + std::to_string(s.targetCount);
    }
    return out + "\n";
}

}  // namespace

// Uses a new parser for each text, so nothing carries over between levels.
TCompileResult CompileSource(const std::string& text) {
    return TParser(text).Run();
}

// Writes the fields out even when they hold defaults, and numbers where a code has no name, so
// that compiling the text restores the model. WriteSource uses it for levels that its shorter form
// does not cover.
std::string DecompileToSource(const TLevelModel& level) {
    std::ostringstream out;
    out << "# Decompiled by botfield-levelc; compiling it gives back the same bytes.\n";
    out << "name " << Quote(level.name) << "\n";
    // The int casts matter throughout: a uint8_t would be streamed as a character. The size is
    // given every time, as the rows below may have lost blanks at their ends.
    out << "size " << int(level.width) << " " << int(level.height) << "\n";
    auto map = CharacterMap(level);
    if (map) {
        for (const std::string& l : map->second) {
            out << l << "\n";
        }
        out << "map\n";
        for (const std::u32string& row : map->first) {
            for (char32_t c : row) {
                out << EncodeUtf8(c);
            }
            out << "\n";
        }
        out << "end\n";
    } else {
        // Needed since this branch also serves boards with a layer count other than 3, the value
        // assumed without the line.
        out << "layers " << int(level.layers) << "\n";
        // A board without cells has no rows to write, and BuildMap asks for no layer blocks then.
        if (level.width > 0 && level.height > 0) {
            for (int layer = 0; layer < level.layers; ++layer) {
                out << "layer " << layer << "\n";
                for (int y = 0; y < level.height; ++y) {
                    for (int x = 0; x < level.width; ++x) {
                        // Plain numbers, which LayerBlock reads the same way in each layer.
                        out << (x ? " " : "") << int(level.Get(x, y, layer));
                    }
                    out << "\n";
                }
                out << "end\n";
            }
        }
    }
    // Written even for 0 0, so after compiling such a text hasStart is true.
    out << "start " << int(level.startX) << " " << int(level.startY) << "\n";
    for (const TRobotRecord& r : level.robots) {
        out << "robot " << int(r.x) << " " << int(r.y) << " kind=" << KindName(r.kind)
            << " facing=" << DirectionName(r.facing) << " speed=" << r.speed;
        if (r.state == 1) {
            out << " moving\n";
        } else if (r.state == 2) {
            out << " stopped\n";
        } else {
            // States other than 1 and 2 have no word, so the number is kept.
            out << " state=" << int(r.state) << "\n";
        }
    }
    for (const TLaserRecord& l : level.lasers) {
        out << "laser " << int(l.x) << " " << int(l.y) << " facing=" << DirectionName(l.facing);
        if (l.lit == 1 || l.lit == 2) {
            out << (l.lit == 2 ? " on" : " off");
        } else {
            // Laser accepts lit=N in place of on or off, which preserves other values.
            out << " lit=" << int(l.lit);
        }
        out << " push=" << (l.push == 0 ? std::string("none") : DirectionName(l.push)) << "\n";
    }
    for (const THintRecord& hnt : level.hints) {
        out << HintLine(hnt);
    }
    for (const TSwitchRecord& s : level.switches) {
        out << SwitchLine(s);
    }
    out << "stock";
    for (int k = 1; k <= 11; ++k) {
        out << " " << CommandName(k) << "=" << int(level.stock[size_t(k) - 1]);
    }
    out << "\n";
    for (const TTileRecord& t : level.tiles) {
        out << "tile " << int(t.x) << " " << int(t.y) << " " << CommandName(t.command) << "\n";
    }
    const std::pair<const char*, const TCount*> counts[] = {{"robots", &level.robotCount},
                                                            {"lasers", &level.laserCount},
                                                            {"hints", &level.hintCount},
                                                            {"switches", &level.switchCount},
                                                            {"tiles", &level.tileCount}};
    for (const auto& [what, count] : counts) {
        // An unset count is left out, so that it goes on following the number of records.
        if (count->set) {
            out << "count " << what << " " << count->value << "\n";
        }
    }
    if (!level.trailing.empty()) {
        out << "trailing";
        for (uint8_t b : level.trailing) {
            char buf[4];
            // A blank, two hex digits and the terminator fill the four bytes exactly.
            std::snprintf(buf, sizeof buf, " %02x", b);
            out << buf;
        }
        out << "\n";
    }
    if (level.cut) {
        out << "cut " << level.cutLength << "\n";
    }
    return out.str();
}

std::string WriteSource(const TLevelModel& level, bool hasStart) {
    // Cuts, trailing bytes, explicit counts and other layer numbers belong to files kept byte for
    // byte, so they get the complete listing.
    const bool odd = level.layers != 3 || level.cut || !level.trailing.empty() ||
                     level.robotCount.set || level.laserCount.set || level.hintCount.set ||
                     level.switchCount.set || level.tileCount.set ||
                     std::any_of(level.switches.begin(), level.switches.end(),
                                 [](const TSwitchRecord& s) { return s.targetCount >= 0; });
    auto map = odd ? std::nullopt : CharacterMap(level);
    if (!map) {
        return DecompileToSource(level);
    }
    // A reference, because '@' is put into the rows themselves before they are measured and
    // written.
    std::vector<std::u32string>& rows = map->first;
    // A start other than 0 0 is a start whatever the caller says: it is in the level's bytes.
    hasStart = hasStart || level.startX != 0 || level.startY != 0;
    // '@' stands on plain floor only; anywhere else the start gets a line of its own.
    const int sx = level.startX, sy = level.startY;
    // The row length is tested as well, since CharacterMap trims blanks and a row may end before
    // the start column. '.' is required because MapBlock turns '@' back into '.', and another cell
    // would be lost.
    const bool startInMap = hasStart && sx < level.width && sy < level.height &&
                            rows[size_t(sy)].size() > size_t(sx) &&
                            rows[size_t(sy)][size_t(sx)] == U'.';
    if (startInMap) {
        rows[size_t(sy)][size_t(sx)] = U'@';
    }
    size_t longest = 0;
    for (const std::u32string& row : rows) {
        longest = std::max(longest, row.size());
    }

    std::ostringstream out;
    out << "name " << Quote(level.name) << "\n";
    // Without a size line the width is that of the longest row. If a board 20 wide has no row
    // longer than 18 after trimming, the line is needed. The height follows from the rows, as
    // empty ones are written too.
    if (longest != level.width) {
        out << "size " << int(level.width) << " " << int(level.height) << "\n";
    }
    for (const std::string& l : map->second) {
        out << l << "\n";
    }
    out << "map\n";
    for (const std::u32string& row : rows) {
        for (char32_t c : row) {
            out << EncodeUtf8(c);
        }
        out << "\n";
    }
    out << "end\n";
    if (hasStart && !startInMap) {
        out << "start " << sx << " " << sy << "\n";
    }
    for (const TRobotRecord& r : level.robots) {
        out << "robot " << int(r.x) << " " << int(r.y) << " kind=" << KindName(r.kind)
            << " facing=" << DirectionName(r.facing);
        // 50, the state moving and no push are the defaults of the record types and may be left
        // out. If those defaults change, these tests must change with them.
        if (r.speed != 50) {
            out << " speed=" << r.speed;
        }
        if (r.state == 2) {
            out << " stopped";
        } else if (r.state != 1) {
            out << " state=" << int(r.state);
        }
        out << "\n";
    }
    for (const TLaserRecord& l : level.lasers) {
        out << "laser " << int(l.x) << " " << int(l.y) << " facing=" << DirectionName(l.facing);
        // Written in each case, because Laser refuses a line without on, off or lit=.
        if (l.lit == 1 || l.lit == 2) {
            out << (l.lit == 2 ? " on" : " off");
        } else {
            out << " lit=" << int(l.lit);
        }
        if (l.push != 0) {
            out << " push=" << DirectionName(l.push);
        }
        out << "\n";
    }
    for (const THintRecord& h : level.hints) {
        out << HintLine(h);
    }
    for (const TSwitchRecord& s : level.switches) {
        out << SwitchLine(s);
    }
    for (const TTileRecord& t : level.tiles) {
        out << "tile " << int(t.x) << " " << int(t.y) << " " << CommandName(t.command) << "\n";
    }
    std::string stock;
    for (int k = 1; k <= 11; ++k) {
        // Stock that is 0 is what the parser starts with, so it can be omitted, and the whole line
        // too if nothing is left.
        if (level.stock[size_t(k) - 1] != 0) {
            stock += " " + CommandName(k) + "=" + std::to_string(level.stock[size_t(k) - 1]);
        }
    }
    if (!stock.empty()) {
        out << "stock" << stock << "\n";
    }
    return out.str();
}

}  // namespace levelfile
