// Canvas, parameters, file writers and the small drawing vocabulary of the art generator.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "art.h"

namespace artgen {

// Moves each channel the same share t of the way from a to b: t 0 gives a, 1 gives b, and a
// channel going from 0.2 to 1 at t 0.5 gives 0.6. The share is not clamped, so callers keep it
// within 0 to 1.
TRgb Mix(const TRgb& a, const TRgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
TRgb Lighter(const TRgb& c, double t) {
    return Mix(c, {1, 1, 1}, t);
}
TRgb Darker(const TRgb& c, double t) {
    return Mix(c, {0, 0, 0}, t);
}

namespace {

TParams gParams;

// Strips '\r' as well as blanks, so a file with Windows line ends reads the same. A text of blanks
// alone gives "".
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Drops blank lines and those starting with ';', so the palette and number loops see entries
// alone. Load reads texts.txt by itself because there the blank lines and comments carry meaning.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';')
            continue;
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

// Fills the shared maps from the three files of dir and throws at the first line it cannot split.
// It has to run before any lookup: Color, EnglishText and Number throw for a name they do not
// hold.
void TParams::Load(const std::string& dir) {
    for (const std::string& line : ReadLines(dir + "/palette.txt")) {
        std::istringstream is(line);
        std::string name, hex;
        is >> name >> hex;
        // The colour must be '#' and six digits. "#ff8000" becomes 255/255, 128/255 and 0, that is
        // 1.0, about 0.502 and 0. Anything after the second word of the line is ignored.
        if (hex.size() != 7 || hex[0] != '#')
            throw std::runtime_error("palette.txt: bad colour line: " + line);
        unsigned v = std::stoul(hex.substr(1), nullptr, 16);
        colors[name] = {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
    }
    for (const std::string& line : ReadLines(dir + "/numbers.txt")) {
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            throw std::runtime_error("numbers.txt: line without '=': " + line);
        numbers[Trim(line.substr(0, eq))] = std::stoi(Trim(line.substr(eq + 1)));
    }
    // The texts keep their order and the comments just above each: the translators'
    // template is made from them. The comment at the head of the file is about the file.
    std::ifstream in(dir + "/texts.txt");
    if (!in)
        throw std::runtime_error("cannot read " + dir + "/texts.txt");
    std::vector<std::string> comments;
    // True until the first blank line or the first text. Comments gathered meanwhile belong to the
    // file, so a text that follows them directly gets none of them.
    bool head = true;
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty()) {
            // A blank line cuts the tie between a comment and the text below it: only comments
            // directly above a text go into its entry.
            comments.clear();
            head = false;
            continue;
        }
        if (line[0] == ';') {
            comments.push_back(Trim(line.substr(1)));
            continue;
        }
        // Splits at the first '=', so a value may hold further '=' signs while a key cannot.
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            throw std::runtime_error("texts.txt: line without '=': " + line);
        std::string key = Trim(line.substr(0, eq));
        std::string value = Trim(line.substr(eq + 1));
        // "\n" in a text stands for a line break.
        std::string out;
        // Looks one character ahead and skips both when they are a backslash and an 'n'. Any other
        // backslash, including one at the very end, is copied as it stands.
        for (size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
                out += '\n';
                ++i;
            } else {
                out += value[i];
            }
        }
        // The list takes a key only at its first appearance, which keeps the entries in file order
        // without repeats. This test must come before the assignment to the map below, which would
        // make every key look known.
        if (!texts.count(key))
            entries.push_back({key, out, head ? std::vector<std::string>{} : comments});
        texts[key] = out;
        comments.clear();
        head = false;
    }
    // The font folder is an ordinary entry of texts.txt; without it the default set in the class
    // stays. Fonts already loaded are not affected, since LoadFtFace keeps them by face.
    auto it = texts.find("font.dir");
    if (it != texts.end())
        fontDir = it->second;
}

TRgb TParams::Color(const std::string& name) const {
    auto it = colors.find(name);
    if (it == colors.end())
        throw std::runtime_error("palette has no colour " + name);
    return it->second;
}

std::string TParams::EnglishText(const std::string& key) const {
    auto it = texts.find(key);
    if (it == texts.end())
        throw std::runtime_error("texts.txt has no " + key);
    return it->second;
}

int TParams::Number(const std::string& key) const {
    auto it = numbers.find(key);
    if (it == numbers.end())
        throw std::runtime_error("numbers.txt has no " + key);
    return it->second;
}

const TParams& Params() {
    return gParams;
}
// Gives write access to the same object that Params shows as const, so a change made here is seen
// at once by Pal, Save and the font loader.
TParams& MutableParams() {
    return gParams;
}
TRgb Pal(const std::string& name) {
    return gParams.Color(name);
}

// The three shifts and xors never turn a nonzero state into zero, and a zero state would stay zero
// for good; that is why the constructor replaces a seed of 0. The order and sizes of the shifts
// fix every pattern drawn from a seed.
uint32_t TRng::Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}
// Dividing by 2 to the 32nd keeps the fraction below 1, so the range starts at lo and stops short
// of hi.
double TRng::Real(double lo, double hi) {
    return lo + (hi - lo) * (Next() / 4294967296.0);
}
// Both ends are included: Int(1, 6) takes the remainder by 6, which is 0 to 5, and adds 1. hi must
// not be less than lo.
int TRng::Int(int lo, int hi) {
    return lo + static_cast<int>(Next() % uint32_t(hi - lo + 1));
}

