// artgen: draws the game's whole data/graphics tree and a contact sheet for review.
//
//   artgen <content/art directory> <output graphics directory> <contact sheet .png>
//          [<icon directory> <icon name>]
//          [--template <pot file>] [--languages <locale directory> <code>...]
//
// --template writes the translators' template of the texts, with the room each one has;
// --languages draws the pictures with words again for each language, from the catalogue
// <locale directory>/<code>/LC_MESSAGES/botfield-art.mo, into <graphics>/<code>/. A text
// that does not fit its box (see art.h, the fit check) makes the run fail, naming it.
//
// The same sources always give the same bytes: nothing here reads the clock, every random
// pattern has a fixed seed, and the PNG writer stores no time stamp.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "art.h"
#include "assets/robot_frames.h"

namespace artgen {

TParams& MutableParams();

namespace {

void Heading(cairo_t* cr, const std::string& text, double x, double y) {
    TTextStyle st;
    st.size = 20;
    st.fill = st.fill2 = {1, 1, 1};
    DrawText(cr, text, x, y, 0, st);
}

// Each picture has a column this wide: the cell, and under it its number and its meaning.
constexpr double kStepX = 84;
constexpr double kStepY = kCell + 46;
constexpr double kLabelSize = 10.5;

// One picture of the sheet: what it is numbered by and what it means to a player.
struct TItem {
    std::string number;
    std::string meaning;
    std::string key;  // of the meaning's words in texts.txt
};

// The number, then the meaning in at most two lines that fit the column. A meaning that
// does not fit stops the generator instead of being cut off on the sheet.
void Label(cairo_t* cr, const TItem& item, double x, double y) {
    TTextStyle num;
    num.face = TFace::Sans;
    num.size = 9.5;
    num.fill = num.fill2 = {0.62, 0.66, 0.76};
    const double cx = x + kCell / 2.0;
    DrawText(cr, item.number, cx, y + 11, 0.5, num);
    TTextStyle words;
    words.size = kLabelSize;
    words.fill = words.fill2 = {0.95, 0.96, 1.0};
    const double room = kStepX - 6;
    NoteRoom(item.key, "the contact sheet: at most 2 lines of " + std::to_string(int(room)) +
                           " px at size 10.5");
    // a translation may take a smaller size, down to the floor, to fit its two lines
    const double floor = Params().Language().empty() ? kLabelSize : kLabelSize * kFitFloor;
    std::vector<std::string> lines;
    std::string wide;
    for (;; words.size -= 0.25) {
        lines = Wrap(cr, item.meaning, words.face, words.size, room);
        wide.clear();
        for (const std::string& line : lines)
            if (wide.empty() && TextWidth(cr, line, words.face, words.size) > room)
                wide = line;
        if ((lines.size() <= 2 && wide.empty()) || words.size - 0.25 < floor - 1e-9)
            break;
    }
    // The sheet is for review and does not ship: a translation's name that runs over its
    // column is told to the translator, but does not stop the game's pictures.
    auto report = Params().Language().empty() ? Overflow : Warn;
    if (lines.size() > 2)
        report(item.key, "contact sheet: \"" + item.meaning + "\" needs more than two lines");
    if (!wide.empty())
        report(item.key, "contact sheet: \"" + wide + "\" is wider than its column");
    for (size_t i = 0; i < lines.size(); ++i)
        DrawText(cr, lines[i], cx, y + 24 + 12 * double(i), 0.5, words);
}

// Where each picture sits on the sheet and what it means, written beside it for the tools
// that judge the pictures (tools/colourcheck): one "x y meaning" line per cell.
std::vector<std::pair<std::pair<int, int>, std::string>> sheetIndex;

// Lays cells out in rows of perRow, each with its label below; returns the next free y.
double Grid(cairo_t* cr, double y, const std::vector<TItem>& items, int perRow,
            const std::function<void(cairo_t*, int)>& paint) {
    for (size_t i = 0; i < items.size(); ++i) {
        double x = 20 + (kStepX - kCell) / 2 + (i % perRow) * kStepX;
        double cy = y + (i / perRow) * kStepY;
        cairo_save(cr);
        cairo_translate(cr, x, cy);
        cairo_rectangle(cr, 0, 0, kCell, kCell);
        cairo_clip(cr);
        paint(cr, int(i));
        cairo_restore(cr);
        Label(cr, items[i], x, cy + kCell);
        sheetIndex.push_back({{int(x), int(cy)}, items[i].meaning});
    }
    return y + ((items.size() + perRow - 1) / perRow) * kStepY + 24;
}

// The key of the meaning of a tile code in content/art/texts.txt ("name.g1" is ground code
// 1, "o" the object layer, "t" the top layer). Pictures that are variants of one thing share
// the thing's name: the joined steel walls, the pieces of a laid wall, the spare laser codes.
std::string MeaningKey(char layer, int code) {
    if (layer == 'o' && code >= 27 && code <= 42)
        code = 8;
    if (layer == 'o' && code >= 1 && code <= 6)
        return "name.laidwall";
    if (layer == 't' && code >= 11 && code <= 14)
        code -= 10;
    return std::string("name.") + layer + std::to_string(code);
}

std::string Meaning(char layer, int code) {
    return Params().Text(MeaningKey(layer, code));
}

std::vector<TItem> Codes(char layer, const std::vector<int>& codes) {
    std::vector<TItem> items;
    for (int c : codes)
        items.push_back({std::to_string(c), Meaning(layer, c), MeaningKey(layer, c)});
    return items;
}

std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

// Every frame of every animated code of a layer, in strip order: (code, frame).
std::vector<std::pair<int, int>> AnimFrames(int layer) {
    std::vector<TAnimInfo> list = AnimList(layer);
    std::vector<std::pair<int, int>> frames;
    for (size_t k = 0; k < list.size(); ++k)
        for (int f = 0; f < list[k].frames; ++f)
            frames.push_back({129 + int(k), f});
    return frames;
}

std::vector<TItem> FrameItems(char layer, const std::vector<std::pair<int, int>>& frames) {
    std::vector<TItem> items;
    for (auto [code, f] : frames)
        items.push_back({std::to_string(code) + " #" + std::to_string(f), Meaning(layer, code),
                         MeaningKey(layer, code)});
    return items;
}

}  // namespace

void WriteContactSheet(const std::string& path) {
    sheetIndex.clear();
    const int W = int(20 + 16 * kStepX + 12);
    const int H = 4200;
    TCanvas c(W, H);
    cairo_t* cr = c.Cr();
    SetRgb(cr, Pal("sheet"));
    cairo_paint(cr);
    const TParams& p = Params();
    double y = 36;
    Heading(cr, "Layer 0 (ground): still 1..19, animated 129 (water frames)", 20, y);
    y = Grid(cr, y + 12, Codes('g', Range(1, 19)), 16,
             [](cairo_t* cr, int i) { DrawBoardCell(cr, i + 1, 0, 0); });
    std::vector<TAnimInfo> a0 = AnimList(0);
    y = Grid(cr, y, FrameItems('g', AnimFrames(0)), 16,
             [&](cairo_t* cr, int i) { DrawWaterFrame(cr, i, a0[0].frames); });
    Heading(cr, "Layer 1 (objects) over floor; fillers, wreck and sunk block over water", 20, y);
    y = Grid(cr, y + 12, Codes('o', Range(1, 60)), 16, [](cairo_t* cr, int i) {
        int code = i + 1;
        bool wet = code == 11 || code == 12 || code == 14 || code == 15;
        DrawBoardCell(cr, wet ? 129 : 2, code, 0);
    });
    Heading(cr, "Layer 1 animated 129..134 (every frame)", 20, y);
    std::vector<TAnimInfo> a1 = AnimList(1);
    std::vector<std::pair<int, int>> frames1 = AnimFrames(1);
    y = Grid(cr, y + 12, FrameItems('o', frames1), 16, [&](cairo_t* cr, int i) {
        DrawGroundTile(cr, 2);
        DrawObjectAnim(cr, frames1[i].first, frames1[i].second, a1[frames1[i].first - 129].frames);
    });
    Heading(cr, "Layer 2 (top): still 1..6 and 11..14, animated 129..132 (every frame)", 20, y);
    std::vector<int> still2 = {1, 2, 3, 4, 5, 6, 11, 12, 13, 14};
    y = Grid(cr, y + 12, Codes('t', still2), 16,
             [&](cairo_t* cr, int i) { DrawBoardCell(cr, 2, 0, still2[i]); });
    std::vector<TAnimInfo> a2 = AnimList(2);
    std::vector<std::pair<int, int>> frames2 = AnimFrames(2);
    y = Grid(cr, y, FrameItems('t', frames2), 16, [&](cairo_t* cr, int i) {
        DrawGroundTile(cr, 2);
        DrawTopAnim(cr, frames2[i].first, frames2[i].second, a2[frames2[i].first - 129].frames);
    });
    Heading(cr, "A lit laser beam across the floor, as the board draws it", 20, y);
    y = Grid(cr, y + 12, {{"beam", p.Text("name.beam"), "name.beam"}}, 16, [](cairo_t* cr, int) {
        DrawGroundTile(cr, 2);
        DrawBeamAcross(cr);
    });
    Heading(cr,
            "Robots: kinds 1..7, two rows each; up, right, down, left x 6 walking frames; then "
            "each kind and facing stopped",
            20, y);
    std::vector<TItem> robots;
    for (int i = 0; i < robot_frames::Count; ++i) {
        const robot_frames::TPose pose = robot_frames::PoseOf(i);
        // A stopped picture says so in its code line: the meaning has room for the kind only.
        robots.push_back(
            {std::to_string(pose.kind) + "." + std::to_string(pose.facing) +
                 (pose.stopped ? " " + p.Text("name.stopped")
                               : " #" + std::to_string(pose.walkFrame)),
             p.Text("name.robot" + std::to_string(pose.kind)) +
                 (pose.stopped ? "" : ", " + p.Text("name.facing" + std::to_string(pose.facing))),
             "name.robot" + std::to_string(pose.kind)});
    }
    y = Grid(cr, y + 12, robots, 12, [](cairo_t* cr, int i) {
        DrawGroundTile(cr, 2);
        const robot_frames::TPose pose = robot_frames::PoseOf(i);
        DrawRobot(cr, pose.kind, pose.facing, pose.walkFrame, pose.stopped);
    });
    Heading(cr, "Command frames 0..12 (1..11 over the tile of frame 0), player up/right/down/left",
            20, y);
    std::vector<TItem> last;
    for (int i = 0; i <= 12; ++i)
        last.push_back({std::to_string(i), p.Text("name.command" + std::to_string(i)),
                        "name.command" + std::to_string(i)});
    for (int f = 1; f <= 4; ++f)
        last.push_back({"player " + std::to_string(f),
                        p.Text("name.player") + ", " + p.Text("name.facing" + std::to_string(f)),
                        "name.player"});
    y = Grid(cr, y + 12, last, 16, [](cairo_t* cr, int i) {
        DrawGroundTile(cr, 2);
        if (i <= 12) {
            if (i >= 1 && i <= 11)
                DrawCommand(cr, 0);
            DrawCommand(cr, i);
        } else {
            DrawPlayer(cr, i - 12);
        }
    });
    // crop to what was drawn
    int used = int(y) + 10;
    if (used > H)
        throw std::runtime_error("contact sheet: the pictures need more than its height");
    TCanvas out(W, used);
    cairo_set_source_surface(out.Cr(), c.Surface(), 0, 0);
    cairo_paint(out.Cr());
    Save(out, path, false);
    std::ofstream index(path.substr(0, path.size() - (path.size() > 4 ? 4 : 0)) + ".txt");
    for (const auto& [at, meaning] : sheetIndex)
        index << at.first << ' ' << at.second << ' ' << meaning << '\n';
    if (!index)
        throw std::runtime_error("contact sheet: its index cannot be written");
}

}  // namespace artgen

