/*
 * Runs the level editor's screen: input changes a level document, and drawing reads it back.
 * Update hands a frame's input either to the open dialog or to the key and board handlers, which
 * make named, undoable steps, and then refreshes the list of problems. Draw paints everything and
 * notes the animated tiles, so that DrawAnimations, called after it, can repaint just the places
 * whose frame has moved on. Input and drawing share the page, tool, current palette entry, status
 * line and dialog fields. Play-tests, closing and the level set go through the host, which may be
 * null.
 */
#include "app/editor_screen.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <tuple>

#include "app/level_set.h"
#include "app/replay_library.h"
#include "app/solution_script.h"
#include "assets/assets.h"
#include "levelfile/legend.h"
#include "view/tile_graphics.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "view/cell_picture.h"

namespace {

// Cell sizes in pixels, largest first, so a higher zoom index means smaller cells. Scales are
// worked out against TilePixels: 48 draws a picture at full size, 24 at half.
constexpr int ZoomSteps[] = {48, 32, 24, 16, 12, 8};
constexpr int ZoomCount = sizeof ZoomSteps / sizeof ZoomSteps[0];
// The least time in milliseconds between scroll steps while an arrow is held. The arrow keys and
// the frame's arrows use the same timer, so holding both scrolls no faster.
constexpr int64_t ScrollRepeatMs = 90;
constexpr int TilePixels = 48;

constexpr int KeyCtrl = 17, KeyDelete = 46;
constexpr int KeyF1 = 112, KeyF5 = 116, KeyF8 = 119;

// The palette sits in the panel's first window, the stock in its command slots.
constexpr int PaletteX = 794, PaletteY = 292, PaletteStep = 34, PaletteTile = 30;
// Six columns by five rows give room for 30 entries. The fullest page in PageEntries has 26; a
// page of more than 30 would run out below the window, since the palette does not scroll.
constexpr int PaletteColumns = 6, PaletteRows = 5;
// The tabs stand in a row along the top of the palette's window, clear of its rounded
// corners.
constexpr int TabY = 269, TabHeight = 17, TabInset = 4, TabPadding = 3;
// A name's place is its page number, which TabRect, PointerText, PageEntries and PickAt use as a
// plain index. A page moved here has to move in PageContents and in those methods too.
const char* const PageNames[] = {"Floor", "Walls", "Decor", "Top", "Things"};
const char* const PageContents[] = {
    "ground tiles",
    "walls, doors, keys, locks, exit, hint, save point, crates",
    "decor: oil, bolts, consoles, pipes, trees and the like",
    "laser emitters, block, bomb",
    "player's start, eraser, the seven robots, fixed command tiles",
};
// Top left corners of the command slots, which take clicks over 48 by 48 pixels. Slot k stands for
// command k + 1, so slot 0 is command 1 and slot 10 is command 11.
constexpr int StockPlaces[11][2] = {{783, 496}, {843, 496}, {903, 496}, {962, 496},
                                    {783, 556}, {843, 556}, {903, 556}, {962, 556},
                                    {807, 617}, {872, 617}, {937, 617}};
constexpr int NameBoxX = 798, NameBoxY = 150, NameBoxW = 200, NameBoxH = 50;

// Robot kinds count from 1, so a name is looked up at kind - 1. Directions below is looked up by
// the number itself, because its place 0 is taken by "none": 2 is right.
const char* const KindNames[] = {"plain",  "fire",   "freezer", "waller",
                                 "bomber", "pusher", "driller"};
const char* const Directions[] = {"none", "up", "right", "down", "left"};
// DrawPanel looks these up by the tool's own value, so their order has to follow that of the tool
// constants.
const char* const ToolNames[] = {"Brush", "Rectangle", "Pick", "Link", "Properties"};

std::string At(int x, int y) {
    return std::to_string(x) + "," + std::to_string(y);
}

// A tile code as an edit's name says it.
std::string TileWord(int layer, int code) {
    if (code == 0) {
        return layer == 0 ? "empty ground" : layer == 1 ? "no object" : "no top";
    }
    // The whole range of steel codes gets the same words, as the palette too offers steel as a
    // single entry.
    if (layer == 1 && code >= tiles::object::SteelFirst && code <= tiles::object::SteelLast) {
        return "steel wall";
    }
    return levelfile::CodeName(layer, code);
}

// HandleKeys looks these up by the TEdge value, so their order has to be that of TEdge.
const char* const EdgeNames[] = {"top", "right", "bottom", "left"};

// Fills a box with one horizontal line per row, at the given opacity. Blend and alpha are put back
// as they were found, but the colour is left white whatever it was before. The line ends at x + w
// - 1, so x 10 and w 5 run from 10 to 14; a height of 0 draws nothing.
void FillBox(int x, int y, int w, int h, int r, int g, int b, double alpha) {
    const platform::TBlend blend = platform::GetBlend();
    const double oldAlpha = platform::GetAlpha();
    platform::SetBlend(platform::TBlend::Alpha);
    platform::SetAlpha(alpha);
    platform::SetColor(r, g, b);
    for (int row = 0; row < h; ++row) {
        platform::DrawLine(x, y + row, x + w - 1, y + row);
    }
    platform::SetColor(255, 255, 255);
    platform::SetAlpha(oldAlpha);
    platform::SetBlend(blend);
}

// Draws the four edges inside the box, so an outline of the same size as a filled box lies on its
// rim. It uses whatever blend and alpha are set, and leaves the colour white.
void Outline(int x, int y, int w, int h, int r, int g, int b) {
    platform::SetColor(r, g, b);
    platform::DrawLine(x, y, x + w - 1, y);
    platform::DrawLine(x, y + h - 1, x + w - 1, y + h - 1);
    platform::DrawLine(x, y, x, y + h - 1);
    platform::DrawLine(x + w - 1, y, x + w - 1, y + h - 1);
    platform::SetColor(255, 255, 255);
}

void Text(int x, int y, const std::string& text, int r = 255, int g = 255, int b = 255) {
    platform::SetColor(r, g, b);
    platform::DrawText(x, y, text);
    platform::SetColor(255, 255, 255);
}

// The left and top edges belong to the box and the right and bottom ones do not: x 10 with width 5
// takes 10 to 14. Boxes that touch therefore never both claim a point.
bool Inside(int px, int py, int x, int y, int w, int h) {
    return px >= x && py >= y && px < x + w && py < y + h;
}

// Latin-1 text as far as it fits in a width, cut with ".." when it does not.
std::string Fitted(const std::string& text, int width) {
    if (platform::TextWidth(text) <= width) {
        return text;
    }
    std::string cut = text;
    // One character is one byte in Latin-1, so dropping a byte never splits a letter. The dots are
    // measured along with the text; if not even one letter fits beside them, the result is ".."
    // alone.
    while (!cut.empty() && platform::TextWidth(cut + "..") > width) {
        cut.pop_back();
    }
    return cut + "..";
}

std::string FileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithExtension(const std::string& path, const std::string& extension) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // The dot has to come after the last slash, or a folder's dot would be taken for the
    // extension's: "my.levels/one" with ".rpl" gives "my.levels/one.rpl". Without such a dot the
    // extension is simply added.
    const std::string stem =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot)
                                                                                 : path;
    return stem + extension;
}

}  // namespace

// The settings a newly placed robot gets until one is picked or set up: facing right, speed 50,
// moving. ApplyAt replaces the kind and the cell, so the kind here is a starting value.
TEditorScreen::TEditorScreen(TAssets& assets, TTileGraphics& tiles)
    : assets(assets), tiles(tiles) {
    robotDefaults.kind = 1;
    robotDefaults.facing = 2;
    robotDefaults.speed = 50;
    robotDefaults.state = 1;
}

const char* TEditorScreen::PageName(int p) {
    // The number is clamped, so a page out of range gets the nearest page's name and not a read
    // past the array.
    return PageNames[std::clamp(p, 0, PageCount - 1)];
}

TEditorScreen::TRect TEditorScreen::TabRect(int p) {
    // Each tab is as wide as its name and a margin, and what is left of the row is shared
    // out, so the last tab ends inside the window whatever the names' widths.
    constexpr int Gap = 1;
    int named = 0;
    for (const char* name : PageNames) {
        named += platform::TextWidth(name) + 2 * TabPadding;
    }
    const int row = PaletteWindow.w - 2 * TabInset;
    // The gaps come off before the division, and the remainder stays unused at the right. With a
    // row of 200, names and margins of 150 and five tabs, each tab gains (200 - 150 - 4) / 5 = 9
    // pixels and one is left over.
    const int extra = std::max(0, (row - named - Gap * (PageCount - 1)) / PageCount);
    int x = PaletteWindow.x + TabInset;
    // The start of tab p is found by walking over the tabs before it, so the widths added here
    // have to be worked out just as the width returned below.
    for (int i = 0; i < p; ++i) {
        x += platform::TextWidth(PageNames[i]) + 2 * TabPadding + extra + Gap;
    }
    return {x, TabY, platform::TextWidth(PageName(p)) + 2 * TabPadding + extra, TabHeight};
}

// Entries fill the palette row by row. Entry 8 lands in column 2 of row 1, at 794 + 2 * 34 = 862
// and 292 + 34 = 326. The step is 4 pixels more than the tile, and that gap belongs to no entry.
TEditorScreen::TRect TEditorScreen::EntryRect(int i) {
    return {PaletteX + i % PaletteColumns * PaletteStep,
            PaletteY + i / PaletteColumns * PaletteStep, PaletteTile, PaletteTile};
}

const std::vector<std::string>& TEditorScreen::HelpLines() {
    // The README's key table and this list say the same; a test holds them together.
    static const std::vector<std::string> lines = {
        "Left button  use the tool on the board",
        "Right button  pick what is on the cell into the palette",
        "B  brush: paint with the palette entry",
        "R  rectangle: drag from corner to corner",
        "P  pick: click a cell to take what is on it",
        "L  link: click a switch, then what it works",
        "E  properties of a robot, laser, switch or hint",
        "Delete  erase the cell under the pointer",
        "N  rename the level",
        "Tab, or the tabs  the next palette page",
        "Command slots  click adds one to the stock,",
        "       right-click takes one away",
        "Arrows, frame arrows  scroll",
        "Z / X  zoom out / in",
        "Shift+Arrow  grow the board at that edge",
        "Ctrl+Arrow  shrink the board at that edge",
        "Ctrl+Z / Ctrl+Y  undo / redo",
        "Ctrl+S  save the source    Ctrl+D  save a .dat",
        "C  list the checks",
        "F5  play-test (Esc returns here)",
        "K  after a won play-test: keep the run as the solution",
        "F8  add the level to the level set",
        "F1  this list",
        "Esc  leave the editor",
    };
    return lines;
}

