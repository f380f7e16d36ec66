// The editor's drawing: the board and what marks it, the frame, the panel with the palette
// and the stock, the status strip, the tooltip and the dialog over it all; or, when only
// animated pictures stepped on, those places alone.
#include <algorithm>
#include <cstdlib>

#include "app/editor/editor_paint.h"
#include "app/editor/editor_screen.h"
#include "app/editor/editor_words.h"
#include "assets/assets.h"
#include "levelfile/legend.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "rules/tile_codes.h"
#include "view/cell_picture.h"
#include "view/tile_graphics.h"
#include "platform/language.h"
#include "platform/utf8.h"

using platform::Format;

using editor_paint::FillBox;
using editor_paint::Fitted;
using editor_paint::Outline;
using editor_paint::Text;

namespace {

// The side of a tile picture at scale 1; a cell of 24 pixels is thus drawn at scale 0.5.
constexpr int TilePixels = 48;
// DrawPanel uses the tool's value as the index, so the order must follow the values of the tools.
const char* const ToolNames[] = {NC_("tool", "Brush"), NC_("tool", "Rectangle"), NC_("tool", "Pick"),
                                 NC_("tool", "Link"), NC_("tool", "Properties")};

}  // namespace

// Tries the board, palette, tabs, stock slots and name box in turn, and the first that holds the
// pointer gives the text. Over anything else it is empty.
std::string TEditorScreen::PointerText() const {
    const int mx = platform::MouseX(), my = platform::MouseY();
    int x = 0, y = 0;
    if (CellAt(mx, my, x, y)) {
        return Describe(x, y);
    }
    if (const int i = palette.EntryAt(mx, my); i >= 0) {
        return Format(_("Palette: %s"), TEditorPalette::EntryName(palette.Entries()[size_t(i)]));
    }
    for (int p = 0; p < TEditorPalette::PageCount; ++p) {
        if (TEditorPalette::TabRect(p).Contains(mx, my)) {
            return Format(_("%1$s page: %2$s"), TEditorPalette::PageName(p),
                          TEditorPalette::PageContents(p));
        }
    }
    for (int k = 0; k < 11; ++k) {
        if (StockSlot(k).Contains(mx, my)) {
            // Slots count from 0 and commands from 1, so slot k stands for command k + 1, while
            // its stock is at index k.
            return Format(_("Stock of %1$s: %2$d (click adds one, right-click takes one away)"),
                          levelfile::CommandName(k + 1), doc.GetLevel().stock[size_t(k)]);
        }
    }
    if (NameBox.Contains(mx, my)) {
        return _("The level's name: click to rename it");
    }
    return "";
}

void TEditorScreen::DrawScrollArrows() const {
    if (auto button = services.assets.GetScrollButton()) {
        // The picture points up; turned about its top left corner, it fills each rectangle.
        const TRect* a = ScrollArrows;
        // A turned picture extends from its anchor in another direction, so each arrow is anchored
        // at another corner: top left unturned, top right at 90 degrees, bottom right at 180 and
        // bottom left at 270.
        platform::DrawImage(*button, a[0].x, a[0].y);
        platform::SetRotation(90);
        platform::DrawImage(*button, a[1].x + a[1].w, a[1].y);
        platform::SetRotation(180);
        platform::DrawImage(*button, a[2].x + a[2].w, a[2].y + a[2].h);
        platform::SetRotation(270);
        platform::DrawImage(*button, a[3].x, a[3].y + a[3].h);
        // The rotation stays set for later drawing, so it has to go back to 0.
        platform::SetRotation(0);
    }
}

// Draws from back to front: the frame goes over the board's edges, and the dialog over everything.
// It neither clears the recorded animations nor draws the pointer, as DrawAnimations runs it too,
// with the recorded places still needed.
void TEditorScreen::DrawWhole() {
    platform::ClearScreen();
    DrawBoard();
    DrawOverlays();
    // Fetched on first use and then kept; while there is none, each drawing asks again.
    if (!frameImage) {
        frameImage = services.assets.GetGameFrame();
    }
    if (frameImage) {
        platform::DrawImage(*frameImage, 0, 0);
    }
    DrawScrollArrows();
    DrawPanel();
    DrawStatus();
    DrawTooltip();
    // Only the list of checks shows the proof, so its lines are not put together for other
    // dialogs.
    dialogs.Draw(problems, dialogs.GetKind() == TEditorDialogs::TKind::Checks
                               ? ProofLines()
                               : std::vector<std::string>());
}

