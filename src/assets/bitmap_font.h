#pragma once
// Text drawn from a glyph picture plus an .ini description beside it that says where each
// character's glyph lies. Strings are drawn under the current origin, rotation, scale,
// colour, alpha and blend mode, so callers can tint, fade, turn or scale whole strings.
#include <array>
#include <memory>
#include <string>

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
    bool IsDefined(unsigned char c) const { return defined[c]; }
    float GetGlyphX(unsigned char c) const { return glyphX[c]; }
    float GetGlyphY(unsigned char c) const { return glyphY[c]; }
    int GetGlyphWidth(unsigned char c) const { return glyphWidth[c]; }

  private:
    // Every Latin-1 byte can have a glyph.
    static constexpr int TableSize = 256;

    void DrawGlyph(unsigned char c, float x, float y) const;

    platform::TImagePtr image;
    int lineHeight = 0;
    std::array<bool, TableSize> defined{};
    int glyphMode = 0;
    std::array<float, TableSize> glyphX{};
    std::array<float, TableSize> glyphY{};
    std::array<int, TableSize> glyphWidth{};
};
