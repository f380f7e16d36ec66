/*
 * Loads a strip of still pictures and draws one by its code.
 */
#include "view/tile_set.h"

#include "view/tile_graphics.h"
#include "platform/graphics.h"

void TTileSet::Load(const std::string& path, int frames) {
    const int cell = TTileGraphics::CellSize();
    image = platform::LoadAnimImage(path, cell, cell, 0, frames, TTileGraphics::ImageFlags);
    // Set even when loading gives no image, so Draw tests both.
    count = frames;
}

void TTileSet::Draw(double x, double y, int code) const {
    if (!image || code < 1 || code > count) {
        return;
    }
    platform::DrawImage(*image, x, y, code - 1);
}