// Shows the next animation frames by running the whole drawing once for each run of stepped
// places, clipped to that run. Overlays, panel and dialog therefore come out right on top of the
// animated pictures.
void TEditorScreen::DrawAnimations() {
    // With recording on, DrawPicture would note each picture again and the list of places would
    // grow with each step.
    animations.SetRecording(false);
    for (const TRect& r : animations.SteppedPlaces()) {
        // The limit has to hold through the viewport changes that DrawBoard and DrawOverlays make
        // inside DrawWhole.
        platform::LimitDrawing(r.x, r.y, r.w, r.h);
        DrawWhole();
        // The redraw wipes out the part of the cursor that lies over this place, so it is drawn
        // again inside the same limit.
        DrawPointer();
    }
    platform::EndDrawingLimit();
    animations.SetRecording(true);
    // Only after SteppedPlaces has been asked: marking first would make stored and current frames
    // equal and leave nothing to redraw.
    animations.MarkShown();
}

void TEditorScreen::DrawPointer() const {
    if (auto cursor = services.assets.GetMouseCursor()) {
        platform::DrawImage(*cursor, platform::MouseX(), platform::MouseY());
    }
}

// Draws the level layer by layer, then the robots and the player's start. Positions are in screen
// pixels already; the scale only shrinks or enlarges the pictures to the cell size.
void TEditorScreen::DrawBoard() {
    const int cell = GetCellSize();
    const double scale = double(cell) / TilePixels;
    platform::SetViewport(BoardX, BoardY, BoardWidth, BoardHeight);
    // One more than fits, for the cell cut off at the edge: a width of 100 with cells of 48 gives
    // 100 / 48 + 1 = 3 columns, the third trimmed by the viewport.
    const int columns = BoardWidth / cell + 1, rows = BoardHeight / cell + 1;
    platform::SetScale(scale, scale);
    const auto commands = services.assets.GetCommandImage();
    for (int layer = 0; layer < 3; ++layer) {
        if (layer == 1 && commands) {
            // Fixed command tiles lie on the floor, under walls and doors.
            for (const levelfile::TTileRecord& t : doc.GetLevel().tiles) {
                const int sx = BoardX + (t.x - firstColumn) * cell;
                const int sy = BoardY + (t.y - firstRow) * cell;
                // Frame 0 is the tile's background and the command's own frame goes over it. A
                // command outside the picture's frames leaves the background alone.
                platform::DrawImage(*commands, sx, sy, 0);
                if (t.command >= 1 && t.command < commands->GetFrameCount()) {
                    platform::DrawImage(*commands, sx, sy, t.command);
                }
            }
        }
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const int x = firstColumn + column, y = firstRow + row;
                // The view can reach past the level's edge, both by the extra column and row and
                // when the level is smaller than the board area.
                if (doc.IsInside(x, y)) {
                    DrawCell(x, y, layer, BoardX + column * cell, BoardY + row * cell);
                }
            }
        }
    }
    const auto robots = services.assets.GetRobotImage();
    for (const levelfile::TRobotRecord& r : doc.GetLevel().robots) {
        const int sx = BoardX + (r.x - firstColumn) * cell, sy = BoardY + (r.y - firstRow) * cell;
        // Records with a kind or facing outside these ranges are not drawn at all, so
        // RobotPictureOf gets only values it can be asked for.
        if (robots && r.kind >= 1 && r.kind <= 7 && r.facing >= 1 && r.facing <= 4) {
            // The last argument is true for a robot that starts stopped or has speed 0; the "Zz"
            // mark in DrawOverlays goes by the state alone.
            platform::DrawImage(*robots, sx, sy,
                                RobotPictureOf(r.kind, r.facing, 0, r.state == 2 || r.speed == 0));
        }
    }
    if (doc.HasStart()) {
        if (auto player = services.assets.GetPlayerImage(3)) {
            platform::DrawImage(*player, BoardX + (doc.GetLevel().startX - firstColumn) * cell,
                                BoardY + (doc.GetLevel().startY - firstRow) * cell);
        }
    }
    // Scale and viewport outlast this method, and the frame and panel are laid out in unscaled
    // screen coordinates.
    platform::SetScale(1, 1);
    platform::SetViewport(0, 0, 1024, 768);
}

