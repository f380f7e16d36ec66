// artgen: draws the game's whole data/graphics tree and a contact sheet for review.
//
//   artgen <content/art directory> <output graphics directory> <contact sheet .png>
//          [<icon directory> <icon name>]
//
// The same sources always give the same bytes: nothing here reads the clock, every random
// pattern has a fixed seed, and the PNG writer stores no time stamp.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "art.h"

namespace artgen {

TParams& MutableParams();

namespace {

void Heading(cairo_t* cr, const std::string& text, double x, double y) {
    TTextStyle st;
    st.size = 20;
    st.fill = st.fill2 = {1, 1, 1};
    DrawText(cr, text, x, y, 0, st);
}

void Number(cairo_t* cr, int n, double x, double y) {
    TTextStyle st;
    st.size = 11;
    st.fill = st.fill2 = {0.85, 0.88, 0.95};
    DrawText(cr, std::to_string(n), x + kCell / 2.0, y, 0.5, st);
}

// Lays cells out in rows of perRow, each with its number below; returns the next free y.
double Grid(cairo_t* cr, double y, const std::vector<int>& numbers, int perRow,
            const std::function<void(cairo_t*, int)>& paint) {
    const double stepX = kCell + 8, stepY = kCell + 18;
    for (size_t i = 0; i < numbers.size(); ++i) {
        double x = 20 + (i % perRow) * stepX, cy = y + (i / perRow) * stepY;
        cairo_save(cr);
        cairo_translate(cr, x, cy);
        cairo_rectangle(cr, 0, 0, kCell, kCell);
        cairo_clip(cr);
        paint(cr, int(i));
        cairo_restore(cr);
        Number(cr, numbers[i], x, cy + kCell + 13);
    }
    return y + ((numbers.size() + perRow - 1) / perRow) * stepY + 16;
}

std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

}  // namespace

void WriteContactSheet(const std::string& path) {
    const int W = 20 + 24 * (kCell + 8) + 12;
    const int H = 2200;
    TCanvas c(W, H);
    cairo_t* cr = c.Cr();
    SetRgb(cr, Pal("sheet"));
    cairo_paint(cr);
    double y = 36;
    Heading(cr, "Layer 0 (ground): still 1..19, animated 129 (water frames)", 20, y);
    y = Grid(cr, y + 12, Range(1, 19), 19,
             [](cairo_t* cr, int i) { DrawBoardCell(cr, i + 1, 0, 0); });
    std::vector<TAnimInfo> a0 = AnimList(0);
    y = Grid(cr, y, std::vector<int>(a0[0].frames, 129), 24,
             [&](cairo_t* cr, int i) { DrawWaterFrame(cr, i, a0[0].frames); });
    Heading(cr, "Layer 1 (objects) over floor; fillers, wreck and sunk block over water", 20, y);
    y = Grid(cr, y + 12, Range(1, 60), 20, [](cairo_t* cr, int i) {
        int code = i + 1;
        bool wet = code == 11 || code == 12 || code == 14 || code == 15;
        DrawBoardCell(cr, wet ? 129 : 2, code, 0);
    });
    Heading(cr, "Layer 1 animated 129..134 (every frame)", 20, y);
    std::vector<TAnimInfo> a1 = AnimList(1);
    std::vector<int> nums1;
    std::vector<std::pair<int, int>> frames1;
    for (size_t k = 0; k < a1.size(); ++k)
        for (int f = 0; f < a1[k].frames; ++f) {
            nums1.push_back(129 + int(k));
            frames1.push_back({129 + int(k), f});
        }
    y = Grid(cr, y + 12, nums1, 24, [&](cairo_t* cr, int i) {
        DrawGroundTile(cr, 2);
        DrawObjectAnim(cr, frames1[i].first, frames1[i].second, a1[frames1[i].first - 129].frames);
    });
    Heading(cr, "Layer 2 (top): still 1..6 and 11..14, animated 129..132 (every frame)", 20, y);
    std::vector<int> still2 = {1, 2, 3, 4, 5, 6, 11, 12, 13, 14};
    y = Grid(cr, y + 12, still2, 24,
             [&](cairo_t* cr, int i) { DrawBoardCell(cr, 2, 0, still2[i]); });
    std::vector<TAnimInfo> a2 = AnimList(2);
    std::vector<int> nums2;
    std::vector<std::pair<int, int>> frames2;
    for (size_t k = 0; k < a2.size(); ++k)
        for (int f = 0; f < a2[k].frames; ++f) {
            nums2.push_back(129 + int(k));
            frames2.push_back({129 + int(k), f});
        }
    y = Grid(cr, y, nums2, 24, [&](cairo_t* cr, int i) {
        DrawGroundTile(cr, 2);
        DrawTopAnim(cr, frames2[i].first, frames2[i].second, a2[frames2[i].first - 129].frames);
    });
    Heading(cr, "Robots: kinds 1..7 by row; up, right, down, left x 6 walking frames", 20, y);
    y = Grid(cr, y + 12, Range(0, 167), 24, [](cairo_t* cr, int i) {
        DrawGroundTile(cr, 2);
        DrawRobot(cr, i / 24 + 1, (i % 24) / 6 + 1, i % 6);
    });
    Heading(cr, "Command frames 0..12 (1..11 over the tile of frame 0), player up/right/down/left",
            20, y);
    y = Grid(cr, y + 12, Range(0, 16), 24, [](cairo_t* cr, int i) {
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
    TCanvas out(W, used);
    cairo_set_source_surface(out.Cr(), c.Surface(), 0, 0);
    cairo_paint(out.Cr());
    Save(out, path, false);
}

}  // namespace artgen

int main(int argc, char** argv) {
    if (argc != 4 && argc != 6) {
        std::fprintf(stderr,
                     "usage: artgen <content/art directory> <graphics directory> "
                     "<contact sheet png> [<icon directory> <icon name>]\n");
        return 2;
    }
    try {
        artgen::MutableParams().Load(argv[1]);
        std::string dir = argv[2];
        std::filesystem::create_directories(dir);
        artgen::WriteTiles(dir);
        artgen::WriteSprites(dir);
        artgen::WriteScreens(dir);
        artgen::WriteFonts(dir);
        artgen::WriteContactSheet(argv[3]);
        if (argc == 6) {
            artgen::WriteIcons(argv[4], argv[5]);
        }
        artgen::ShutdownFonts();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
