/*
 * Keeps the still and animated picture sets by layer and passes each draw or query to the set of
 * the layer asked for. A layer without a set draws nothing and answers zero or null. Ground that
 * lies on water is special: its pictures are blended with the water frames once, when the first
 * animated set arrives, and DrawOverWater then copies the result. The still ground set must
 * therefore be added before the first animated set, or each such draw blends two pictures instead.
 */
#include "view/tile_graphics.h"

#include <cmath>

#include "platform/graphics.h"
#include "rules/board_window.h"
#include "rules/tile_codes.h"

namespace {
// The water that shows through ice and the ground codes that lie over it.
constexpr int WaterCode = tiles::ground::Water;
// ComposeOverWater uses these codes both as indexes into a table of 16 and, less one, as still
// frames, so a code added here must lie in 1..15.
constexpr int OverWaterCodes[] = {tiles::ground::Ice, tiles::ground::BendUpRight,
                                  tiles::ground::BendLeftUp, tiles::ground::BendDownRight,
                                  tiles::ground::BendDownLeft};
}  // namespace

int TTileGraphics::CellSize() {
    return TBoardWindow::CellSize;
}

// The place in the list is the layer number: the first call fills layer 0, the second layer 1.
void TTileGraphics::AddTileSet(const std::string& path, int count) {
    auto set = std::make_unique<TTileSet>();
    set->Load(path, count);
    tileSets.push_back(std::move(set));
}

void TTileGraphics::AddAnimatedTileSet(const std::string& imagePath,
                                       const std::string& descriptionPath) {
    auto set = std::make_unique<TAnimatedTileSet>();
    set->Load(imagePath, descriptionPath);
    animatedSets.push_back(std::move(set));
    // Layer 0 holds the water, so composing can start as soon as it is in. Later sets don't repeat
    // the attempt, even if this one found the still ground missing.
    if (animatedSets.size() == 1) {
        ComposeOverWater();
    }
}

bool TTileGraphics::IsOverWater(int code) {
    for (int c : OverWaterCodes) {
        if (c == code) {
            return true;
        }
    }
    return false;
}

void TTileGraphics::ComposeOverWater() {
    // Emptied first, so that an early return below leaves no composed picture and DrawOverWater
    // falls back to blending as it draws.
    overWater.clear();
    const TTileSet* ground = GetTileSet(0);
    const TAnimatedTileSet* water = GetAnimatedTileSet(0);
    if (!ground || !ground->GetImage() || !water || !water->GetImage()) {
        return;
    }
    const int frames = water->GetFrameCount(WaterCode);
    const int first = water->GetFirstFrame(WaterCode);
    platform::TImage& waterImage = *water->GetImage();
    platform::TImage& groundImage = *ground->GetImage();
    const int w = groundImage.GetWidth();
    const int h = groundImage.GetHeight();
    // The blend walks both frames with one pixel index, so a water picture of another size would
    // be read out of step or past its end.
    if (frames < 1 || waterImage.GetWidth() != w || waterImage.GetHeight() != h) {
        return;
    }
    overWater.resize(16);
    for (int code : OverWaterCodes) {
        // A code beyond the still set has no frame to blend; its entry stays null and takes the
        // slow path.
        if (code > ground->GetCount()) {
            continue;
        }
        auto image = platform::CreateImage(w, h, frames, groundImage.GetFlags());
        // One still frame serves all the water frames, so it stays locked until the inner loop is
        // done.
        const uint32_t* top = groundImage.LockFrame(code - 1);
        for (int f = 0; f < frames; ++f) {
            // Water frames start at `first` in their own strip but at 0 in the composed one: with
            // first 8, composed frame 2 comes from water frame 10.
            const uint32_t* under = waterImage.LockFrame(first + f);
            uint32_t* out = image->LockFrame(f);
            for (int i = 0; i < w * h; ++i) {
                // The same blend the drawing code applies to a picture at alpha 0.75,
                // over a water frame that is drawn first and fully.
                const double a = ((top[i] >> 24) / 255.0) * OverWaterAlpha;
                // The result is fully opaque. For example, an opaque ice pixel gives a = 0.75, so
                // a channel of 200 over water of 100 becomes 150 + 25 = 175; a transparent ice
                // pixel gives a = 0 and leaves the water as it is.
                uint32_t pixel = 0xFF000000u;
                for (int shift : {16, 8, 0}) {
                    const double s = (top[i] >> shift) & 0xFF;
                    const double d = (under[i] >> shift) & 0xFF;
                    const auto c = static_cast<uint32_t>(std::lround(s * a + d * (1.0 - a)));
                    pixel |= c << shift;
                }
                out[i] = pixel;
            }
            image->UnlockFrame(f);
            waterImage.UnlockFrame(first + f);
        }
        groundImage.UnlockFrame(code - 1);
        overWater[code] = image;
    }
}

