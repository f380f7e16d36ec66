#include "world/board_view.h"

#include <algorithm>

#include "platform/clock.h"
#include "world/level.h"

int TBoardView::LastFirstColumn() {
    return CurrentLevel ? std::max(0, CurrentLevel->GetMap().GetWidth() - 17) : 0;
}

int TBoardView::LastFirstRow() {
    return CurrentLevel ? std::max(0, CurrentLevel->GetMap().GetHeight() - 17) : 0;
}

void TBoardView::SetFirstColumn(int c) {
    firstColumn = std::clamp(c, 0, LastFirstColumn());
}

void TBoardView::SetFirstRow(int r) {
    firstRow = std::clamp(r, 0, LastFirstRow());
}

void TBoardView::UpdateAutoScroll() {
    if (scrollDirection == -1) {
        return;
    }
    const int64_t now = platform::Millis();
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
        if (scrollProgress == cellSize) {
            StopAutoScroll();
        }
        scrollLastTime = now;
    }
}

void TBoardView::Draw() {}
void TBoardView::DrawCell(int, int, int) {}
void TBoardView::DrawOverWater(int, int, int) {}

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
    scrollDirection = -1;
}