// A new surface starts fully transparent. Cairo reports a failed creation through the status of
// the context rather than a null pointer, and SaveFlat checks that status before it reads pixels.
TCanvas::TCanvas(int w, int h) : width(w), height(h) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
}

TCanvas::~TCanvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// Cairo stores colours already multiplied by alpha, so laying a pixel over a background is just
// adding the background times (255 - a) / 255. With a = 128, r = 100 and an edge red of 40 this
// gives 100 + 127 * 40 / 255 = 119.
std::vector<uint32_t> TCanvas::Flatten(bool masked, const TRgb& edge) const {
    // Drawing may still be pending inside cairo; the flush must come before the pixel memory is
    // read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::vector<uint32_t> out(size_t(width) * height);
    const int er = int(edge.r * 255 + 0.5), eg = int(edge.g * 255 + 0.5),
              eb = int(edge.b * 255 + 0.5);
    for (int y = 0; y < height; ++y) {
        // Rows are found by the stride, which cairo chooses and which may be larger than width *
        // 4.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            uint32_t p = row[x];
            int a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            uint32_t v;
            if (masked && a < 128) {
                v = 0;
            } else {
                // This TRgb holds 0 to 255, not the usual 0 to 1. An unmasked picture goes over
                // black, which adds nothing and leaves the multiplied colours as they are.
                const TRgb under = masked ? TRgb{er / 1.0, eg / 1.0, eb / 1.0} : TRgb{};
                r = std::min(255, r + (255 - a) * int(under.r) / 255);
                g = std::min(255, g + (255 - a) * int(under.g) / 255);
                b = std::min(255, b + (255 - a) * int(under.b) / 255);
                v = uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
                // A visible pixel of exactly 0 would read as transparent in the game, so it
                // becomes the nearly black 0x020202.
                if (masked && v == 0)
                    v = 0x020202;
            }
            out[size_t(y) * width + x] = v;
        }
    }
    return out;
}

namespace {

// The picture's rows as 8-bit RGB, after its header, and the end of the file.
void WriteRgbRows(png_structp png, png_infop info, int width, int height,
                  const std::vector<uint32_t>& px) {
    png_write_info(png, info);
    std::vector<unsigned char> row(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t v = px[size_t(y) * width + x];
            row[x * 3] = (v >> 16) & 255;
            row[x * 3 + 1] = (v >> 8) & 255;
            row[x * 3 + 2] = v & 255;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
}

}  // namespace

void WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& px) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, where the structures and the file are
    // released before the failure is passed on as an exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        throw std::runtime_error("libpng failed on " + path);
    }
    png_init_io(png, f);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    WriteRgbRows(png, info, width, height, px);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

