/*
 * Draws a level's miniature in the screen's top-left corner, copies it from there into an image,
 * and keeps a colour and a grey version both in memory and as PNG files. GenerateAll writes the
 * files for the whole set without filling the arrays, and LoadAll fills the arrays from the files.
 * The two getters fill an empty slot through EnsureCurrent, which tries the stored file first and
 * draws only when that does not fit. The screen is the scratch surface for making pictures, so a
 * grab has to follow its drawing directly. Level m sits at index m - 1 in both arrays.
 */
#include "app/files/level_previews.h"

#include <algorithm>

#include "assets/assets.h"
#include "app/files/level_set.h"
#include "app/files/player_files.h"
#include "app/files/settings.h"
#include "view/tile_graphics.h"
#include "platform/graphics.h"
#include "view/board_view.h"
#include "rules/level.h"
#include "rules/tile_map.h"

namespace {
constexpr int PngLevel = 5;
// The selector scales the pictures a little to fit its film: smoothly, and with the empty
// (black) cells showing the film behind them.
constexpr int PreviewFlags = platform::ImageMasked | platform::ImageFiltered;

// A stored picture of another size than this build draws for its level is an earlier
// build's, or not the level's: it is made again.
bool FitsLevel(const platform::TImagePtr& image, const TLevel* level) {
    // Covers both a file that did not load and a number that has no level, so a picture left
    // behind by a removed level is not taken up.
    if (!image || !level) {
        return false;
    }
    const TTileMap& map = level->GetMap();
    const int cell = TLevelPreviews::CellPixels(map.GetWidth(), map.GetHeight());
    return image->GetWidth() == map.GetWidth() * cell &&
           image->GetHeight() == map.GetHeight() * cell;
}
}  // namespace

int TLevelPreviews::CellPixels(int mapWidth, int mapHeight) {
    if (mapWidth <= 0 || mapHeight <= 0) {
        return MinCellPixels;
    }
    // The tighter direction decides: a 40 x 20 map gives min(580 / 40, 584 / 20) = 14 pixels, a
    // picture of 560 x 280. A 5 x 5 map would get 116 and is held at 48. A map 400 cells wide
    // would get 1 and is raised to 2, so its picture is wider than MostWidth.
    return std::clamp(std::min(MostWidth / mapWidth, MostHeight / mapHeight), MinCellPixels,
                      MaxCellPixels);
}

std::string TLevelPreviews::ColourPath(const TSetPlace& place, int level) {
    return place.PlayerFile("graphics/clevelpreview" + std::to_string(level) + ".png");
}

std::string TLevelPreviews::GreyPath(const TSetPlace& place, int level) {
    return place.PlayerFile("graphics/levelpreview" + std::to_string(level) + ".png");
}

void TLevelPreviews::Forget() {
    colourPreviews.clear();
    greyPreviews.clear();
}

// Only ever grows the arrays, so pictures already held keep their index. The new slots are null,
// which stands for "not there yet" everywhere in this class.
void TLevelPreviews::EnsureArrays() {
    // The set can grow while the game runs (a level added from the editor).
    const size_t count = static_cast<size_t>(std::max(0, set.GetCount()));
    if (colourPreviews.size() < count) {
        colourPreviews.resize(count);
    }
    if (greyPreviews.size() < count) {
        greyPreviews.resize(count);
    }
}

// Reads back whatever the screen shows, so DrawMiniature(0, 0, level) for the same level must come
// just before, with nothing drawn in between.
platform::TImagePtr TLevelPreviews::GrabMiniature(const TLevel& level) {
    const TTileMap& map = level.GetMap();
    const int cell = CellPixels(map.GetWidth(), map.GetHeight());
    auto image =
        platform::CreateImage(map.GetWidth() * cell, map.GetHeight() * cell, 1, PreviewFlags);
    if (!image || !platform::GrabIntoImage(*image, 0, 0)) {
        return nullptr;
    }
    // The same picture as one loaded from its file with the masked flag.
    if (uint32_t* pixels = image->LockFrame(0)) {
        const int count = image->GetWidth() * image->GetHeight();
        for (int i = 0; i < count; ++i) {
            // The test leaves out the top (alpha) byte: opaque black 0xFF000000 becomes 0 and lets
            // the film show, while 0xFF000001 stays as it is.
            if ((pixels[i] & 0xFFFFFFu) == 0) {
                pixels[i] = 0;
            }
        }
        image->UnlockFrame(0);
    }
    return image;
}

void TLevelPreviews::GenerateAll() {
    for (int m = 1; m <= set.GetCount(); ++m) {
        // A number that no level file provides has no preview to make.
        const std::shared_ptr<TLevel> level = set.GetLevel(m);
        if (!level) {
            continue;
        }
        // Wipes the previous level's miniature, which may have been larger than this one.
        platform::ClearScreen();
        DrawMiniature(0, 0, *level);
        platform::TImagePtr image = GrabMiniature(*level);
        if (!image) {
            continue;
        }
        platform::SaveImagePng(*image, 0, ColourPath(set.GetPlace(), m), PngLevel);
        // Converts the image in place, so the colour file has to be saved before this.
        ToGrey(*image);
        platform::SaveImagePng(*image, 0, GreyPath(set.GetPlace(), m), PngLevel);
    }
    // Set even when some levels were passed over above; EnsureCurrent makes their pictures when
    // they are asked for.
    settings.SetPreviewsDone(1);
    settings.Save();
}

