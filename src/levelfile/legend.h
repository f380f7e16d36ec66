#pragma once
// The names a level source uses for cell codes, robot kinds, directions and commands, and
// the standard legend of map characters.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "rules/tile_codes.h"

namespace levelfile {

// The codes one map character stands for. A steel wall is joined to its steel neighbours
// when the map is built, so its object code is only known then.
struct TCell {
    uint8_t ground = 2, object = 0, top = 0;
    bool steel = false;
};

// The standard legend, character (a Unicode code point) to cell.
const std::map<char32_t, TCell>& StandardLegend();

// Code names of one layer (0 ground, 1 object, 2 top): name to code.
const std::map<std::string, int>& CodeNames(int layer);
// The name of a code in a layer, or its number.
std::string CodeName(int layer, int code);
// A name or a decimal number 0..255 of a layer's code.
std::optional<int> ParseCode(int layer, const std::string& word);

// Robot kinds 1..7, directions 1..4, command kinds 1..11, target kinds 1..4.
std::optional<int> ParseKind(const std::string& word);
std::string KindName(int kind);
std::optional<int> ParseDirection(const std::string& word);
std::string DirectionName(int dir);
std::optional<int> ParseCommand(const std::string& word);
std::string CommandName(int command);
std::optional<int> ParseTargetKind(const std::string& word);
std::string TargetKindName(int kind);

// UTF-8 helpers: the source is UTF-8, the level file is Latin-1.
std::vector<char32_t> DecodeUtf8(const std::string& text, bool* ok);
std::string EncodeUtf8(char32_t c);

}  // namespace levelfile