// Gives the longer wording for the tooltip, the pointer line and the status after a pick, while
// TileWord gives the short one for edits' names. Code 0 is worded per layer, since painting it
// clears that layer and no other.
std::string TEditorScreen::EntryName(const TEntry& e) {
    switch (e.thing) {
        case TThing::Tile:
            if (e.layer == 0) {
                return e.code == 0 ? "empty ground (black)"
                                   : levelfile::CodeName(0, e.code) + " (ground)";
            }
            if (e.layer == 1) {
                if (e.code == 0) {
                    return "no object: clears walls, doors, keys and the like";
                }
                if (e.code == tiles::object::SteelFirst) {
                    return "steel wall, joined to the steel next to it (#)";
                }
                if (e.code == tiles::object::Hint) {
                    return "hint marker (asks for its text)";
                }
                return levelfile::CodeName(1, e.code) + " (object)";
            }
            return e.code == 0 ? "no top: clears lasers, blocks and bombs"
                               : levelfile::CodeName(2, e.code) + " (top)";
        case TThing::Robot:
            return levelfile::KindName(e.code) + " robot";
        case TThing::Command:
            return "fixed command tile: " + levelfile::CommandName(e.code);
        case TThing::Start:
            return "the player's start";
        case TThing::Eraser:
            return "eraser: takes away robot, command tile, top and object";
    }
    return "";
}

// Finds the palette entry under a screen point, or -1 between entries and outside them. The index
// counts within the page now shown, so it means something else once the page changes.
int TEditorScreen::EntryAt(int sx, int sy) const {
    const std::vector<TEntry> entries = PageEntries(page);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (EntryRect(int(i)).Contains(sx, sy)) {
            return int(i);
        }
    }
    return -1;
}

std::string TEditorScreen::PointerText() const {
    const int mx = platform::MouseX(), my = platform::MouseY();
    int x = 0, y = 0;
    // The board is asked first. A point inside the board's window but beyond the level's edge is
    // no cell, so it passes through the other tests and ends as the empty string.
    if (CellAt(mx, my, x, y)) {
        return Describe(x, y);
    }
    if (const int i = EntryAt(mx, my); i >= 0) {
        return "Palette: " + EntryName(PageEntries(page)[size_t(i)]);
    }
    for (int p = 0; p < PageCount; ++p) {
        if (TabRect(p).Contains(mx, my)) {
            return std::string(PageNames[p]) + " page: " + PageContents[p];
        }
    }
    for (int k = 0; k < 11; ++k) {
        if (Inside(mx, my, StockPlaces[k][0], StockPlaces[k][1], 48, 48)) {
            return "Stock of " + levelfile::CommandName(k + 1) + ": " +
                   std::to_string(doc.GetLevel().stock[size_t(k)]) +
                   " (click adds one, right-click takes one away)";
        }
    }
    if (Inside(mx, my, NameBoxX, NameBoxY, NameBoxW, NameBoxH)) {
        return "The level's name: click to rename it";
    }
    return "";
}

void TEditorScreen::LoadImages() {
    // The game's panel picture with the editor's own headings over its windows.
    panelImage = platform::LoadImage("data/graphics/editorinterface.png", platform::ImageDefault);
}

void TEditorScreen::Open(const std::string& file) {
    std::string message;
    if (file.empty()) {
        // Without a file name a level of 16 by 12 cells is started under a default path. Nothing
        // is written until a save.
        doc.New(16, 12);
        path = "mylevels/new-level.lvl";
        status = "A new level. F1 lists the keys.";
    } else if (doc.Load(file, message)) {
        path = file;
        // A level file is opened to be saved as source beside it.
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ".dat") == 0) {
            path = WithExtension(path, ".lvl");
        }
        status = message.empty() ? "Opened " + file + ". F1 lists the keys." : message;
    } else {
        status = message;
    }
    // The view, the picked switch and the dialog belong to the level that was open, so they are
    // reset; -1 stands for no switch picked. Marking the checks stale makes the next Update work
    // them out for the new level.
    firstColumn = firstRow = 0;
    linkX = linkY = -1;
    dialog = TDialog::None;
    problemsStale = true;
}

// Opens a level from bytes under a path that it will be saved to later. Nothing is written here,
// and the path is taken over only when the bytes could be read.
void TEditorScreen::OpenCopy(const std::vector<uint8_t>& levelBytes, const std::string& file) {
    std::string message;
    if (doc.LoadLevelBytes(levelBytes, message)) {
        path = file;
        status = "A copy, to be saved as " + file;
    } else {
        status = "The level cannot be opened: " + message;
    }
    firstColumn = firstRow = 0;
    linkX = linkY = -1;
    dialog = TDialog::None;
    problemsStale = true;
}

int TEditorScreen::GetCellSize() const {
    return ZoomSteps[zoom];
}

// Turns a screen point into a cell of the level. Off the board's window x and y are left
// untouched; inside it they are set even when the result is false because the cell lies outside
// the level. With 48-pixel cells and first column 3, a point 100 pixels into the window is in
// column 3 + 100 / 48 = 5.
bool TEditorScreen::CellAt(int sx, int sy, int& x, int& y) const {
    if (!Inside(sx, sy, BoardX, BoardY, BoardWidth, BoardHeight)) {
        return false;
    }
    x = firstColumn + (sx - BoardX) / GetCellSize();
    y = firstRow + (sy - BoardY) / GetCellSize();
    return doc.IsInside(x, y);
}

// Keeps the first cell shown within the level after scrolling, zooming or a change of size. The
// inner max holds the upper bound at 0 for a level smaller than the window, since std::clamp needs
// its bounds in order. For 40 columns with 14 in view, the first column goes up to 26.
void TEditorScreen::ClampView() {
    const int columns = BoardWidth / GetCellSize(), rows = BoardHeight / GetCellSize();
    firstColumn = std::clamp(firstColumn, 0, std::max(0, doc.GetWidth() - columns));
    firstRow = std::clamp(firstRow, 0, std::max(0, doc.GetHeight() - rows));
}

void TEditorScreen::Scroll(int dx, int dy) {
    firstColumn += dx;
    firstRow += dy;
    ClampView();
}

// ---- input ----

void TEditorScreen::Update() {
    tiles.Update();
    // The last-action line follows every change to the level: what made the change says
    // it, or else the step's name does.
    const uint64_t revision = doc.GetRevision();
    const std::string said = status;
    if (dialog != TDialog::None) {
        HandleDialog();
    } else {
        HandleKeys();
        // Asked again after the keys, because a key may just have opened a dialog or had the host
        // show something else. The frame's clicks must then not reach the board.
        if (dialog == TDialog::None && (!host || host->IsEditorShown())) {
            HandleBoardMouse();
        }
    }
    // An unchanged status means the change did not report itself, so the name of the newest undo
    // step is shown. Setting the status inside a handler is therefore enough to keep this line
    // away.
    if (doc.GetRevision() != revision && status == said && doc.CanUndo()) {
        status = "Done: " + doc.UndoLabel();
    }
    if (doc.GetRevision() != revision) {
        problemsStale = true;
    }
    // The checks run once a frame at most, however many edits the frame made, and not at all while
    // nothing has changed.
    if (problemsStale) {
        problems = doc.Check();
        problemsStale = false;
    }
}

