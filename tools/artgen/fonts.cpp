// The two bitmap fonts: glyphs rendered with FreeType into one picture, and the .ini
// description that says where each Latin-1 character lies in it.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "art.h"
#include "platform/font_characters.h"

namespace artgen {

FT_Face LoadFtFace(TFace face);

namespace {

struct TFontStyle {
    std::string name;
    TFace face;
    int pixelSize;
    int lineHeight;
    int outline;       // dark rim around every glyph, in pixels
    TRgb top, bottom;  // fill, as a vertical gradient
    TRgb under;        // what the antialiased edge is blended against
    int pictureWidth;
};

struct TGlyph {
    int code;
    int x, y, width;
};

// Latin-1 printable characters: 32..126 and 160..254, then 255 and the few characters past
// Latin-1 the translations need (platform/font_characters.h). The C1 control block has no
// pictures and would not survive as a text line of the description anyway. The added ones
// come last, so the Latin-1 glyphs keep their places in the picture.
std::vector<int> Charset() {
    std::vector<int> codes;
    for (int c = 32; c <= 126; ++c)
        codes.push_back(c);
    for (int c = 160; c <= 254; ++c)
        codes.push_back(c);
    codes.push_back(255);
    for (char32_t c : platform::FontCharactersPastLatin1)
        codes.push_back(int(c));
    return codes;
}

void MakeFont(const std::string& dir, const TFontStyle& st) {
    FT_Face face = LoadFtFace(st.face);
    if (FT_Set_Pixel_Sizes(face, 0, st.pixelSize))
        throw std::runtime_error("FT_Set_Pixel_Sizes");
    const int H = st.lineHeight, pad = st.outline;
    const double ascender = face->size->metrics.ascender / 64.0;
    const double descender = -face->size->metrics.descender / 64.0;
    // baseline placed so the glyph box is centred in the line height
    const int baseline = int(std::lround((H - ascender - descender) / 2 + ascender));

    struct TCell {
        int code;
        int width;
        int originX;
        std::vector<float> coverage;  // width x H
    };
    std::vector<TCell> cells;
    for (int code : Charset()) {
        if (FT_Load_Char(face, FT_ULong(code), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT))
            continue;
        FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& bm = g->bitmap;
        int advance = int(std::lround(g->advance.x / 64.0));
        int originX = pad + std::max(0, -g->bitmap_left);
        int inkRight = originX + g->bitmap_left + int(bm.width) + pad;
        int width = std::max(originX + advance, inkRight);
        // The space is defined so that word wrapping tests every word at its first letter,
        // but a wrapped block advances over a space by 0.3 line heights and then by the
        // space's own width as well: one pixel keeps the gap between words natural.
        if (code == 32)
            width = 1;
        TCell cell{code, width, originX, std::vector<float>(size_t(width) * H, 0.f)};
        for (unsigned row = 0; row < bm.rows; ++row)
            for (unsigned col = 0; col < bm.width; ++col) {
                int x = originX + g->bitmap_left + int(col);
                int y = baseline - g->bitmap_top + int(row);
                if (x < 0 || y < 0 || x >= width || y >= H)
                    continue;
                cell.coverage[size_t(y) * width + x] = bm.buffer[row * bm.pitch + col] / 255.f;
            }
        cells.push_back(std::move(cell));
    }

    // pack the cells in rows of the line height
    std::vector<TGlyph> glyphs;
    int x = 0, y = 0;
    for (const TCell& c : cells) {
        if (x + c.width > st.pictureWidth) {
            x = 0;
            y += H;
        }
        glyphs.push_back({c.code, x, y, c.width});
        x += c.width + 1;
    }
    const int pictureHeight = y + H;
    std::vector<uint32_t> px(size_t(st.pictureWidth) * pictureHeight, 0);
    auto put = [&](int gx, int gy, const TRgb& c) {
        uint32_t v = uint32_t(std::lround(c.r * 255)) << 16 |
                     uint32_t(std::lround(c.g * 255)) << 8 | uint32_t(std::lround(c.b * 255));
        if (v == 0)
            v = 0x020202;  // visible pixels are never the transparent black
        px[size_t(gy) * st.pictureWidth + gx] = v;
    };
    const TRgb rim = Pal("outline");
    for (size_t i = 0; i < cells.size(); ++i) {
        const TCell& c = cells[i];
        const TGlyph& g = glyphs[i];
        for (int cy = 0; cy < H; ++cy)
            for (int cx = 0; cx < c.width; ++cx) {
                float a = c.coverage[size_t(cy) * c.width + cx];
                float rimA = 0;
                if (pad > 0) {
                    for (int dy = -pad; dy <= pad; ++dy)
                        for (int dx = -pad; dx <= pad; ++dx) {
                            if (dx * dx + dy * dy > pad * pad + 1)
                                continue;
                            int sx = cx + dx, sy = cy + dy;
                            if (sx < 0 || sy < 0 || sx >= c.width || sy >= H)
                                continue;
                            rimA = std::max(rimA, c.coverage[size_t(sy) * c.width + sx]);
                        }
                }
                double t = double(cy) / H;
                TRgb fill = Mix(st.top, st.bottom, t);
                if (pad > 0) {
                    if (rimA < 0.5f)
                        continue;
                    put(g.x + cx, g.y + cy, Mix(rim, fill, a));
                } else {
                    if (a < 0.2f)
                        continue;
                    put(g.x + cx, g.y + cy, Mix(st.under, fill, a));
                }
            }
    }
    WritePng(dir + "/" + st.name + ".png", st.pictureWidth, pictureHeight, px);

    // The description: four free lines, the glyph mode at the end of line 5 (1: the x
    // values are the glyphs' own left edges), the line height after a ten-character key,
    // then one line per glyph: the Latin-1 byte, a separator, then x, y, width.
    std::string ini;
    ini += "; Botfield bitmap font " + st.name + "\n";
    ini += "; picture " + st.name + ".png, one glyph per cell, drawn by the art generator\n";
    ini += "; rendered from the DejaVu fonts\n";
    ini += "[font]\n";
    ini += "glyphmode=1\n";
    ini += "[text]\n";
    ini += "linesize =" + std::to_string(H) + "\n";
    ini += "[charset]\n";
    for (const TGlyph& g : glyphs) {
        // Characters past ASCII are written as their code, so the description stays plain
        // ASCII text whatever the reader's encoding.
        if (g.code < 0x80) {
            ini += char(g.code);
            ini += '=';
        } else {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X=", unsigned(g.code));
            ini += code;
        }
        ini +=
            std::to_string(g.x) + "," + std::to_string(g.y) + "," + std::to_string(g.width) + "\n";
    }
    std::string path = dir + "/" + st.name + ".ini";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + path);
    std::fwrite(ini.data(), 1, ini.size(), f);
    std::fclose(f);
}

}  // namespace

void WriteFonts(const std::string& dir) {
    const TParams& p = Params();
    MakeFont(dir, {"spaceage", TFace::SansBold, p.Number("font.display.size"),
                   p.Number("font.display.lineheight"), 2, Pal("font_display_top"),
                   Pal("font_display_bottom"), Pal("outline"), 512});
    MakeFont(dir,
             {"verdana", TFace::Sans, p.Number("font.body.size"), p.Number("font.body.lineheight"),
              0, Pal("font_body"), Pal("font_body"), Pal("screen_bg"), 512});
}

}  // namespace artgen
