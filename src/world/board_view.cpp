/*
 * Draws the current level through a window that this class keeps itself, as a first cell plus a
 * pixel shift within that cell. The scroll methods move the shift and carry into the first cell
 * when it crosses a cell border. An automatic scroll is begun by StartAutoScroll, advanced by
 * repeated calls of UpdateAutoScroll and ends after one cell. The level's objects draw themselves,
 * between the map layers and the frame.
 */
#include "world/board_view.h"

#include <algorithm>

#include "app/flyovers.h"
#include "assets/assets.h"
#include "objects/tile_graphics.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "world/app_links.h"
#include "world/level.h"

// The frame covers the window's outer cell ring, so the window may go one column further
// than "16 columns on the map": then the map's last open column shows in the window's last
// open column, and only the map's rim sits under the frame, as column 0 does on the left.
int TBoardView::LastFirstColumn() {
    // A map of 20 columns gives 4, so the window then covers columns 4 to 19. The 0 for small maps
    // also keeps the limits in SetFirstColumn in order, which std::clamp requires.
    return CurrentLevel ? std::max(0, CurrentLevel->GetMap().GetWidth() - 16) : 0;
}

int TBoardView::LastFirstRow() {
    return CurrentLevel ? std::max(0, CurrentLevel->GetMap().GetHeight() - 16) : 0;
}

int TBoardView::GetOffsetX() const {
    // Without a level the width counts as 0, so the offset is half the visible width.
    const int width = CurrentLevel ? CurrentLevel->GetMap().GetWidth() : 0;
    return std::max(0, (visibleWidth - width * cellSize) / 2);
}

int TBoardView::GetOffsetY() const {
    const int height = CurrentLevel ? CurrentLevel->GetMap().GetHeight() : 0;
    return std::max(0, (visibleHeight - height * cellSize) / 2);
}

void TBoardView::SetFirstColumn(int c) {
    firstColumn = std::clamp(c, 0, LastFirstColumn());
}

void TBoardView::SetFirstRow(int r) {
    firstRow = std::clamp(r, 0, LastFirstRow());
}

// Takes at most one step per call, however much time has passed, so a late call does not make the
// board jump. Directions 1 to 4 are down, left, up and right; -1 means no scroll is running.
void TBoardView::UpdateAutoScroll() {
    if (scrollDirection == -1) {
        return;
    }
    const int64_t now = platform::Millis();
    // A time of 0 marks a scroll that has just begun: the first call only starts the clock, and
    // the first step waits for the interval.
    if (scrollLastTime == 0) {
        scrollLastTime = now;
        return;
    }
    if (now - scrollLastTime > scrollInterval) {
        scrollProgress += scrollStep;
        switch (scrollDirection) {
            case 1:
                ScrollDown(scrollStep);
                break;
            case 2:
                ScrollLeft(scrollStep);
                break;
            case 3:
                ScrollUp(scrollStep);
                break;
            case 4:
                ScrollRight(scrollStep);
                break;
        }
        // The test is for equality, so scrollStep must divide the cell size: with cells of 48
        // pixels, steps of 8 stop after six, while steps of 10 would go from 40 to 50 and never
        // stop. Progress also counts steps the map's edge refused, so a scroll against the edge
        // still ends.
        if (scrollProgress == cellSize) {
            StopAutoScroll();
        }
        scrollLastTime = now;
    }
}

void TBoardView::Draw() {
    platform::ClearScreen();
    platform::SetOrigin(GetOffsetX() - shiftX, GetOffsetY() - shiftY);
    platform::SetViewport(0, 0, visibleWidth, visibleHeight);
    for (int layer = 0; layer < layerCount; ++layer) {
        if (layer == 1 && CurrentLevel) {
            // Command tiles lie on the floor, under walls, doors and keys.
            CurrentLevel->GetCommandTiles().DrawAll();
        }
        for (int column = 0; column < columns; ++column) {
            for (int row = 0; row < rows; ++row) {
                DrawCell(column, row, layer);
            }
        }
    }
    if (CurrentLevel) {
        CurrentLevel->GetBombs().DrawBombs();
        CurrentLevel->GetLasers().DrawBeams();
        CurrentLevel->GetRobots().DrawRobots();
        CurrentLevel->GetPlayer().Draw();
        CurrentLevel->GetCellEffects().DrawAll();
    }
    platform::SetOrigin(0, 0);
    platform::SetViewport(0, 0, 1024, 768);
    // Flyovers are drawn after the origin is reset, so they do not move with the board, and before
    // the frame, which covers them.
    if (App) {
        App->GetFlyovers().Draw();
    }
    if (Assets) {
        if (auto frame = Assets->GetGameFrame()) {
            platform::DrawImage(*frame, 0, 0);
        }
    }
    const bool paused = CurrentLevel && CurrentLevel->GetPlayer().GetPaused() != 0;
    if (paused) {
        if (auto button = Assets ? Assets->GetScrollButton() : nullptr) {
            platform::DrawImage(*button, 353, 0);
            platform::SetRotation(90);
            platform::DrawImage(*button, 768, 351);
            platform::SetRotation(180);
            platform::DrawImage(*button, 419, 768);
            platform::SetRotation(270);
            platform::DrawImage(*button, 0, 417);
        }
    } else {
        // Once under the top edge of the frame and once over its bottom edge.
        for (int top : {4, 732}) {
            platform::DrawText(353, top, "SPACEBAR");
            platform::DrawText(362, top + 9, "pauses");
            platform::DrawText(371, top + 18, "game");
        }
    }
    platform::SetRotation(0);
}