void TEditorScreen::HandleKeys() {
    using namespace platform;
    // A modifier counts from its press until the frame after it is let go, so a quick Ctrl+Z
    // whose keys fall into one or two frames is still Ctrl+Z.
    const bool ctrlHit = KeyHit(KeyCtrl) > 0, shiftHit = KeyHit(KeyShift) > 0;
    const bool ctrl = ctrlHit || KeyDown(KeyCtrl) || ctrlHeld;
    const bool shift = shiftHit || KeyDown(KeyShift) || shiftHeld;
    // Stored after ctrl and shift were worked out, so those saw the value of the frame before.
    // That is what stretches a modifier one frame past its release.
    ctrlHeld = ctrlHit || KeyDown(KeyCtrl);
    shiftHeld = shiftHit || KeyDown(KeyShift);
    const size_t steps = doc.UndoCount();
    // The label has to be read before the undo, which takes that step off the list. It then names
    // what was undone.
    const std::string before = doc.UndoLabel();
    // Leaving and play-testing return at once, so no other shortcut of the same frame is carried
    // out behind them.
    if (KeyHit(KeyEscape) > 0) {
        Leave();
        return;
    }
    if (KeyHit(KeyF5) > 0) {
        StartPlayTest();
        return;
    }
    if (KeyHit(KeyF1) > 0) {
        dialog = TDialog::Help;
    }
    if (KeyHit(KeyF8) > 0) {
        AddToLevelSet();
    }
    if (KeyHit('K') > 0 && !ctrl) {
        KeepSolution();
    }
    if (KeyHit('Z') > 0) {
        if (ctrl) {
            status = doc.Undo() ? "Undone: " + before : "Nothing to undo";
        } else {
            // Keep the middle of the view where it is while the cells change size.
            const int centreX = firstColumn + BoardWidth / GetCellSize() / 2;
            const int centreY = firstRow + BoardHeight / GetCellSize() / 2;
            zoom = std::min(zoom + 1, ZoomCount - 1);
            // The middle cell is kept, not the corner. If 14 columns show before and 21 after, a
            // first column of 10 has its middle at 10 + 7 = 17, and the new first column is 17 -
            // 10 = 7. ClampView then corrects a view pushed past an edge.
            firstColumn = centreX - BoardWidth / GetCellSize() / 2;
            firstRow = centreY - BoardHeight / GetCellSize() / 2;
            ClampView();
        }
    }
    if (KeyHit('X') > 0) {
        const int centreX = firstColumn + BoardWidth / GetCellSize() / 2;
        const int centreY = firstRow + BoardHeight / GetCellSize() / 2;
        // A lower index is a larger cell, so this zooms in and stops at 48 pixels. The middle is
        // worked out before the zoom changes, as above.
        zoom = std::max(zoom - 1, 0);
        firstColumn = centreX - BoardWidth / GetCellSize() / 2;
        firstRow = centreY - BoardHeight / GetCellSize() / 2;
        ClampView();
    }
    if (KeyHit('Y') > 0 && ctrl) {
        // The condition runs first, so the label is read after the redo and names the step just
        // put back.
        status = doc.Redo() ? "Redone: " + doc.UndoLabel() : "Nothing to redo";
    }
    if (KeyHit('S') > 0 && ctrl) {
        Save(false);
    }
    if (KeyHit('D') > 0 && ctrl) {
        Save(true);
    }
    if (KeyHit('B') > 0) {
        tool = Brush;
    }
    if (KeyHit('R') > 0) {
        tool = Rectangle;
    }
    if (KeyHit('P') > 0) {
        tool = Pick;
    }
    if (KeyHit('L') > 0) {
        // A switch picked earlier stays picked, so returning to this tool lets more targets be
        // linked to it without clicking it again.
        tool = Link;
        status = "Link: click a switch, then a door, laser, bomb or robot";
    }
    if (KeyHit('E') > 0) {
        tool = Properties;
    }
    if (KeyHit('C') > 0) {
        dialog = TDialog::Checks;
    }
    if (KeyHit('N') > 0) {
        OpenTextDialog(TTextTarget::Name, 0, 0, "Name of the level", doc.GetName());
    }
    if (KeyHit(KeyTab) > 0) {
        page = (page + 1) % PageCount;
    }
    if (KeyHit(KeyDelete) > 0) {
        int x, y;
        // Delete works on the cell under the pointer, whatever the tool is. Off the level it does
        // nothing and makes no undo step.
        if (CellAt(MouseX(), MouseY(), x, y)) {
            Edit("erase at " + At(x, y), [&] { doc.Erase(x, y); });
        }
    }
    // Arrows: with Shift the board grows at that edge, with Ctrl it shrinks, else it scrolls.
    const struct {
        int key;
        TEdge edge;
        int dx, dy;
    } arrows[] = {{KeyUpArrow, TEdge::Top, 0, -1},
                  {KeyRightArrow, TEdge::Right, 1, 0},
                  {KeyDownArrow, TEdge::Bottom, 0, 1},
                  {KeyLeftArrow, TEdge::Left, -1, 0}};
    const int64_t now = Millis();
    for (const auto& a : arrows) {
        // Every press counts, even two within one frame.
        const int hits = KeyHit(a.key);
        const bool hit = hits > 0;
        // Shift wins when both modifiers are held. The number of presses is passed on, so two
        // quick presses in one frame grow the board by two cells in a single step.
        if (shift || ctrl) {
            if (hit) {
                bool done = false;
                Edit(std::string(shift ? "grow" : "shrink") + " the board at the " +
                         EdgeNames[int(a.edge)],
                     [&] { done = shift ? doc.Grow(a.edge, hits) : doc.Shrink(a.edge, hits); });
                // Set in both cases, so Update does not put its own line over it. A refusal is
                // explained by the range of sizes the board can have.
                status = done ? "The board is " + std::to_string(doc.GetWidth()) + " by " +
                                    std::to_string(doc.GetHeight())
                              : "The board is 1 to 255 cells each way";
                // A smaller board can leave the view past its new edge, so the view is pulled back
                // at once.
                ClampView();
            }
        } else if (hit) {
            Scroll(a.dx, a.dy);
            // A press scrolls right away and starts the timer, so a held key repeats only after
            // more than 90 milliseconds.
            scrollTimer = now;
        } else if (KeyDown(a.key) && now - scrollTimer > ScrollRepeatMs) {
            Scroll(a.dx, a.dy);
            scrollTimer = now;
        }
    }
    // The label is compared as well as the count, since one step taken away and another added
    // leave the count the same.
    if (doc.UndoCount() != steps || doc.UndoLabel() != before) {
        problemsStale = true;
    }
    // Letters typed as shortcuts must not pile up for the next text dialog.
    while (CharWaiting()) {
        GetChar();
    }
}

// Turns the mouse into edits. A click starts a tool's work; a brush stroke and a rectangle then go
// on over later frames, held in stroking and rectActive, until the button is up.
void TEditorScreen::HandleBoardMouse() {
    using namespace platform;
    // The hits are read once and kept, and the rest of the method works from these values, so all
    // branches see the same clicks.
    const int left = MouseHit(1);
    const int right = MouseHit(2);
    const int mx = MouseX(), my = MouseY();
    const size_t steps = doc.UndoCount();
    int x = 0, y = 0;
    const bool onCell = CellAt(mx, my, x, y);

    // The side panel begins at x 768, where DrawPanel puts its picture. If both buttons were hit
    // in one frame, the left one counts.
    if (left > 0 && mx >= 768) {
        HandlePanelClick(1);
    } else if (right > 0 && mx >= 768) {
        HandlePanelClick(2);
    }
    // The frame's arrows scroll while held, as they do in the game.
    const struct {
        int x, y, w, h, dx, dy;
    } scrollers[] = {{350, 0, 70, 40, 0, -1},
                     {728, 350, 40, 70, 1, 0},
                     {350, 728, 70, 40, 0, 1},
                     {0, 350, 40, 70, -1, 0}};
    const int64_t now = Millis();
    for (const auto& s : scrollers) {
        // This asks whether the button is held, not hit, so the scrolling goes on for as long as
        // the pointer rests on an arrow.
        if (MouseDown(1) && Inside(mx, my, s.x, s.y, s.w, s.h) && now - scrollTimer > ScrollRepeatMs) {
            Scroll(s.dx, s.dy);
            scrollTimer = now;
        }
    }

    if (right > 0 && onCell) {
        PickAt(x, y);
    }
    if (left > 0 && onCell) {
        switch (tool) {
            case Brush:
                // Tiles and the eraser can be dragged, so their cells are gathered in one group
                // and one undo takes back the whole stroke. The other things are placed once a
                // click and get their step in ApplyAt.
                if (current.thing == TThing::Tile || current.thing == TThing::Eraser) {
                    doc.BeginGroup(current.thing == TThing::Eraser
                                       ? "erase from " + At(x, y)
                                       : "paint " + TileWord(current.layer, current.code) +
                                             " from " + At(x, y));
                    // Set before ApplyAt is called, because ApplyAt clears it again when it has to
                    // end the stroke at the first cell.
                    stroking = true;
                }
                ApplyAt(x, y, true);
                break;
            // The press only remembers a corner. The level changes when the button is let go,
            // further down, so nothing has to be undone while dragging.
            case Rectangle:
                rectActive = true;
                rectX = x;
                rectY = y;
                break;
            case Pick:
                PickAt(x, y);
                // Picking is done once, after which the tool is the brush with the thing just
                // picked.
                tool = Brush;
                break;
            case Link:
                // A click on a switch picks it, even when another one was picked before. A cell
                // that holds a switch is therefore never linked as a target here.
                if (doc.SwitchAt(x, y) >= 0) {
                    linkX = x;
                    linkY = y;
                    status = "Switch " + std::to_string(x) + " " + std::to_string(y) +
                             " picked: click what it works";
                } else if (doc.SwitchAt(linkX, linkY) < 0) {
                    // None picked yet, or the picked one is gone (undone, painted over).
                    status = "Pick a switch first";
                } else {
                    const std::vector<levelfile::TTargetRecord>& targets =
                        doc.GetLevel().switches[size_t(doc.SwitchAt(linkX, linkY))].targets;
                    // Whether the link exists has to be known before the toggle, because the
                    // step's name says "link" or "unlink".
                    const bool linked =
                        std::any_of(targets.begin(), targets.end(),
                                    [&](const auto& t) { return t.x == x && t.y == y; });
                    bool done = false;
                    Edit((linked ? "unlink the switch at " + At(linkX, linkY) + " from "
                                 : "link the switch at " + At(linkX, linkY) + " to ") +
                             At(x, y),
                         [&] { done = doc.ToggleTarget(linkX, linkY, x, y); });
                    // The line is needed only for a refusal. A link that was made or removed
                    // changes the level, and Update then reports the step's name.
                    if (!done) {
                        status = "Nothing there a switch can work";
                    }
                }
                break;
            case Properties:
                OpenProperties(x, y);
                break;
        }
    }
    // While the button is down, the cell under the pointer is painted each frame. A press and
    // release within one frame finds the button already up here, so the group is closed at once
    // with the one cell the click painted.
    if (stroking) {
        if (MouseDown(1)) {
            if (onCell) {
                ApplyAt(x, y, false);
            }
        } else {
            doc.EndGroup();
            stroking = false;
        }
    }
    // The button went up, so the rectangle is filled now, from the cell of the press to the cell
    // of the release.
    if (rectActive && !MouseDown(1)) {
        rectActive = false;
        int ex = rectX, ey = rectY;
        // The column may be one that is scrolled out of sight: released two cells left of the
        // window with first column 5, the rectangle ends in column 3. On a level of 16 columns, a
        // release at column 20 ends at 15.
        if (!onCell) {
            // Released off the board: the rectangle ends at the nearest cell.
            ex = std::clamp(firstColumn + (mx - BoardX) / GetCellSize(), 0, doc.GetWidth() - 1);
            ey = std::clamp(firstRow + (my - BoardY) / GetCellSize(), 0, doc.GetHeight() - 1);
        } else {
            ex = x;
            ey = y;
        }
        // The corners can come in either order. The name sorts them with min and max, so dragging
        // from 5,6 to 2,3 reads "fill 2,3 to 5,6"; FillRect is given them as dragged.
        if (current.thing == TThing::Tile) {
            Edit("fill " + At(std::min(rectX, ex), std::min(rectY, ey)) + " to " +
                     At(std::max(rectX, ex), std::max(rectY, ey)) + " with " +
                     TileWord(current.layer, current.code),
                 [&] { doc.FillRect(rectX, rectY, ex, ey, current.layer, current.code); });
        } else if (current.thing == TThing::Eraser) {
            // The group makes one undo step of the whole area, though the cells are erased one at
            // a time.
            doc.BeginGroup("erase " + At(std::min(rectX, ex), std::min(rectY, ey)) + " to " +
                           At(std::max(rectX, ex), std::max(rectY, ey)));
            for (int cy = std::min(rectY, ey); cy <= std::max(rectY, ey); ++cy) {
                for (int cx = std::min(rectX, ex); cx <= std::max(rectX, ex); ++cx) {
                    doc.Erase(cx, cy);
                }
            }
            doc.EndGroup();
        } else {
            status = "A rectangle fills with tiles; pick a tile from the palette";
        }
    }
    // A running stroke marks the checks stale each frame, so the list follows the painting even
    // while the number of steps stays the same.
    if (doc.UndoCount() != steps || stroking) {
        problemsStale = true;
    }
}

