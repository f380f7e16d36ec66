/*
 * Keeps still and animated sets in two separate lists and passes each request on to the set at the
 * layer's index. Sets must therefore be added in layer order, in both lists. A layer without a set
 * draws nothing and answers 0 or a null image, so callers need not check first.
 */
#include "view/tile_graphics.h"

#include "view/view_globals.h"
#include "view/board_view.h"

int TTileGraphics::CellSize() {
    // TTileSet::Load cuts its strip by this size, so a board view with another cell size has to
    // exist before the pictures are loaded.
    return BoardView ? BoardView->GetCellSize() : 48;
}

void TTileGraphics::AddTileSet(const std::string& path, int count) {
    auto set = std::make_unique<TTileSet>();
    set->Load(path, count);
    // The list owns the set through a pointer, so pointers handed out by GetTileSet stay valid
    // when more sets are added.
    tileSets.push_back(std::move(set));
}

void TTileGraphics::AddAnimatedTileSet(const std::string& imagePath,
                                       const std::string& descriptionPath) {
    auto set = std::make_unique<TAnimatedTileSet>();
    set->Load(imagePath, descriptionPath);
    animatedSets.push_back(std::move(set));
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
    // Codes without an animation get an entry too, with a frame count of 0, so that the position
    // in the list is the code itself.
    for (int code = 0; code < 256; ++code) {
        timings.push_back(TEffectTiming{GetFrameCount(code, 2), GetFrameDuration(code, 2)});
    }
    return timings;
}