void TBoardView::DrawCell(int column, int row, int layer) {
    if (!CurrentLevel || !TileGraphics) {
        return;
    }
    int code = CurrentLevel->GetMap().Get(firstColumn + column, firstRow + row, layer);
    if (code == 0) {
        return;
    }
    if (layer == 2) {
        // Bombs draw themselves, and 129 and 131 are the one-shot animations the cell
        // effects play over a cell.
        if (code == 129 || code == 131 || code == 6) {
            return;
        }
        // Lasers 11..14 behave as lasers everywhere but the still set has only six
        // pictures: they look like the emitters 1..4, as the level previews show them.
        if (code >= 11 && code <= 14) {
            code -= 10;
        }
    }
    const int px = column * cellSize;
    const int py = row * cellSize;
    if (code >= 129) {
        TileGraphics->DrawAnimatedTile(px, py, code, layer);
    } else if (layer == 0 && (code == 8 || (code >= 12 && code <= 15))) {
        DrawOverWater(px, py, code);
    } else {
        TileGraphics->DrawTile(px, py, code, layer);
    }
}

void TBoardView::DrawOverWater(int x, int y, int code) {
    TileGraphics->DrawAnimatedTile(x, y, 129, 0);
    SaveGraphicsState();
    platform::SetBlend(platform::TBlend::Alpha);
    platform::SetAlpha(0.75);
    TileGraphics->DrawTile(x, y, code, 0);
    RestoreGraphicsState();
}

// Holds a single set of values, so a second save before the restore would lose the first.
void TBoardView::SaveGraphicsState() {
    savedColor = platform::GetColor();
    savedBlend = platform::GetBlend();
    savedAlpha = platform::GetAlpha();
    savedScaleX = platform::GetScaleX();
    savedScaleY = platform::GetScaleY();
    savedViewport = platform::GetViewport();
}

void TBoardView::RestoreGraphicsState() {
    platform::SetViewport(savedViewport.x, savedViewport.y, savedViewport.width,
                          savedViewport.height);
    platform::SetColor(savedColor.r, savedColor.g, savedColor.b);
    platform::SetBlend(savedBlend);
    platform::SetAlpha(savedAlpha);
    platform::SetScale(savedScaleX, savedScaleY);
}

// Only one cell is carried per call, so pixels must not exceed the cell size. With 48-pixel cells,
// a shift of 40 plus 16 becomes the next column and a shift of 8. The edge test works only at
// shift 0, so steps should divide the cell size to land there.
void TBoardView::ScrollRight(int pixels) {
    if (shiftX == 0 && firstColumn == LastFirstColumn()) {
        return;
    }
    shiftX += pixels;
    if (shiftX >= cellSize) {
        ++firstColumn;
        shiftX -= cellSize;
    }
}

// Borrows a whole cell before subtracting: from column 3 with shift 0, 8 pixels to the left give
// column 2 with shift 40. A shift of 4 would go to -4 without a borrow, and the next call would
// make that up.
void TBoardView::ScrollLeft(int pixels) {
    if (shiftX == 0 && firstColumn == 0) {
        return;
    }
    if (shiftX <= 0) {
        --firstColumn;
        shiftX += cellSize;
    }
    shiftX -= pixels;
}

void TBoardView::ScrollDown(int pixels) {
    if (shiftY == 0 && firstRow == LastFirstRow()) {
        return;
    }
    shiftY += pixels;
    if (shiftY >= cellSize) {
        ++firstRow;
        shiftY -= cellSize;
    }
}

void TBoardView::ScrollUp(int pixels) {
    if (shiftY == 0 && firstRow == 0) {
        return;
    }
    if (shiftY <= 0) {
        --firstRow;
        shiftY += cellSize;
    }
    shiftY -= pixels;
}

bool TBoardView::IsOnBoard(int x, int y) const {
    if ((x < 0 && x + cellSize < 0) || (y < 0 && y + cellSize < 0)) {
        return false;
    }
    return !(x > drawnWidth || y > drawnHeight);
}

// The first argument is ignored. A scroll already running is replaced and its progress forgotten.
// The player is marked as scrolling until StopAutoScroll clears the mark.
void TBoardView::StartAutoScroll(int, int direction) {
    if (CurrentLevel) {
        CurrentLevel->GetPlayer().SetScrolling(1);
    }
    scrollLastTime = 0;
    scrollDirection = direction;
    scrollProgress = 0;
}

void TBoardView::StopAutoScroll() {
    if (CurrentLevel) {
        CurrentLevel->GetPlayer().SetScrolling(0);
    }
    scrollLastTime = 0;
    scrollProgress = 0;
    // This is what makes UpdateAutoScroll return at once until the next start.
    scrollDirection = -1;
}