// Puts the current palette entry on a cell. The click itself calls it with first true, and the
// frames of a drag with first false; robots, command tiles and the start act only on the first
// call, so dragging does not scatter them.
void TEditorScreen::ApplyAt(int x, int y, bool first) {
    switch (current.thing) {
        case TThing::Tile:
            doc.Paint(x, y, current.layer, current.code);
            if (first && current.layer == 1 && current.code == tiles::object::Hint) {
                // The group has to end before the dialog opens. While a dialog is open
                // HandleBoardMouse does not run, so a stroke left open would take the writing of
                // the text into its own group.
                doc.EndGroup();
                stroking = false;
                // The cell may have no text yet, in which case the index is below 0 and the dialog
                // starts empty.
                const int i = doc.HintAt(x, y);
                OpenTextDialog(TTextTarget::Hint, x, y, "Hint text",
                               i >= 0 ? doc.GetLevel().hints[size_t(i)].text.bytes : "");
            } else if (first && current.layer == 0 &&
                       (current.code == tiles::ground::SwitchOff ||
                        current.code == tiles::ground::SwitchOn)) {
                // One switch a click: the step ends now, and the line says what comes next.
                doc.EndGroup();
                stroking = false;
                // The new switch counts as picked, so after L the next click on a target links it
                // without a click on the switch first.
                linkX = x;
                linkY = y;
                status = "Switch placed at " + At(x, y) + ": press L and click what it works";
            }
            break;
        case TThing::Eraser:
            doc.Erase(x, y);
            break;
        case TThing::Robot:
            if (!first) {
                break;
            }
            // A cell that already has a robot opens its properties instead, so a stray click does
            // not replace a robot that was set up.
            if (doc.RobotAt(x, y) >= 0) {
                OpenProperties(x, y);
            } else {
                // Facing, speed and state come from the robot last picked or set up, which makes a
                // row of like robots quick to place. The cell fits into a byte because the board
                // is at most 255 cells each way.
                levelfile::TRobotRecord r = robotDefaults;
                r.kind = uint8_t(current.code);
                r.x = uint8_t(x);
                r.y = uint8_t(y);
                Edit("place a " + levelfile::KindName(r.kind) + " robot at " + At(x, y),
                     [&] { doc.PlaceRobot(r); });
            }
            break;
        case TThing::Command:
            if (first) {
                Edit("place a fixed " + levelfile::CommandName(current.code) + " tile at " +
                         At(x, y),
                     [&] { doc.PlaceTile(x, y, current.code); });
            }
            break;
        case TThing::Start:
            if (first) {
                Edit("move the player's start to " + At(x, y), [&] { doc.SetStart(x, y); });
            }
            break;
    }
}

// Makes what lies on a cell the current palette entry and turns to the page that holds it. The
// entry has to match one from PageEntries in thing, layer and code, or DrawPanel outlines nothing;
// things that are not tiles therefore use layer 0.
void TEditorScreen::PickAt(int x, int y) {
    // The topmost thing on the cell is what the brush takes.
    if (doc.RobotAt(x, y) >= 0) {
        current = {TThing::Robot, 0, doc.GetLevel().robots[size_t(doc.RobotAt(x, y))].kind};
        // The whole record is taken, so the next robot placed has the same facing, speed and state
        // as this one.
        robotDefaults = doc.GetLevel().robots[size_t(doc.RobotAt(x, y))];
        page = 4;
    } else if (doc.Get(x, y, 2) != 0) {
        int code = doc.Get(x, y, 2);
        // The palette's top page lists codes 0 to 6, so 11 to 14 are brought back to 1 to 4: 13
        // becomes 3.
        code = code >= 11 && code <= 14 ? code - 10 : code;
        current = {TThing::Tile, 2, code};
        page = 3;
    } else if (doc.TileAt(x, y) >= 0) {
        current = {TThing::Command, 0, doc.GetLevel().tiles[size_t(doc.TileAt(x, y))].command};
        page = 4;
    } else if (doc.Get(x, y, 1) != 0) {
        const int code = doc.Get(x, y, 1);
        // Steel codes are all taken as SteelFirst, because the palette has one entry for the whole
        // range.
        current = {TThing::Tile, 1,
                   code >= tiles::object::SteelFirst && code <= tiles::object::SteelLast
                       ? tiles::object::SteelFirst
                       : code};
        // These are the codes PageEntries lists on page 2; the other objects are looked for on
        // page 1. A code moved between the two lists there has to be moved here as well.
        page = (code == 25 || code == 26 || (code >= 43 && code <= 60)) ? 2 : 1;
    } else {
        current = {TThing::Tile, 0, doc.Get(x, y, 0)};
        page = 0;
    }
    status = "Picked " + EntryName(current) + " from " + At(x, y);
}

// Finds what was clicked in the side panel and acts on the first match. The button is 1 for left
// and 2 for right; tabs and palette entries take either, the name only the left, and the stock
// goes up or down with it.
void TEditorScreen::HandlePanelClick(int button) {
    const int mx = platform::MouseX(), my = platform::MouseY();
    if (Inside(mx, my, NameBoxX, NameBoxY, NameBoxW, NameBoxH) && button == 1) {
        OpenTextDialog(TTextTarget::Name, 0, 0, "Name of the level", doc.GetName());
        return;
    }
    for (int p = 0; p < PageCount; ++p) {
        if (TabRect(p).Contains(mx, my)) {
            page = p;
            return;
        }
    }
    const std::vector<TEntry> entries = PageEntries(page);
    for (size_t i = 0; i < entries.size(); ++i) {
        // The same sum as in EntryRect. It has to stay in step with it, or clicks and the tooltip
        // would disagree about where an entry lies.
        const int sx = PaletteX + int(i) % PaletteColumns * PaletteStep;
        const int sy = PaletteY + int(i) / PaletteColumns * PaletteStep;
        if (Inside(mx, my, sx, sy, PaletteTile, PaletteTile)) {
            current = entries[i];
            // The rectangle can fill with the new entry and is kept. From another tool, choosing
            // an entry means painting is next, so the brush is taken.
            if (tool != Rectangle) {
                tool = Brush;
            }
            return;
        }
    }
    for (int k = 0; k < 11; ++k) {
        if (Inside(mx, my, StockPlaces[k][0], StockPlaces[k][1], 48, 48)) {
            // The count stays within 0 to 255: a right click at 0 gives 0, and a left click at 255
            // gives 255.
            const int count =
                std::clamp(doc.GetLevel().stock[size_t(k)] + (button == 1 ? 1 : -1), 0, 255);
            Edit("set the stock of " + levelfile::CommandName(k + 1) + " to " +
                     std::to_string(count),
                 [&] { doc.SetStock(k + 1, count); });
            return;
        }
    }
}

