/*
 * Works out the straight run of cells that a lit emitter shines over, answers whether a cell lies
 * in it and sets fire to what can burn there. ComputeBeam walks the map from the emitter to the
 * first cell that stops the beam and stores both ends; IsInBeam and BurnBeam only read those ends.
 * They are therefore right only if ComputeBeam has run since the last change of map, position or
 * lit state.
 */
#include "rules/laser.h"

#include "rules/level.h"

namespace {
constexpr int kCell = 48;
}

void TLaser::Toggle(TLevel& level) {
    // Lit is 1 for dark and 2 for shining; a value other than 1 turns dark here.
    if (lit == 1) {
        lit = 2;
        level.Sound(TSoundCue::LaserOn, x, y);
    } else {
        lit = 1;
    }
    level.GetLasers().RecomputeBeams(level);
}

bool TLaser::IsInBeam(int cx, int cy) const {
    // The ends are inclusive and ordered along the facing, so up and left compare them the other
    // way round. An empty beam, with its last cell behind the first, matches nothing.
    switch (GetFacing()) {
        case TDirection::Up:
            return cx == beamFirstX && beamLastY <= cy && cy <= beamFirstY;
        case TDirection::Down:
            return cx == beamFirstX && beamFirstY <= cy && cy <= beamLastY;
        case TDirection::Right:
            return cy == beamFirstY && beamFirstX <= cx && cx <= beamLastX;
        case TDirection::Left:
            return cy == beamFirstY && beamLastX <= cx && cx <= beamFirstX;
        case TDirection::None:
            break;
    }
    return false;
}

void TLaser::BurnBeam(TLevel& level) const {
    if (beamFirstX == beamLastX && beamFirstY == beamLastY) {
        return;
    }
    const int dx = StepX(GetFacing());
    const int dy = StepY(GetFacing());
    if (dx == 0 && dy == 0) {
        return;
    }
    TFireManager& fires = level.GetFires();
    int cx = beamFirstX;
    int cy = beamFirstY;
    // An empty beam has its last cell behind the first: walking from first towards last
    // must then visit nothing.
    const int steps = dx != 0 ? (beamLastX - beamFirstX) * dx : (beamLastY - beamFirstY) * dy;
    // Facing left from 5 to 2 gives (2 - 5) * -1 = 3 steps, which visits the four cells 5, 4, 3
    // and 2.
    for (int i = 0; i <= steps; ++i) {
        fires.Ignite(level, cx, cy);
        cx += dx;
        cy += dy;
    }
}

void TLaser::ComputeBeam(const TTileMap& map) {
    if (lit == 1) {
        // Only the cell ends are reset; the line ends keep the values of the last lit beam.
        beamFirstX = beamFirstY = beamLastX = beamLastY = -1;
        return;
    }
    beamFirstX = x + StepX(GetFacing());
    beamFirstY = y + StepY(GetFacing());
    const int s = kCell;
    switch (GetFacing()) {
        case TDirection::Up:
            beamLastX = x;
            beamLastY = FindBeamEndY(map) + 1;
            lineX1 = beamFirstX * s + s / 2;
            lineY1 = beamFirstY * s + s - 1;
            lineX2 = beamFirstX * s + s / 2;
            lineY2 = beamLastY * s;
            break;
        case TDirection::Right:
            beamLastX = FindBeamEndX(map) - 1;
            beamLastY = y;
            // The line ends count in 48ths of a cell. For a beam over columns 3 to 5 the line runs
            // from 3 * 48 = 144 to 5 * 48 + 47 = 287.
            lineX1 = beamFirstX * s;
            lineY1 = beamFirstY * s + s / 2;
            lineX2 = beamLastX * s + s - 1;
            lineY2 = beamFirstY * s + s / 2;
            break;
        case TDirection::Down:
            beamLastX = x;
            beamLastY = FindBeamEndY(map) - 1;
            lineX1 = beamFirstX * s + s / 2 - 1;
            lineY1 = beamFirstY * s;
            lineX2 = beamFirstX * s + s / 2 - 1;
            lineY2 = beamLastY * s + s - 1;
            break;
        case TDirection::Left:
            beamLastX = FindBeamEndX(map) + 1;
            beamLastY = y;
            lineX1 = beamFirstX * s + s;
            lineY1 = beamFirstY * s + s / 2 - 1;
            lineX2 = beamLastX * s;
            lineY2 = beamFirstY * s + s / 2 - 1;
            break;
        case TDirection::None:
            // A facing the files never use: no beam at all.
            beamLastX = beamFirstX = beamLastY = beamFirstY = -1;
            break;
    }
}

int TLaser::FindBeamEndX(const TTileMap& map) const {
    const int step = StepX(GetFacing());
    if (step == 0) {
        return x;
    }
    int c = x + step;
    // Returns the cell after the beam, not its last one: the stopping cell, or -1 or the width
    // when the beam leaves the board. On a board 20 wide a free beam to the right gives 20, and
    // ComputeBeam takes 19. The first cell may already be outside, hence the InBounds test.
    while (true) {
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

int TLaser::FindBeamEndY(const TTileMap& map) const {
    const int step = StepY(GetFacing());
    if (step == 0) {
        return y;
    }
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
