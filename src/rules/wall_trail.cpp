/*
 * Turns the cells a robot enters into wall pieces on the object layer. Visit remembers the cell
 * first, then chooses its piece from the trail; on the way ShapeTrail may also rewrite the
 * previous cell, whose shape is known only once the next step is.
 */
#include "rules/wall_trail.h"

#include <cstdlib>

#include "rules/tile_map.h"

namespace {
enum { Left = 106, Right = 107, Up = 108, Down = 109 };
}

void TWallTrail::Visit(TTileMap& map, int x, int y) {
    Remember(x, y);
    PlacePiece(map, x, y, ChoosePiece(map));
}

void TWallTrail::Remember(int x, int y) {
    int n = RememberedCount();
    if (n >= 1) {
        const int lx = trailX[n - 1];
        const int ly = trailY[n - 1];
        if (x == lx && y == ly) {
            return;
        }
        // A jump of more than one cell cannot be joined up, so the trail restarts and this cell
        // gets the single piece 4.
        if (std::abs(x - lx) > 1 || std::abs(y - ly) > 1) {
            Forget();
            n = 0;
        }
    }
    if (n < 3) {
        trailX[n] = x;
        trailY[n] = y;
    } else {
        trailX = {trailX[1], trailX[2], x};
        trailY = {trailY[1], trailY[2], y};
    }
}

void TWallTrail::Forget() {
    trailX.fill(0);
    trailY.fill(0);
}

int TWallTrail::RememberedCount() const {
    for (int i = 0; i < 3; ++i) {
        // The pair (0, 0) marks a free slot, so that cell itself can never count as remembered.
        if (trailX[i] == 0 && trailY[i] == 0) {
            return i;
        }
    }
    return 3;
}

int TWallTrail::ChoosePiece(TTileMap& map) {
    return RememberedCount() < 2 ? 4 : ShapeTrail(map);
}

int TWallTrail::MoveSymbol(int a, int b) const {
    if (trailX[a] == trailX[b]) {
        return trailY[b] > trailY[a] ? Down : Up;
    }
    return trailX[b] > trailX[a] ? Right : Left;
}

int TWallTrail::ShapeTrail(TTileMap& map) {
    const int n = RememberedCount();
    if (n <= 1) {
        return 0;
    }
    if (n == 2) {
        const int m = MoveSymbol(0, 1);
        const int piece = (m == Up || m == Down) ? 4 : 2;
        PlacePiece(map, trailX[0], trailY[0], piece);
        return piece;
    }
    const int m1 = MoveSymbol(0, 1);
    const int m2 = MoveSymbol(1, 2);
    struct TShape {
        int first, second, corner, result;
    };
    static const TShape shapes[] = {
        {Up, Up, 4, 4},      {Down, Down, 4, 4}, {Left, Left, 2, 2}, {Right, Right, 2, 2},
        {Right, Down, 3, 4}, {Right, Up, 6, 4},  {Left, Up, 5, 4},   {Left, Down, 1, 4},
        {Down, Right, 5, 2}, {Down, Left, 6, 2}, {Up, Right, 1, 2},  {Up, Left, 3, 2},
    };
    // Going (3, 3), (4, 3), (4, 4) is Right then Down: the middle cell is rewritten as corner 3
    // and the new cell gets the vertical piece 4.
    for (const TShape& s : shapes) {
        if (s.first == m1 && s.second == m2) {
            PlacePiece(map, trailX[1], trailY[1], s.corner);
            return s.result;
        }
    }
    return 0;  // a reversal
}

void TWallTrail::PlacePiece(TTileMap& map, int x, int y, int piece) {
    map.Set(x, y, TTileMap::Object, piece);
}