// Null has two sources: a code outside the table, which includes every code while the table is
// empty, and an entry inside it that was never composed.
platform::TImagePtr TTileGraphics::GetOverWaterImage(int code) const {
    if (code < 0 || code >= static_cast<int>(overWater.size())) {
        return nullptr;
    }
    return overWater[code];
}

void TTileGraphics::DrawOverWater(double x, double y, int code) const {
    const TAnimatedTileSet* water = GetAnimatedTileSet(0);
    if (auto image = GetOverWaterImage(code); image && water) {
        platform::DrawImage(*image, x, y, water->GetCurrentFrame(WaterCode));
        return;
    }
    // Without composed pictures (a set failed to load): the water, then the ice over it.
    DrawAnimatedTile(x, y, WaterCode, 0);
    // The caller's blend and alpha are kept and put back, or whatever is drawn next would come out
    // translucent too.
    const platform::TBlend blend = platform::GetBlend();
    const double alpha = platform::GetAlpha();
    platform::SetBlend(platform::TBlend::Alpha);
    platform::SetAlpha(OverWaterAlpha);
    DrawTile(x, y, code, 0);
    platform::SetBlend(blend);
    platform::SetAlpha(alpha);
}

void TTileGraphics::Update() {
    for (const auto& set : animatedSets) {
        set->Update();
    }
}

void TTileGraphics::DrawTile(double x, double y, int code, int layer) const {
    if (const TTileSet* set = GetTileSet(layer)) {
        set->Draw(x, y, code);
    }
}

void TTileGraphics::DrawAnimatedTile(double x, double y, int code, int layer) const {
    if (const TAnimatedTileSet* set = GetAnimatedTileSet(layer)) {
        set->Draw(x, y, code);
    }
}

TTileSet* TTileGraphics::GetTileSet(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(tileSets.size())) {
        return nullptr;
    }
    return tileSets[layer].get();
}

TAnimatedTileSet* TTileGraphics::GetAnimatedTileSet(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(animatedSets.size())) {
        return nullptr;
    }
    return animatedSets[layer].get();
}

int TTileGraphics::GetFrameCount(int code, int layer) const {
    const TAnimatedTileSet* set = GetAnimatedTileSet(layer);
    return set ? set->GetFrameCount(code) : 0;
}

int64_t TTileGraphics::GetFrameDuration(int code, int layer) const {
    const TAnimatedTileSet* set = GetAnimatedTileSet(layer);
    return set ? set->GetFrameDuration(code) : 0;
}

int TTileGraphics::GetFirstFrame(int code, int layer) const {
    const TAnimatedTileSet* set = GetAnimatedTileSet(layer);
    return set ? set->GetFirstFrame(code) : 0;
}

platform::TImagePtr TTileGraphics::GetAnimationImage(int layer) const {
    const TAnimatedTileSet* set = GetAnimatedTileSet(layer);
    return set ? set->GetImage() : nullptr;
}

std::vector<TEffectTiming> TTileGraphics::EffectTimings() const {
    std::vector<TEffectTiming> timings;
    if (!GetAnimatedTileSet(2)) {
        return timings;
    }
    // A timing's place in the list is its code, so codes without an animation get an entry too;
    // skipping one would shift those after it.
    for (int code = 0; code < 256; ++code) {
        timings.push_back(TEffectTiming{GetFrameCount(code, 2), GetFrameDuration(code, 2)});
    }
    return timings;
}
