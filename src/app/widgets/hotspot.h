#pragma once
// The one button type: a screen rectangle that knows whether the mouse is over it, with
// optional pictures for the normal and the mouse-over look.
#include <functional>
#include <string>

#include "platform/image.h"

class THotspot {
  public:
    THotspot() = default;
    THotspot(int x, int y, int width, int height) { SetRect(x, y, width, height); }

    void SetRect(int x, int y, int width, int height);
    // Loads both pictures masked; they are drawn with their top-left at (imageX, imageY).
    void SetImages(int imageX, int imageY, const std::string& upPath, const std::string& hoverPath);
    // Moves where the pictures are drawn (a button that changes place).
    void SetImagePosition(int newImageX, int newImageY) {
        imageX = newImageX;
        imageY = newImageY;
    }
    // Both edges are inclusive: the rectangle reacts one pixel beyond its width and height.
    // While a button is pressed from the keyboard (PressFromKeyboard), only that button
    // answers 1, wherever the mouse is.
    int IsMouseOver() const;
    // Drawn with the mouse-over picture when the mouse is over it, and with the focus ring
    // round it when it has the keyboard focus.
    void Draw() const;
    // The keyboard focus's look, round a button's picture at (x, y) of that size: also
    // for buttons a screen draws itself.
    static void DrawFocusRing(int x, int y, int width, int height);
    static constexpr int FocusRingGap = 3;
    static constexpr int FocusRingWidth = 5;

    // The keyboard (or gamepad) focus of a screen's buttons (see TButtonNavigator).
    void SetFocused(bool flag) { focused = flag; }
    bool IsFocused() const { return focused; }
    // Runs a screen's click handler as if the mouse had clicked this button: the same code
    // decides what the press does, so the keyboard can do whatever the mouse does.
    static void PressFromKeyboard(const THotspot& button, const std::function<void()>& click);

    int GetX() const { return x; }
    int GetY() const { return y; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    const platform::TImagePtr& GetUpImage() const { return upImage; }
    const platform::TImagePtr& GetHoverImage() const { return hoverImage; }

  private:
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    platform::TImagePtr upImage;
    platform::TImagePtr hoverImage;
    int imageX = 0;
    int imageY = 0;
    bool focused = false;
};
