#pragma once
// Text drawn from a glyph picture plus an .ini description beside it that says where each
// character's glyph lies. Strings are drawn under the current origin, rotation, scale,
// colour, alpha and blend mode, so callers can tint, fade, turn or scale whole strings.
// Texts are UTF-8 (a stray byte is its Latin-1 character, see platform/utf8.h); a
// character the font has no glyph for is drawn as its question mark.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/image.h"

namespace platform {
class TBinaryReader;
}

class TBitmapFont {
  public:
    // Loads the picture and its description (the picture's path ending in "ini" instead of
    // its last three characters). A missing picture or description, or a malformed
    // description, stops the game with a message naming the file (and the line).
    static std::unique_ptr<TBitmapFont> Load(const std::string& path, int flags);

    // Reads a description into this font; messages name descriptionPath. Used by Load and
    // by tests, which need no picture for it.
    void ReadDescription(platform::TBinaryReader& in, const std::string& descriptionPath);
    void SetImage(platform::TImagePtr picture) { image = std::move(picture); }

    void DrawText(const std::string& text, float x, float y, int centred, float spacing) const;
    void DrawTextBlock(const std::string& text, float x, float y, int centred, float spacing,
                       float wrapWidth, int scaleWrapWidth) const;
    void DrawWaveText(const std::string& text, float x, float y, float phase, float phaseStep,
                      float amplitude, int centred, float spacing) const;

    // The length of one line of text in unscaled pixels, as centring measures it.
    float LineLength(const std::string& text, float spacing) const;

    const platform::TImagePtr& GetImage() const { return image; }
    int GetLineHeight() const { return lineHeight; }
    int GetGlyphMode() const { return glyphMode; }
    bool IsDefined(char32_t c) const { return Find(c) != nullptr; }
    float GetGlyphX(char32_t c) const { return Find(c) ? Find(c)->x : 0; }
    float GetGlyphY(char32_t c) const { return Find(c) ? Find(c)->y : 0; }
    int GetGlyphWidth(char32_t c) const { return Find(c) ? Find(c)->width : 0; }

  private:
    struct TGlyph {
        float x = 0, y = 0;
        int width = 0;
    };
    // Latin-1 in a table, the few characters past it in a map.
    static constexpr int TableSize = 256;

    const TGlyph* Find(char32_t c) const;
    // The glyph a character is drawn with: its own, else the question mark's; nullptr for
    // a space and where even that is missing.
    const TGlyph* Shown(char32_t c) const;
    void DrawGlyph(const TGlyph& glyph, float x, float y) const;

    platform::TImagePtr image;
    int lineHeight = 0;
    int glyphMode = 0;
    std::array<bool, TableSize> defined{};
    std::array<TGlyph, TableSize> glyphs{};
    std::unordered_map<char32_t, TGlyph> beyond;
};
