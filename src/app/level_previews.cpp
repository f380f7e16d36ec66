/*
 * Makes a small picture of a level by drawing its board onto the screen and reading the pixels
 * back, then keeps a colour and a grey version in memory. The screen is the scratch surface, so
 * the miniature has to be at its top-left corner before GrabMiniature runs, and nothing else may
 * be drawn in between. The getters serve the application's current level and call EnsureCurrent
 * when its slot is empty. Level numbers start at 1 and slots at 0, so level m is found at m - 1.
 */
#include "app/level_previews.h"

#include "app/game_app.h"
#include "app/globals.h"
#include "app/level_set.h"
#include "app/player_files.h"
#include "app/settings.h"
#include "view/tile_graphics.h"
#include "platform/graphics.h"
#include "view/board_view.h"
#include "rules/level.h"
#include "rules/tile_map.h"

namespace {
constexpr int PngLevel = 5;
// The selector blows the pictures up several times over: smoothly, and with the empty
// (black) cells showing the film behind them.
constexpr int PreviewFlags = platform::ImageMasked | platform::ImageFiltered;
}

std::string TLevelPreviews::ColourPath(int level) {
    return PlayerFilePath("graphics/clevelpreview" + std::to_string(level) + ".png");
}

std::string TLevelPreviews::GreyPath(int level) {
    return PlayerFilePath("graphics/levelpreview" + std::to_string(level) + ".png");
}

// Only ever grows the arrays: pictures already held keep their slots, and new slots are null,
// which the getters take as not made yet.
void TLevelPreviews::EnsureArrays() {
    // The set can grow while the game runs (a level added from the editor).
    const size_t count = static_cast<size_t>(std::max(0, App->SelectableLevels()));
    if (colourPreviews.size() < count) {
        colourPreviews.resize(count);
    }
    if (greyPreviews.size() < count) {
        greyPreviews.resize(count);
    }
}

platform::TImagePtr TLevelPreviews::GrabMiniature(const TLevel& level) {
    const TTileMap& map = level.GetMap();
    auto image = platform::CreateImage(map.GetWidth() * PixelsPerCell,
                                       map.GetHeight() * PixelsPerCell, 1, PreviewFlags);
    if (!image || !platform::GrabIntoImage(*image, 0, 0)) {
        return nullptr;
    }
    // The same picture as one loaded from its file with the masked flag.
    if (uint32_t* pixels = image->LockFrame(0)) {
        const int count = image->GetWidth() * image->GetHeight();
        for (int i = 0; i < count; ++i) {
            // The test ignores the top alpha byte, so opaque black 0xFF000000 becomes 0, which is
            // fully transparent.
            if ((pixels[i] & 0xFFFFFFu) == 0) {
                pixels[i] = 0;
            }
        }
        image->UnlockFrame(0);
    }
    return image;
}

void TLevelPreviews::GenerateAll() {
    TLevelSet& set = App->GetLevelSet();
    for (int m = 1; m <= App->SelectableLevels(); ++m) {
        // A number that no level file provides has no preview to make.
        const std::shared_ptr<TLevel> level = set.GetLevel(m);
        if (!level) {
            continue;
        }
        // Empty cells draw nothing, so without clearing, the previous level would show through
        // them.
        platform::ClearScreen();
        DrawMiniature(0, 0, level.get());
        platform::TImagePtr image = GrabMiniature(*level);
        if (!image) {
            continue;
        }
        // The colour file has to be written first, because ToGrey overwrites the same pixels.
        platform::SaveImagePng(*image, 0, ColourPath(m), PngLevel);
        ToGrey(*image);
        platform::SaveImagePng(*image, 0, GreyPath(m), PngLevel);
    }
    // Set only after the loop, so a run broken off midway does not count as done.
    App->GetSettings().SetPreviewsDone(1);
    App->GetSettings().Save();
}

void TLevelPreviews::LoadAll() {
    if (greyPreviews.empty()) {
        colourPreviews.assign(static_cast<size_t>(std::max(0, App->SelectableLevels())), nullptr);
        greyPreviews.assign(colourPreviews.size(), nullptr);
    }
    for (int m = 1; m <= static_cast<int>(greyPreviews.size()); ++m) {
        // A file that is there but cannot be decoded counts as missing: it is made again
        // when the selector first shows that level.
        if (auto grey = platform::LoadImage(GreyPath(m), PreviewFlags)) {
            greyPreviews[m - 1] = grey;
        }
        // The loop counts grey slots, so the colour array needs its own bounds check.
        if (m <= static_cast<int>(colourPreviews.size())) {
            if (auto colour = platform::LoadImage(ColourPath(m), PreviewFlags)) {
                colourPreviews[m - 1] = colour;
            }
        }
    }
}

