#include "assets/bitmap_font.h"

#include <cmath>
#include <cstdlib>

#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/program.h"
#include "platform/utf8.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
// A space is not a glyph: it moves the pen by this share of the line height.
constexpr float SpaceShare = 0.3f;

// Strips spaces and tabs only. Any other stray character stays in the field and makes the number
// parsers refuse it.
std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    const size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// An empty string is refused, so a missing number is not read as 0.
bool IsDigits(const std::string& s) {
    if (s.empty()) {
        return false;
    }
    for (char c : s) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// A whole number of at most six digits (glyph widths and line heights are small).
bool ParseWhole(const std::string& field, int& out) {
    const std::string s = Trim(field);
    // The limit of six characters keeps atoi well inside the range of int; leading zeros count
    // towards it.
    if (!IsDigits(s) || s.size() > 6) {
        return false;
    }
    out = std::atoi(s.c_str());
    return true;
}

// A plain decimal number such as 12 or 40.5; no signs, exponents or words.
bool ParseDecimal(const std::string& field, float& out) {
    const std::string s = Trim(field);
    const size_t dot = s.find('.');
    // Without a dot, find returns npos and this takes the whole string.
    const std::string whole = s.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? "" : s.substr(dot + 1);
    // One side of the dot may be empty but not both: "12." and ".5" pass, "." and an empty field
    // fail. A second dot, as in "1.2.3", lands in the fraction and is refused there.
    if (whole.size() > 6 || (!IsDigits(whole) && !(whole.empty() && IsDigits(fraction))) ||
        (dot != std::string::npos && !fraction.empty() && !IsDigits(fraction))) {
        return false;
    }
    out = static_cast<float>(std::strtod(s.c_str(), nullptr));
    return true;
}

// Does not return, so callers carry on after it as if the check had passed.
[[noreturn]] void Malformed(const std::string& path, int lineNumber, const std::string& what) {
    platform::FatalError("Font description " + path + ", line " + std::to_string(lineNumber) +
                         ": " + what);
}

// The text direction and scale at the start of a drawing call. DrawWaveText changes the platform's
// scale between glyphs and needs these values to put it back.
struct TPenFrame {
    double cosR, sinR, scaleX, scaleY;
};

TPenFrame CurrentPenFrame() {
    const double r = platform::GetRotation() * Pi / 180.0;
    return {std::cos(r), std::sin(r), platform::GetScaleX(), platform::GetScaleY()};
}

}  // namespace

std::unique_ptr<TBitmapFont> TBitmapFont::Load(const std::string& path, int flags) {
    // A run that reads no pictures has no fonts either; its panel shows no text.
    if (!platform::IsImageLoading()) {
        // Callers must be ready for a null font in such a run.
        return nullptr;
    }
    platform::TImagePtr picture = platform::LoadImage(path, flags);
    if (!picture) {
        platform::FatalError("Could not load Image " + path);
    }
    picture->SetHandle(0, 0);
    // Just the last three characters are replaced and the dot stays, so "small.png" gives
    // "small.ini". The picture's extension must therefore have three letters.
    const std::string description =
        (path.size() >= 3 ? path.substr(0, path.size() - 3) : std::string()) + "ini";
    platform::TBinaryReader in;
    if (!in.Open(description)) {
        platform::FatalError("Could not find " + description);
    }
    auto font = std::make_unique<TBitmapFont>();
    font->ReadDescription(in, description);
    font->image = std::move(picture);
    return font;
}

