/*
 * Traces a laser's beam and stores it in two forms: a range of cells and a pixel line in map
 * coordinates. ComputeBeam fills both; IsInBeam and BurnBeam then read the cells, and DrawBeam
 * reads the line. The stored beam goes stale when the laser changes or something that stops beams
 * moves, so it has to be computed again after such a change. In the lit field, 1 means off and 2
 * means on.
 */
#include "world/laser.h"

#include <algorithm>

#include "assets/sound_player.h"
#include "platform/graphics.h"
#include "world/app_links.h"
#include "world/board_view.h"
#include "world/coordinates_converter.h"
#include "world/level.h"

namespace {
constexpr int kCell = 48;
}

void TLaser::Toggle() {
    if (lit == 1) {
        lit = 2;
        if (auto* s = GameSounds()) {
            s->PlayLaserOn(x, y);
        }
    } else {
        lit = 1;
    }
    CurrentLevel->GetLasers().RecomputeBeams();
}

// The first cell is the one next to the laser, so facings 1 and 4 run towards smaller coordinates
// and swap the bounds. An empty beam matches nothing: a laser at x = 5 facing 2 with a wall at 6
// has first 6 and last 5. A beam that is off has -1 everywhere, which no board cell equals.
bool TLaser::IsInBeam(int cx, int cy) const {
    switch (facing) {
        case 1:
            return cx == beamFirstX && beamLastY <= cy && cy <= beamFirstY;
        case 3:
            return cx == beamFirstX && beamFirstY <= cy && cy <= beamLastY;
        case 2:
            return cy == beamFirstY && beamFirstX <= cx && cx <= beamLastX;
        case 4:
            return cy == beamFirstY && beamLastX <= cx && cx <= beamFirstX;
        default:
            return false;
    }
}

void TLaser::BurnBeam() const {
    if (beamFirstX == beamLastX && beamFirstY == beamLastY) {
        return;
    }
    const int dx = TTileMap::DirX(facing);
    const int dy = TTileMap::DirY(facing);
    if (dx == 0 && dy == 0) {
        return;
    }
    TFireManager& fires = CurrentLevel->GetFires();
    int cx = beamFirstX;
    int cy = beamFirstY;
    // An empty beam has its last cell behind the first: walking from first towards last
    // must then visit nothing.
    const int steps = dx != 0 ? (beamLastX - beamFirstX) * dx : (beamLastY - beamFirstY) * dy;
    // Multiplying by the direction makes the count positive for beams that run left or up: from 4
    // to 1 with dx = -1 gives 3 steps, so cells 4, 3, 2 and 1 are visited.
    for (int i = 0; i <= steps; ++i) {
        fires.Ignite(cx, cy);
        cx += dx;
        cy += dy;
    }
}

void TLaser::DrawBeam(int glowWidth) const {
    // ComputeBeam leaves the pixel line of an unlit laser as it was, so without this test the old
    // beam would still be drawn.
    if (lit == 1) {
        return;
    }
    using C = TCoordinatesConverter;
    auto toView = [](int value, int axis) {
        return C::Convert(C::Map, C::View, C::Pixels, C::Pixels, axis, value);
    };
    int x1 = toView(lineX1, C::Horizontal);
    int x2 = toView(lineX2, C::Horizontal);
    int y1 = toView(lineY1, C::Vertical);
    int y2 = toView(lineY2, C::Vertical);
    // A beam wholly left of or above the window must be dropped before the clamping, which would
    // pull both its ends onto the edge and draw it there.
    if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0)) {
        return;
    }
    const int maxX = BoardView->GetVisibleWidth();
    const int maxY = BoardView->GetVisibleHeight();
    x1 = std::clamp(x1, 0, maxX);
    x2 = std::clamp(x2, 0, maxX);
    y1 = std::clamp(y1, 0, maxY);
    y2 = std::clamp(y2, 0, maxY);

    BoardView->SaveGraphicsState();
    // A lit beam must read as danger on every floor, the white ones too: an added light
    // washes out to white there, so the beam is painted over the floor instead, a deep red
    // body around a hot core, with a glow whose width breathes with the shimmer.
    platform::SetBlend(platform::TBlend::Alpha);
    const bool vertical = facing == 1 || facing == 3;
    auto line = [&](int side) {
        if (vertical) {
            platform::DrawLine(x1 + side, y1, x2 + side, y2);
        } else {
            platform::DrawLine(x1, y1 + side, x2, y2 + side);
        }
    };
    struct TRing {
        int r, g, b;
        double alpha;
    };
    static constexpr TRing glow[] = {{200, 0, 0, 0.55}, {170, 0, 0, 0.3}, {140, 0, 0, 0.15}};
    // The rings go from the outermost inwards, ring i lying i + 1 pixels on either side of the
    // centre line. A glowWidth of 3 draws rings 2 and 1; a width of 0 or 1 draws no glow.
    for (int i = 3; i >= 1; --i) {
        if (i < glowWidth) {
            const TRing& ring = glow[i - 1];
            platform::SetColor(ring.r, ring.g, ring.b);
            platform::SetAlpha(ring.alpha);
            line(-1 - i);
            line(1 + i);
        }
    }
    platform::SetColor(235, 20, 20);
    platform::SetAlpha(1.0);
    line(-1);
    line(1);
    platform::SetColor(255, 235, 200);
    line(0);
    BoardView->RestoreGraphicsState();
}

