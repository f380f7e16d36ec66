/*
 * Lets the player pick and lay commands from the keyboard, with a cursor that is either away, on
 * the palette or on the board. Update is the frame's entry: it takes the keys, changes place,
 * moves the cursor and puts the carried command under it. Presses are passed on as clicks to the
 * palette and the host, so stock and placing follow the same code as the mouse, and the cursor
 * learns the outcome by asking whether the palette holds something. The helpers reach the palette
 * through `host`, which Update and Draw set first.
 */
#include "app/play/command_cursor.h"

#include <algorithm>

#include "app/play/command_palette.h"
#include "app/widgets/hotspot.h"
#include "app/play/side_panel.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "rules/player.h"
#include "view/board_view.h"
#include "view/graphics_state.h"
#include "rules/level.h"
#include "rules/tile_map.h"

namespace {
constexpr int CellPixels = 48;
constexpr int BoardPixels = 768;
constexpr int CommandKinds = 11;
// A held arrow walks the cursor at the pace the view scrolls.
constexpr int64_t RepeatMs = 100;


// Palette rows: kinds 1-4, 5-8 and 9-11.
int RowOf(int kind) {
    // Four kinds to a row: 1 to 4 give 0, 5 to 8 give 1, 9 to 11 give 2.
    return (kind - 1) / 4;
}
}  // namespace

int TCommandCursor::CellScreenX(const TLevel& level, const TBoardView& view) const {
    // Cells become map pixels first and the view turns those into screen pixels, so the result
    // moves as the board scrolls and may lie outside the window.
    return view.MapToScreenX(level, cellX * CellPixels);
}

int TCommandCursor::CellScreenY(const TLevel& level, const TBoardView& view) const {
    return view.MapToScreenY(level, cellY * CellPixels);
}

void TCommandCursor::Reset(THost* resetBy) {
    place = Off;
    // A negative column marks that no cell has been chosen yet; the next Enter then starts from
    // the player's cell.
    cellX = -1;
    cellY = -1;
    heldKey = 0;
    repeatTimer = 0;
    // A null host is allowed; the state is reset but the carried command is not handed back to the
    // mouse.
    if (resetBy != nullptr) {
        resetBy->CursorPalette().ShowHeldAtMouse();
    }
}

void TCommandCursor::Enter(const TLevel& level) {
    place = Palette;
    // Start on a command the level has, if it has any.
    for (int k = 1; k <= CommandKinds; ++k) {
        // With every stock empty, `kind` stays where it was.
        if (level.GetCommandStock(k) > 0) {
            kind = k;
            break;
        }
    }
    // A cell from an earlier use is kept, so the cursor comes back to where the player left it.
    if (cellX < 0) {
        cellX = level.GetPlayer().GetColumn();
        cellY = level.GetPlayer().GetRow();
    }
}

void TCommandCursor::MoveKind(int dx, int dy) {
    if (dx != 0) {
        // Sideways the kinds form one ring across the rows. Adding the number of kinds keeps the
        // left side of % from going negative: from 1 to the left is (0 - 1 + 11) % 11 + 1 = 11,
        // and from 11 to the right is 22 % 11 + 1... which is 1 again.
        kind = (kind - 1 + dx + CommandKinds) % CommandKinds + 1;
    }
    if (dy != 0) {
        const int row = std::clamp(RowOf(kind) + dy, 0, 2);
        // The last row has three kinds, not four, so its column stops at 2: down from 8 (row 1,
        // column 3) lands on 11. Up and down stop at the outer rows and do not wrap.
        const int column = std::min((kind - 1) % 4, row == 2 ? 2 : 3);
        kind = row * 4 + column + 1;
    }
}

