/*
 * Places the window over the map as a first cell plus a pixel shift into it. StartAutoScroll marks
 * the player as scrolling, repeated UpdateAutoScroll calls move the window in small timed steps,
 * and StopAutoScroll releases the player once a full cell has been counted. The four Scroll
 * methods carry whole cells from the shift into the first column or row and stop at the map's
 * edges.
 */
#include "rules/board_window.h"

#include <algorithm>

#include "rules/player.h"
#include "rules/tile_map.h"

// The frame covers the window's outer cell ring, so the window may go one column further
// than "16 columns on the map": then the map's last open column shows in the window's last
// open column, and only the map's rim sits under the frame, as column 0 does on the left.
int TBoardWindow::LastFirstColumn(const TTileMap& map) {
    // A map narrower than the window would give a negative number here, and std::clamp in
    // SetFirstColumn needs an upper bound that is not below 0.
    return std::max(0, map.GetWidth() - 16);
}

int TBoardWindow::LastFirstRow(const TTileMap& map) {
    return std::max(0, map.GetHeight() - 16);
}

void TBoardWindow::SetFirstColumn(int c, const TTileMap& map) {
    firstColumn = std::clamp(c, 0, LastFirstColumn(map));
}

void TBoardWindow::SetFirstRow(int r, const TTileMap& map) {
    firstRow = std::clamp(r, 0, LastFirstRow(map));
}

bool TBoardWindow::InView(int column, int row) const {
    const int dx = column - firstColumn;
    const int dy = row - firstRow;
    return dx >= 0 && dx < VisibleCells && dy >= 0 && dy < VisibleCells;
}

void TBoardWindow::UpdateAutoScroll(int64_t now, const TTileMap& map, TPlayer& player) {
    if (scrollDirection == TDirection::None) {
        return;
    }
    // Zero means the clock has not started, so the first call after a start only notes the time.
    if (scrollLastTime == 0) {
        scrollLastTime = now;
        return;
    }
    if (now - scrollLastTime > scrollInterval) {
        // Counted even when the map's edge refuses the move, so the scroll still ends and frees
        // the player.
        scrollProgress += scrollStep;
        switch (scrollDirection) {
            case TDirection::Down:
                ScrollDown(scrollStep, map);
                break;
            case TDirection::Left:
                ScrollLeft(scrollStep);
                break;
            case TDirection::Up:
                ScrollUp(scrollStep);
                break;
            case TDirection::Right:
                ScrollRight(scrollStep, map);
                break;
            case TDirection::None:
                break;
        }
        // The test is for equality, so the step must divide the cell size: 12, 24, 36, 48 ends on
        // the fourth step.
        if (scrollProgress == CellSize) {
            StopAutoScroll(player);
        }
        scrollLastTime = now;
    }
}

void TBoardWindow::ScrollRight(int pixels, const TTileMap& map) {
    if (shiftX == 0 && firstColumn == LastFirstColumn(map)) {
        return;
    }
    shiftX += pixels;
    if (shiftX >= CellSize) {
        ++firstColumn;
        shiftX -= CellSize;
    }
}

void TBoardWindow::ScrollLeft(int pixels) {
    if (shiftX == 0 && firstColumn == 0) {
        return;
    }
    // Borrows a cell before subtracting: from column 5 with shift 0, 12 pixels left gives column 4
    // with shift 48, then 36.
    if (shiftX <= 0) {
        --firstColumn;
        shiftX += CellSize;
    }
    shiftX -= pixels;
}

void TBoardWindow::ScrollDown(int pixels, const TTileMap& map, int rowsPast) {
    // Only a map that fills the window has a last row at the window's foot.
    const int past = map.GetHeight() >= VisibleCells ? std::max(0, rowsPast) : 0;
    // Not a plain equality: when rowsPast drops back to 0 the window may still stand below its
    // usual last row, and must not go further down.
    if (shiftY == 0 && firstRow >= LastFirstRow(map) + past) {
        return;
    }
    shiftY += pixels;
    if (shiftY >= CellSize) {
        ++firstRow;
        shiftY -= CellSize;
    }
}

void TBoardWindow::ScrollUp(int pixels) {
    if (shiftY == 0 && firstRow == 0) {
        return;
    }
    if (shiftY <= 0) {
        --firstRow;
        shiftY += CellSize;
    }
    shiftY -= pixels;
}

void TBoardWindow::StartAutoScroll(TDirection direction, TPlayer& player) {
    player.SetScrolling(1);
    scrollLastTime = 0;
    scrollDirection = direction;
    scrollProgress = 0;
}

void TBoardWindow::StopAutoScroll(TPlayer& player) {
    player.SetScrolling(0);
    scrollLastTime = 0;
    scrollProgress = 0;
    scrollDirection = TDirection::None;
}

int32_t TBoardWindow::StoredScrollCode(TDirection windowMoves) {
    switch (windowMoves) {
        case TDirection::Down:
            return 1;
        case TDirection::Left:
            return 2;
        case TDirection::Up:
            return 3;
        case TDirection::Right:
            return 4;
        case TDirection::None:
            break;
    }
    return -1;
}
