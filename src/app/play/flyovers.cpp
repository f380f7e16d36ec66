/*
 * Keeps up to three sprites drifting over the board and draws them only outside its inner cells.
 * The arrays run in parallel, one entry per slot, and a null image marks a free slot. `Update`
 * spawns a batch once `allGone` is 1; otherwise it moves and fades the sprites by the elapsed
 * time, then lets `Cull` free those that have left and work out `allGone` again. Positions are in
 * board pixels, and `Draw` converts them to the screen.
 */
#include "app/play/flyovers.h"

#include <algorithm>
#include <cmath>

#include "assets/assets.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "view/board_view.h"
#include "view/graphics_state.h"
#include "rules/level.h"
#include "rules/player.h"
#include "rules/tile_map.h"

namespace {
constexpr double Pi = 3.14159265358979323846;
// A sprite fades out, or back in, over this many milliseconds.
constexpr double FadeMs = 300;
}

// Board pixels are 48 to a cell whatever size the view draws cells at; a map 20 cells wide gives
// 960.
int TFlyovers::BoardWidth(const TLevel& level) const {
    return level.GetMap().GetWidth() * 48;
}

int TFlyovers::BoardHeight(const TLevel& level) const {
    return level.GetMap().GetHeight() * 48;
}

// `i` must be below `Slots`. Clearing `allGone` makes the next `Update` move the sprites instead
// of spawning more. With a null image the slot stays free, and the next `Cull` sets `allGone`
// again if nothing else is flying.
void TFlyovers::Place(int i, const platform::TImagePtr& image, int heading, double px, double py,
                      int speed, double alpha) {
    images[i] = image;
    headings[i] = heading;
    x[i] = px;
    y[i] = py;
    speeds[i] = speed;
    alphas[i] = alpha;
    fades[i] = 1;
    allGone = 0;
}

bool TFlyovers::CoversWhatMatters(const TLevel& level, int i) const {
    if (!images[i]) {
        return false;
    }
    const TTileMap& map = level.GetMap();
    // The cell range under the picture, both ends included. At x = 48 a picture 96 wide ends on
    // pixel 143, so it covers columns 1 and 2; without the - 1 it would also count column 3. A
    // sprite wholly off the board gives an empty range, and so false.
    const int c0 = std::max(0, static_cast<int>(std::floor(x[i] / 48)));
    const int r0 = std::max(0, static_cast<int>(std::floor(y[i] / 48)));
    const int c1 = std::min(map.GetWidth() - 1,
                            static_cast<int>(std::floor((x[i] + images[i]->GetWidth() - 1) / 48)));
    const int r1 = std::min(map.GetHeight() - 1,
                            static_cast<int>(std::floor((y[i] + images[i]->GetHeight() - 1) / 48)));
    const TPlayer& player = level.GetPlayer();
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            if ((player.GetColumn() == c && player.GetRow() == r) || map.IsExit(c, r) ||
                map.IsHint(c, r)) {
                return true;
            }
        }
    }
    return false;
}

// Clouds appear anywhere on the board and take any heading, unlike craft, which enter from an
// edge.
void TFlyovers::SpawnCloud(const TLevel& level, int i) {
    const platform::TImagePtr image =
        platform::RandomReal(0, 1) > 0.9 ? board.assets.GetMadCloudImage() : board.assets.GetCloudImage();
    const double px = platform::RandomReal(0, BoardWidth(level));
    const double py = platform::RandomReal(0, BoardHeight(level));
    const int heading = platform::RandomInt(0, 360);
    const int speed = static_cast<int>(platform::RandomReal(20, 60));
    const double alpha = platform::RandomReal(0.65, 0.85);
    Place(i, image, heading, px, py, speed, alpha);
}

