/*
 * Translates between the words and map characters of a level source and the one-byte codes of a
 * level file. Word lists give a code by its position, counted from a first value, while the codes
 * of the three cell layers come from name-to-code maps. Both directions fall back to plain decimal
 * numbers, so a code without a name can still be written out and read back. The standard legend
 * and the code maps are built on first use and then shared by reference. Two UTF-8 helpers turn
 * text into code points and back, so one map character is one element however many bytes it takes.
 */
#include "levelfile/legend.h"

#include <cstdlib>

namespace levelfile {
namespace {

TCell Ground(int g) {
    return TCell{uint8_t(g), 0, 0, false};
}
// The object stands on floor unless another ground is passed, as the bridge does with water. The
// cast keeps one byte, so codes must lie in 0..255.
TCell Object(int o, int g = tiles::ground::Floor) {
    return TCell{uint8_t(g), uint8_t(o), 0, false};
}
TCell Top(int t) {
    return TCell{tiles::ground::Floor, 0, uint8_t(t), false};
}

// Accepts plain digits only: a sign, a blank or an empty word gives nullopt. The limit of six
// characters keeps atoi far from overflow, and leading zeros are fine, so "007" gives 7. Both
// bounds are inclusive.
std::optional<int> Number(const std::string& word, int lo, int hi) {
    if (word.empty() || word.size() > 6) {
        return std::nullopt;
    }
    for (char c : word) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    const int v = std::atoi(word.c_str());
    if (v < lo || v > hi) {
        return std::nullopt;
    }
    return v;
}

// A name wins over a number, and its code is first plus its index: "freezer" in kKinds with first
// 1 sits at index 2 and gives 3. The numeric fallback takes 0..255 and not just the named range,
// so "9" is accepted as a robot kind. Callers that index by the result must check it themselves.
std::optional<int> Lookup(const std::vector<std::string>& names, int first,
                          const std::string& word) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == word) {
            return first + int(i);
        }
    }
    return Number(word, 0, 255);
}

// The inverse of Lookup. A value before first or past the end of the list comes out as its decimal
// number, which Lookup reads back to the same value; kind 0 becomes "0".
std::string NameOf(const std::vector<std::string>& names, int first, int value) {
    const int i = value - first;
    if (i >= 0 && i < int(names.size())) {
        return names[size_t(i)];
    }
    return std::to_string(value);
}

// The position in each of these lists is the code minus 1, so reordering or inserting a word
// changes the meaning of sources and files that already exist.
const std::vector<std::string> kKinds = {"plain",  "fire",   "freezer", "waller",
                                         "bomber", "pusher", "driller"};
// Up 1, right 2, down 3, left 4: the same numbering as the laser codes of the top layer in
// CodeNames.
const std::vector<std::string> kDirections = {"up", "right", "down", "left"};
// The first four codes match the directions, stop is 5, and the rest are the robot kinds from fire
// on, shifted by 4: "fire" is kind 2 but command 6.
const std::vector<std::string> kCommands = {"up",     "right",  "down",    "left",
                                            "stop",   "fire",   "freezer", "waller",
                                            "bomber", "pusher", "driller"};
// TParser::Check compares target kinds with these positions as plain numbers: 1 door, 2 laser, 3
// bomb, 4 robot.
const std::vector<std::string> kTargets = {"door", "laser", "bomb", "robot"};

}  // namespace

