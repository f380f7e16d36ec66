#pragma once
// The tile pictures of the three map layers, still and animated, addressed by layer number
// (the order in which the sets were added). The board view draws every map cell through
// it; the cell effects borrow the top layer's animations.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view/animated_tile_set.h"
#include "view/tile_set.h"
#include "platform/image.h"
#include "rules/cell_effect_manager.h"

class TTileGraphics {
  public:
    // Tile pictures are masked (pure black is transparent) and smoothed when scaled.
    static constexpr int ImageFlags = platform::ImageMasked | platform::ImageFiltered;
    // The board view's cell size (48 when there is no board view, as in some tests).
    static int CellSize();

    void AddTileSet(const std::string& path, int count);
    void AddAnimatedTileSet(const std::string& imagePath, const std::string& descriptionPath);
    // Steps the animations; called once per update while the game runs.
    void Update();
    void DrawTile(double x, double y, int code, int layer) const;
    void DrawAnimatedTile(double x, double y, int code, int layer) const;
    // nullptr for a layer that has no set.
    TTileSet* GetTileSet(int layer) const;
    TAnimatedTileSet* GetAnimatedTileSet(int layer) const;
    int GetFrameCount(int code, int layer) const;
    int64_t GetFrameDuration(int code, int layer) const;
    int GetFirstFrame(int code, int layer) const;
    platform::TImagePtr GetAnimationImage(int layer) const;
    // The cell effects borrow the top layer's animations: frame count and duration by
    // code, for a level's cell effects (empty without animated top-layer pictures).
    std::vector<TEffectTiming> EffectTimings() const;

  private:
    std::vector<std::unique_ptr<TTileSet>> tileSets;
    std::vector<std::unique_ptr<TAnimatedTileSet>> animatedSets;
};