// Moves the cell within the map, scrolls until the whole cell lies in the board window, and takes
// the move back if that cannot be done.
void TCommandCursor::MoveCell(int dx, int dy, TLevel& level, const TBoardView& view) {
    const TTileMap& map = level.GetMap();
    TBoardWindow& window = level.GetWindow();
    const int oldX = cellX;
    const int oldY = cellY;
    // The inner max keeps the upper bound at 0 or more, as clamp needs a range that is not
    // reversed.
    cellX = std::clamp(cellX + dx, 0, std::max(0, map.GetWidth() - 1));
    cellY = std::clamp(cellY + dy, 0, std::max(0, map.GetHeight() - 1));
    // The view follows the cursor one cell at a time, as the scroll keys move it.
    for (int guard = 0; guard < 256 && CellScreenX(level, view) < 0; ++guard) {
        window.ScrollLeft(CellPixels);
    }
    for (int guard = 0; guard < 256 && CellScreenX(level, view) + CellPixels > BoardPixels; ++guard) {
        const int before = CellScreenX(level, view);
        window.ScrollRight(CellPixels, map);
        // A scroll that leaves the cell at the same place has reached its end, and more of them
        // would change nothing. The guard bounds the loop in any case.
        if (CellScreenX(level, view) == before) {
            break;
        }
    }
    for (int guard = 0; guard < 256 && CellScreenY(level, view) < 0; ++guard) {
        window.ScrollUp(CellPixels);
    }
    for (int guard = 0; guard < 256 && CellScreenY(level, view) + CellPixels > BoardPixels; ++guard) {
        const int before = CellScreenY(level, view);
        window.ScrollDown(CellPixels, map);
        if (CellScreenY(level, view) == before) {
            break;
        }
    }
    // A cell the view cannot bring into the board window is out of the mouse's reach too:
    // the cursor stays put.
    if (CellScreenX(level, view) < 0 || CellScreenX(level, view) + CellPixels > BoardPixels || CellScreenY(level, view) < 0 ||
        CellScreenY(level, view) + CellPixels > BoardPixels) {
        cellX = oldX;
        cellY = oldY;
    }
}

void TCommandCursor::PressPalette(TLevel& level) {
    TCommandPalette& palette = host->CursorPalette();
    THotspot::PressFromKeyboard(palette.GetSlot(kind), [&palette, &level] { palette.Click(level, 0, 0); });
    // The click may pick up nothing, for instance when it is refused. The cursor goes to the board
    // only when there is something to lay.
    if (palette.GetHeld()) {
        place = Board;
    }
}

void TCommandCursor::PressBoard(const TLevel& level, const TBoardView& view) {
    TCommandPalette& palette = host->CursorPalette();
    const bool wasHolding = palette.GetHeld() != nullptr;
    // Aims at the middle of the cell: one drawn at 96, 48 is clicked at 120, 72.
    host->CursorClickBoard(CellScreenX(level, view) + CellPixels / 2, CellScreenY(level, view) + CellPixels / 2);
    // A command laid: back to the palette for the next one.
    if (wasHolding && !palette.GetHeld()) {
        place = Palette;
    }
}

// Steps back one stage at a time: a carried command is returned first and the cursor stays on the
// palette, and the next Escape puts the cursor away.
void TCommandCursor::PutBack(TLevel& level) {
    TCommandPalette& palette = host->CursorPalette();
    if (!palette.GetHeld()) {
        place = Off;
        return;
    }
    // The palette's own click gives a carried command back to its stock.
    THotspot::PressFromKeyboard(palette.GetSlot(kind), [&palette, &level] { palette.Click(level, 0, 0); });
    place = Palette;
}