void TLevelPreviews::DrawMiniature(int x, int y, const TLevel* level) const {
    if (level == nullptr) {
        level = CurrentLevel.get();
    }
    if (level == nullptr) {
        return;
    }
    BoardView->SaveGraphicsState();
    // A board cell of 48 pixels shrinks to 6, so this factor and PixelsPerCell must change
    // together. The positions passed below are already in miniature pixels: column 3 starts at x +
    // 18.
    platform::SetScale(0.125, 0.125);
    const TTileMap& map = level->GetMap();
    // Layers are the outer loop, so a whole layer is down before the next one is drawn over it.
    for (int layer = 0; layer < map.GetLayers(); ++layer) {
        for (int c = 0; c < map.GetWidth(); ++c) {
            for (int r = 0; r < map.GetHeight(); ++r) {
                DrawMiniCell(x + c * PixelsPerCell, y + r * PixelsPerCell, c, r, layer, *level);
            }
        }
    }
    BoardView->RestoreGraphicsState();
}

void TLevelPreviews::DrawMiniCell(int x, int y, int column, int row, int layer,
                                  const TLevel& level) const {
    int code = level.GetMap().Get(column, row, layer);
    if (code == 0 || !TileGraphics) {
        return;
    }
    // On layer 2, codes 11 to 14 are drawn with the pictures of 1 to 4; 13 becomes 3, for example.
    // The lowered code then takes the plain tile branch below.
    if (layer == 2 && code >= 11 && code <= 14) {
        code -= 10;
    }
    if (code >= 129) {
        TileGraphics->DrawAnimatedTile(x, y, code, layer);
    } else {
        TileGraphics->DrawTile(x, y, code, layer);
    }
}

// Draws the current level once and fills whichever of its two slots are empty from that one
// drawing. Both grabs read the same screen pixels, so the drawing comes first and the clearing
// last.
void TLevelPreviews::EnsureCurrent() {
    const int m = App->LevelNumber();
    DrawMiniature(0, 0, nullptr);
    EnsureArrays();
    if (m >= 1 && m <= static_cast<int>(colourPreviews.size()) && !colourPreviews[m - 1]) {
        colourPreviews[m - 1] = GrabMiniature(*CurrentLevel);
    }
    if (m >= 1 && m <= static_cast<int>(greyPreviews.size()) && !greyPreviews[m - 1]) {
        // A stored grey file is preferred; only when it cannot be loaded is the picture grabbed,
        // turned grey and written out for later runs.
        if (auto stored = platform::LoadImage(GreyPath(m), PreviewFlags)) {
            greyPreviews[m - 1] = stored;
        } else if (auto grey = GrabMiniature(*CurrentLevel)) {
            ToGrey(*grey);
            greyPreviews[m - 1] = grey;
            platform::SaveImagePng(*grey, 0, GreyPath(m), PngLevel);
        }
    }
    platform::ClearScreen();
}

platform::TImagePtr TLevelPreviews::GetColourPreview() {
    EnsureArrays();
    const int m = App->LevelNumber();
    if (m < 1 || m > static_cast<int>(colourPreviews.size())) {
        return nullptr;
    }
    // The slot can still be null after this call if the grab failed, so callers must be ready for
    // a null picture.
    if (!colourPreviews[m - 1]) {
        EnsureCurrent();
    }
    return colourPreviews[m - 1];
}

platform::TImagePtr TLevelPreviews::GetGreyPreview() {
    EnsureArrays();
    const int m = App->LevelNumber();
    if (m < 1 || m > static_cast<int>(greyPreviews.size())) {
        return nullptr;
    }
    // EnsureCurrent tries both slots, so after a colour request the grey picture is usually here
    // already.
    if (!greyPreviews[m - 1]) {
        EnsureCurrent();
    }
    return greyPreviews[m - 1];
}

void TLevelPreviews::ToGrey(platform::TImage& image) {
    uint32_t* pixels = image.LockFrame(0);
    if (pixels == nullptr) {
        return;
    }
    const int count = image.GetWidth() * image.GetHeight();
    for (int i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        const uint32_t a = p >> 24;
        const uint32_t r = (p >> 16) & 0xFF;
        const uint32_t g = (p >> 8) & 0xFF;
        const uint32_t b = p & 0xFF;
        // A plain mean of the channels: 200, 100 and 30 give 110 in all three. Alpha is carried
        // over unchanged, so transparent cells stay transparent.
        const uint32_t grey = (r + g + b) / 3;
        pixels[i] = (a << 24) | (grey << 16) | (grey << 8) | grey;
    }
    image.UnlockFrame(0);
}
