// The editor's input with no dialog open: its keys, the mouse on the board, clicks on the
// panel.
#include <algorithm>
#include <cstdlib>

#include "app/editor/editor_screen.h"
#include "app/editor/editor_words.h"
#include "app/files/settings.h"
#include "levelfile/legend.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "rules/tile_codes.h"
#include "platform/language.h"

using platform::Format;

using editor_words::At;
using editor_words::TileWord;

namespace {

// Least time between two scroll steps while a key or the mouse is held. The arrow keys and the
// board's frame share scrollTimer, so both keep to it.
constexpr int64_t ScrollRepeatMs = 90;
constexpr int KeyCtrl = 17, KeyDelete = 46;
constexpr int KeyF1 = 112, KeyF5 = 116, KeyF8 = 119, KeyF9 = 120;
// Marked for translation here and translated where used. HandleKeys indexes it with int(a.edge),
// so the order must follow the values of TEdge.
const char* const EdgeNames[] = {NC_("edge", "top"), NC_("edge", "right"), NC_("edge", "bottom"),
                                 NC_("edge", "left")};

}  // namespace

void TEditorScreen::HandleKeys() {
    using namespace platform;
    // A modifier counts from its press until the frame after it is let go, so a quick Ctrl+Z
    // whose keys fall into one or two frames is still Ctrl+Z.
    const bool ctrlHit = KeyHit(KeyCtrl) > 0, shiftHit = KeyHit(KeyShift) > 0;
    const bool ctrl = ctrlHit || KeyDown(KeyCtrl) || ctrlHeld;
    const bool shift = shiftHit || KeyDown(KeyShift) || shiftHeld;
    // Stored only after ctrl and shift are worked out, since those need last frame's value. Ctrl
    // tapped in frame 1 still counts for a Z in frame 2; by frame 3 the Z is plain.
    ctrlHeld = ctrlHit || KeyDown(KeyCtrl);
    shiftHeld = shiftHit || KeyDown(KeyShift);
    // The history as it was before any key acted. The label names the step an undo takes back, and
    // both values show at the end whether the level changed.
    const size_t steps = doc.UndoCount();
    const std::string before = doc.UndoLabel();
    // Escape and F5 end the frame's key handling at once, so no other key acts on a level being
    // left or tested.
    if (KeyHit(KeyEscape) > 0) {
        AskToLeave();
        return;
    }
    if (KeyHit(KeyF5) > 0) {
        StartPlayTest();
        return;
    }
    if (KeyHit(KeyF1) > 0) {
        dialogs.SetKeys(services.settings.GetKeys());
        dialogs.Show(TEditorDialogs::TKind::Help);
    }
    if (KeyHit(KeyF8) > 0) {
        AddToLevelSet();
    }
    if (KeyHit(KeyF9) > 0) {
        dialogs.OpenText(TEditorDialogs::TTextTarget::ExportList, 0, 0,
                         _("Levels of My levels to export (say 1,3-5), or none for all"), "");
    }
    if (KeyHit('K') > 0 && !ctrl) {
        KeepSolution();
    }
    if (KeyHit('Z') > 0) {
        if (ctrl) {
            // Uses the label read before the undo, because afterwards UndoLabel() names an earlier
            // step. Redo below is the reverse: its step is the newest only once it has been
            // redone, so the label is read after the call.
            status = doc.Undo() ? Format(_("Undone: %s"), before) : _("Nothing to undo");
        } else {
            Zoom(1);
        }
    }
    if (KeyHit('X') > 0) {
        Zoom(-1);
    }
    if (KeyHit('Y') > 0 && ctrl) {
        status = doc.Redo() ? Format(_("Redone: %s"), doc.UndoLabel()) : _("Nothing to redo");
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
        // The picked switch in linkX and linkY is kept, so a switch just placed with the brush can
        // be linked with the very next click.
        tool = Link;
        status = _("Link: click a switch, then a door, laser, bomb or robot");
    }
    if (KeyHit('E') > 0) {
        tool = Properties;
    }
    if (KeyHit('C') > 0) {
        dialogs.Show(TEditorDialogs::TKind::Checks);
        StartProving();
    }
    if (KeyHit('N') > 0) {
        OpenNameDialog();
    }
    if (KeyHit(KeyTab) > 0) {
        palette.NextPage();
    }
    if (KeyHit(KeyDelete) > 0) {
        // Delete works on the cell under the mouse, whatever tool is chosen, and does nothing when
        // the mouse is off the board.
        int x, y;
        if (CellAt(MouseX(), MouseY(), x, y)) {
            Edit(Format(_("erase at %s"), At(x, y)), [&] { doc.Erase(x, y); });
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
        // Shift wins when both modifiers count. Resizing answers presses only, so holding the
        // arrow doesn't go on changing the board.
        if (shift || ctrl) {
            if (hit) {
                bool done = false;
                const std::string edge =
                    platform::TranslateInContext("edge", EdgeNames[int(a.edge)]);
                // All presses of the frame go into one edit: two quick presses call Grow or Shrink
                // once with 2, and one undo label covers them. The lambda reports through done,
                // which picks the status line below.
                Edit(Format(shift ? _("grow the board at the %s") : _("shrink the board at the %s"),
                            edge),
                     [&] { done = shift ? doc.Grow(a.edge, hits) : doc.Shrink(a.edge, hits); });
                status = done ? Format(_("The board is %1$d by %2$d"), doc.GetWidth(), doc.GetHeight())
                              : _("The board is 1 to 255 cells each way");
                ClampView();
            }
        } else if (hit) {
            // A press scrolls at once and starts the timer. Held from 1000 ms, the key scrolls
            // again at 1091 ms at the earliest, as the gap must exceed 90.
            Scroll(a.dx, a.dy);
            scrollTimer = now;
        } else if (KeyDown(a.key) && now - scrollTimer > ScrollRepeatMs) {
            Scroll(a.dx, a.dy);
            scrollTimer = now;
        }
    }
    // The count alone would miss a frame that undoes one step and makes another, so the label is
    // compared too.
    if (doc.UndoCount() != steps || doc.UndoLabel() != before) {
        problemsStale = true;
    }
    // Letters typed as shortcuts must not pile up for the next text dialog.
    while (CharWaiting()) {
        GetChar();
    }
}

// Handles one frame of the mouse. A press starts a stroke or a rectangle, later frames carry it on
// through stroking and rectActive, and the release finishes it. The release checks come after the
// press, so a click that starts and ends within one frame is still completed.
void TEditorScreen::HandleBoardMouse() {
    using namespace platform;
    const int left = MouseHit(1);
    const int right = MouseHit(2);
    const int mx = MouseX(), my = MouseY();
    const size_t steps = doc.UndoCount();
    int x = 0, y = 0;
    // x and y name a cell only when onCell is true; each use below checks it first.
    const bool onCell = CellAt(mx, my, x, y);
    const TEntry& current = palette.GetCurrent();

    // The panel starts at x 768. Button 1 or 2 is passed on because it decides whether a stock
    // count goes up or down; a left click goes first if both come in one frame.
    if (left > 0 && mx >= 768) {
        HandlePanelClick(1);
    } else if (right > 0 && mx >= 768) {
        HandlePanelClick(2);
    }
    // The frame's arrows scroll while held, as they do in the game.
    const struct {
        // Left, top, width and height. The right arrow spans 40 pixels from 728, ending at 768
        // where the panel begins.
        TRect rect;
        int dx, dy;
    } scrollers[] = {{{350, 0, 70, 40}, 0, -1},
                     {{728, 350, 40, 70}, 1, 0},
                     {{350, 728, 70, 40}, 0, 1},
                     {{0, 350, 40, 70}, -1, 0}};
    const int64_t now = Millis();
    for (const auto& s : scrollers) {
        if (MouseDown(1) && s.rect.Contains(mx, my) && now - scrollTimer > ScrollRepeatMs) {
            Scroll(s.dx, s.dy);
            scrollTimer = now;
        }
    }

    // The right button picks with any tool and leaves the tool as it is, whereas the Pick tool
    // goes back to the brush after one click.
    if (right > 0 && onCell) {
        PickAt(x, y);
    }
    if (left > 0 && onCell) {
        switch (tool) {
            case Brush:
                // Tiles and the eraser can be dragged, so their whole stroke is grouped into one
                // undo step. Robots, commands and the start make their own edit in ApplyAt. The
                // group and the flag must be set before ApplyAt, which may close them again for a
                // hint or a switch.
                if (current.thing == TThing::Tile || current.thing == TThing::Eraser) {
                    doc.BeginGroup(current.thing == TThing::Eraser
                                       ? Format(_("erase from %s"), At(x, y))
                                       : Format(_("paint %1$s from %2$s"),
                                                TileWord(current.layer, current.code), At(x, y)));
                    stroking = true;
                }
                ApplyAt(x, y, true);
                break;
            case Rectangle:
                // Only the first corner is noted here; the cells change when the button is let go.
                rectActive = true;
                rectX = x;
                rectY = y;
                break;
            case Pick:
                PickAt(x, y);
                tool = Brush;
                break;
            case Link:
                // A click on a switch picks it as the source, even when another is already picked.
                // The index is looked up again at each click because edits in between may have
                // moved or removed the switch.
                if (doc.SwitchAt(x, y) >= 0) {
                    linkX = x;
                    linkY = y;
                    status = Format(_("Switch %1$d %2$d picked: click what it works"), x, y);
                } else if (doc.SwitchAt(linkX, linkY) < 0) {
                    // None picked yet, or the picked one is gone (undone, painted over).
                    status = _("Pick a switch first");
                } else {
                    const std::vector<levelfile::TTargetRecord>& targets =
                        doc.GetLevel().switches[size_t(doc.SwitchAt(linkX, linkY))].targets;
                    // Worked out before the edit, as the toggle changes this very list and the
                    // undo label has to say whether it links or unlinks.
                    const bool linked =
                        std::any_of(targets.begin(), targets.end(),
                                    [&](const auto& t) { return t.x == x && t.y == y; });
                    bool done = false;
                    Edit(Format(linked ? _("unlink the switch at %1$s from %2$s")
                                       : _("link the switch at %1$s to %2$s"),
                                At(linkX, linkY), At(x, y)),
                         [&] { done = doc.ToggleTarget(linkX, linkY, x, y); });
                    if (!done) {
                        status = _("Nothing there a switch can work");
                    }
                }
                break;
            case Properties:
                OpenProperties(x, y);
                break;
        }
    }
    if (stroking) {
        // Also runs in the frame of the press, repeating the first cell harmlessly with first
        // false. Letting go ends the group even when the mouse has left the board.
        if (MouseDown(1)) {
            if (onCell) {
                ApplyAt(x, y, false);
            }
        } else {
            doc.EndGroup();
            stroking = false;
        }
    }
    if (rectActive && !MouseDown(1)) {
        rectActive = false;
        int ex = rectX, ey = rectY;
        if (!onCell) {
            // Released off the board: the rectangle ends at the nearest cell.
            ex = std::clamp(firstColumn + (mx - BoardX) / GetCellSize(), 0, doc.GetWidth() - 1);
            // With firstRow 10, cells of 32 pixels and a release 700 pixels below BoardY, this
            // gives 10 + 21 = 31, clamped to 29 on a board 30 high.
            ey = std::clamp(firstRow + (my - BoardY) / GetCellSize(), 0, doc.GetHeight() - 1);
        } else {
            ex = x;
            ey = y;
        }
        // What fills the rectangle is the palette entry current at the release, not the one at the
        // press.
        if (current.thing == TThing::Tile) {
            // The corners may have been dragged in any direction, so the label sorts them to read
            // from top left to bottom right.
            Edit(Format(_("fill %1$s to %2$s with %3$s"), At(std::min(rectX, ex), std::min(rectY, ey)),
                        At(std::max(rectX, ex), std::max(rectY, ey)),
                        TileWord(current.layer, current.code)),
                 [&] { doc.FillRect(rectX, rectY, ex, ey, current.layer, current.code); });
        } else if (current.thing == TThing::Eraser) {
            // The group turns the many single erasures into one undo step. Both corners are
            // included: 2,1 to 4,2 erases six cells.
            doc.BeginGroup(Format(_("erase %1$s to %2$s"), At(std::min(rectX, ex), std::min(rectY, ey)),
                                  At(std::max(rectX, ex), std::max(rectY, ey))));
            for (int cy = std::min(rectY, ey); cy <= std::max(rectY, ey); ++cy) {
                for (int cx = std::min(rectX, ex); cx <= std::max(rectX, ex); ++cx) {
                    doc.Erase(cx, cy);
                }
            }
            doc.EndGroup();
        } else {
            status = _("A rectangle fills with tiles; pick a tile from the palette");
        }
    }
    // An open stroke counts as a change in each frame, whatever the undo count says.
    if (doc.UndoCount() != steps || stroking) {
        problemsStale = true;
    }
}

// Puts the current palette entry on a cell. first is true for the press itself and false while
// dragging; only tiles and the eraser act on a drag, so one click gives at most one robot, command
// or start.
void TEditorScreen::ApplyAt(int x, int y, bool first) {
    const TEntry& current = palette.GetCurrent();
    switch (current.thing) {
        case TThing::Tile:
            doc.Paint(x, y, current.layer, current.code);
            if (first && current.layer == 1 && current.code == tiles::object::Hint) {
                // The step closes before the dialog opens, and clearing stroking keeps
                // HandleBoardMouse from ending the group a second time. The dialog starts with the
                // cell's present hint text, or empty if it has none.
                doc.EndGroup();
                stroking = false;
                const int i = doc.HintAt(x, y);
                dialogs.OpenText(TEditorDialogs::TTextTarget::Hint, x, y, _("Hint text"),
                                 i >= 0 ? doc.GetLevel().hints[size_t(i)].text.bytes : "");
            } else if (first && current.layer == 0 &&
                       (current.code == tiles::ground::SwitchOff ||
                        current.code == tiles::ground::SwitchOn)) {
                // One switch a click: the step ends now, and the line says what comes next.
                doc.EndGroup();
                stroking = false;
                // Remembered as the picked switch, so the Link tool can go straight to the target.
                linkX = x;
                linkY = y;
                status = Format(_("Switch placed at %s: press L and click what it works"), At(x, y));
            }
            break;
        case TThing::Eraser:
            doc.Erase(x, y);
            break;
        case TThing::Robot:
            if (!first) {
                break;
            }
            // A click on an existing robot opens its properties instead of placing another on top.
            if (doc.RobotAt(x, y) >= 0) {
                OpenProperties(x, y);
            } else {
                // The new robot takes its other settings from robotDefaults, which PickAt fills
                // from a picked robot. The coordinates fit a byte because a side has at most 255
                // cells, making 254 the highest.
                levelfile::TRobotRecord r = robotDefaults;
                r.kind = uint8_t(current.code);
                r.x = uint8_t(x);
                r.y = uint8_t(y);
                Edit(Format(_("place a %1$s robot at %2$s"), levelfile::KindName(r.kind), At(x, y)),
                     [&] { doc.PlaceRobot(r); });
            }
            break;
        case TThing::Command:
            if (first) {
                Edit(Format(_("place a fixed %1$s tile at %2$s"), levelfile::CommandName(current.code),
                            At(x, y)),
                     [&] { doc.PlaceTile(x, y, current.code); });
            }
            break;
        case TThing::Start:
            if (first) {
                Edit(Format(_("move the player's start to %s"), At(x, y)), [&] { doc.SetStart(x, y); });
            }
            break;
    }
}

// Makes the palette entry and page match what lies on the cell. The tests run from the top down,
// with the ground as the last resort, so their order decides what is picked.
void TEditorScreen::PickAt(int x, int y) {
    // The topmost thing on the cell is what the brush takes.
    if (doc.RobotAt(x, y) >= 0) {
        palette.Select({TThing::Robot, 0, doc.GetLevel().robots[size_t(doc.RobotAt(x, y))].kind});
        // Keeps the whole record, so the next robot placed is a copy with only kind and position
        // set anew.
        robotDefaults = doc.GetLevel().robots[size_t(doc.RobotAt(x, y))];
        palette.SetPage(4);
    } else if (doc.Get(x, y, 2) != 0) {
        int code = doc.Get(x, y, 2);
        // Codes 11 to 14 are folded onto 1 to 4 before selecting, so 13 selects 3; other codes
        // stay as they are.
        code = code >= 11 && code <= 14 ? code - 10 : code;
        palette.Select({TThing::Tile, 2, code});
        palette.SetPage(3);
    } else if (doc.TileAt(x, y) >= 0) {
        palette.Select(
            {TThing::Command, 0, doc.GetLevel().tiles[size_t(doc.TileAt(x, y))].command});
        palette.SetPage(4);
    } else if (doc.Get(x, y, 1) != 0) {
        const int code = doc.Get(x, y, 1);
        // Any steel code selects the first one, while the page below is chosen from the code on
        // the board: 42 opens page 1, 43 opens page 2.
        palette.Select({TThing::Tile, 1,
                        code >= tiles::object::SteelFirst && code <= tiles::object::SteelLast
                            ? tiles::object::SteelFirst
                            : code});
        palette.SetPage((code == 25 || code == 26 || (code >= 43 && code <= 60)) ? 2 : 1);
    } else {
        palette.Select({TThing::Tile, 0, doc.Get(x, y, 0)});
        palette.SetPage(0);
    }
    status = Format(_("Picked %1$s from %2$s"), TEditorPalette::EntryName(palette.GetCurrent()), At(x, y));
}

// Areas are tested in turn and the first hit ends the search. Tabs and palette entries take either
// button; the name box takes the left one only.
void TEditorScreen::HandlePanelClick(int button) {
    const int mx = platform::MouseX(), my = platform::MouseY();
    if (NameBox.Contains(mx, my) && button == 1) {
        OpenNameDialog();
        return;
    }
    for (int p = 0; p < TEditorPalette::PageCount; ++p) {
        if (TEditorPalette::TabRect(p).Contains(mx, my)) {
            palette.SetPage(p);
            return;
        }
    }
    if (const int i = palette.EntryAt(mx, my); i >= 0) {
        palette.Select(palette.Entries()[size_t(i)]);
        // The rectangle tool stays so that its filling can be changed; any other tool gives way to
        // the brush, ready to place the new entry.
        if (tool != Rectangle) {
            tool = Brush;
        }
        return;
    }
    for (int k = 0; k < 11; ++k) {
        if (StockSlot(k).Contains(mx, my)) {
            // Left adds one and right takes one, held within 0 to 255. Slots count from 0 but
            // commands from 1, so slot 0 sets the stock of command 1.
            const int count =
                std::clamp(doc.GetLevel().stock[size_t(k)] + (button == 1 ? 1 : -1), 0, 255);
            Edit(Format(_("set the stock of %1$s to %2$d"), levelfile::CommandName(k + 1), count),
                 [&] { doc.SetStock(k + 1, count); });
            return;
        }
    }
}

// Opens the dialog for the cell, or says in the status line why none appeared. Both the Properties
// tool and a click on an existing robot come here.
void TEditorScreen::OpenProperties(int x, int y) {
    if (!dialogs.OpenProperties(doc, x, y)) {
        status = _("Nothing there has properties (robots, lasers, switches and hints do)");
    }
}

void TEditorScreen::OpenNameDialog() {
    dialogs.OpenText(TEditorDialogs::TTextTarget::Name, 0, 0, _("Name of the level"), doc.GetName());
}
