#pragma once
// Colour and grey miniatures of every level (6 pixels per board cell), made once on the
// first start and kept as PNG files under data/graphics, and made again on demand for a
// level whose files are missing or damaged.
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"

class TLevel;

class TLevelPreviews {
  public:
    static constexpr int PixelsPerCell = 6;

    void GenerateAll();
    void LoadAll();
    // Draws the level's board at one eighth of its size; nullptr means the current level.
    void DrawMiniature(int x, int y, const TLevel* level) const;
    void DrawMiniCell(int x, int y, int column, int row, int layer, const TLevel& level) const;
    void EnsureCurrent();
    platform::TImagePtr GetColourPreview();
    platform::TImagePtr GetGreyPreview();
    static void ToGrey(platform::TImage& image);

    static std::string ColourPath(int level);
    static std::string GreyPath(int level);

  private:
    void EnsureArrays();
    // A picture of the miniature just drawn at the screen's top-left corner.
    static platform::TImagePtr GrabMiniature(const TLevel& level);

    std::vector<platform::TImagePtr> colourPreviews;
    std::vector<platform::TImagePtr> greyPreviews;
};