// Lists a page's entries in the order they are shown, left to right and row by row. The place in
// the list is the index that EntryAt, DrawPanel and HandlePanelClick work with, so all of them
// have to take the list from here.
std::vector<TEditorScreen::TEntry> TEditorScreen::PageEntries(int p) const {
    std::vector<TEntry> out;
    // Within this method the name means the lambda, not the member that draws tiles. It adds the
    // codes in the order given.
    auto tiles = [&](int layer, std::initializer_list<int> codes) {
        for (int c : codes) {
            out.push_back({TThing::Tile, layer, c});
        }
    };
    switch (p) {
        case 0:
            tiles(0, {2, 0, 1, 3, 4, 5, 6, 7, 11, 16, 17, 18, 19, 129, 8, 12, 13, 14, 15, 10, 9});
            break;
        case 1:
            tiles(1, {0,  27, 7,   20,  21,  8,   10,  9,  130, 131, 132, 133, 16,
                      17, 18, 19,  134, 129, 24,  11,  12, 13,  22,  23,  14,  15});
            break;
        case 2:
            tiles(1, {25, 26, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59,
                      60});
            break;
        case 3:
            tiles(2, {0, 1, 2, 3, 4, 5, 6});
            break;
        // The start and the eraser use code 0, robots their kind 1 to 7, and command tiles their
        // command 1 to 11. PickAt builds its entries with the same numbers.
        default:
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

// Opens the dialog for what is on the cell, asking for a robot first, then a laser, a switch and a
// hint. The dialog gets a copy of the record, so the level stays unchanged until Enter and Esc has
// nothing to take back.
void TEditorScreen::OpenProperties(int x, int y) {
    dialogX = x;
    dialogY = y;
    if (doc.RobotAt(x, y) >= 0) {
        dialogRobot = doc.GetLevel().robots[size_t(doc.RobotAt(x, y))];
        dialog = TDialog::Robot;
    } else if (doc.LaserAt(x, y) >= 0) {
        dialogLaser = doc.GetLevel().lasers[size_t(doc.LaserAt(x, y))];
        dialog = TDialog::Laser;
    } else if (doc.SwitchAt(x, y) >= 0) {
        dialogHold = doc.GetLevel().switches[size_t(doc.SwitchAt(x, y))].hold != 0;
        dialog = TDialog::Switch;
    } else if (doc.Get(x, y, 1) == tiles::object::Hint) {
        const int i = doc.HintAt(x, y);
        OpenTextDialog(TTextTarget::Hint, x, y, "Hint text",
                       i >= 0 ? doc.GetLevel().hints[size_t(i)].text.bytes : "");
    } else {
        status = "Nothing there has properties (robots, lasers, switches and hints do)";
    }
    // Keys pressed before the dialog opened are thrown away, so an earlier Enter or Esc does not
    // close it at once.
    platform::FlushKeys();
}

// Starts the text dialog, which serves both the level's name and a hint. The target tells
// HandleDialog where the text goes on Enter. The cell matters for a hint only, and the name passes
// 0, 0.
void TEditorScreen::OpenTextDialog(TTextTarget target, int x, int y, const std::string& title,
                                   const std::string& text) {
    dialog = TDialog::Text;
    textTarget = target;
    dialogX = x;
    dialogY = y;
    dialogTitle = title;
    dialogText = text;
    // Without this, the letter of the shortcut that opened the dialog could end up in the text.
    platform::FlushKeys();
}

// Dialog rows: the first row of a property dialog is at this height, one row per 24 pixels.
namespace {
// HandleDialog and DrawDialog both place rows by these numbers, so a row is clicked where it is
// drawn. Row 2 starts at 290 + 2 * 24 = 338.
constexpr int DialogX = 184, DialogY = 250, DialogW = 400, RowY = 290, RowH = 24;
}

// Gives a frame's input to the open dialog. Text and the question about leaving read typed
// characters; help and checks only wait to be closed; the property dialogs change their copy by
// mouse and write it to the level on Enter.
void TEditorScreen::HandleDialog() {
    using namespace platform;
    if (dialog == TDialog::Text) {
        while (CharWaiting()) {
            const int c = GetChar();
            // Characters are handled one by one in typing order: 13 is Enter, 27 Esc and 8
            // Backspace. Only Enter changes the level.
            if (c == 13) {
                if (textTarget == TTextTarget::Name) {
                    Edit("rename the level \"" + dialogText + "\"",
                         [&] { doc.SetName(dialogText); });
                } else {
                    Edit("write the hint at " + At(dialogX, dialogY),
                         [&] { doc.SetHintText(dialogX, dialogY, dialogText); });
                }
                dialog = TDialog::None;
                problemsStale = true;
            } else if (c == 27) {
                dialog = TDialog::None;
            } else if (c == 8) {
                if (!dialogText.empty()) {
                    dialogText.pop_back();
                }
            } else if (c >= 32 && dialogText.size() < 250) {
                dialogText += char(c);
            }
        }
        FlushKeys();
        // The hits are asked for only to be dropped, so a click made while typing does not act on
        // the board once the dialog has closed.
        MouseHit(1);
        MouseHit(2);
        return;
    }
    if (dialog == TDialog::Help || dialog == TDialog::Checks) {
        if (KeyHit(KeyEscape) > 0 || KeyHit(KeyEnter) > 0 || KeyHit(KeyF1) > 0 ||
            KeyHit('C') > 0 || MouseHit(1) > 0) {
            dialog = TDialog::None;
        }
        FlushKeys();
        return;
    }
    if (dialog == TDialog::Leave) {
        while (CharWaiting()) {
            const int c = GetChar();
            // Esc asks to leave and is also the answer that confirms it; any other character
            // closes the question and the editor stays. The method returns straight after telling
            // the host.
            if (c == 27) {
                dialog = TDialog::None;
                if (host) {
                    host->CloseEditor();
                }
                return;
            }
            dialog = TDialog::None;
        }
        FlushKeys();
        return;
    }
    const int left = MouseHit(1), right = MouseHit(2);
    // Left steps forward, right steps back, and no click is 0. The value is used both as the
    // direction and as the sign that there was a click.
    const int step = left > 0 ? 1 : right > 0 ? -1 : 0;
    // At y 340 this gives (340 - 290) / 24 = 2, the speed row. Division rounds towards 0, so a
    // point just above the rows would also give row 0; onRow rules it out.
    const int row = (MouseY() - RowY) / RowH;
    const bool onRow = step != 0 && Inside(MouseX(), MouseY(), DialogX, RowY, DialogW, RowH * 5);
    auto cycle = [&](int value, int lo, int hi) {
        const int span = hi - lo + 1;
        // Steps a value round between lo and hi. The span is added because % keeps the sign:
        // facing 1 stepped back in 1 to 4 gives -1, then 3, then 1 + 3 = 4.
        return lo + ((value - lo + step) % span + span) % span;
    };
    if (onRow && dialog == TDialog::Robot) {
        levelfile::TRobotRecord& r = dialogRobot;
        if (row == 0) {
            r.kind = uint8_t(cycle(r.kind, 1, 7));
        } else if (row == 1) {
            r.facing = uint8_t(cycle(r.facing, 1, 4));
        } else if (row == 2) {
            // Speed moves by 10 and stops at 0 and 990 instead of going round: 50 becomes 60 or
            // 40.
            r.speed = uint16_t(std::clamp(int(r.speed) + 10 * step, 0, 990));
        } else if (row == 3) {
            // The state has two values here, 2 for stopped and 1 for moving, so either button just
            // swaps them.
            r.state = r.state == 2 ? 1 : 2;
        } else if (row == 4 && left > 0) {
            Edit("remove the robot at " + At(dialogX, dialogY),
                 [&] { doc.RemoveRobot(dialogX, dialogY); });
            dialog = TDialog::None;
            problemsStale = true;
        }
    } else if (onRow && dialog == TDialog::Laser) {
        if (row == 0) {
            // 2 is a lit beam and 1 an unlit one. The push below runs from 0, no push, through the
            // four directions.
            dialogLaser.lit = dialogLaser.lit == 2 ? 1 : 2;
        } else if (row == 1) {
            dialogLaser.push = uint8_t(cycle(dialogLaser.push, 0, 4));
        }
    } else if (onRow && dialog == TDialog::Switch && row == 0) {
        dialogHold = !dialogHold;
    }
    // Enter writes the copy back as one named step, whether or not a value was changed.
    if (KeyHit(KeyEnter) > 0) {
        const std::string at = At(dialogX, dialogY);
        if (dialog == TDialog::Robot) {
            const levelfile::TRobotRecord& r = dialogRobot;
            Edit("set up the robot at " + at + ": " + levelfile::KindName(r.kind) + ", facing " +
                     levelfile::DirectionName(r.facing) + ", speed " + std::to_string(r.speed) +
                     (r.state == 2 ? ", stopped" : ", moving"),
                 [&] { doc.PlaceRobot(dialogRobot); });
            // The next robots placed take over these settings, as they do after a pick.
            robotDefaults = dialogRobot;
        } else if (dialog == TDialog::Laser) {
            Edit(std::string("set up the laser at ") + at + ": " +
                     (dialogLaser.lit == 2 ? "on" : "off") + ", pushed " +
                     Directions[std::clamp(int(dialogLaser.push), 0, 4)],
                 [&] { doc.SetLaser(dialogLaser); });
        } else if (dialog == TDialog::Switch) {
            Edit("make the switch at " + at + (dialogHold ? " a hold" : " a toggle") + " switch",
                 [&] { doc.SetSwitchHold(dialogX, dialogY, dialogHold); });
        }
        dialog = TDialog::None;
        problemsStale = true;
    } else if (KeyHit(KeyEscape) > 0) {
        dialog = TDialog::None;
    }
    // Keys pressed in the dialog are dropped, so they are not taken as editor shortcuts in a later
    // frame.
    FlushKeys();
}

// ---- commands ----

void TEditorScreen::Save(bool levelFile) {
    const std::string target = levelFile ? WithExtension(path, ".dat") : path;
    const size_t slash = target.find_last_of('/');
    if (slash != std::string::npos) {
        platform::MakeDirectory(target.substr(0, slash));
    }
    std::string message;
    doc.Save(target, message);
    status = message;
}

void TEditorScreen::StartPlayTest() {
    // The checks are done afresh, so the list is right when the editor returns, but errors do not
    // stop the play-test. Only a missing start, or one outside the board, does.
    problems = doc.Check();
    problemsStale = false;
    // A level still without its exit can be tried out; one without a start cannot.
    if (!doc.HasStart() || !doc.IsInside(doc.GetLevel().startX, doc.GetLevel().startY)) {
        status = "Cannot play: the player has no start (Things page)";
        return;
    }
    if (host) {
        // The bytes are kept so that KeepSolution can tell whether the level is still the one
        // played. The earlier run is dropped, so it cannot be kept in place of this one.
        playTestBytes = doc.LevelBytes();
        wonRun = TReplay();
        host->StartPlayTest(playTestBytes);
    }
}

// Called when the play-test is over. The run is copied, so the caller's object need not live on; a
// null run empties wonRun, and KeepSolution then refuses.
void TEditorScreen::PlayTestEnded(bool won, const TReplay* run) {
    wonRun = run ? *run : TReplay();
    status = !won ? "Back from the play-test."
             : run ? "Play-test won. K keeps the run as the level's solution; Ctrl+S saves."
                   : "Play-test won. Ctrl+S saves the level.";
    // Keys and clicks left over from playing must not act as shortcuts or paint on the board.
    platform::FlushKeys();
    platform::FlushMouse();
}

// Saves the level and writes the won run beside it as a replay and, if it can be turned into one,
// a script. For "mylevels/new-level.lvl" these are "new-level.rpl" and "new-level.sim" in the same
// folder. The result is true once the replay is kept, even when no script could be made.
bool TEditorScreen::KeepSolution() {
    if (wonRun.frames.empty()) {
        status = "Win a play-test (F5) first: K keeps that run as the level's solution";
        return false;
    }
    // The bytes are compared, not the number of edits, so a change that was undone again does not
    // cost the win.
    if (doc.LevelBytes() != playTestBytes) {
        status = "The level changed since the play-test was won: win it again (F5)";
        return false;
    }
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos) {
        platform::MakeDirectory(path.substr(0, slash));
    }
    std::string message;
    // The level goes first: if it cannot be saved, no solution is written beside a source that
    // lacks the latest changes.
    if (!doc.Save(path, message)) {
        status = message;
        return false;
    }
    const std::string replayPath = WithExtension(path, ".rpl");
    const std::string scriptPath = WithExtension(path, ".sim");
    if (!platform::WriteFileReplacing(replayPath, EncodeReplay(wonRun))) {
        status = replayPath + ": cannot write the solution's replay";
        return false;
    }
    const TSolutionScript script = ReplayToScript(wonRun, doc.GetLevel().name.bytes);
    // Some runs give no script. The replay is already written by now, so this counts as success
    // and the status tells the reason.
    if (!script.ok) {
        status = "Kept " + replayPath + "; no script beside it (" + script.why + ")";
        return true;
    }
    const std::vector<uint8_t> text(script.text.begin(), script.text.end());
    if (!platform::WriteFileReplacing(scriptPath, text)) {
        status = scriptPath + ": cannot write the solution's script";
        return false;
    }
    status = "Solution kept: " + replayPath + " and " + scriptPath;
    return true;
}

void TEditorScreen::AddToLevelSet() {
    // Checked afresh here, without relying on the list from the last Update. Warnings do not keep
    // a level out of the set.
    if (TLevelDocument::HasErrors(doc.Check())) {
        status = "Only a level without errors joins the level set (C lists them)";
        return;
    }
    if (!host) {
        return;
    }
    const std::vector<uint8_t> bytes = doc.LevelBytes();
    std::string message;
    if (!host->AddLevelToSet(bytes, message)) {
        status = message;
        return;
    }
    // The selector offers the solution kept in the solutions folder under the level's number
    // when it was made on that very level file; a run kept with K is made on the level as
    // the editor has it, so it is copied there under the number the level now has.
    const int number = host->GetLevelSet().GetCount();
    const std::string kept = WithExtension(path, ".rpl");
    // From here on the level has joined the set, whatever happens to the solution. That is why
    // each status below begins with the host's message and adds how the solution fared.
    if (!platform::FileExists(kept)) {
        status = message + "; it has no solution (K keeps one after a won play-test)";
        return;
    }
    TReplayReadResult read = replay_library::Load(kept);
    if (!read.IsOk()) {
        status = message + "; no solution: " + read.error;
        return;
    }
    const uint64_t hash = HashLevelBytes(bytes);
    // Both comparisons are needed: the first shows that the run was won on these bytes, the second
    // that the file now in the set has the same ones.
    if (read.replay.levelHash != hash ||
        replay_library::HashLevelFile(host->GetLevelSet().GetLevelPath(number)) != hash) {
        status = message + "; no solution: " + kept + " won the level before it changed";
        return;
    }
    // The replay carries its level's number, so the copy gets the new one before it is saved. The
    // replay kept beside the source is not rewritten.
    read.replay.levelNumber = number;
    const std::string solution = replay_library::SolutionPath(number);
    platform::MakeDirectory(solution.substr(0, solution.find_last_of('/')));
    if (!replay_library::Save(solution, read.replay)) {
        status = message + "; " + solution + ": cannot write its solution";
        return;
    }
    status = message + ", with its solution";
}

void TEditorScreen::Leave() {
    if (doc.IsModified()) {
        dialog = TDialog::Leave;
        // The question is answered by Esc too. Without the flush, the Esc that opened it could be
        // read as the answer and close the editor with changes unsaved.
        platform::FlushKeys();
        return;
    }
    if (host) {
        host->CloseEditor();
    }
}

// ---- drawing ----

void TEditorScreen::DrawScrollArrows() const {
    if (auto button = assets.GetScrollButton()) {
        // The picture points up; turned about its top left corner, it fills each rectangle.
        const TRect* a = ScrollArrows;
        platform::DrawImage(*button, a[0].x, a[0].y);
        platform::SetRotation(90);
        // A quarter turn makes the picture reach left and down from its corner, so it is anchored
        // at the rectangle's top right. The half turn below needs the bottom right corner and the
        // last turn the bottom left.
        platform::DrawImage(*button, a[1].x + a[1].w, a[1].y);
        platform::SetRotation(180);
        platform::DrawImage(*button, a[2].x + a[2].w, a[2].y + a[2].h);
        platform::SetRotation(270);
        platform::DrawImage(*button, a[3].x, a[3].y + a[3].h);
        platform::SetRotation(0);
    }
}

// Paints the whole screen and notes the animated tiles anew. The lists are emptied first, or
// places from an earlier view would still be repainted after a scroll.
void TEditorScreen::Draw() {
    animationsShown.clear();
    animatedPlaces.clear();
    DrawWhole();
}

// True when a tile drawn last time would now show another frame. It looks only at what Draw
// recorded, so animations that are not on the screen cause no repaint.
bool TEditorScreen::AnimationStepped() const {
    return std::any_of(animationsShown.begin(), animationsShown.end(),
                       [&](const TAnimationShown& a) { return CurrentFrame(a) != a.frame; });
}

// Repaints only the places whose tile has moved to another frame, by drawing the whole scene
// clipped to them. What lies over a tile, such as links, outlines or a dialog, is thus drawn again
// in the right order. It needs the lists of an earlier Draw, and the view must be the same as
// then.
void TEditorScreen::DrawAnimations(const std::function<void()>& over) {
    std::vector<TRect> places;
    for (const TAnimatedPlace& p : animatedPlaces) {
        if (CurrentFrame(animationsShown[p.shown]) != animationsShown[p.shown].frame) {
            places.push_back(p.rect);
        }
    }
    // A pass draws everything clipped to its place: runs of cells along a row go in one.
    std::sort(places.begin(), places.end(), [](const TRect& a, const TRect& b) {
        return std::tie(a.y, a.h, a.x, a.w) < std::tie(b.y, b.h, b.x, b.w);
    });
    std::vector<TRect> runs;
    for (const TRect& r : places) {
        TRect* last = runs.empty() ? nullptr : &runs.back();
        // A place that touches or overlaps the run lengthens it: 48-pixel cells at x 0, 48 and 96
        // become one run of 144. A gap, another row or another height starts a new run.
        if (last && last->y == r.y && last->h == r.h && r.x <= last->x + last->w) {
            last->w = std::max(last->w, r.x + r.w - last->x);
        } else {
            runs.push_back(r);
        }
    }
    // DrawWhole comes to NoteAnimated again, which would add the same places a second time with
    // each pass. The lists already hold them, so recording stops until the passes are done.
    recordingAnimations = false;
    for (const TRect& r : runs) {
        platform::LimitDrawing(r.x, r.y, r.w, r.h);
        DrawWhole();
        // The caller's own drawing goes on top within the same clip, or the pass would have wiped
        // that part of it away.
        if (over) {
            over();
        }
    }
    platform::EndDrawingLimit();
    recordingAnimations = true;
    for (TAnimationShown& a : animationsShown) {
        // The frames now on the screen are remembered, so AnimationStepped stays false until the
        // next change.
        a.frame = CurrentFrame(a);
    }
}

int TEditorScreen::CurrentFrame(const TAnimationShown& shown) const {
    const TAnimatedTileSet* set =
        tiles.GetAnimatedTileSet(shown.layer);
    // A layer without an animated set gives 0 each time, so it never looks as if it had moved on.
    return set ? set->GetCurrentFrame(shown.code) : 0;
}

// Draws from back to front. The frame comes after the board and its overlays and covers what
// reaches its border; the panel, status, tooltip and dialog follow on top.
void TEditorScreen::DrawWhole() {
    platform::ClearScreen();
    DrawBoard();
    DrawOverlays();
    // Fetched at the first drawing, and asked for again in later ones as long as there is none.
    if (!frameImage) {
        frameImage = assets.GetGameFrame();
    }
    if (frameImage) {
        platform::DrawImage(*frameImage, 0, 0);
    }
    DrawScrollArrows();
    DrawPanel();
    DrawStatus();
    DrawTooltip();
    DrawDialog();
}

void TEditorScreen::DrawBoard() {
    const int cell = GetCellSize();
    const double scale = double(cell) / TilePixels;
    platform::SetViewport(BoardX, BoardY, BoardWidth, BoardHeight);
    // One more than fits, so a cell cut off by the window's edge is still drawn. The viewport
    // clips the rest, but positions remain those of the screen, which is why BoardX and BoardY are
    // added throughout.
    const int columns = BoardWidth / cell + 1, rows = BoardHeight / cell + 1;
    platform::SetScale(scale, scale);
    const auto commands = assets.GetCommandImage();
    for (int layer = 0; layer < 3; ++layer) {
        if (layer == 1 && commands) {
            // Fixed command tiles lie on the floor, under walls and doors.
            for (const levelfile::TTileRecord& t : doc.GetLevel().tiles) {
                const int sx = BoardX + (t.x - firstColumn) * cell;
                const int sy = BoardY + (t.y - firstRow) * cell;
                platform::DrawImage(*commands, sx, sy, 0);
                // Picture 0 is drawn first and the command's own over it. A command without a
                // picture keeps just the first one.
                if (t.command >= 1 && t.command < commands->GetFrameCount()) {
                    platform::DrawImage(*commands, sx, sy, t.command);
                }
            }
        }
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const int x = firstColumn + column, y = firstRow + row;
                if (doc.IsInside(x, y)) {
                    DrawCell(x, y, layer, BoardX + column * cell, BoardY + row * cell);
                }
            }
        }
    }
    const auto robots = assets.GetRobotImage();
    for (const levelfile::TRobotRecord& r : doc.GetLevel().robots) {
        const int sx = BoardX + (r.x - firstColumn) * cell, sy = BoardY + (r.y - firstRow) * cell;
        // Kind and facing choose the picture, so a robot with a value out of range is left out.
        // One with speed 0 is drawn as stopped, like one whose state says so.
        if (robots && r.kind >= 1 && r.kind <= 7 && r.facing >= 1 && r.facing <= 4) {
            platform::DrawImage(*robots, sx, sy,
                                RobotPictureOf(r.kind, r.facing, 0,
                                               r.state == 2 || r.speed == 0));
        }
    }
    if (doc.HasStart()) {
        if (auto player = assets.GetPlayerImage(3)) {
            platform::DrawImage(*player, BoardX + (doc.GetLevel().startX - firstColumn) * cell,
                                BoardY + (doc.GetLevel().startY - firstRow) * cell);
        }
    }
    // Scale and viewport apply to all later drawing, so both are put back to the full 1024 by 768
    // screen before the overlays and the panel.
    platform::SetScale(1, 1);
    platform::SetViewport(0, 0, 1024, 768);
}

