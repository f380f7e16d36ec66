#pragma once
// The one button type: a screen rectangle that knows whether the mouse is over it, with
// optional pictures for the normal and the mouse-over look.
#include <string>

#include "platform/image.h"

class THotspot {
  public:
    THotspot() = default;
    THotspot(int x, int y, int width, int height) { SetRect(x, y, width, height); }

    void SetRect(int x, int y, int width, int height);
    // Loads both pictures masked; they are drawn with their top-left at (imageX, imageY).
    void SetImages(int imageX, int imageY, const std::string& upPath, const std::string& hoverPath);
    // Both edges are inclusive: the rectangle reacts one pixel beyond its width and height.
    int IsMouseOver() const;
    void Draw() const;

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
};
