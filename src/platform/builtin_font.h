#pragma once
// The platform's own text font, rendered from a free font when the game is built (see
// tools/fontembed). Nothing is looked up on the player's system at run time.
#include <cstdint>

namespace platform::detail {

struct TBuiltinGlyph {
    int16_t x;        // left edge of the glyph's cell in the atlas
    int16_t width;    // cell width in the atlas (0: nothing to draw)
    int16_t offsetX;  // where the cell's left edge lies relative to the pen
    int16_t advance;  // how far the pen moves after the glyph
};

extern const int BuiltinFontHeight;      // one line, in pixels; also the atlas height
extern const int BuiltinFontAtlasWidth;  // in pixels
// Coverage 0..255, BuiltinFontAtlasWidth per row, BuiltinFontHeight rows.
extern const uint8_t BuiltinFontAtlas[];
// Indexed by Latin-1 code; codes the font does not draw have width 0 and advance 0.
extern const TBuiltinGlyph BuiltinFontGlyphs[256];
// The characters past Latin-1 (platform/font_characters.h) and their glyphs, in that order.
extern const int BuiltinFontExtraCount;
extern const char32_t BuiltinFontExtraCodes[];
extern const TBuiltinGlyph BuiltinFontExtraGlyphs[];

}  // namespace platform::detail