// The map is filled once by the lambda and is const afterwards. A parser works on its own copy, so
// the legend lines of one level do not reach the next. '@' has no entry because the parser takes
// it as the player's start.
const std::map<char32_t, TCell>& StandardLegend() {
    static const std::map<char32_t, TCell> legend = [] {
        std::map<char32_t, TCell> m;
        using namespace tiles;
        // The blank has to stay in the legend: TParser::BuildMap fills short rows with it, and
        // CharacterMap drops blanks at the end of a row in return.
        m[U' '] = Ground(ground::Empty);
        m[U'.'] = Ground(ground::Floor);
        m[U':'] = Ground(ground::Burnable);
        m[U'_'] = Ground(ground::Doorway);
        m[U'~'] = Ground(ground::Water);
        m[U'='] = Ground(ground::Ice);
        m[U'└'] = Ground(ground::BendUpRight);
        m[U'┘'] = Ground(ground::BendLeftUp);
        m[U'┌'] = Ground(ground::BendDownRight);
        m[U'┐'] = Ground(ground::BendDownLeft);
        m[U's'] = Ground(ground::SwitchOff);
        m[U'S'] = Ground(ground::SwitchOn);
        // The object code here is provisional. The steel flag tells BuildMap to replace it with
        // SteelFirst plus a mask of the joined neighbours.
        TCell steel = Object(object::SteelFirst);
        steel.steel = true;
        m[U'#'] = steel;
        // Bare numbers in this table are codes that have a word in CodeNames but no constant used
        // there: 7 is "brick", 20 "stone", 17 and 18 the blue and green keys, 131 and 132 their
        // locks.
        m[U'%'] = Object(7);
        m[U'&'] = Object(20);
        m[U'D'] = Object(object::Door);
        m[U'd'] = Object(object::DoorOpen);
        m[U'x'] = Object(object::Wreck);
        m[U'c'] = Object(object::Crate);
        m[U'h'] = Object(object::Hay);
        m[U'u'] = Object(object::Barrel);
        m[U'+'] = Object(object::Bridge, ground::Water);
        m[U'r'] = Object(object::KeyRed);
        m[U'b'] = Object(17);
        m[U'g'] = Object(18);
        m[U'y'] = Object(object::KeyYellow);
        m[U'V'] = Object(object::SavePoint);
        m[U'?'] = Object(object::Hint);
        m[U'R'] = Object(object::LockRed);
        m[U'B'] = Object(131);
        m[U'G'] = Object(132);
        m[U'Y'] = Object(object::LockYellow);
        m[U'X'] = Object(object::Exit);
        // The arrows stand for lasers facing up, right, down and left, in the order of the
        // direction codes 1 to 4.
        m[U'^'] = Top(1);
        m[U'>'] = Top(2);
        m[U'v'] = Top(3);
        m[U'<'] = Top(4);
        m[U'o'] = Top(top::Block);
        m[U'*'] = Top(top::Bomb);
        return m;
    }();
    return legend;
}

// The source's words for the codes; the codes the game itself asks about are named in the
// rules, the rest (decor) only here.
const std::map<std::string, int>& CodeNames(int layer) {
    namespace g = tiles::ground;
    namespace o = tiles::object;
    // Codes within one map should stay distinct, since CodeName searches by value and returns the
    // first name it meets.
    static const std::map<std::string, int> ground = {{"empty", g::Empty},
                                                      {"burnable", g::Burnable},
                                                      {"floor", g::Floor},
                                                      {"checker", 3},
                                                      {"doorway", g::Doorway},
                                                      {"diamond", 5},
                                                      {"planks", 6},
                                                      {"concrete", 7},
                                                      {"ice", g::Ice},
                                                      {"switch-on", g::SwitchOn},
                                                      {"switch-off", g::SwitchOff},
                                                      {"grass", 11},
                                                      {"bend-up-right", g::BendUpRight},
                                                      {"bend-left-up", g::BendLeftUp},
                                                      {"bend-down-right", g::BendDownRight},
                                                      {"bend-down-left", g::BendDownLeft},
                                                      {"sand", 16},
                                                      {"hazard", 17},
                                                      {"grate", 18},
                                                      {"lab", 19},
                                                      {"water", g::Water}};
    // "steel" is one fixed object code. The word for steel that joins its neighbours,
    // "steel-joined", is handled by TParser::Legend and is no entry here, because it has no single
    // code.
    static const std::map<std::string, int> object = {{"none", o::None},
                                                      {"brick", 7},
                                                      {"steel", 8},
                                                      {"door-open", o::DoorOpen},
                                                      {"door", o::Door},
                                                      {"wreck", o::Wreck},
                                                      {"sunk-block", o::SunkBlock},
                                                      {"crate", o::Crate},
                                                      {"bridge", o::Bridge},
                                                      {"bridge-along", o::BridgeAlong},
                                                      {"key-red", o::KeyRed},
                                                      {"key-blue", 17},
                                                      {"key-green", 18},
                                                      {"key-yellow", o::KeyYellow},
                                                      {"stone", 20},
                                                      {"hedge", 21},
                                                      {"hay", o::Hay},
                                                      {"barrel", o::Barrel},
                                                      {"save", o::SavePoint},
                                                      {"oil", 25},
                                                      {"bolts", 26},
                                                      {"console", 43},
                                                      {"generator", 44},
                                                      {"pipes", 45},
                                                      {"drums", 46},
                                                      {"rack", 47},
                                                      {"planter", 48},
                                                      {"workbench", 49},
                                                      {"shelf", 50},
                                                      {"tank", 51},
                                                      {"barrier", 52},
                                                      {"lockers", 53},
                                                      {"boulder", 54},
                                                      {"tree", 55},
                                                      {"silo", 56},
                                                      {"drain", 57},
                                                      {"cable", 58},
                                                      {"weeds", 59},
                                                      {"gears", 60},
                                                      {"hint", o::Hint},
                                                      {"lock-red", o::LockRed},
                                                      {"lock-blue", 131},
                                                      {"lock-green", 132},
                                                      {"lock-yellow", o::LockYellow},
                                                      {"exit", o::Exit}};
    namespace t = tiles::top;
    static const std::map<std::string, int> top = {
        {"none", t::None}, {"laser-up", 1},     {"laser-right", 2}, {"laser-down", 3},
        {"laser-left", 4}, {"block", t::Block}, {"bomb", t::Bomb},  {"fire", t::Fire}};
    // A layer number other than 0 or 1 gets the names of the top layer, so callers with more
    // layers must choose the map they want.
    return layer == 0 ? ground : layer == 1 ? object : top;
}