namespace {

// A PNG in memory, with libpng's choice of filters for each row or with none at all.
std::vector<unsigned char> EncodePng(int width, int height, const std::vector<uint32_t>& px,
                                     bool unfiltered) {
    std::vector<unsigned char> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed");
    }
    // libpng hands over its output in pieces of its own size; the vector passed as the io pointer
    // comes back through png_get_io_ptr and grows by each piece.
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + n);
        },
        nullptr);
    png_set_compression_level(png, 9);
    if (unfiltered)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    WriteRgbRows(png, info, width, height, px);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

}  // namespace

// Encodes the picture twice in memory and writes the shorter result; with equal sizes the filtered
// one stays. Both hold the same pixels, so the choice changes only the file size.
void WriteSmallestPng(const std::string& path, int width, int height,
                      const std::vector<uint32_t>& px) {
    std::vector<unsigned char> best = EncodePng(width, height, px, false);
    std::vector<unsigned char> plain = EncodePng(width, height, px, true);
    if (plain.size() < best.size())
        best.swap(plain);
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(best.data()), std::streamsize(best.size()));
    // One test covers both steps: when the file cannot be opened, the write fails too and leaves
    // the stream in its failed state.
    if (!f)
        throw std::runtime_error("cannot write " + path);
}

void WriteJpeg(const std::string& path, int width, int height, const std::vector<uint32_t>& px,
               int quality, bool optimized) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + path);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set before this call. Quality and
    // Huffman coding come after it, as it would overwrite them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Huffman tables made for the picture: fewer bytes, the same pixels
    cinfo.optimize_coding = optimized ? TRUE : FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(size_t(width) * 3);
    // jpeg_write_scanlines advances next_scanline itself, which is what ends this loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = cinfo.next_scanline;
        for (int x = 0; x < width; ++x) {
            uint32_t v = px[size_t(y) * width + x];
            row[x * 3] = (v >> 16) & 255;
            row[x * 3 + 1] = (v >> 8) & 255;
            row[x * 3 + 2] = v & 255;
        }
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&cinfo, &rp, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
}

// Builds the whole file in memory: 14 bytes of file header, 40 of picture header, then the rows.
// The buffer starts as zeros, so the header fields not set below and the padding of each row are
// already 0.
void WriteBmp(const std::string& path, int width, int height, const std::vector<uint32_t>& px) {
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, and (15 + 3) & ~3
    // makes 16.
    const int rowBytes = (width * 3 + 3) & ~3;
    const uint32_t dataSize = uint32_t(rowBytes) * height;
    std::vector<unsigned char> out(54 + dataSize, 0);
    // Numbers are laid down byte by byte, lowest first, so the file is the same on any machine.
    auto put16 = [&](int at, uint32_t v) {
        out[at] = v & 255;
        out[at + 1] = (v >> 8) & 255;
    };
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = (v >> (8 * i)) & 255;
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, 54 + dataSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));  // positive: rows stored bottom-up
    put16(26, 1);
    put16(28, 24);
    put32(34, dataSize);
    put32(38, 2835);  // 72 dpi
    put32(42, 2835);
    for (int y = 0; y < height; ++y) {
        // The first row of px goes to the end of the data and the last one to its start, as the
        // positive height announces. Within a pixel the order is blue, green, red.
        unsigned char* row = out.data() + 54 + size_t(height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            uint32_t v = px[size_t(y) * width + x];
            row[x * 3] = v & 255;
            row[x * 3 + 1] = (v >> 8) & 255;
            row[x * 3 + 2] = (v >> 16) & 255;
        }
    }
    std::ofstream f(path, std::ios::binary);
    if (!f)
        throw std::runtime_error("cannot write " + path);
    f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
}

