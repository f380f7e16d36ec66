/*
 * Lays out the palette's tabs and entries, names them in the language in use and lists the codes
 * each page offers. A page number from 0 to PageCount - 1 picks a tab's name, its contents text
 * and its list, and an entry's place in that list picks its rectangle. EntryAt goes the other way,
 * from a point to a place in the list of the page shown, so its answer is an index into Entries
 * only while the page stays the same. Apart from that page, nothing here depends on the palette's
 * state.
 */
#include "app/editor/editor_palette.h"

#include <algorithm>
#include <initializer_list>

#include "levelfile/legend.h"
#include "platform/graphics.h"
#include "rules/tile_codes.h"
#include "platform/language.h"

using platform::Format;

namespace {

constexpr int PaletteX = 794, PaletteY = 292, PaletteStep = 34;
constexpr int PaletteColumns = 6;
// The tabs stand in a row along the top of the palette's window, clear of its rounded
// corners.
constexpr int TabY = 269, TabHeight = 17, TabInset = 4, TabPadding = 3;
// In page order, as are the contents texts below and the cases of PageEntries: moving a page means
// moving it in all three. The context must stay the one PageName passes, or the translation is not
// found.
const char* const PageNames[] = {NC_("palette page", "Floor"), NC_("palette page", "Walls"),
                                 NC_("palette page", "Decor"), NC_("palette page", "Top"),
                                 NC_("palette page", "Things")};
const char* const PageContentTexts[] = {
    N_("ground tiles"),
    N_("walls, doors, keys, locks, exit, hint, save point, crates"),
    N_("decor: oil, bolts, consoles, pipes, trees and the like"),
    N_("laser emitters, block, bomb"),
    N_("player's start, eraser, the seven robots, fixed command tiles"),
};

}  // namespace

std::string TEditorPalette::PageName(int p) {
    return platform::TranslateInContext("palette page", PageNames[std::clamp(p, 0, PageCount - 1)]);
}

std::string TEditorPalette::PageContents(int p) {
    return _(PageContentTexts[std::clamp(p, 0, PageCount - 1)]);
}

TEditorRect TEditorPalette::TabRect(int p) {
    // Each tab is as wide as its name and a margin, and what is left of the row is shared
    // out, so the last tab ends inside the window whatever the names' widths.
    constexpr int Gap = 1;
    // The width all names need with their margins, before anything is shared out.
    int named = 0;
    for (int i = 0; i < PageCount; ++i) {
        named += platform::TextWidth(PageName(i)) + 2 * TabPadding;
    }
    const int row = Window.w - 2 * TabInset;
    // With names and margins of 150 in the row of 204, four gaps leave 50, so each of the five
    // tabs grows by 10. The division rounds down, and a few pixels may stay free at the right.
    const int extra = std::max(0, (row - named - Gap * (PageCount - 1)) / PageCount);
    int x = Window.x + TabInset;
    for (int i = 0; i < p; ++i) {
        x += platform::TextWidth(PageName(i)) + 2 * TabPadding + extra + Gap;
    }
    return {x, TabY, platform::TextWidth(PageName(p)) + 2 * TabPadding + extra, TabHeight};
}

TEditorRect TEditorPalette::EntryRect(int i) {
    // Entry 8 lies in column 2 of row 1, at 862, 326. Five rows end exactly at the window's foot,
    // so a page has room for 30 entries.
    return {PaletteX + i % PaletteColumns * PaletteStep,
            PaletteY + i / PaletteColumns * PaletteStep, EntrySize, EntrySize};
}

std::string TEditorPalette::EntryName(const TEntry& e) {
    switch (e.thing) {
        case TThing::Tile:
            if (e.layer == 0) {
                return e.code == 0 ? _("empty ground (black)")
                                   : Format(_("%s (ground)"), levelfile::CodeName(0, e.code));
            }
            if (e.layer == 1) {
                if (e.code == 0) {
                    return _("no object: clears walls, doors, keys and the like");
                }
                // The codes with wording of their own are tested before the general form, which
                // would otherwise name them.
                if (e.code == tiles::object::SteelFirst) {
                    return _("steel wall, joined to the steel next to it (#)");
                }
                if (e.code == tiles::object::Hint) {
                    return _("hint marker (asks for its text)");
                }
                return Format(_("%s (object)"), levelfile::CodeName(1, e.code));
            }
            return e.code == 0 ? _("no top: clears lasers, blocks and bombs")
                               : Format(_("%s (top)"), levelfile::CodeName(2, e.code));
        case TThing::Robot:
            return Format(_("%s robot"), levelfile::KindName(e.code));
        case TThing::Command:
            return Format(_("fixed command tile: %s"), levelfile::CommandName(e.code));
        case TThing::Start:
            return _("the player's start");
        case TThing::Eraser:
            return _("eraser: takes away robot, command tile, top and object");
    }
    return "";
}

int TEditorPalette::EntryAt(int sx, int sy) const {
    const std::vector<TEntry> entries = Entries();
    // Entries are 30 wide but 34 apart, so a point in the gap between two of them hits neither and
    // gives -1.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (EntryRect(int(i)).Contains(sx, sy)) {
            return int(i);
        }
    }
    return -1;
}

std::vector<TEditorPalette::TEntry> TEditorPalette::PageEntries(int p) {
    std::vector<TEntry> out;
    auto tiles = [&](int layer, std::initializer_list<int> codes) {
        for (int c : codes) {
            out.push_back({TThing::Tile, layer, c});
        }
    };
    // The order of the codes is the order on the screen, row by row, not the order of their
    // numbers.
    switch (p) {
        case 0:
            tiles(0, {2, 0, 1, 3, 4, 5, 6, 7, 11, 16, 17, 18, 19, 129, 8, 12, 13, 14, 15, 10, 9});
            break;
        case 1:
            tiles(1, {0,  27, 7,  20,  21,  8,  10, 9,  130, 131, 132, 133, 16,
                      17, 18, 19, 134, 129, 24, 11, 12, 13,  22,  23,  14,  15});
            break;
        case 2:
            tiles(1,
                  {25, 26, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60});
            break;
        case 3:
            tiles(2, {0, 1, 2, 3, 4, 5, 6});
            break;
        default:
            // The things belong to no layer, so theirs stays 0; for robots and commands the code
            // carries the kind, counted from 1.
            out.push_back({TThing::Start, 0, 0});
            out.push_back({TThing::Eraser, 0, 0});
            for (int k = 1; k <= 7; ++k) {
                out.push_back({TThing::Robot, 0, k});
            }
            for (int c = 1; c <= 11; ++c) {
                out.push_back({TThing::Command, 0, c});
            }
            break;
    }
    return out;
}