namespace {

// The pictures with words of one language, in dir/<code>/ under the English names. A picture
// whose words all came out as in English has the English pixels: it is left out (see Save),
// and the game shows the English one.
void WriteLanguage(const std::string& dir, const std::string& code) {
    namespace fs = std::filesystem;
    artgen::MutableParams().SetLanguage(code);
    const fs::path out = fs::path(dir) / code;
    fs::remove_all(out);
    fs::create_directories(out);
    artgen::WriteSprites(out.string(), true);
    artgen::WriteScreens(out.string(), true);
    if (fs::is_empty(out))
        fs::remove(out);
    artgen::MutableParams().SetLanguage("");
}

}  // namespace

int main(int argc, char** argv) {
    // The places come first; then, optionally, where to write the translators' template and
    // which languages to draw from which folder of compiled catalogues.
    std::vector<std::string> places;
    std::string templatePath, localeDir;
    std::vector<std::string> languages;
    bool usage = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--template" && i + 1 < argc) {
            templatePath = argv[++i];
        } else if (arg == "--languages" && i + 1 < argc) {
            localeDir = argv[++i];
            while (i + 1 < argc && argv[i + 1][0] != '-')
                languages.push_back(argv[++i]);
        } else if (arg.rfind("--", 0) == 0 || !templatePath.empty() || !localeDir.empty()) {
            usage = true;
        } else {
            places.push_back(arg);
        }
    }
    if (usage || (places.size() != 3 && places.size() != 5)) {
        std::fprintf(stderr,
                     "usage: artgen <content/art directory> <graphics directory> "
                     "<contact sheet png> [<icon directory> <icon name>]\n"
                     "              [--template <pot file>] [--languages <locale directory> "
                     "<code>...]\n");
        return 2;
    }
    try {
        artgen::MutableParams().Load(places[0]);
        std::string dir = places[1];
        std::filesystem::create_directories(dir);
        artgen::WriteTiles(dir);
        artgen::WriteSprites(dir);
        artgen::WriteScreens(dir);
        artgen::WriteFonts(dir);
        artgen::WriteContactSheet(places[2]);
        if (places.size() == 5) {
            artgen::WriteIcons(places[3], places[4]);
        }
        if (!templatePath.empty())
            artgen::WriteTemplate(templatePath);
        // The graphics tree is the generator's own: a language no longer drawn leaves no
        // folder of old pictures behind.
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.is_directory() && std::find(languages.begin(), languages.end(),
                                              e.path().filename().string()) == languages.end())
                std::filesystem::remove_all(e.path());
        if (!languages.empty())
            artgen::BindCatalogues(localeDir);
        // Each language's contact sheet, beside the English one, shows its names of the
        // pictures to the translator.
        for (const std::string& code : languages) {
            WriteLanguage(dir, code);
            artgen::MutableParams().SetLanguage(code);
            std::string sheet = places[2];
            sheet.insert(sheet.size() - (sheet.size() > 4 ? 4 : 0), "." + code);
            artgen::WriteContactSheet(sheet);
            artgen::MutableParams().SetLanguage("");
        }
        artgen::ShutdownFonts();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    for (const std::string& w : artgen::Warnings())
        std::fprintf(stderr, "artgen: warning: %s\n", w.c_str());
    if (!artgen::Overflows().empty()) {
        for (const std::string& o : artgen::Overflows())
            std::fprintf(stderr, "artgen: a text does not fit: %s\n", o.c_str());
        return 1;
    }
    return 0;
}
