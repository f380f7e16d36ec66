/*
 * Tests a screen rectangle against the mouse and draws the matching picture. A key press is
 * treated as a pretended hover: PressFromKeyboard notes the button in a file-wide pointer, and
 * IsMouseOver asks that pointer before it asks the mouse.
 */
#include "app/hotspot.h"

#include "app/globals.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "view/board_view.h"

void THotspot::SetRect(int newX, int newY, int newWidth, int newHeight) {
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
}

void THotspot::SetImages(int newImageX, int newImageY, const std::string& upPath,
                         const std::string& hoverPath) {
    imageX = newImageX;
    imageY = newImageY;
    upImage = platform::LoadImage(upPath, platform::ImageMasked);
    hoverImage = platform::LoadImage(hoverPath, platform::ImageMasked);
}

namespace {
// The button being pressed from the keyboard, for the length of its click handler.
const THotspot* pressedFromKeyboard = nullptr;
}  // namespace

void THotspot::PressFromKeyboard(const THotspot& button, const std::function<void()>& click) {
    // The destructor puts the earlier value back even if the handler throws, and a nested press
    // returns to the outer button instead of to null.
    struct TRestore {
        const THotspot* outer;
        ~TRestore() { pressedFromKeyboard = outer; }
    } restore{pressedFromKeyboard};
    pressedFromKeyboard = &button;
    click();
}

int THotspot::IsMouseOver() const {
    if (pressedFromKeyboard != nullptr) {
        return pressedFromKeyboard == this ? 1 : 0;
    }
    const int mx = platform::MouseX();
    const int my = platform::MouseY();
    // With x 0 and width 768, mouse column 768 still counts, so a neighbour starting at 768
    // answers there too.
    return (mx >= x && mx <= x + width && my >= y && my <= y + height) ? 1 : 0;
}

void THotspot::Draw() const {
    const platform::TImagePtr& image = (IsMouseOver() || focused) ? hoverImage : upImage;
    // A hotspot that was never given pictures draws nothing but can still be clicked.
    if (!image) {
        return;
    }
    BoardView->SaveGraphicsState();
    platform::DrawImage(*image, imageX, imageY, 0);
    BoardView->RestoreGraphicsState();
}