// Walks the map in alphabetical order of the names. A code without a name is returned as a decimal
// number, which ParseCode accepts again.
std::string CodeName(int layer, int code) {
    for (const auto& [name, value] : CodeNames(layer)) {
        if (value == code) {
            return name;
        }
    }
    return std::to_string(code);
}

// Names are tried before numbers, and both give a value that fits the one byte of a cell.
std::optional<int> ParseCode(int layer, const std::string& word) {
    const auto& names = CodeNames(layer);
    auto it = names.find(word);
    if (it != names.end()) {
        return it->second;
    }
    return Number(word, 0, 255);
}

std::optional<int> ParseKind(const std::string& word) {
    return Lookup(kKinds, 1, word);
}
std::string KindName(int kind) {
    return NameOf(kKinds, 1, kind);
}
std::optional<int> ParseDirection(const std::string& word) {
    return Lookup(kDirections, 1, word);
}
std::string DirectionName(int dir) {
    return NameOf(kDirections, 1, dir);
}
std::optional<int> ParseCommand(const std::string& word) {
    return Lookup(kCommands, 1, word);
}
std::string CommandName(int command) {
    return NameOf(kCommands, 1, command);
}
std::optional<int> ParseTargetKind(const std::string& word) {
    return Lookup(kTargets, 1, word);
}
std::string TargetKindName(int kind) {
    return NameOf(kTargets, 1, kind);
}

// Decodes from the front and stops at the first malformed sequence, with ok set to false and the
// code points so far returned. The lead byte tells how many bytes follow, and each of those adds
// six bits: c3 a9 gives 3, then 3 * 64 + 0x29 = 0xe9.
std::vector<char32_t> DecodeUtf8(const std::string& text, bool* ok) {
    std::vector<char32_t> out;
    *ok = true;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xe0) == 0xc0) {
            cp = c & 0x1f;
            extra = 1;
        } else if ((c & 0xf0) == 0xe0) {
            cp = c & 0x0f;
            extra = 2;
        } else if ((c & 0xf8) == 0xf0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            *ok = false;
            return out;
        }
        // The last byte of the sequence is at i + extra and must lie inside the text, or the loop
        // below would read past its end. A two-byte lead as the final byte stops here.
        if (i + size_t(extra) >= text.size() && extra > 0) {
            *ok = false;
            return out;
        }
        for (int k = 1; k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(text[i + size_t(k)]);
            // A continuation byte has the top bits 10; anything else means that the sequence was
            // broken off.
            if ((d & 0xc0) != 0x80) {
                *ok = false;
                return out;
            }
            cp = (cp << 6) | (d & 0x3f);
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

// Picks the shortest form for the code point: one byte below 0x80, two below 0x800, three below
// 0x10000, else four. 0xe9 becomes c3 a9, the reverse of the example in DecodeUtf8.
std::string EncodeUtf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xc0 | (c >> 6));
        s += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        s += char(0xe0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3f));
        s += char(0x80 | (c & 0x3f));
    } else {
        s += char(0xf0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3f));
        s += char(0x80 | ((c >> 6) & 0x3f));
        s += char(0x80 | (c & 0x3f));
    }
    return s;
}

}  // namespace levelfile