void TBitmapFont::ReadDescription(platform::TBinaryReader& in, const std::string& path) {
    int lineNumber = 0;
    auto nextLine = [&]() {
        ++lineNumber;
        return in.ReadLine();
    };
    // Skips to the line that is exactly the section name; a file without it is not a font
    // description we can trust, so it stops the game rather than drawing garbage.
    auto skipTo = [&](const std::string& section) {
        while (!in.AtEnd()) {
            if (nextLine() == section) {
                return;
            }
        }
        platform::FatalError("Font description " + path + " has no " + section + " line");
    };

    for (int i = 0; i < 4; ++i) {
        nextLine();
    }
    const std::string modeLine = nextLine();
    const char last = modeLine.empty() ? '0' : modeLine.back();
    glyphMode = (last >= '0' && last <= '9') ? last - '0' : 0;

    skipTo("[text]");
    if (in.AtEnd()) {
        Malformed(path, lineNumber + 1, "the line height is missing after [text]");
    }
    const std::string heightLine = nextLine();
    // The first ten characters hold the key; the number follows them. Descriptions written
    // as "LineHeight=24" put an "=" in between, which is allowed.
    std::string heightField = heightLine.size() > 10 ? heightLine.substr(10) : "";
    const size_t start = heightField.find_first_not_of(" \t=");
    heightField = start == std::string::npos ? "" : heightField.substr(start);
    if (!ParseWhole(heightField, lineHeight) || lineHeight <= 0) {
        Malformed(path, lineNumber,
                  "expected the line height (a whole number above 0) from the 11th character "
                  "on, found \"" +
                      heightLine + "\"");
    }

    skipTo("[charset]");
    defined.fill(false);
    glyphs.fill(TGlyph());
    beyond.clear();
    while (!in.AtEnd()) {
        const std::string line = nextLine();
        // A glyph line starts with its character and a separator. A character past ASCII may
        // instead be written as its code, "U+00E9=" (any character up to U+FFFF: the
        // typographic quotes and the like lie past Latin-1), which keeps the file plain ASCII.
        char32_t c = line.empty() ? 0 : static_cast<unsigned char>(line[0]);
        size_t numbers = 2;
        if (line.size() > 7 && line.compare(0, 2, "U+") == 0 && line[6] == '=') {
            const std::string hex = line.substr(2, 4);
            char* end = nullptr;
            const unsigned long code = std::strtoul(hex.c_str(), &end, 16);
            if (end != hex.c_str() + 4 || (code >= 0xD800 && code <= 0xDFFF)) {
                Malformed(path, lineNumber,
                          "a glyph's code is four hex digits naming a character (not U+D800 to "
                          "U+DFFF); found \"" +
                              line + "\"");
            }
            c = static_cast<char32_t>(code);
            numbers = 7;
        }
        const size_t comma1 = line.find(',', numbers);
        const size_t comma2 = comma1 == std::string::npos ? comma1 : line.find(',', comma1 + 1);
        float x = 0;
        float y = 0;
        int width = 0;
        if (line.size() < numbers + 1 || comma2 == std::string::npos) {
            Malformed(path, lineNumber,
                      "a glyph line is the character, a separator, then x,y,width; found \"" +
                          line + "\"");
        }
        const size_t comma3 = line.find(',', comma2 + 1);
        const std::string widthField = line.substr(
            comma2 + 1, comma3 == std::string::npos ? std::string::npos : comma3 - comma2 - 1);
        if (!ParseDecimal(line.substr(numbers, comma1 - numbers), x) ||
            !ParseDecimal(line.substr(comma1 + 1, comma2 - comma1 - 1), y) ||
            !ParseWhole(widthField, width)) {
            Malformed(path, lineNumber,
                      "glyph x and y must be numbers and the width a whole number; found \"" +
                          line + "\"");
        }
        TGlyph glyph{x, y, width};
        if (glyphMode == 0) {
            // The number given is the left edge of a square cell one line height wide; the
            // glyph sits centred in it.
            glyph.x += static_cast<float>(lineHeight - width) * 0.5f;
        }
        if (c < TableSize) {
            defined[c] = true;
            glyphs[c] = glyph;
        } else {
            beyond[c] = glyph;
        }
    }
}

const TBitmapFont::TGlyph* TBitmapFont::Find(char32_t c) const {
    if (c < TableSize) {
        return defined[c] ? &glyphs[c] : nullptr;
    }
    const auto found = beyond.find(c);
    return found == beyond.end() ? nullptr : &found->second;
}

const TBitmapFont::TGlyph* TBitmapFont::Shown(char32_t c) const {
    if (c == ' ') {
        return nullptr;
    }
    if (const TGlyph* own = Find(c)) {
        return own;
    }
    // Control characters never showed; a printable one the font lacks shows that
    // something is missing.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
        return nullptr;
    }
    return Find('?');
}

float TBitmapFont::LineLength(const std::string& text, float spacing) const {
    float length = 0;
    for (size_t at = 0; at < text.size();) {
        const char32_t c = platform::NextCharacter(text, at);
        if (c == ' ') {
            length += static_cast<float>(lineHeight) * SpaceShare;
        } else if (const TGlyph* g = Shown(c)) {
            length += static_cast<float>(g->width) + spacing;
        }
    }
    return length - spacing;
}

void TBitmapFont::DrawGlyph(const TGlyph& glyph, float x, float y) const {
    if (!image) {
        return;
    }
    // The platform adds the current origin and turns and scales about the glyph's corner.
    platform::DrawImageRect(*image, x, y, static_cast<int>(glyph.x), static_cast<int>(glyph.y),
                            glyph.width, lineHeight);
}

void TBitmapFont::DrawText(const std::string& text, float x, float y, int centred,
                           float spacing) const {
    const TPenFrame f = CurrentPenFrame();
    double penX = x;
    double penY = y;
    if ((centred & 0xFF) != 0) {
        const double half = LineLength(text, spacing) * f.scaleX * 0.5;
        penX -= f.cosR * half;
        penY -= f.sinR * half;
    }
    auto advance = [&](double d) {
        penX += f.cosR * d * f.scaleX;
        penY += f.sinR * d * f.scaleY;
    };
    for (size_t at = 0; at < text.size();) {
        const char32_t c = platform::NextCharacter(text, at);
        if (c == ' ') {
            advance(lineHeight * SpaceShare);
        } else if (const TGlyph* g = Shown(c)) {
            DrawGlyph(*g, static_cast<float>(penX), static_cast<float>(penY));
            advance(g->width + spacing);
        }
    }
}

