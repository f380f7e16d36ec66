/*
 * Cuts a picture into cell-sized frames and draws them by code, skipping codes outside 1..count
 * and sets without an image.
 */
#include "view/tile_set.h"

#include "platform/graphics.h"
#include "rules/board_window.h"

void TTileSet::Load(const std::string& path, int frames) {
    const int cell = TBoardWindow::CellSize;
    image = platform::LoadAnimImage(path, cell, cell, 0, frames, ImageFlags);
    count = frames;
}

void TTileSet::Draw(double x, double y, int code) const {
    if (!image || code < 1 || code > count) {
        return;
    }
    platform::DrawImage(*image, x, y, code - 1);
}