// Picks one edge and the heading that leads inward from it; 90 is up, since `Update` subtracts the
// sine from y.
void TFlyovers::SpawnCraft(const TLevel& level, int i) {
    const platform::TImagePtr image =
        platform::RandomReal(0, 1) > 0.5 ? board.assets.GetUfoImage() : board.assets.GetJetImage();
    const int w = image ? image->GetWidth() : 0;
    const int h = image ? image->GetHeight() : 0;
    const int W = BoardWidth(level);
    const int H = BoardHeight(level);
    double px = 0;
    double py = 0;
    int heading = 0;
    // Craft from the bottom and right edges start right at the edge rather than a picture
    // size beyond it, so that they fly in instead of being culled before they are drawn.
    switch (platform::RandomInt(1, 4)) {
        // Each start lies exactly on a limit that `Cull` excludes, so the craft needs the move
        // `Update` makes before culling. From the left, a picture 100 wide starts at -100; 300
        // pixels a second over 16 ms brings it to -95.2, inside the limit.
        case 1:
            px = platform::RandomReal(0, W);
            py = H;
            heading = 90;
            break;
        case 2:
            px = -w;
            py = platform::RandomReal(0, H);
            heading = 0;
            break;
        case 3:
            px = platform::RandomReal(0, W);
            py = -h;
            heading = 270;
            break;
        default:
            px = W;
            py = platform::RandomReal(0, H);
            heading = 180;
            break;
    }
    const int speed = static_cast<int>(platform::RandomReal(250, 500));
    Place(i, image, heading, px, py, speed, 1.0);
}

void TFlyovers::SpawnClouds(const TLevel& level) {
    // The count must not exceed `Slots`, as `Place` does not check its index.
    const int n = platform::RandomInt(1, 3);
    for (int i = 0; i < n; ++i) {
        SpawnCloud(level, i);
    }
}

void TFlyovers::SpawnCrafts(const TLevel& level) {
    const int n = platform::RandomInt(1, 3);
    for (int i = 0; i < n; ++i) {
        SpawnCraft(level, i);
    }
}

// A batch is all clouds or all craft, with craft about one time in ten.
void TFlyovers::SpawnBatch(const TLevel& level) {
    if (platform::RandomReal(0, 1) > 0.9) {
        SpawnCrafts(level);
    } else {
        SpawnClouds(level);
    }
}

void TFlyovers::SetEnabled(bool on) {
    enabled = on;
    if (!on) {
        for (platform::TImagePtr& image : images) {
            image.reset();
        }
        // Makes the first `Update` after switching back on start a fresh batch.
        allGone = 1;
    }
}

void TFlyovers::Update(const TLevel& level) {
    if (!enabled) {
        return;
    }
    if (allGone == 1) {
        SpawnBatch(level);
        return;
    }
    const int64_t now = platform::Millis();
    // Zero means there is no earlier reading to measure from, so this call only starts the clock
    // and moves nothing.
    if (lastStep == 0) {
        lastStep = now;
        return;
    }
    const int64_t dt = now - lastStep;
    lastStep = now;
    for (int i = 0; i < Slots; ++i) {
        if (!images[i]) {
            continue;
        }
        // Pixels for this step: 16 ms at 50 pixels a second is 0.8. Positions are kept as doubles
        // so that such fractions add up instead of being lost.
        const float d = static_cast<float>(dt) / 1000.0f * static_cast<float>(speeds[i]);
        const float radians = static_cast<float>(headings[i] * Pi / 180.0);
        x[i] += d * std::cos(radians);
        y[i] -= d * std::sin(radians);
        // Clouds drift slowly: one over the player, the exit or a hint would hide it for
        // many seconds, so it thins out while it is there.
        const double target = CoversWhatMatters(level, i) ? FadedOver : 1.0;
        // Sized to cross the whole gap between 1 and `FadedOver` in `FadeMs`: 30 ms changes the
        // fade by 0.08. The min and max below stop it at the target, so it cannot swing past.
        const double step = static_cast<double>(dt) / FadeMs * (1.0 - FadedOver);
        fades[i] = fades[i] < target ? std::min(target, fades[i] + step)
                                     : std::max(target, fades[i] - step);
    }
    Cull(level);
}

