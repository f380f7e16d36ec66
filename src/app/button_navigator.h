#pragma once
// Keyboard and gamepad use of a screen's buttons: the arrow keys and Tab (Shift+Tab back)
// move a focus along the buttons the screen shows, Enter presses the focused one. The
// focus shows as the button's mouse-over picture, and only once the keyboard has been
// used, so that nothing changes for a player who plays with the mouse.
#include <vector>

class THotspot;

class TButtonNavigator {
  public:
    // Reads the navigation keys for this frame. buttons are the ones the screen shows now,
    // in the order the focus walks them. Returns the button to press (Enter was hit on it),
    // else nullptr. Escape is left to the screen.
    THotspot* Update(const std::vector<THotspot*>& buttons);
    // The focused button, or nullptr before the keyboard was used.
    THotspot* GetFocused() const { return focused; }
    // Forgets the focus (a screen entered afresh).
    void Reset();

  private:
    void Focus(THotspot* button, const std::vector<THotspot*>& buttons);

    THotspot* focused = nullptr;
    int focusedIndex = 0;
};
