/*
 * Draws a command icon in screen space, either as a palette entry or as the command being carried.
 * A palette entry (`held` 0) shows its stock count and disappears once the stock is used up. A
 * carried one (`held` 1) first has its target cell marked on the board, and that result decides
 * whether the refusal overlay goes on top. The stock itself lives in the level; the icon only
 * looks it up by command number.
 */
#include "app/play/command_icon.h"

#include <string>

#include "assets/assets.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "view/board_view.h"
#include "view/graphics_state.h"
#include "rules/level.h"

int TCommandIcon::GetStock(const TLevel& level, int command) {
    return level.GetCommandStock(command);
}

void TCommandIcon::SetStock(TLevel& level, int n) const {
    level.SetCommandStock(command, n);
}

void TCommandIcon::Draw(const TLevel& level, int held) const {
    if (held == 0 && GetStock(level) <= 0) {
        return;
    }
    const auto image = board.assets.GetCommandImage();
    if (!image) {
        return;
    }
    // Runs before the icon is drawn, so the cell's frame lies beneath it.
    const bool refused = held == 1 && !DrawDropTarget(level);
    platform::DrawImage(*image, x, y, 0);
    if (command >= 1 && command < image->GetFrameCount()) {
        platform::DrawImage(*image, x, y, command);
    }
    if (refused) {
        platform::DrawImage(*image, x, y, 12);
    }
    if (held == 0) {
        const TGraphicsState saved;
        platform::SetColor(1, 1, 1);
        platform::DrawText(x + 48, y + 48, std::to_string(GetStock(level)));
        saved.Restore();
    }
}

bool TCommandIcon::DrawDropTarget(const TLevel& level) const {
    // x + 24 is the icon's centre. With the centre at 790 the icon is past the board's 768 pixels,
    // and true here means only that no refusal mark is drawn.
    if (x + 24 >= 768) {
        return true;
    }
    // The cell under the pointer, found as a click there finds it: framed in green where
    // the command may go, in red with the no-entry mark where it may not.
    int cx = 0;
    int cy = 0;
    const TBoardView& view = board.view;
    if (!view.CellAtScreen(level, x + 24, y + 24, cx, cy)) {
        return false;  // beside a small centred map: over no cell at all
    }
    const bool allowed = CanDropAt(level, cx, cy) != 0;
    const int cell = view.GetCellSize();
    const TBoardWindow& window = level.GetWindow();
    // With 48-pixel cells, no offset, first column 3 and a shift of 10, column 5 starts at (5 - 3)
    // * 48 - 10 = 86.
    const int sx = view.GetOffsetX(level) + (cx - window.GetFirstColumn()) * cell -
                   window.GetShiftX();
    const int sy = view.GetOffsetY(level) + (cy - window.GetFirstRow()) * cell -
                   window.GetShiftY();
    const TGraphicsState saved;
    // Keeps the frame of a half-scrolled cell from spilling onto the side panel.
    platform::SetViewport(0, 0, view.GetVisibleWidth(), view.GetVisibleHeight());
    platform::SetBlend(platform::TBlend::Alpha);
    if (allowed) {
        platform::SetColor(60, 230, 90);
    } else {
        platform::SetColor(240, 50, 40);
    }
    platform::SetAlpha(0.25);
    platform::FillRect(sx, sy, cell, cell);
    platform::SetAlpha(1.0);
    for (int k = 0; k < 3; ++k) {
        platform::DrawLine(sx + k, sy + k, sx + cell - 1 - k, sy + k);
        platform::DrawLine(sx + k, sy + cell - 1 - k, sx + cell - 1 - k, sy + cell - 1 - k);
        platform::DrawLine(sx + k, sy + k, sx + k, sy + cell - 1 - k);
        platform::DrawLine(sx + cell - 1 - k, sy + k, sx + cell - 1 - k, sy + cell - 1 - k);
    }
    saved.Restore();
    return allowed;
}

int TCommandIcon::CanDropAt(const TLevel& level, int x, int y) {
    return level.CanDropAt(x, y) ? 1 : 0;
}

int TCommandIcon::IsMouseOver() const {
    const int mx = platform::MouseX();
    const int my = platform::MouseY();
    return x <= mx && mx <= x + 48 && y <= my && my <= y + 48 ? 1 : 0;
}
