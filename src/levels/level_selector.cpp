/*
 * Replaces the selector's frame picture with a masked image loaded from path.
 */
#include "levels/level_selector.h"

void TLevelSelector::LoadFrameImage(const std::string& path) {
    frameImage = platform::LoadImage(path, platform::ImageMasked);
}

void TLevelSelector::Draw() {}

void TLevelSelector::Click() {}