// Gives false only when the cursor is away and neither Tab nor Enter brings it up; otherwise the
// cursor had a part in this frame.
bool TCommandCursor::Update(int64_t now, TLevel& level, const TBoardView& view,
                            THost& updatedBy) {
    host = &updatedBy;
    // Shift+Tab also presses Tab; with two places to switch between, both just switch.
    platform::KeyHit(platform::KeyBackTab);
    if (place == Off) {
        // Tab is the paused game's frame step while the cursor is away (the application
        // takes it first); a Tab that still reaches here brings the cursor up as before.
        const bool tab = platform::KeyHit(platform::KeyTab) > 0;
        // Both keys are asked before either is judged; joining the two calls with || would skip
        // Enter whenever Tab was hit.
        const bool enter = platform::KeyHit(platform::KeyEnter) > 0;
        if (!tab && !enter) {
            host->CursorPalette().ShowHeldAtMouse();
            return false;
        }
        Enter(level);
    } else if (platform::KeyHit(platform::KeyEscape) > 0) {
        PutBack(level);
    } else if (platform::KeyHit(platform::KeyTab) > 0) {
        place = place == Palette ? Board : Palette;
    } else if (platform::KeyHit(platform::KeyEnter) > 0) {
        if (place == Palette) {
            PressPalette(level);
        } else {
            PressBoard(level, view);
        }
    }
    // Reached when Escape has just put the cursor away. The carried command's picture goes back to
    // the mouse, and the result is true because the key was used here.
    if (place == Off) {
        host->CursorPalette().ShowHeldAtMouse();
        return true;
    }

    // Arrows: a tap moves at once, a held arrow repeats every time more than 100 ms passed.
    static const int arrows[4][3] = {{platform::KeyRightArrow, 1, 0},
                                     {platform::KeyLeftArrow, -1, 0},
                                     {platform::KeyUpArrow, 0, -1},
                                     {platform::KeyDownArrow, 0, 1}};
    int dx = 0;
    int dy = 0;
    bool tapped = false;
    for (const auto& arrow : arrows) {
        // KeyHit stands before the test of `tapped`, so all four arrows are asked in each pass
        // even after one has won. The first in the table's order counts, which rules out diagonal
        // steps.
        if (platform::KeyHit(arrow[0]) > 0 && !tapped) {
            dx = arrow[1];
            dy = arrow[2];
            heldKey = arrow[0];
            repeatTimer = now;
            tapped = true;
        }
    }
    if (!tapped && heldKey != 0) {
        if (!platform::KeyDown(heldKey)) {
            heldKey = 0;
        } else if (now - repeatTimer > RepeatMs) {
            for (const auto& arrow : arrows) {
                if (arrow[0] == heldKey) {
                    dx = arrow[1];
                    dy = arrow[2];
                }
            }
            repeatTimer = now;
        }
    }
    if (dx != 0 || dy != 0) {
        if (place == Palette) {
            MoveKind(dx, dy);
        } else {
            MoveCell(dx, dy, level, view);
        }
    }
    // Done after the moves, so the carried command shows at the cursor's new place in the same
    // frame.
    ShowHeldAtCursor(level, view);
    return true;
}

void TCommandCursor::ShowHeldAtCursor(const TLevel& level, const TBoardView& view) const {
    TCommandPalette& palette = host->CursorPalette();
    if (place == Board) {
        palette.ShowHeldAt(CellScreenX(level, view), CellScreenY(level, view));
    } else {
        const THotspot& slot = palette.GetSlot(kind);
        palette.ShowHeldAt(slot.GetX(), slot.GetY());
    }
}

void TCommandCursor::Draw(const TLevel& level, const TBoardView& view, THost& drawnFor) const {
    // Set here too, so drawing does not depend on an Update having run before.
    host = &drawnFor;
    if (place == Off) {
        return;
    }
    int x = 0;
    int y = 0;
    if (place == Palette) {
        const THotspot& slot = host->CursorPalette().GetSlot(kind);
        x = slot.GetX();
        y = slot.GetY();
    } else {
        x = CellScreenX(level, view);
        y = CellScreenY(level, view);
    }
    // Taken before the reset, so Restore at the end gives the caller back its own drawing state.
    const TGraphicsState saved;
    platform::ResetGraphicsState();
    // Two rings, light over dark, so the cursor shows on every floor.
    platform::SetColor(20, 20, 20);
    // The dark rings are the outermost and innermost, insets 0 and 3, and the light ones at 1 and
    // 2 fill the space between. A 48 pixel cell at x ends at x + 47, hence the - 1.
    for (int inset = 0; inset <= 3; inset += 3) {
        const double l = x + inset;
        const double t = y + inset;
        const double r = x + CellPixels - 1 - inset;
        const double b = y + CellPixels - 1 - inset;
        platform::DrawLine(l, t, r, t);
        platform::DrawLine(r, t, r, b);
        platform::DrawLine(r, b, l, b);
        platform::DrawLine(l, b, l, t);
    }
    platform::SetColor(255, 220, 60);
    for (int inset = 1; inset <= 2; ++inset) {
        const double l = x + inset;
        const double t = y + inset;
        const double r = x + CellPixels - 1 - inset;
        const double b = y + CellPixels - 1 - inset;
        platform::DrawLine(l, t, r, t);
        platform::DrawLine(r, t, r, b);
        platform::DrawLine(r, b, l, b);
        platform::DrawLine(l, b, l, t);
    }
    saved.Restore();
}