void TEditorScreen::DrawCell(int x, int y, int layer, int sx, int sy) {
    DrawPicture(sx, sy, GetCellSize(), CellPictureOf(doc.Get(x, y, layer), layer));
}

// Draws a picture and, if it is animated, notes the square it covers. The size is for that note
// alone: the caller has to set the drawing scale to match, as DrawBoard and DrawEntry do.
void TEditorScreen::DrawPicture(int sx, int sy, int size, const TCellPicture& picture) {
    int code = 0;
    int layer = 0;
    if (picture.Moves(code, layer)) {
        NoteAnimated(sx, sy, size, code, layer);
    }
    DrawCellPicture(tiles, sx, sy, picture);
}

// Keeps one record per layer and code, and a place for each square showing it. Ten cells of one
// animated tile give one record and ten places.
void TEditorScreen::NoteAnimated(int sx, int sy, int size, int code, int layer) {
    if (recordingAnimations) {
        const auto same = [&](const TAnimationShown& a) {
            return a.layer == layer && a.code == code;
        };
        auto it = std::find_if(animationsShown.begin(), animationsShown.end(), same);
        if (it == animationsShown.end()) {
            animationsShown.push_back({layer, code, 0});
            // Adding to the vector can move its contents, so the iterator is taken anew. For the
            // same reason a place stores an index and not a pointer.
            it = animationsShown.end() - 1;
            it->frame = CurrentFrame(*it);
        }
        animatedPlaces.push_back(
            {static_cast<size_t>(it - animationsShown.begin()), TRect{sx, sy, size, size}});
    }
}