// Needs the current map, because the beam ends one cell before whatever FindBeamEndX or
// FindBeamEndY reports.
void TLaser::ComputeBeam() {
    if (lit == 1) {
        beamFirstX = beamFirstY = beamLastX = beamLastY = -1;
        return;
    }
    beamFirstX = x + TTileMap::DirX(facing);
    beamFirstY = y + TTileMap::DirY(facing);
    const int s = kCell;
    // Example for facing 1: a laser at (5, 5) with a wall at (5, 2) gets first cell (5, 4) and
    // last cell (5, 3), since the search returns 2 and one is added. Its line runs at x = 264 from
    // y = 239 up to y = 144.
    switch (facing) {
        case 1:
            beamLastX = x;
            beamLastY = FindBeamEndY() + 1;
            lineX1 = beamFirstX * s + s / 2;
            lineY1 = beamFirstY * s + s - 1;
            lineX2 = beamFirstX * s + s / 2;
            lineY2 = beamLastY * s;
            break;
        case 2:
            beamLastX = FindBeamEndX() - 1;
            beamLastY = y;
            lineX1 = beamFirstX * s;
            lineY1 = beamFirstY * s + s / 2;
            lineX2 = beamLastX * s + s - 1;
            lineY2 = beamFirstY * s + s / 2;
            break;
        case 3:
            beamLastX = x;
            beamLastY = FindBeamEndY() - 1;
            lineX1 = beamFirstX * s + s / 2 - 1;
            lineY1 = beamFirstY * s;
            lineX2 = beamFirstX * s + s / 2 - 1;
            lineY2 = beamLastY * s + s - 1;
            break;
        case 4:
            beamLastX = FindBeamEndX() + 1;
            beamLastY = y;
            lineX1 = beamFirstX * s + s;
            lineY1 = beamFirstY * s + s / 2 - 1;
            lineX2 = beamLastX * s;
            lineY2 = beamFirstY * s + s / 2 - 1;
            break;
        default:
            // A facing the files never use: no beam at all.
            beamLastX = beamFirstX = beamLastY = beamFirstY = -1;
            break;
    }
}

// Returns the column of the first cell that stops the beam, or the column just outside the map, -1
// or the width, if nothing does. ComputeBeam steps back one cell from either result alike, so a
// beam that meets nothing ends on the rim.
int TLaser::FindBeamEndX() const {
    const int step = TTileMap::DirX(facing);
    // A facing without a horizontal part would keep the loop below on one cell forever.
    if (step == 0) {
        return x;
    }
    const TTileMap& map = CurrentLevel->GetMap();
    int c = x + step;
    while (true) {
        // A laser on the rim facing outwards starts the search outside the map, so the bounds are
        // tested before the cell is read.
        if (map.InBounds(c, y) && map.StopsBeam(c, y)) {
            return c;
        }
        c += step;
        if (c < 0) {
            return -1;
        }
        if (c >= map.GetWidth()) {
            return map.GetWidth();
        }
    }
}

// Same search as FindBeamEndX along a column, with -1 or the map height when nothing stops the
// beam.
int TLaser::FindBeamEndY() const {
    const int step = TTileMap::DirY(facing);
    if (step == 0) {
        return y;
    }
    const TTileMap& map = CurrentLevel->GetMap();
    int r = y + step;
    while (true) {
        if (map.InBounds(x, r) && map.StopsBeam(x, r)) {
            return r;
        }
        r += step;
        if (r < 0) {
            return -1;
        }
        if (r >= map.GetHeight()) {
            return map.GetHeight();
        }
    }
}
