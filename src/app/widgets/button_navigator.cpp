#include "app/widgets/button_navigator.h"

#include <algorithm>

#include "app/widgets/hotspot.h"
#include "platform/input.h"

void TButtonNavigator::Focus(THotspot* button, const std::vector<THotspot*>& buttons) {
    for (THotspot* b : buttons) {
        b->SetFocused(b == button);
    }
    if (focused != nullptr && focused != button) {
        focused->SetFocused(false);
    }
    focused = button;
    hidden = false;
}

THotspot* TButtonNavigator::Update(const std::vector<THotspot*>& buttons) {
    int step = 0;
    // Every key is read, so that none of them is left over for a later frame.
    const bool back = platform::KeyHit(platform::KeyUpArrow) > 0;
    const bool sides = sideArrows == TSideArrows::MoveFocus;
    const bool backLeft = sides && platform::KeyHit(platform::KeyLeftArrow) > 0;
    const bool forward = platform::KeyHit(platform::KeyDownArrow) > 0;
    const bool forwardRight = sides && platform::KeyHit(platform::KeyRightArrow) > 0;
    const bool backTab = platform::KeyHit(platform::KeyBackTab) > 0;
    const bool tab = platform::KeyHit(platform::KeyTab) > 0 && !backTab;
    const bool enter = platform::KeyHit(platform::KeyEnter) > 0;
    if (back || backLeft || backTab) {
        step = -1;
    } else if (forward || forwardRight || tab) {
        step = +1;
    }
    if (buttons.empty()) {
        Focus(nullptr, buttons);
        return nullptr;
    }
    // The mouse taken up again: its pointer says what is chosen, and the ring goes (the
    // next key brings it back where it was).
    const int mx = platform::MouseX();
    const int my = platform::MouseY();
    const bool mouseMoved = mouseX >= 0 && (mx != mouseX || my != mouseY);
    mouseX = mx;
    mouseY = my;
    if (mouseMoved && focused != nullptr) {
        focused->SetFocused(false);
        focused = nullptr;
        hidden = true;
    }
    // The screen may have changed which buttons it shows (the help's last page has no
    // Next): the focus stays on its button if that is still shown, else on the place it had.
    auto at = std::find(buttons.begin(), buttons.end(), focused);
    if (focused != nullptr && at == buttons.end()) {
        focusedIndex = std::clamp(focusedIndex, 0, static_cast<int>(buttons.size()) - 1);
        Focus(buttons[focusedIndex], buttons);
    } else if (focused != nullptr) {
        focusedIndex = static_cast<int>(at - buttons.begin());
    }
    const int count = static_cast<int>(buttons.size());
    if (step != 0) {
        // The first key only shows where the focus is; after that it moves, round the ends.
        if (focused == nullptr && hidden) {
            focusedIndex = std::clamp(focusedIndex, 0, count - 1);
        } else if (focused == nullptr) {
            focusedIndex = step > 0 ? 0 : count - 1;
        } else {
            focusedIndex = (focusedIndex + step + count) % count;
        }
        Focus(buttons[focusedIndex], buttons);
        return nullptr;
    }
    if (enter) {
        if (focused == nullptr) {
            focusedIndex = hidden ? std::clamp(focusedIndex, 0, count - 1) : 0;
            Focus(buttons[focusedIndex], buttons);
            return nullptr;
        }
        return focused;
    }
    return nullptr;
}

void TButtonNavigator::Reset() {
    if (focused != nullptr) {
        focused->SetFocused(false);
    }
    focused = nullptr;
    focusedIndex = 0;
    hidden = false;
}
