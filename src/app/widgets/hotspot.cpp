#include "app/widgets/hotspot.h"

#include "assets/picture_language.h"
#include "view/graphics_state.h"
#include "platform/graphics.h"
#include "platform/input.h"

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
    // a button's words are in the chosen language's picture
    upImage = platform::LoadImage(picture_language::PathOf(upPath), platform::ImageMasked);
    hoverImage = platform::LoadImage(picture_language::PathOf(hoverPath), platform::ImageMasked);
}

namespace {
// The button being pressed from the keyboard, for the length of its click handler.
const THotspot* pressedFromKeyboard = nullptr;
}  // namespace

void THotspot::PressFromKeyboard(const THotspot& button, const std::function<void()>& click) {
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
    return (mx >= x && mx <= x + width && my >= y && my <= y + height) ? 1 : 0;
}

void THotspot::Draw() const {
    const platform::TImagePtr& image = IsMouseOver() ? hoverImage : upImage;
    if (!image) {
        return;
    }
    const TGraphicsState saved;
    platform::DrawImage(*image, imageX, imageY, 0);
    if (focused) {
        DrawFocusRing(imageX, imageY, image->GetWidth(), image->GetHeight());
    }
    saved.Restore();
}

void THotspot::DrawFocusRing(int x, int y, int width, int height) {
    // A bright frame a few pixels outside the button: unlike the
    // mouse-over picture, it reads on every button's colours and never looks like a hover.
    platform::SetBlend(platform::TBlend::Solid);
    for (int ring = 0; ring < FocusRingWidth; ++ring) {
        const int left = x - FocusRingGap - ring;
        const int top = y - FocusRingGap - ring;
        const int right = x + width - 1 + FocusRingGap + ring;
        const int bottom = y + height - 1 + FocusRingGap + ring;
        // Bright between two dark edges, so that it reads on light and dark alike.
        if (ring == 0 || ring == FocusRingWidth - 1) {
            platform::SetColor(30, 24, 8);
        } else {
            platform::SetColor(255, 232, 96);
        }
        platform::DrawLine(left, top, right, top);
        platform::DrawLine(left, bottom, right, bottom);
        platform::DrawLine(left, top, left, bottom);
        platform::DrawLine(right, top, right, bottom);
    }
    platform::SetColor(255, 255, 255);
}
