#pragma once
// The still pictures of one map layer: code c (1..count) is frame c - 1 of one strip.
#include <string>

#include "platform/image.h"

class TTileSet {
  public:
    // Tile pictures are masked (pure black is transparent) and smoothed when scaled.
    static constexpr int ImageFlags = platform::ImageMasked | platform::ImageFiltered;
    // Cuts the picture into count cells of the board's cell size. A picture with fewer
    // whole cells leaves the set without an image: it then draws nothing.
    void Load(const std::string& path, int count);
    // Code 0 is empty ground; codes above the count have no picture.
    void Draw(double x, double y, int code) const;

    int GetCount() const { return count; }
    const platform::TImagePtr& GetImage() const { return image; }

  private:
    platform::TImagePtr image;
    int count = 0;
};