// Gives what the drawing depends on as a list of numbers, so two moments can be compared without
// drawing. Texts go in as hashes. A new field that changes the picture has to be added here;
// animation frames are left to AnimationStepped.
std::vector<int64_t> TEditorScreen::DrawnScene() const {
    const std::hash<std::string> text;
    std::vector<int64_t> scene = {
        static_cast<int64_t>(doc.GetRevision()),
        doc.IsModified() ? 1 : 0,  // saving changes the title, not the level
        static_cast<int64_t>(text(path)),
        static_cast<int64_t>(text(status)),
        tool,
        static_cast<int>(current.thing),
        current.layer,
        current.code,
        page,
        zoom,
        firstColumn,
        firstRow,
        rectActive ? 1 : 0,
        rectX,
        rectY,
        linkX,
        linkY,
        platform::MouseX(),
        platform::MouseY(),
        static_cast<int>(dialog),
        static_cast<int64_t>(text(dialogTitle)),
        static_cast<int64_t>(text(dialogText)),
        dialogX,
        dialogY,
        dialogRobot.kind,
        dialogRobot.facing,
        dialogRobot.speed,
        dialogRobot.state,
        dialogLaser.lit,
        dialogLaser.push,
        dialogHold ? 1 : 0,
        // The text dialog's cursor blinks (as DrawDialog times it).
        dialog == TDialog::Text ? (platform::Millis() / 400) % 2 : 0,
    };
    for (const TLevelProblem& p : problems) {
        // Four numbers for each problem, so a change in its text or cell shows even when the
        // number of problems stays the same.
        scene.insert(scene.end(),
                     {p.error ? 1 : 0, p.x, p.y, static_cast<int64_t>(text(p.text))});
    }
    return scene;
}

void TEditorScreen::DrawOverlays() {
    const int cell = GetCellSize();
    platform::SetViewport(BoardX, BoardY, BoardWidth, BoardHeight);
    // These give a cell's corner on the screen, also for cells out of view. Links to them are
    // still drawn, and the viewport cuts them at the window's edge.
    auto cx = [&](int x) { return BoardX + (x - firstColumn) * cell; };
    auto cy = [&](int y) { return BoardY + (y - firstRow) * cell; };
    // Switch links: a line from each switch to everything it works.
    for (const levelfile::TSwitchRecord& s : doc.GetLevel().switches) {
        const bool picked = tool == Link && s.x == linkX && s.y == linkY;
        for (const levelfile::TTargetRecord& t : s.targets) {
            platform::SetColor(255, picked ? 230 : 200, picked ? 60 : 0);
            // Three lines side by side, one pixel apart, make the link thicker.
            for (int d = -1; d <= 1; ++d) {
                platform::DrawLine(cx(s.x) + cell / 2 + d, cy(s.y) + cell / 2,
                                   cx(t.x) + cell / 2 + d, cy(t.y) + cell / 2);
            }
            Outline(cx(t.x) + 1, cy(t.y) + 1, cell - 2, cell - 2, 255, 200, 0);
        }
        if (picked) {
            Outline(cx(s.x), cy(s.y), cell, cell, 255, 255, 255);
            Outline(cx(s.x) + 1, cy(s.y) + 1, cell - 2, cell - 2, 255, 230, 60);
        }
    }
    // Stopped robots and unlit lasers are marked, since their pictures look the same.
    for (const levelfile::TRobotRecord& r : doc.GetLevel().robots) {
        // Below 16 pixels a cell is too small for the letters, so the marks are left out there.
        if (r.state == 2 && cell >= 16) {
            Text(cx(r.x) + 2, cy(r.y) + 2, "Zz", 255, 255, 120);
        }
    }
    for (const levelfile::TLaserRecord& l : doc.GetLevel().lasers) {
        if (l.lit != 2 && cell >= 16) {
            Text(cx(l.x) + 2, cy(l.y) + 2, "off", 255, 120, 120);
        }
    }
    for (const TLevelProblem& p : problems) {
        // Errors alone are outlined; warnings appear only in the list. A problem whose position is
        // not a cell of the level has nothing to outline.
        if (p.error && doc.IsInside(p.x, p.y)) {
            Outline(cx(p.x), cy(p.y), cell, cell, 255, 40, 40);
            Outline(cx(p.x) + 1, cy(p.y) + 1, cell - 2, cell - 2, 255, 40, 40);
        }
    }
    // The cell or rectangle the pointer would change.
    int x = 0, y = 0;
    if (dialog == TDialog::None && CellAt(platform::MouseX(), platform::MouseY(), x, y)) {
        if (rectActive) {
            const int x0 = std::min(x, rectX), y0 = std::min(y, rectY);
            // Both end cells count: from column 5 back to column 2 is 3 + 1 = 4 cells, or 96
            // pixels at 24 a cell. The smaller coordinate is the corner, so dragging up or left
            // shows the same box.
            const int w = (std::abs(x - rectX) + 1) * cell, h = (std::abs(y - rectY) + 1) * cell;
            FillBox(cx(x0), cy(y0), w, h, 120, 200, 255, 0.25);
            Outline(cx(x0), cy(y0), w, h, 120, 200, 255);
        } else {
            Outline(cx(x), cy(y), cell, cell, 255, 255, 255);
        }
    }
    platform::SetViewport(0, 0, 1024, 768);
}

void TEditorScreen::DrawEntry(const TEntry& e, int sx, int sy, int size) {
    // Pictures are 48 pixels wide, so a palette tile of 30 is drawn at 0.625.
    const double scale = double(size) / TilePixels;
    platform::SetScale(scale, scale);
    switch (e.thing) {
        case TThing::Tile:
            if (e.code == 0) {
                // Code 0 is shown as a word on a black box. The scale goes back to 1 first, so
                // that box and text keep their own size.
                platform::SetScale(1, 1);
                FillBox(sx, sy, size, size, 0, 0, 0, 1);
                Text(sx + 2, sy + size / 2 - 4, e.layer == 0 ? "void" : "none", 200, 200, 200);
            } else {
                const bool steel = e.layer == 1 && e.code == tiles::object::SteelFirst;
                // Objects and tops are drawn over a floor tile, so their see-through parts look as
                // they would on a floor.
                if (e.layer > 0) {
                    tiles.DrawTile(sx, sy, tiles::ground::Floor, 0);
                }
                DrawPicture(sx, sy, size,
                            CellPictureOf(steel ? tiles::object::SteelFirst : e.code, e.layer));
            }
            break;
        case TThing::Robot:
            if (auto robots = assets.GetRobotImage()) {
                platform::DrawImage(*robots, sx, sy, RobotPictureOf(e.code, 2, 0, false));
            }
            break;
        case TThing::Command:
            if (auto commands = assets.GetCommandImage()) {
                platform::DrawImage(*commands, sx, sy, 0);
                if (e.code < commands->GetFrameCount()) {
                    platform::DrawImage(*commands, sx, sy, e.code);
                }
            }
            break;
        case TThing::Start:
            if (auto player = assets.GetPlayerImage(3)) {
                platform::DrawImage(*player, sx, sy);
            }
            break;
        case TThing::Eraser:
            platform::SetScale(1, 1);
            FillBox(sx, sy, size, size, 60, 20, 20, 1);
            Text(sx + 4, sy + size / 2 - 4, "del", 255, 200, 200);
            break;
    }
    platform::SetScale(1, 1);
}

// Builds the pointer line for a cell from left to right: place, ground, then only what is there. A
// switch with two targets, for example, ends as "toggle switch, 2 linked". The ground is named
// even when its code is 0.
std::string TEditorScreen::Describe(int x, int y) const {
    std::string text = std::to_string(x) + "," + std::to_string(y) + "  " +
                       levelfile::CodeName(0, doc.Get(x, y, 0));
    const int object = doc.Get(x, y, 1);
    if (object != 0) {
        text += " / " + (object >= tiles::object::SteelFirst && object <= tiles::object::SteelLast
                             ? std::string("steel")
                             : levelfile::CodeName(1, object));
    }
    if (doc.Get(x, y, 2) != 0) {
        text += " / " + levelfile::CodeName(2, doc.Get(x, y, 2));
    }
    if (doc.HasStart() && doc.GetLevel().startX == x && doc.GetLevel().startY == y) {
        text += "  the player's start";
    }
    if (const int r = doc.RobotAt(x, y); r >= 0) {
        const levelfile::TRobotRecord& robot = doc.GetLevel().robots[size_t(r)];
        text += "  robot " + levelfile::KindName(robot.kind) + " " +
                levelfile::DirectionName(robot.facing) + " " + std::to_string(robot.speed) +
                (robot.state == 2 ? " stopped" : "");
    }
    if (const int l = doc.LaserAt(x, y); l >= 0) {
        const levelfile::TLaserRecord& laser = doc.GetLevel().lasers[size_t(l)];
        text += std::string("  laser ") + (laser.lit == 2 ? "on" : "off");
        if (laser.push != 0) {
            text += " push " + levelfile::DirectionName(laser.push);
        }
    }
    if (const int s = doc.SwitchAt(x, y); s >= 0) {
        const levelfile::TSwitchRecord& sw = doc.GetLevel().switches[size_t(s)];
        text += std::string("  ") + (sw.hold ? "hold" : "toggle") + " switch, " +
                std::to_string(sw.targets.size()) + " linked";
    }
    if (const int t = doc.TileAt(x, y); t >= 0) {
        text += "  command " + levelfile::CommandName(doc.GetLevel().tiles[size_t(t)].command);
    }
    if (const int h = doc.HintAt(x, y); h >= 0) {
        text += "  \"" + doc.GetLevel().hints[size_t(h)].text.bytes + "\"";
    }
    return text;
}

