#pragma once
// The art generator: draws every picture of the game's data/graphics tree with cairo.
// Everything here is deterministic: no clocks, and every random pattern comes from a
// generator seeded with a fixed number, so the same sources give the same bytes.
#include <cairo-ft.h>
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace artgen {

constexpr int kCell = 48;
constexpr double kPi = 3.14159265358979323846;

struct TRgb {
    double r = 0, g = 0, b = 0;
};

TRgb Mix(const TRgb& a, const TRgb& b, double t);
TRgb Lighter(const TRgb& c, double t);  // towards white
TRgb Darker(const TRgb& c, double t);   // towards black

// Tunables read from content/art/: the palette, the texts and the animation timings.
class TParams {
  public:
    // A text of texts.txt as written there, with the comment lines just above it.
    struct TEntry {
        std::string key, value;
        std::vector<std::string> comments;
    };

    void Load(const std::string& dir);
    TRgb Color(const std::string& name) const;
    // A text in the language being drawn (English when it has no translation of the key).
    std::string Text(const std::string& key) const;
    std::string EnglishText(const std::string& key) const;
    bool HasText(const std::string& key) const { return texts.count(key) != 0; }
    int Number(const std::string& key) const;
    std::string FontDir() const { return fontDir; }
    const std::vector<TEntry>& Entries() const { return entries; }
    // "" draws English; any other code reads its texts from the translators' catalogue.
    void SetLanguage(const std::string& code);
    const std::string& Language() const { return language; }

  private:
    std::map<std::string, std::string> texts;
    std::map<std::string, TRgb> colors;
    std::map<std::string, int> numbers;
    std::vector<TEntry> entries;
    std::string language;
    std::string fontDir = "/usr/share/fonts/truetype/dejavu";
};

const TParams& Params();
TRgb Pal(const std::string& name);

// ---- texts for each language ----
// The translators' catalogues: DIR/<code>/LC_MESSAGES/botfield-art.mo, compiled by the
// build from po/botfield-art/<code>.po. A help row ("pictures | text") is translated by its
// text only; the key is the message's context.
void BindCatalogues(const std::string& localeDir);
std::string Translate(const std::string& key, const std::string& english);
// A help row ("helpN.rowM = pictures | text"): its pictures and its words, trimmed, which
// are what the translators see.
bool SplitHelpRow(const std::string& key, const std::string& value, std::string& pictures,
                  std::string& text);
// The template for translators (po/botfield-art/botfield-art.pot): one message per text,
// with the comments of texts.txt and the room each text has in its pictures.
void WriteTemplate(const std::string& path);

// Small deterministic generator (xorshift); never seeded from the clock.
class TRng {
  public:
    explicit TRng(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    uint32_t Next();
    double Real(double lo, double hi);
    int Int(int lo, int hi);

  private:
    uint32_t state;
};

// A cairo ARGB surface with its context.
class TCanvas {
  public:
    TCanvas(int width, int height);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    cairo_t* Cr() const { return cr; }
    cairo_surface_t* Surface() const { return surface; }
    int Width() const { return width; }
    int Height() const { return height; }

    // 0xRRGGBB per pixel. Masked pictures: a pixel less than half covered becomes pure
    // black (the game's transparent colour); the others are laid over the edge colour,
    // so antialiased borders melt into the dark outline instead of into black. Any
    // visible pixel that would come out pure black is lifted just above it.
    std::vector<uint32_t> Flatten(bool masked, const TRgb& edge) const;

  private:
    int width;
    int height;
    cairo_surface_t* surface;
    cairo_t* cr;
};

// Writers. Pixels are 0xRRGGBB, row by row.
void WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& px);
void WriteJpeg(const std::string& path, int width, int height, const std::vector<uint32_t>& px,
               int quality, bool optimized = false);
// The smaller of the PNGs with and without row filters (flat pictures do best without).
void WriteSmallestPng(const std::string& path, int width, int height,
                      const std::vector<uint32_t>& px);
void WriteBmp(const std::string& path, int width, int height, const std::vector<uint32_t>& px);
// Flattens (masked, over the outline colour) and writes by the file's extension.
void Save(const TCanvas& canvas, const std::string& path, bool masked = true);
// The same with another edge colour, for soft things without a dark outline (clouds).
void SaveWithEdge(const TCanvas& canvas, const std::string& path, const TRgb& edge);

// Fonts from the DejaVu family, loaded once through FreeType.
enum class TFace { Sans, SansBold, Mono, MonoBold, Serif, SerifBold };
cairo_font_face_t* Face(TFace face);
void ShutdownFonts();

// Drawing helpers. Colours are set as cairo sources; "lit" fills take a light from the
// top left of the given box.
void SetRgb(cairo_t* cr, const TRgb& c, double alpha = 1.0);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void LitFill(cairo_t* cr, const TRgb& base, double x, double y, double w, double h,
             double strength = 0.35);
void Outline(cairo_t* cr, double width, const TRgb& c);
void OutlineDefault(cairo_t* cr, double width = 2.0);
// A raised square slab: face, highlight on the top and left, shade on the bottom and right.
void Bevel(cairo_t* cr, double x, double y, double w, double h, double r, const TRgb& base,
           double edge = 3.0);
void Circle(cairo_t* cr, double x, double y, double r);
// Diagonal warning stripes filling a rectangle.
void Stripes(cairo_t* cr, double x, double y, double w, double h, const TRgb& a, const TRgb& b,
             double band);
void Star(cairo_t* cr, double x, double y, double r1, double r2, int points, double rot);

// Text: the path of the text is appended to the current path.
struct TTextStyle {
    TFace face = TFace::SansBold;
    double size = 16;
    TRgb fill{1, 1, 1};
    TRgb fill2{1, 1, 1};  // bottom colour of a vertical gradient
    double outline = 0;   // width of the dark outline, 0 for none
    TRgb outlineColor{0, 0, 0};
    double shadow = 0;  // offset of the drop shadow, 0 for none
};
double TextWidth(cairo_t* cr, const std::string& text, TFace face, double size);
// Draws a UTF-8 text with its baseline at y; align 0 left, 0.5 centred, 1 right.
void DrawText(cairo_t* cr, const std::string& text, double x, double y, double align,
              const TTextStyle& style);
// Wraps a text into lines no wider than width; returns the lines.
std::vector<std::string> Wrap(cairo_t* cr, const std::string& text, TFace face, double size,
                              double width);

// ---- the fit check ----
// Every text is measured against the room its picture gives it. English is drawn as it is
// and only noted (the room goes into the template for translators); a translation that does
// not fit at its size may shrink down to kFitFloor of it, and past that it is an overflow:
// the generator names the language, the key and by how much, and fails.
constexpr double kFitFloor = 0.8;
void NoteRoom(const std::string& key, const std::string& room);
void Overflow(const std::string& key, const std::string& what);
const std::vector<std::string>& Overflows();
// The same for what only the review pictures show: told, without failing.
void Warn(const std::string& key, const std::string& what);
const std::vector<std::string>& Warnings();
// The size to draw a one-line text of key at: size itself when it is no wider than room,
// else (translations only) the largest size down to the floor that fits; an overflow is
// reported when none does. where names the box for the messages and the template.
double FitSize(cairo_t* cr, const std::string& key, const std::string& text, TFace face,
               double size, double room, const std::string& where);

// Painters of single 48x48 cells, shared by the strips, the screens and the help pages.
// Each draws into the cell whose top-left corner is at the current origin.
void DrawGroundTile(cairo_t* cr, int code);
void DrawWaterFrame(cairo_t* cr, int frame, int frames);
void DrawObjectTile(cairo_t* cr, int code);
void DrawObjectAnim(cairo_t* cr, int code, int frame, int frames);
void DrawTopTile(cairo_t* cr, int code);
void DrawTopAnim(cairo_t* cr, int code, int frame, int frames);
// A robot of a kind facing 1..4 (up, right, down, left) at walking frame step; a stopped one
// stands dimmed, its heading mark unlit, with a pause plate in place of its emblem.
void DrawRobot(cairo_t* cr, int kind, int facing, int step, bool stopped = false);
void DrawPlayer(cairo_t* cr, int facing);
void DrawCommand(cairo_t* cr, int frame);
// A whole cell as the board shows it: ground, then ice and bends over water at 75 %.
// A lit laser beam across a cell from left to right, in the board view's own colours.
void DrawBeamAcross(cairo_t* cr);
void DrawBoardCell(cairo_t* cr, int ground, int object, int top, int animFrame = 0);

// Strips: count cells of 48x48 in rows of columns cells.
using TCellPainter = std::function<void(cairo_t*, int)>;
std::unique_ptr<TCanvas> MakeStrip(int count, int columns, const TCellPainter& paint);

// The generators, one per group of files. Each writes into dir (data/graphics).
struct TAnimInfo {
    int frames;
    int ms;
};
std::vector<TAnimInfo> AnimList(int layer);
void WriteTiles(const std::string& dir);
// wordsOnly draws only the pictures that hold words, for a language other than English.
void WriteSprites(const std::string& dir, bool wordsOnly = false);
void WriteScreens(const std::string& dir, bool wordsOnly = false);
void WriteFonts(const std::string& dir);
// The desktop icons, DIR/NxN/apps/NAME.png at 48, 64, 128 and 256 pixels.
void WriteIcons(const std::string& dir, const std::string& name);
void WriteContactSheet(const std::string& path);

}  // namespace artgen
