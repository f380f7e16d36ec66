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
    static constexpr int ImageFlags = TTileSet::ImageFlags;
    // The board's cell size in pixels.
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

    // Ground codes that lie on water (ice and its bends): seen through, the water moves
    // under them.
    static bool IsOverWater(int code);
    // Draws a ground code that lies on water in the water's current frame. Once the ground
    // sets are loaded this is one opaque copy of a picture composed at load time.
    void DrawOverWater(double x, double y, int code) const;
    // The composed pictures of a ground code, one frame per water frame (nullptr when the
    // ground sets were not both loaded, or the code does not lie on water).
    platform::TImagePtr GetOverWaterImage(int code) const;
    // How opaque the ice is over the water.
    static constexpr double OverWaterAlpha = 0.75;

  private:
    // Blends every over-water code onto every frame of the water animation, once.
    void ComposeOverWater();

    std::vector<std::unique_ptr<TTileSet>> tileSets;
    std::vector<std::unique_ptr<TAnimatedTileSet>> animatedSets;
    // Indexed by ground code; empty entries draw the slow way.
    std::vector<platform::TImagePtr> overWater;
};
