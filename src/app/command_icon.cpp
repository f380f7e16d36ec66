#include "app/command_icon.h"

#include <string>

#include "app/globals.h"
#include "assets/assets.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "view/board_view.h"
#include "view/coordinates_converter.h"
#include "rules/level.h"

int TCommandIcon::GetStock() const {
    return CurrentLevel ? CurrentLevel->GetCommandStock(command) : 0;
}

void TCommandIcon::SetStock(int n) const {
    if (CurrentLevel) {
        CurrentLevel->SetCommandStock(command, n);
    }
}

void TCommandIcon::Draw(int held) const {
    if (held == 0 && GetStock() <= 0) {
        return;
    }
    const auto image = Assets ? Assets->GetCommandImage() : nullptr;
    if (!image) {
        return;
    }
    platform::DrawImage(*image, x, y, 0);
    if (command >= 1 && command < image->GetFrameCount()) {
        platform::DrawImage(*image, x, y, command);
    }
    if (held == 1 && x < 768 && CurrentLevel) {
        // Unlike a board click, no pixel shift is added: the mark follows the pointer's
        // corner cell as the unshifted window sees it.
        using C = TCoordinatesConverter;
        const int px = C::Convert(C::Screen, C::Map, C::Pixels, C::Pixels, C::Horizontal, x);
        const int py = C::Convert(C::Screen, C::Map, C::Pixels, C::Pixels, C::Vertical, y);
        // Left of or above a centred small map the pointer is over no cell at all.
        const int cx = px < 0 ? -1 : px / 48;
        const int cy = py < 0 ? -1 : py / 48;
        if (CanDropAt(cx, cy) == 0) {
            platform::DrawImage(*image, x, y, 12);
        }
    }
    if (held == 0 && BoardView) {
        BoardView->SaveGraphicsState();
        platform::SetColor(1, 1, 1);
        platform::DrawText(x + 48, y + 48, std::to_string(GetStock()));
        BoardView->RestoreGraphicsState();
    }
}

int TCommandIcon::CanDropAt(int x, int y) {
    return CurrentLevel && CurrentLevel->CanDropAt(x, y) ? 1 : 0;
}

int TCommandIcon::IsMouseOver() const {
    const int mx = platform::MouseX();
    const int my = platform::MouseY();
    return x <= mx && mx <= x + 48 && y <= my && my <= y + 48 ? 1 : 0;
}