void TEditorScreen::DrawCell(int x, int y, int layer, int sx, int sy) {
    DrawPicture(sx, sy, GetCellSize(), CellPictureOf(doc.Get(x, y, layer), layer));
}

// The single way in which board cells and palette entries are drawn, so both are animated. The
// size has to be the one the current scale gives, since the noted square later becomes the
// clipping area.
void TEditorScreen::DrawPicture(int sx, int sy, int size, const TCellPicture& picture) {
    int code = 0;
    int layer = 0;
    // Moves tells whether the picture is animated and fills in the code and layer to follow, which
    // are then used in place of the cell's own.
    if (picture.Moves(code, layer)) {
        animations.Note(sx, sy, size, code, layer);
    }
    DrawCellPicture(services.tiles, sx, sy, picture);
}

// Draws the marks that are not part of the level's pictures, at scale 1 and clipped to the board.
// Later marks cover earlier ones, so the pointer's cell stays visible over links and errors.
void TEditorScreen::DrawOverlays() {
    const int cell = GetCellSize();
    platform::SetViewport(BoardX, BoardY, BoardWidth, BoardHeight);
    // These turn a cell into the screen position of its top left corner; cells scrolled out of
    // view land outside the viewport and are cut off.
    auto cx = [&](int x) { return BoardX + (x - firstColumn) * cell; };
    auto cy = [&](int y) { return BoardY + (y - firstRow) * cell; };
    // Switch links: a line from each switch to everything it works.
    for (const levelfile::TSwitchRecord& s : doc.GetLevel().switches) {
        // The switch chosen with the link tool has its links in a brighter yellow, so its targets
        // stand out from those of other switches.
        const bool picked = tool == Link && s.x == linkX && s.y == linkY;
        for (const levelfile::TTargetRecord& t : s.targets) {
            platform::SetColor(255, picked ? 230 : 200, picked ? 60 : 0);
            // Three lines, each a pixel further to the right, make one thicker line.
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
        // Below 16 pixels a cell is too small for the label, so it is left out.
        if (r.state == 2 && cell >= 16) {
            Text(cx(r.x) + 2, cy(r.y) + 2, C_("cell label", "Zz"), 255, 255, 120);
        }
    }
    for (const levelfile::TLaserRecord& l : doc.GetLevel().lasers) {
        if (l.lit != 2 && cell >= 16) {
            Text(cx(l.x) + 2, cy(l.y) + 2, C_("cell label", "off"), 255, 120, 120);
        }
    }
    for (const TLevelProblem& p : problems) {
        // A problem with no cell on the board gets no outline here, but DrawPanel still counts it.
        if (p.error && doc.IsInside(p.x, p.y)) {
            Outline(cx(p.x), cy(p.y), cell, cell, 255, 40, 40);
            Outline(cx(p.x) + 1, cy(p.y) + 1, cell - 2, cell - 2, 255, 40, 40);
        }
    }
    // The cell or rectangle the pointer would change.
    int x = 0, y = 0;
    if (!dialogs.IsOpen() && CellAt(platform::MouseX(), platform::MouseY(), x, y)) {
        if (rectActive) {
            // The drag may go in any direction, so the smaller coordinate is the corner. Both end
            // cells belong to it: from column 5 back to 3 the left edge is 3 and the width |3 - 5|
            // + 1 = 3 cells.
            const int x0 = std::min(x, rectX), y0 = std::min(y, rectY);
            const int w = (std::abs(x - rectX) + 1) * cell, h = (std::abs(y - rectY) + 1) * cell;
            FillBox(cx(x0), cy(y0), w, h, 120, 200, 255, 0.25);
            Outline(cx(x0), cy(y0), w, h, 120, 200, 255);
        } else {
            Outline(cx(x), cy(y), cell, cell, 255, 255, 255);
        }
    }
    platform::SetViewport(0, 0, 1024, 768);
}

// Draws one palette entry as a square of the given size. Pictures need the scale set at the top,
// while boxes and labels are given in screen pixels, so cases that draw those set it back to 1
// first.
void TEditorScreen::DrawEntry(const TEntry& e, int sx, int sy, int size) {
    const double scale = double(size) / TilePixels;
    platform::SetScale(scale, scale);
    switch (e.thing) {
        case TThing::Tile:
            // Code 0 means that a layer is empty, so a labelled black square stands in for a
            // picture.
            if (e.code == 0) {
                platform::SetScale(1, 1);
                FillBox(sx, sy, size, size, 0, 0, 0, 1);
                Text(sx + 2, sy + size / 2 - 4, e.layer == 0 ? C_("cell label", "void") : C_("cell label", "none"),
                     200, 200, 200);
            } else {
                const bool steel = e.layer == 1 && e.code == tiles::object::SteelFirst;
                // What lies above the ground is shown on a floor tile, as it would look on the
                // board.
                if (e.layer > 0) {
                    services.tiles.DrawTile(sx, sy, tiles::ground::Floor, 0);
                }
                DrawPicture(sx, sy, size,
                            CellPictureOf(steel ? tiles::object::SteelFirst : e.code, e.layer));
            }
            break;
        case TThing::Robot:
            if (auto robots = services.assets.GetRobotImage()) {
                // Facing 2 is right, so each kind is shown from the same side.
                platform::DrawImage(*robots, sx, sy, RobotPictureOf(e.code, 2, 0, false));
            }
            break;
        case TThing::Command:
            if (auto commands = services.assets.GetCommandImage()) {
                platform::DrawImage(*commands, sx, sy, 0);
                if (e.code < commands->GetFrameCount()) {
                    platform::DrawImage(*commands, sx, sy, e.code);
                }
            }
            break;
        case TThing::Start:
            if (auto player = services.assets.GetPlayerImage(3)) {
                platform::DrawImage(*player, sx, sy);
            }
            break;
        case TThing::Eraser:
            platform::SetScale(1, 1);
            FillBox(sx, sy, size, size, 60, 20, 20, 1);
            Text(sx + 4, sy + size / 2 - 4, C_("cell label", "del"), 255, 200, 200);
            break;
    }
    // Set back for all cases, since the caller goes on to draw outlines and text.
    platform::SetScale(1, 1);
}

// Puts together the pointer line for one cell: the position and the ground, then only what the
// cell has. The added parts bring their own leading spaces, so they can follow one another in any
// combination.
std::string TEditorScreen::Describe(int x, int y) const {
    std::string text = std::to_string(x) + "," + std::to_string(y) + "  " +
                       levelfile::CodeName(0, doc.Get(x, y, 0));
    const int object = doc.Get(x, y, 1);
    if (object != 0) {
        // The whole range of steel codes is given one word, so the variant is not told.
        text += " / " + (object >= tiles::object::SteelFirst && object <= tiles::object::SteelLast
                             ? std::string("steel")
                             : levelfile::CodeName(1, object));
    }
    if (doc.Get(x, y, 2) != 0) {
        text += " / " + levelfile::CodeName(2, doc.Get(x, y, 2));
    }
    if (doc.HasStart() && doc.GetLevel().startX == x && doc.GetLevel().startY == y) {
        text += _("  the player's start");
    }
    if (const int r = doc.RobotAt(x, y); r >= 0) {
        const levelfile::TRobotRecord& robot = doc.GetLevel().robots[size_t(r)];
        text += Format(robot.state == 2 ? _("  robot %1$s %2$s %3$d stopped") : _("  robot %1$s %2$s %3$d"),
                       levelfile::KindName(robot.kind), levelfile::DirectionName(robot.facing),
                       robot.speed);
    }
    if (const int l = doc.LaserAt(x, y); l >= 0) {
        const levelfile::TLaserRecord& laser = doc.GetLevel().lasers[size_t(l)];
        text += laser.lit == 2 ? _("  laser on") : _("  laser off");
        // 0 means the laser is not pushed at the start, so nothing is said of it.
        if (laser.push != 0) {
            text += Format(_(" push %s"), levelfile::DirectionName(laser.push));
        }
    }
    if (const int s = doc.SwitchAt(x, y); s >= 0) {
        const levelfile::TSwitchRecord& sw = doc.GetLevel().switches[size_t(s)];
        text += Format(sw.hold ? _("  hold switch, %d linked") : _("  toggle switch, %d linked"),
                       sw.targets.size());
    }
    if (const int t = doc.TileAt(x, y); t >= 0) {
        text += Format(_("  command %s"), levelfile::CommandName(doc.GetLevel().tiles[size_t(t)].command));
    }
    if (const int h = doc.HintAt(x, y); h >= 0) {
        text += "  \"" + doc.GetLevel().hints[size_t(h)].text.bytes + "\"";
    }
    return text;
}

// Redraws the whole right-hand panel from the document and palette at each call and keeps no state
// of its own. The positions are fixed screen pixels, so they must fit the panel picture.
void TEditorScreen::DrawPanel() {
    if (panelImage) {
        platform::DrawImage(*panelImage, 768, 0);
    }
    Text(778, 8, editor_words::FileName(path) + (doc.IsModified() ? " *" : ""), 255, 255, 255);
    Text(778, 22,
         Format(_("%1$d x %2$d, zoom %3$d    F1: keys"), doc.GetWidth(), doc.GetHeight(),
                GetCellSize()),
         190, 210, 230);
    // The name in the level window; a click renames.
    std::string name = doc.GetName();
    const int maxChars = 24;
    // Counted in characters, not bytes, so a multi-byte letter is never split. A name of 30
    // characters becomes its first 22 and two dots, 24 in all.
    if (int(platform::CharacterCount(name)) > maxChars) {
        name = platform::FirstCharacters(name, maxChars - 2) + "..";
    }
    Text(NameBox.x + NameBox.w / 2 - platform::TextWidth(name) / 2, NameBox.y + 20, name, 255, 210,
         90);
    Text(806, 220, Format(_("Tool: %s"), platform::TranslateInContext("tool", ToolNames[tool])), 255,
         255, 255);
    // The palette, with its page tabs.
    const int page = palette.GetPage();
    for (int p = 0; p < TEditorPalette::PageCount; ++p) {
        const TRect tab = TEditorPalette::TabRect(p);
        const std::string name = TEditorPalette::PageName(p);
        if (p == page) {
            FillBox(tab.x, tab.y, tab.w, tab.h, 90, 140, 200, 0.9);
        }
        // Half the space left over on each side centres the name in its tab, whatever the length
        // of its translation.
        Text(tab.x + (tab.w - platform::TextWidth(name)) / 2,
             tab.y + (tab.h - platform::TextHeight()) / 2, name, p == page ? 255 : 170,
             p == page ? 255 : 190, p == page ? 255 : 210);
    }
    const std::vector<TEntry> entries = palette.Entries();
    constexpr int size = TEditorPalette::EntrySize;
    for (size_t i = 0; i < entries.size(); ++i) {
        const TRect place = TEditorPalette::EntryRect(int(i));
        DrawEntry(entries[i], place.x, place.y, size);
        // The two outlines lie outside the entry, one and two pixels away, so they do not cover
        // its picture.
        if (palette.IsCurrent(entries[i])) {
            Outline(place.x - 2, place.y - 2, size + 4, size + 4, 255, 230, 60);
            Outline(place.x - 1, place.y - 1, size + 2, size + 2, 255, 230, 60);
        }
    }
    // The stock of each command in the command slots.
    const auto commands = services.assets.GetCommandImage();
    for (int k = 0; k < 11; ++k) {
        const int count = doc.GetLevel().stock[size_t(k)];
        const int sx = StockSlot(k).x, sy = StockSlot(k).y;
        // Frame 0 is the background, so command k + 1 has frame k + 1; a slot without a frame
        // shows only its count.
        if (commands && k + 1 < commands->GetFrameCount()) {
            if (count == 0) {
                // An empty stock is drawn faint; the alpha value goes with a change of blend mode.
                platform::SetAlpha(0.35);
                platform::SetBlend(platform::TBlend::Alpha);
            }
            platform::DrawImage(*commands, sx, sy, k + 1);
            // Alpha and blend outlast the call, so both are put back before the count and the next
            // slot are drawn.
            platform::SetAlpha(1);
            platform::SetBlend(platform::TBlend::Masked);
        }
        FillBox(sx + 30, sy + 34, 18, 13, 20, 30, 45, 0.85);
        Text(sx + 32, sy + 36, std::to_string(count), 255, 255, 255);
    }
    // The checks in the bottom window.
    FillBox(794, 706, 206, 46, 20, 30, 45, 0.92);
    int errors = 0, warnings = 0;
    // The conditional picks the variable itself, so one statement adds to either count.
    for (const TLevelProblem& p : problems) {
        (p.error ? errors : warnings) += 1;
    }
    if (errors == 0 && warnings == 0) {
        Text(800, 710, _("All clear"), 120, 230, 120);
    } else {
        // Each count chooses its own plural form before the two are joined, as in "1 error, 2
        // warnings". A single error turns the line red; warnings alone leave it yellow.
        Text(800, 710,
             Format(P_("%d error", "%d errors", errors), errors) + ", " +
                 Format(P_("%d warning", "%d warnings", warnings), warnings),
             255, errors ? 110 : 210, errors ? 110 : 90);
        Text(800, 724, _("C lists them"), 200, 210, 220);
    }
    Text(800, 738, _("F5 play-test   Ctrl+S save"), 200, 210, 220);
}

void TEditorScreen::DrawStatus() {
    // The strip at the board's foot: what is under the pointer, then what the last action
    // did.
    const TRect& strip = StatusStrip;
    FillBox(strip.x, strip.y, strip.w, strip.h, 15, 20, 30, 0.85);
    // Leaves 6 pixels free at either end; both lines are fitted to this width.
    const int width = strip.w - 12;
    // A dialog covers the board and has the mouse, so what lies under the pointer is not told
    // then. The line of the last action stays.
    if (!dialogs.IsOpen()) {
        Text(strip.x + 6, strip.y + 2, Fitted(PointerText(), width), 200, 220, 240);
    }
    Text(strip.x + 6, strip.y + 2 + platform::TextHeight(), Fitted(status, width), 255, 230, 120);
}

void TEditorScreen::DrawTooltip() {
    const int mx = platform::MouseX(), my = platform::MouseY();
    // An open dialog counts as pointing at nothing, which keeps the tooltip from being drawn over
    // it.
    const int i = !dialogs.IsOpen() ? palette.EntryAt(mx, my) : -1;
    if (i < 0) {
        return;
    }
    // Over the entries above the pointer, kept on the screen: the palette is at its edge.
    const std::string name = TEditorPalette::EntryName(palette.Entries()[size_t(i)]);
    const int w = platform::TextWidth(name) + 10, h = platform::TextHeight() + 6;
    // Centred on the pointer but kept 2 pixels inside the screen: with a width of 100 and the
    // pointer at 1000, 950 is held at 1024 - 100 - 2 = 922. The name must be narrow enough for the
    // upper bound not to fall below 2.
    const int x = std::clamp(mx - w / 2, 2, 1024 - w - 2);
    // Measured from the entry and not the pointer, so the box keeps its height while the mouse
    // moves within one entry.
    const int y = std::max(2, TEditorPalette::EntryRect(i).y - h - 4);
    FillBox(x, y, w, h, 250, 240, 200, 0.97);
    Outline(x, y, w, h, 60, 50, 30);
    Text(x + 5, y + 3, name, 30, 25, 15);
}