namespace {

// The English pixels of each picture by its file name: a language's picture that comes out
// the same is not written, and the game shows the English one.
std::map<std::string, std::vector<uint32_t>> englishPixels;

// All saving ends here: flatten, compare with the English picture, then pick a writer by the last
// four characters of the path. English has to be drawn earlier in the same run, or there is
// nothing to compare with and every picture of the language is written.
void SaveFlat(const TCanvas& canvas, const std::string& path, bool masked, const TRgb& edge) {
    // A cairo context keeps its first error and ignores later drawing, so one check here catches a
    // failure anywhere in the picture.
    if (cairo_status(canvas.Cr()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(path + ": " + cairo_status_to_string(cairo_status(canvas.Cr())));
    std::vector<uint32_t> px = canvas.Flatten(masked, edge);
    // The folder is left out of the key because each language writes to its own path. Two English
    // pictures with the same file name would share one entry, the later replacing the earlier.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    // Another language's pictures are written as small as their formats allow without
    // changing a pixel: each one adds to what the browser's page loads. English is written
    // as it always was.
    const bool english = Params().Language().empty();
    if (english) {
        englishPixels[name] = px;
    } else {
        auto it = englishPixels.find(name);
        // The comparison uses the flattened pixels, before any JPEG loss. Returning here leaves
        // whatever is at path untouched.
        if (it != englishPixels.end() && it->second == px)
            return;
    }
    std::string ext = path.substr(path.size() - 4);
    if (ext == ".png" && !english)
        WriteSmallestPng(path, canvas.Width(), canvas.Height(), px);
    else if (ext == ".png")
        WritePng(path, canvas.Width(), canvas.Height(), px);
    else if (ext == ".jpg")
        WriteJpeg(path, canvas.Width(), canvas.Height(), px, 92, !english);
    else if (ext == ".bmp")
        WriteBmp(path, canvas.Width(), canvas.Height(), px);
    else
        throw std::runtime_error("unknown picture type: " + path);
}

}  // namespace

// Looks up "outline" even for an unmasked picture, so the palette must be loaded and contain that
// name.
void Save(const TCanvas& canvas, const std::string& path, bool masked) {
    SaveFlat(canvas, path, masked, Pal("outline"));
}

void SaveWithEdge(const TCanvas& canvas, const std::string& path, const TRgb& edge) {
    SaveFlat(canvas, path, true, edge);
}

namespace {

// Owns the FreeType library and, for each face, the FreeType object with the cairo face built on
// it. The cairo face uses the FreeType one, so both live and go together.
struct TFontStore {
    FT_Library lib = nullptr;
    std::map<TFace, std::pair<FT_Face, cairo_font_face_t*>> faces;
};
TFontStore gFonts;

const char* FaceFile(TFace f) {
    switch (f) {
        case TFace::Sans:
            return "DejaVuSans.ttf";
        case TFace::SansBold:
            return "DejaVuSans-Bold.ttf";
        case TFace::Mono:
            return "DejaVuSansMono.ttf";
        case TFace::MonoBold:
            return "DejaVuSansMono-Bold.ttf";
        case TFace::Serif:
            return "DejaVuSerif.ttf";
        case TFace::SerifBold:
            return "DejaVuSerif-Bold.ttf";
    }
    return "DejaVuSans.ttf";
}

}  // namespace

// Starts FreeType at the first request and loads each font file once; later calls return the
// stored face. The pointer belongs to the store and must not be freed by the caller.
FT_Face LoadFtFace(TFace face) {
    if (!gFonts.lib && FT_Init_FreeType(&gFonts.lib))
        throw std::runtime_error("FreeType failed to start");
    auto it = gFonts.faces.find(face);
    if (it != gFonts.faces.end())
        return it->second.first;
    std::string path = Params().FontDir() + "/" + FaceFile(face);
    FT_Face ft;
    if (FT_New_Face(gFonts.lib, path.c_str(), 0, &ft))
        throw std::runtime_error("cannot load font " + path);
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(ft, 0);
    gFonts.faces[face] = {ft, cf};
    return ft;
}

// LoadFtFace either leaves an entry for the face or throws, so the lookup below always finds one.
// The result is borrowed from the store and is good until ShutdownFonts.
cairo_font_face_t* Face(TFace face) {
    LoadFtFace(face);
    return gFonts.faces[face].second;
}

// Releases in order of dependence: the cairo face, the FreeType face under it, then the library.
// Clearing the map and the pointer lets a later Face call start afresh.
void ShutdownFonts() {
    for (auto& [k, v] : gFonts.faces) {
        cairo_font_face_destroy(v.second);
        FT_Done_Face(v.first);
    }
    gFonts.faces.clear();
    if (gFonts.lib)
        FT_Done_FreeType(gFonts.lib);
    gFonts.lib = nullptr;
}

void SetRgb(cairo_t* cr, const TRgb& c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Only adds to the path; the caller fills or strokes it. Cairo joins one arc to the next with a
// straight line, which makes the four sides. The radius is cut to half the shorter side so the
// corners cannot overlap: a 20 by 10 box asked for 8 gets 5.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void Circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

// Alternates between radius r1 and r2 over twice as many corners as points: 5 points make 10
// corners, 36 degrees apart. Taking off a quarter turn puts the first tip straight up when rot is
// 0.
void Star(cairo_t* cr, double x, double y, double r1, double r2, int points, double rot) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = rot + i * kPi / points - kPi / 2;
        double r = (i % 2) ? r2 : r1;
        if (i == 0)
            cairo_move_to(cr, x + r * std::cos(a), y + r * std::sin(a));
        else
            cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Fills the current path with a diagonal gradient over the given box and keeps the path, so the
// caller can outline the same shape next. A caller that does not must clear it.
void LitFill(cairo_t* cr, const TRgb& base, double x, double y, double w, double h,
             double strength) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + w, y + h);
    TRgb hi = Lighter(base, strength), lo = Darker(base, strength * 0.8);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

// Strokes the current path and uses it up. The colour, line width, join and cap stay set on the
// context afterwards.
void Outline(cairo_t* cr, double width, const TRgb& c) {
    SetRgb(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void OutlineDefault(cairo_t* cr, double width) {
    Outline(cr, width, Pal("outline"));
}

void Bevel(cairo_t* cr, double x, double y, double w, double h, double r, const TRgb& base,
           double edge) {
    RoundRect(cr, x, y, w, h, r);
    LitFill(cr, base, x, y, w, h, 0.2);
    // LitFill keeps its path, which would otherwise join the next one.
    cairo_new_path(cr);
    // highlight along the top and left, shade along the bottom and right
    cairo_save(cr);
    RoundRect(cr, x, y, w, h, r);
    cairo_clip(cr);
    // The strokes run along the edge of the box, and the clip hides their outer half. Twice the
    // width therefore shows edge units: 3 is drawn as 6.
    cairo_set_line_width(cr, edge * 2);
    cairo_move_to(cr, x, y + h);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x + w, y);
    SetRgb(cr, Lighter(base, 0.45));
    cairo_stroke(cr);
    // Drawn second, so the shade covers the highlight where they meet at the top right and bottom
    // left corners.
    cairo_move_to(cr, x + w, y);
    cairo_line_to(cr, x + w, y + h);
    cairo_line_to(cr, x, y + h);
    SetRgb(cr, Darker(base, 0.35));
    cairo_stroke(cr);
    cairo_restore(cr);
    RoundRect(cr, x + 1, y + 1, w - 2, h - 2, r);
    OutlineDefault(cr, 2);
}

namespace {

// Unhinted outlines and metrics, so measuring and drawing agree at every size.
void SetFontOptions(cairo_t* cr) {
    cairo_font_options_t* opt = cairo_font_options_create();
    cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, opt);
    cairo_font_options_destroy(opt);
}

}  // namespace

// Returns the advance, the distance to where a next letter would start, so blanks count too. It
// sets the font just as DrawText does; a change to one needs the same change in the other, or
// measured texts no longer fit.
double TextWidth(cairo_t* cr, const std::string& text, TFace face, double size) {
    cairo_save(cr);
    cairo_set_font_face(cr, Face(face));
    cairo_set_font_size(cr, size);
    SetFontOptions(cr);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_restore(cr);
    return ext.x_advance;
}

// Paints from back to front: shadow, outline, then the letters. The current path should be empty
// on entry, since the text is added to it and cairo_save does not put a path aside.
void DrawText(cairo_t* cr, const std::string& text, double x, double y, double align,
              const TTextStyle& st) {
    cairo_save(cr);
    cairo_set_font_face(cr, Face(st.face));
    cairo_set_font_size(cr, st.size);
    SetFontOptions(cr);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Moves the start left by the aligned share of the width: a text 80 wide centred at x 100
    // starts at 60.
    double tx = x - ext.x_advance * align;
    if (st.shadow > 0) {
        cairo_move_to(cr, tx + st.shadow, y + st.shadow);
        cairo_text_path(cr, text.c_str());
        SetRgb(cr, st.outlineColor, 0.55);
        if (st.outline > 0) {
            cairo_set_line_width(cr, st.outline * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    cairo_move_to(cr, tx, y);
    cairo_text_path(cr, text.c_str());
    if (st.outline > 0) {
        SetRgb(cr, st.outlineColor);
        // The stroke is centred on the letter's edge and the fill painted later covers its inner
        // half, so twice the width leaves st.outline visible.
        cairo_set_line_width(cr, st.outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // The gradient runs from about the top of the capitals down to the baseline, and parts below
    // it take fill2. An even colour needs fill and fill2 set alike, as fill2 is white by default.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y - fe.ascent * 0.8, 0, y);
    cairo_pattern_add_color_stop_rgb(p, 0, st.fill.r, st.fill.g, st.fill.b);
    cairo_pattern_add_color_stop_rgb(p, 1, st.fill2.r, st.fill2.g, st.fill2.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Puts as many words on a line as fit, measuring the whole line each time. Line breaks in the text
// are kept, an empty paragraph gives an empty line, and runs of blanks shrink to one. A single
// word wider than width is not split but stands on its own line.
std::vector<std::string> Wrap(cairo_t* cr, const std::string& text, TFace face, double size,
                              double width) {
    std::vector<std::string> lines;
    std::istringstream paragraphs(text);
    std::string para;
    while (std::getline(paragraphs, para)) {
        std::istringstream words(para);
        std::string word, line;
        while (words >> word) {
            std::string trial = line.empty() ? word : line + " " + word;
            if (!line.empty() && TextWidth(cr, trial, face, size) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = trial;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

std::unique_ptr<TCanvas> MakeStrip(int count, int columns, const TCellPainter& paint) {
    // Rounds up, so 10 cells in 4 columns get 13 / 4 = 3 rows. The cells left over in the last row
    // stay transparent.
    int rows = (count + columns - 1) / columns;
    auto canvas = std::make_unique<TCanvas>(columns * kCell, rows * kCell);
    cairo_t* cr = canvas->Cr();
    for (int i = 0; i < count; ++i) {
        cairo_save(cr);
        // Puts the origin at the cell's corner, so painters draw from 0 to kCell: cell 5 of 4
        // columns lands at (48, 48). The clip keeps them from marking their neighbours.
        cairo_translate(cr, (i % columns) * kCell, (i / columns) * kCell);
        cairo_rectangle(cr, 0, 0, kCell, kCell);
        cairo_clip(cr);
        cairo_new_path(cr);
        paint(cr, i);
        cairo_restore(cr);
        // a painter that leaves a save unbalanced would clip or shift every later cell
        double x1, y1, x2, y2;
        // After a balanced restore the clip is the whole canvas and the offset is 0. If cell 0
        // left a save open, the restore would undo only that one, and on a wider strip the clip
        // would still end at 48.
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        if (x1 > 0 || y1 > 0 || x2 < canvas->Width() || y2 < canvas->Height() || m.x0 != 0 ||
            m.y0 != 0 || cairo_status(cr) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cell painter " + std::to_string(i) +
                                     " left the drawing state changed");
    }
    return canvas;
}

}  // namespace artgen