void TFlyovers::Cull(const TLevel& level) {
    // Assumed until a sprite that still overlaps the board proves otherwise.
    allGone = 1;
    const int W = BoardWidth(level);
    const int H = BoardHeight(level);
    for (int i = 0; i < Slots; ++i) {
        if (!images[i]) {
            continue;
        }
        const int w = images[i]->GetWidth();
        const int h = images[i]->GetHeight();
        if (x[i] > -w && x[i] < W && y[i] > -h && y[i] < H) {
            allGone = 0;
        } else {
            images[i].reset();
        }
    }
}

platform::TViewport TFlyovers::HiddenRect(const TLevel& level) const {
    // Stays empty when the map has no inner cells or they are scrolled out of sight; `Draw` then
    // has the whole screen to draw on.
    platform::TViewport inner{0, 0, 0, 0};
    const TTileMap& map = level.GetMap();
    const auto screen = [&](int axis, int value) {
        return axis == 1 ? board.view.MapToScreenX(level, value)
                         : board.view.MapToScreenY(level, value);
    };
    // Only the board's part of the screen: the panel beside it is drawn over them anyway.
    const int w = board.view.GetVisibleWidth();
    const int h = board.view.GetVisibleHeight();
    // Inner cells run from the second column to the last but one. If 48 and 912 map to themselves
    // and 768 pixels are visible, a 20-column map gives 48 to 768.
    const int x0 = std::clamp(screen(1, 48), 0, w);
    const int y0 = std::clamp(screen(2, 48), 0, h);
    const int x1 = std::clamp(screen(1, (map.GetWidth() - 1) * 48), 0, w);
    const int y1 = std::clamp(screen(2, (map.GetHeight() - 1) * 48), 0, h);
    if (x1 > x0 && y1 > y0) {
        inner = platform::TViewport{x0, y0, x1 - x0, y1 - y0};
    }
    return inner;
}

void TFlyovers::Draw(const TLevel& level) {
    if (allGone == 1 || !enabled) {
        return;
    }
    const TGraphicsState saved;
    // A cloud over a robot or a tile once hid it, and a frowning one looked like a hazard:
    // each sprite is drawn through the four bands round the inner cells, and only there.
    const platform::TViewport inner = HiddenRect(level);
    // Top and bottom span the full width, left and right only the height between them, so no band
    // overlaps another and a translucent sprite is not blended twice. An inner rectangle of 48,
    // 48, 720, 672 leaves strips 48 high above and below, 48 wide on the left and 256 wide on the
    // right.
    const platform::TViewport bands[] = {
        {0, 0, 1024, inner.y},
        {0, inner.y + inner.height, 1024, 768 - inner.y - inner.height},
        {0, inner.y, inner.x, inner.height},
        {inner.x + inner.width, inner.y, 1024 - inner.x - inner.width, inner.height},
    };
    for (int i = 0; i < Slots; ++i) {
        if (!images[i]) {
            continue;
        }
        platform::SetBlend(platform::TBlend::Alpha);
        // A cloud placed at 0.8 and fully faded is drawn at 0.16.
        platform::SetAlpha(alphas[i] * fades[i]);
        const int sx = board.view.MapToScreenX(level, static_cast<int>(x[i]));
        const int sy = board.view.MapToScreenY(level, static_cast<int>(y[i]));
        if (images[i] == board.assets.GetJetImage()) {
            // The jet picture points left; every heading gets its own turn.
            switch (headings[i]) {
                case 90:
                    platform::SetRotation(90);
                    break;
                case 0:
                    platform::SetRotation(180);
                    break;
                case 270:
                    platform::SetRotation(270);
                    break;
                default:
                    platform::SetRotation(0);
                    break;
            }
        }
        const int w = images[i]->GetWidth();
        const int h = images[i]->GetHeight();
        if (sx > -w && sy > -h && sy < 768) {
            for (const platform::TViewport& band : bands) {
                // A band is empty where the inner rectangle touches that edge of the screen.
                if (band.width > 0 && band.height > 0) {
                    platform::SetViewport(band.x, band.y, band.width, band.height);
                    platform::DrawImage(*images[i], sx, sy);
                }
            }
        }
    }
    // Undoes the jet's turn so that later drawing starts upright.
    platform::SetRotation(0);
    saved.Restore();
}
