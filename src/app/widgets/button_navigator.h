#pragma once
// Keyboard and gamepad use of a screen's buttons: the arrow keys and Tab (Shift+Tab back)
// move a focus along the buttons the screen shows, Enter presses the focused one. The
// focus shows as a ring round the button (the mouse-over picture is the mouse's alone),
// and only once the keyboard has been used; moving the mouse hides it again, so that one
// button at a time looks chosen.
#include <vector>

class THotspot;

class TButtonNavigator {
  public:
    // On a screen that pages (the help, the level selector) Left and Right turn the page:
    // the navigator leaves them to the screen, and Up, Down and Tab move the focus.
    enum class TSideArrows { MoveFocus, LeftToScreen };
    explicit TButtonNavigator(TSideArrows sideArrows = TSideArrows::MoveFocus)
        : sideArrows(sideArrows) {}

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

    TSideArrows sideArrows;
    THotspot* focused = nullptr;
    int focusedIndex = 0;
    // Where the mouse was at the last update: a move since hides the focus.
    int mouseX = -1;
    int mouseY = -1;
    // The focus was shown, then hidden by the mouse: a key shows it again in its place.
    bool hidden = false;
};