void TBitmapFont::DrawTextBlock(const std::string& text, float x, float y, int centred,
                                float spacing, float wrapWidth, int scaleWrapWidth) const {
    const TPenFrame f = CurrentPenFrame();
    double wrap = wrapWidth;
    if ((scaleWrapWidth & 0xFF) != 0) {
        wrap *= f.scaleX;
    }
    double penX = x;
    double penY = y;
    if ((centred & 0xFF) != 0) {
        // The block of width wrap is centred on x; its lines stay left-aligned in it.
        penX -= f.cosR * wrap * 0.5;
        penY -= f.sinR * wrap * 0.5;
    }
    const int lineStep = static_cast<int>(lineHeight * 0.8);
    double used = 0;  // scaled pixels already taken on the current line
    int wordLeft = 0;
    auto advance = [&](double d) {
        penX += f.cosR * d * f.scaleX;
        penY += f.sinR * d * f.scaleY;
    };
    auto newLine = [&]() {
        penX -= f.cosR * used;
        penY -= f.sinR * used;
        penX += -f.sinR * lineStep * f.scaleX;
        penY += f.cosR * lineStep * f.scaleY;
        used = 0;
    };
    // A word is counted and measured in characters, however many bytes each takes.
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        const char32_t c = platform::NextCharacter(text, i);
        if (wordLeft < 1 && c != ' ' && wrap > 0) {
            size_t end = start;
            int characters = 0;
            double measure = 0;
            while (end < text.size() && text[end] != ' ' && text[end] != '\r') {
                const TGlyph* w = Shown(platform::NextCharacter(text, end));
                measure += ((w ? w->width : 0) + spacing) * f.scaleX;
                ++characters;
            }
            wordLeft = characters + (end < text.size() ? 1 : 0);
            if (used + measure > wrap) {
                newLine();
                wordLeft = 0;
            }
        }
        if (c == ' ') {
            advance(lineHeight * SpaceShare);
            used += lineHeight * SpaceShare * f.scaleX;
        }
        if (c == '\r') {
            newLine();
            wordLeft = 0;
        }
        // The space has a glyph of its own in some fonts: drawn and measured as ever.
        if (const TGlyph* g = c == ' ' ? Find(c) : Shown(c)) {
            --wordLeft;
            DrawGlyph(*g, static_cast<float>(penX), static_cast<float>(penY));
            advance(g->width + spacing);
            used += (g->width + spacing) * f.scaleX;
        }
    }
}

void TBitmapFont::DrawWaveText(const std::string& text, float x, float y, float phase,
                               float phaseStep, float amplitude, int centred, float spacing) const {
    const TPenFrame f = CurrentPenFrame();
    const double a = amplitude * 0.01;
    double penX = x;
    double penY = y;
    if ((centred & 0xFF) != 0) {
        const double half = LineLength(text, spacing) * f.scaleX * 0.5;
        penX -= f.cosR * half;
        penY -= f.sinR * half;
    }
    auto advance = [&](double d) {
        penX += f.cosR * d * f.scaleX;
        penY += f.sinR * d * f.scaleY;
    };
    double angle = phase;
    for (size_t at = 0; at < text.size();) {
        const char32_t c = platform::NextCharacter(text, at);
        if (c == ' ') {
            advance(lineHeight * SpaceShare);
            continue;
        }
        const TGlyph* g = Shown(c);
        if (!g) {
            continue;
        }
        const double w = g->width;
        const double h = lineHeight;
        const double s = std::sin(angle * Pi / 180.0);
        const double w2 = w + s * w * a;
        const double h2 = h + s * h * a;
        // Moved by half the size change so the letter pulses about its normal place.
        const double dx = (w - w2) * 0.5 * f.scaleX;
        const double dy = (h - h2) * 0.5 * f.scaleY;
        const double cornerX = penX + f.cosR * dx - f.sinR * dy;
        const double cornerY = penY + f.sinR * dx + f.cosR * dy;
        // The glyph is stretched by drawing it under a scale that includes the pulse.
        platform::SetScale(w > 0 ? f.scaleX * w2 / w : f.scaleX, f.scaleY * h2 / h);
        DrawGlyph(*g, static_cast<float>(cornerX), static_cast<float>(cornerY));
        platform::SetScale(f.scaleX, f.scaleY);
        advance(w + spacing);
        angle += phaseStep;
    }
}