void TLevelPreviews::LoadAll() {
    // The arrays are sized only when nothing is held, as at the start or after Forget. On a later
    // call a file that fails to load leaves the picture already in its slot.
    if (greyPreviews.empty()) {
        colourPreviews.assign(static_cast<size_t>(std::max(0, set.GetCount())), nullptr);
        greyPreviews.assign(colourPreviews.size(), nullptr);
    }
    for (int m = 1; m <= static_cast<int>(greyPreviews.size()); ++m) {
        // A file that is there but cannot be decoded, or is of another size, counts as
        // missing: it is made again when the selector first shows that level.
        const std::shared_ptr<TLevel> level = set.GetLevel(m);
        auto grey = platform::LoadImage(GreyPath(set.GetPlace(), m), PreviewFlags);
        if (FitsLevel(grey, level.get())) {
            greyPreviews[m - 1] = grey;
        }
        if (m <= static_cast<int>(colourPreviews.size())) {
            auto colour = platform::LoadImage(ColourPath(set.GetPlace(), m), PreviewFlags);
            if (FitsLevel(colour, level.get())) {
                colourPreviews[m - 1] = colour;
            }
        }
    }
}

void TLevelPreviews::DrawMiniature(int x, int y, const TLevel& level) const {
    const TTileMap& map = level.GetMap();
    // GrabMiniature and FitsLevel work out their sizes with the same CellPixels call. A different
    // cell size here would crop the grabbed picture or leave a margin round it.
    board.view.DrawPicture(level, x, y, CellPixels(map.GetWidth(), map.GetHeight()));
}

void TLevelPreviews::EnsureCurrent(const TLevel& level) {
    const int m = set.GetCurrent();
    // Drawn before it is known whether a grab is needed, because both branches below may take
    // their picture from this one drawing.
    DrawMiniature(0, 0, level);
    EnsureArrays();
    if (m >= 1 && m <= static_cast<int>(colourPreviews.size()) && !colourPreviews[m - 1]) {
        auto stored = platform::LoadImage(ColourPath(set.GetPlace(), m), PreviewFlags);
        if (FitsLevel(stored, &level)) {
            // The stored file comes first, so a set whose pictures were not loaded beforehand does
            // not have them all made again.
            colourPreviews[m - 1] = stored;
        } else if (auto colour = GrabMiniature(level)) {
            colourPreviews[m - 1] = colour;
            platform::SaveImagePng(*colour, 0, ColourPath(set.GetPlace(), m), PngLevel);
        }
    }
    if (m >= 1 && m <= static_cast<int>(greyPreviews.size()) && !greyPreviews[m - 1]) {
        auto stored = platform::LoadImage(GreyPath(set.GetPlace(), m), PreviewFlags);
        if (FitsLevel(stored, &level)) {
            greyPreviews[m - 1] = stored;
        } else if (auto grey = GrabMiniature(level)) {
            // This grab is an image of its own, so turning it grey in place does not touch the
            // colour picture held above.
            ToGrey(*grey);
            greyPreviews[m - 1] = grey;
            platform::SaveImagePng(*grey, 0, GreyPath(set.GetPlace(), m), PngLevel);
        }
    }
    // Takes the miniature off the screen, and with it anything the caller had drawn. A getter that
    // finds its slot empty ends up here, so ask for previews before drawing the frame.
    platform::ClearScreen();
}

platform::TImagePtr TLevelPreviews::GetColourPreview() {
    EnsureArrays();
    const int m = set.GetCurrent();
    if (m < 1 || m > static_cast<int>(colourPreviews.size())) {
        return nullptr;
    }
    if (!colourPreviews[m - 1]) {
        EnsureCurrent(set.GetCurrentLevel());
    }
    // Still null when the grab failed; the next call then tries again.
    return colourPreviews[m - 1];
}

platform::TImagePtr TLevelPreviews::GetGreyPreview() {
    EnsureArrays();
    const int m = set.GetCurrent();
    if (m < 1 || m > static_cast<int>(greyPreviews.size())) {
        return nullptr;
    }
    if (!greyPreviews[m - 1]) {
        EnsureCurrent(set.GetCurrentLevel());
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
        const uint32_t grey = (r + g + b) / 3;
        // Alpha is carried over, so transparent pixels (0) stay transparent. The grey is the plain
        // mean of the three channels: 0xFF6090C0 has (96 + 144 + 192) / 3 = 144 and becomes
        // 0xFF909090.
        pixels[i] = (a << 24) | (grey << 16) | (grey << 8) | grey;
    }
    image.UnlockFrame(0);
}