void TEditorScreen::DrawPanel() {
    if (panelImage) {
        platform::DrawImage(*panelImage, 768, 0);
    }
    Text(778, 8, FileName(path) + (doc.IsModified() ? " *" : ""), 255, 255, 255);
    Text(778, 22,
         std::to_string(doc.GetWidth()) + " x " + std::to_string(doc.GetHeight()) + ", zoom " +
             std::to_string(GetCellSize()) + "    F1: keys",
         190, 210, 230);
    // The name in the level window; a click renames.
    std::string name = doc.GetName();
    const int maxChars = 24;
    // A name of more than 24 characters keeps its first 22 and two dots, 24 again.
    if (int(name.size()) > maxChars) {
        name = name.substr(0, maxChars - 2) + "..";
    }
    Text(NameBoxX + NameBoxW / 2 - platform::TextWidth(name) / 2, NameBoxY + 20, name, 255, 210,
         90);
    Text(806, 220, std::string("Tool: ") + ToolNames[tool], 255, 255, 255);
    // The palette, with its page tabs.
    for (int p = 0; p < PageCount; ++p) {
        const TRect tab = TabRect(p);
        if (p == page) {
            FillBox(tab.x, tab.y, tab.w, tab.h, 90, 140, 200, 0.9);
        }
        // The tab's name is centred in it; the tab shown is written in white over its blue box,
        // the others in a duller tone.
        Text(tab.x + (tab.w - platform::TextWidth(PageNames[p])) / 2,
             tab.y + (tab.h - platform::TextHeight()) / 2, PageNames[p], p == page ? 255 : 170,
             p == page ? 255 : 190, p == page ? 255 : 210);
    }
    const std::vector<TEntry> entries = PageEntries(page);
    for (size_t i = 0; i < entries.size(); ++i) {
        const int sx = PaletteX + int(i) % PaletteColumns * PaletteStep;
        const int sy = PaletteY + int(i) / PaletteColumns * PaletteStep;
        DrawEntry(entries[i], sx, sy, PaletteTile);
        const TEntry& e = entries[i];
        // All three fields have to agree, since code 1 alone could be a ground, a robot or a
        // command. If the current entry is on another page, nothing is outlined.
        if (e.thing == current.thing && e.layer == current.layer && e.code == current.code) {
            Outline(sx - 2, sy - 2, PaletteTile + 4, PaletteTile + 4, 255, 230, 60);
            Outline(sx - 1, sy - 1, PaletteTile + 2, PaletteTile + 2, 255, 230, 60);
        }
    }
    // The stock of each command in the command slots.
    const auto commands = assets.GetCommandImage();
    for (int k = 0; k < 11; ++k) {
        const int count = doc.GetLevel().stock[size_t(k)];
        const int sx = StockPlaces[k][0], sy = StockPlaces[k][1];
        if (commands && k + 1 < commands->GetFrameCount()) {
            // A command with none in stock is drawn faint. Alpha and blend are put back after the
            // picture, so the next slot starts from full strength.
            if (count == 0) {
                platform::SetAlpha(0.35);
                platform::SetBlend(platform::TBlend::Alpha);
            }
            platform::DrawImage(*commands, sx, sy, k + 1);
            platform::SetAlpha(1);
            platform::SetBlend(platform::TBlend::Masked);
        }
        FillBox(sx + 30, sy + 34, 18, 13, 20, 30, 45, 0.85);
        Text(sx + 32, sy + 36, std::to_string(count), 255, 255, 255);
    }
    // The checks in the bottom window.
    FillBox(794, 706, 206, 46, 20, 30, 45, 0.92);
    int errors = 0, warnings = 0;
    for (const TLevelProblem& p : problems) {
        (p.error ? errors : warnings) += 1;
    }
    if (errors == 0 && warnings == 0) {
        Text(800, 710, "All clear", 120, 230, 120);
    } else {
        // The ending follows the number: "1 error, 2 warnings". One error is enough to turn the
        // line from yellow to red.
        Text(800, 710, std::to_string(errors) + " error" + (errors == 1 ? "" : "s") + ", " +
                           std::to_string(warnings) + " warning" + (warnings == 1 ? "" : "s"),
             255, errors ? 110 : 210, errors ? 110 : 90);
        Text(800, 724, "C lists them", 200, 210, 220);
    }
    Text(800, 738, "F5 play-test   Ctrl+S save", 200, 210, 220);
}

void TEditorScreen::DrawStatus() {
    // The strip at the board's foot: what is under the pointer, then what the last action
    // did.
    const TRect& strip = StatusStrip;
    FillBox(strip.x, strip.y, strip.w, strip.h, 15, 20, 30, 0.85);
    // Six pixels stay free on either side; Fitted cuts both lines to what remains.
    const int width = strip.w - 12;
    if (dialog == TDialog::None) {
        Text(strip.x + 6, strip.y + 2, Fitted(PointerText(), width), 200, 220, 240);
    }
    Text(strip.x + 6, strip.y + 2 + platform::TextHeight(), Fitted(status, width), 255, 230, 120);
}

void TEditorScreen::DrawTooltip() {
    const int mx = platform::MouseX(), my = platform::MouseY();
    // With a dialog open no entry counts as pointed at, so no tooltip is drawn over the dialog's
    // background.
    const int i = dialog == TDialog::None ? EntryAt(mx, my) : -1;
    if (i < 0) {
        return;
    }
    // Over the entries above the pointer, kept on the screen: the palette is at its edge.
    const std::string name = EntryName(PageEntries(page)[size_t(i)]);
    const int w = platform::TextWidth(name) + 10, h = platform::TextHeight() + 6;
    // Centred on the pointer but kept 2 pixels inside the screen. A tooltip 160 wide with the
    // pointer at 1000 would start at 920 and is moved to 1024 - 160 - 2 = 862.
    const int x = std::clamp(mx - w / 2, 2, 1024 - w - 2);
    const int y = std::max(2, EntryRect(i).y - h - 4);
    FillBox(x, y, w, h, 250, 240, 200, 0.97);
    Outline(x, y, w, h, 60, 50, 30);
    Text(x + 5, y + 3, name, 30, 25, 15);
}

void TEditorScreen::DrawDialog() {
    if (dialog == TDialog::None) {
        return;
    }
    // Dims the whole screen, then draws the dialog's box and title. Help and checks draw their own
    // boxes, since theirs grow with the number of lines.
    auto box = [&](int h, const std::string& title) {
        FillBox(0, 0, 1024, 768, 0, 0, 0, 0.45);
        FillBox(DialogX, DialogY, DialogW, h, 30, 40, 55, 0.97);
        Outline(DialogX, DialogY, DialogW, h, 150, 170, 200);
        Outline(DialogX + 2, DialogY + 2, DialogW - 4, h - 4, 80, 95, 120);
        Text(DialogX + 14, DialogY + 12, title, 255, 210, 90);
    };
    // The number is the row that HandleDialog works out from the mouse, so the texts below have to
    // stay in the same order as its branches.
    auto row = [&](int i, const std::string& text) {
        Text(DialogX + 20, RowY + i * RowH + 6, text, 230, 235, 245);
    };
    switch (dialog) {
        case TDialog::Text: {
            box(110, dialogTitle);
            FillBox(DialogX + 14, DialogY + 40, DialogW - 28, 22, 10, 15, 20, 1);
            std::string shown = dialogText;
            // The end of a long text stays in sight while typing.
            while (platform::TextWidth(shown + "_") > DialogW - 40 && !shown.empty()) {
                shown.erase(0, 1);
            }
            // Changes every 400 milliseconds: shown from 0 to 399, hidden from 400 to 799.
            // DrawnScene uses the same sum and has to be changed along with this one.
            const bool blink = (platform::Millis() / 400) % 2 == 0;
            Text(DialogX + 20, DialogY + 46, shown + (blink ? "_" : ""), 255, 255, 255);
            Text(DialogX + 14, DialogY + 80, "Enter keeps it, Esc cancels", 170, 180, 200);
            break;
        }
        case TDialog::Robot: {
            const levelfile::TRobotRecord& r = dialogRobot;
            box(200, "Robot at " + std::to_string(dialogX) + " " + std::to_string(dialogY));
            // The copy comes from a level that may hold other values, so kind and facing are
            // clamped before they choose a name. Only what is shown changes, not the record.
            row(0, std::string("Kind:    ") + KindNames[std::clamp(int(r.kind), 1, 7) - 1]);
            row(1, std::string("Facing:  ") + Directions[std::clamp(int(r.facing), 1, 4)]);
            row(2, "Speed:   " + std::to_string(r.speed) + " (0 never moves)");
            row(3, std::string("Starts:  ") + (r.state == 2 ? "stopped" : "moving"));
            row(4, "Remove this robot");
            Text(DialogX + 14, DialogY + 176,
                 "Click a line to change it (right-click back); Enter keeps", 170, 180, 200);
            break;
        }
        case TDialog::Laser:
            box(150, "Laser at " + std::to_string(dialogX) + " " + std::to_string(dialogY));
            row(0, std::string("Beam:    ") + (dialogLaser.lit == 2 ? "on" : "off"));
            row(1, std::string("Pushed once at the start: ") +
                       Directions[std::clamp(int(dialogLaser.push), 0, 4)]);
            Text(DialogX + 14, DialogY + 126, "Click a line to change it; Enter keeps", 170, 180,
                 200);
            break;
        case TDialog::Switch:
            box(130, "Switch at " + std::to_string(dialogX) + " " + std::to_string(dialogY));
            row(0, dialogHold ? "Hold: on only while something rests on it"
                              : "Toggle: flips its targets at each arrival");
            Text(DialogX + 14, DialogY + 100, "Click the line to change it; Enter keeps", 170,
                 180, 200);
            break;
        case TDialog::Help: {
            const std::vector<std::string>& help = HelpLines();
            const int lines = int(help.size());
            FillBox(0, 0, 1024, 768, 0, 0, 0, 0.45);
            // The box is as tall as its list: 60 pixels for title and margins and 16 for each
            // line, so 20 lines make 380.
            FillBox(120, 60, 528, 60 + lines * 16, 30, 40, 55, 0.97);
            Outline(120, 60, 528, 60 + lines * 16, 150, 170, 200);
            Text(136, 72, "Editor keys", 255, 210, 90);
            for (int i = 0; i < lines; ++i) {
                Text(136, 96 + i * 16, help[size_t(i)], 230, 235, 245);
            }
            break;
        }
        case TDialog::Checks: {
            // At least one line, for the sentence shown when there are no problems, and at most
            // 30, so a long list cannot outgrow the box. The box then ends at 60 + 60 + 30 * 16 =
            // 600.
            const int lines = std::max<int>(1, int(std::min<size_t>(problems.size(), 30)));
            FillBox(0, 0, 1024, 768, 0, 0, 0, 0.45);
            FillBox(60, 60, 648, 60 + lines * 16, 30, 40, 55, 0.97);
            Outline(60, 60, 648, 60 + lines * 16, 150, 170, 200);
            Text(76, 72, "Checks before saving (errors block a .dat)", 255, 210, 90);
            if (problems.empty()) {
                Text(76, 96, "No problems found.", 120, 230, 120);
            }
            for (int i = 0; i < int(problems.size()) && i < 30; ++i) {
                const TLevelProblem& p = problems[size_t(i)];
                Text(76, 96 + i * 16, (p.error ? "error: " : "warning: ") + p.text,
                     255, p.error ? 120 : 210, p.error ? 120 : 90);
            }
            break;
        }
        case TDialog::Leave:
            box(100, "Leave without saving?");
            Text(DialogX + 14, DialogY + 44, "The level has changes that are not saved.", 230,
                 235, 245);
            Text(DialogX + 14, DialogY + 64, "Esc leaves anyway; any other key stays.", 170, 180,
                 200);
            break;
        case TDialog::None:
            break;
    }
}
