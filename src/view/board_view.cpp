/*
 * Paints a level back to front, so that whatever comes later covers what came before, and puts the
 * frame on top in screen coordinates. DrawBoard works wholly from the level it is given, while
 * Draw and the window calls go to CurrentLevel. Positions are worked out from the window's first
 * whole cell; the part of a cell it has scrolled is applied once, through the drawing origin.
 * Graphics settings are global, so the helpers that change them put them back.
 */
#include "view/board_view.h"

#include <algorithm>

#include "assets/assets.h"
#include "rules/level.h"
#include "view/tile_graphics.h"
#include "view/view_globals.h"

namespace {
// Map pixels to view pixels of the given level's window.
int ToViewX(const TLevel& level, int pixels) {
    // The scroll shift within a cell is left out, because DrawBoard puts it into the drawing
    // origin and it would otherwise count twice. With first column 3, map pixel 240 becomes 240 -
    // 3 * 48 = 96.
    return pixels - level.GetWindow().GetFirstColumn() * TBoardWindow::CellSize;
}
int ToViewY(const TLevel& level, int pixels) {
    return pixels - level.GetWindow().GetFirstRow() * TBoardWindow::CellSize;
}
}  // namespace

int TBoardView::GetFirstColumn() const {
    return CurrentLevel ? CurrentLevel->GetWindow().GetFirstColumn() : 0;
}
int TBoardView::GetFirstRow() const {
    return CurrentLevel ? CurrentLevel->GetWindow().GetFirstRow() : 0;
}
int TBoardView::GetShiftX() const {
    return CurrentLevel ? CurrentLevel->GetWindow().GetShiftX() : 0;
}
int TBoardView::GetShiftY() const {
    return CurrentLevel ? CurrentLevel->GetWindow().GetShiftY() : 0;
}
int TBoardView::GetScrollDirection() const {
    return CurrentLevel ? CurrentLevel->GetWindow().GetScrollDirection() : -1;
}
// A call made while there is no level is dropped, not kept for the next level. The same goes for
// the other window moves below.
void TBoardView::SetFirstColumn(int c) {
    if (CurrentLevel) {
        CurrentLevel->GetWindow().SetFirstColumn(c, CurrentLevel->GetMap());
    }
}
void TBoardView::SetFirstRow(int r) {
    if (CurrentLevel) {
        CurrentLevel->GetWindow().SetFirstRow(r, CurrentLevel->GetMap());
    }
}
void TBoardView::ScrollRight(int pixels) {
    if (CurrentLevel) {
        CurrentLevel->GetWindow().ScrollRight(pixels, CurrentLevel->GetMap());
    }
}
void TBoardView::ScrollLeft(int pixels) {
    if (CurrentLevel) {
        CurrentLevel->GetWindow().ScrollLeft(pixels);
    }
}
void TBoardView::ScrollDown(int pixels) {
    if (CurrentLevel) {
        CurrentLevel->GetWindow().ScrollDown(pixels, CurrentLevel->GetMap());
    }
}
void TBoardView::ScrollUp(int pixels) {
    if (CurrentLevel) {
        CurrentLevel->GetWindow().ScrollUp(pixels);
    }
}

int TBoardView::GetOffsetX() const {
    return CurrentLevel ? GetOffsetX(*CurrentLevel) : 0;
}

int TBoardView::GetOffsetY() const {
    return CurrentLevel ? GetOffsetY(*CurrentLevel) : 0;
}

int TBoardView::GetOffsetX(const TLevel& level) const {
    // The leftover width is split between both sides: a map of 10 columns leaves 768 - 480 = 288
    // pixels, so 144. A map of 20 columns would give -96, which max turns into 0.
    return std::max(0, (visibleWidth - level.GetMap().GetWidth() * cellSize) / 2);
}

int TBoardView::GetOffsetY(const TLevel& level) const {
    return std::max(0, (visibleHeight - level.GetMap().GetHeight() * cellSize) / 2);
}

void TBoardView::Draw() {
    if (CurrentLevel) {
        DrawBoard(*CurrentLevel);
    } else {
        platform::ClearScreen();
    }
    DrawFrame(CurrentLevel && CurrentLevel->GetPlayer().GetPaused() != 0);
}

void TBoardView::DrawBoard(const TLevel& level) {
    platform::ClearScreen();
    const TBoardWindow& window = level.GetWindow();
    // The origin moves cells and objects together. With an offset of 0 and a shift of 10 it is
    // -10, so the cell at x = 48 appears at 38.
    platform::SetOrigin(GetOffsetX(level) - window.GetShiftX(),
                        GetOffsetY(level) - window.GetShiftY());
    platform::SetViewport(0, 0, visibleWidth, visibleHeight);
    for (int layer = 0; layer < layerCount; ++layer) {
        if (layer == 1) {
            // Command tiles lie on the floor, under walls, doors and keys.
            DrawCommandTiles(level);
        }
        // The 18 cells each way are two more than the 768 visible pixels hold, so a window shifted
        // by part of a cell still has tiles for its right and lower edges.
        for (int column = 0; column < columns; ++column) {
            for (int row = 0; row < rows; ++row) {
                DrawCell(level, column, row, layer);
            }
        }
    }
    DrawBombs(level);
    DrawBeams(level);
    for (const auto& robot : level.GetRobots().GetList()) {
        DrawRobot(level, *robot);
    }
    DrawPlayer(level);
    DrawCellEffects(level);
    // The frame and its texts are placed in screen pixels, so the board's origin and smaller
    // viewport must be gone before they are drawn.
    platform::SetOrigin(0, 0);
    platform::SetViewport(0, 0, 1024, 768);
}

void TBoardView::DrawFrame(bool paused) {
    if (Assets) {
        if (auto frame = Assets->GetGameFrame()) {
            platform::DrawImage(*frame, 0, 0);
        }
    }
    if (paused) {
        if (auto button = Assets ? Assets->GetScrollButton() : nullptr) {
            platform::DrawImage(*button, 353, 0);
            // One picture serves all four edges, turned a quarter further each time. The rotation
            // stays set until changed, hence the reset to 0 at the end.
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

// Column and row count from the window's first cell. The order of the tests matters: laser codes
// are remapped before a picture is chosen, and the water test holds for layer 0 alone. So code 12
// lies over water on layer 0 but becomes still picture 2 on layer 2.
void TBoardView::DrawCell(const TLevel& level, int column, int row, int layer) {
    if (!TileGraphics) {
        return;
    }
    const TBoardWindow& window = level.GetWindow();
    int code =
        level.GetMap().Get(window.GetFirstColumn() + column, window.GetFirstRow() + row, layer);
    if (code == 0) {
        return;
    }
    if (layer == 2) {
        // Bombs are drawn from the bomb list, and 129 and 131 are the one-shot animations
        // the cell effects play over a cell.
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

// The animated water goes first and the tile over it at three quarters opacity, so the water shows
// through. The state is restored so that the next cells are not see-through too. TileGraphics is
// used unchecked here; DrawCell has tested it.
void TBoardView::DrawOverWater(int x, int y, int code) {
    TileGraphics->DrawAnimatedTile(x, y, 129, 0);
    SaveGraphicsState();
    platform::SetBlend(platform::TBlend::Alpha);
    platform::SetAlpha(0.75);
    TileGraphics->DrawTile(x, y, code, 0);
    RestoreGraphicsState();
}

void TBoardView::DrawCommandTiles(const TLevel& level) {
    const auto image = Assets ? Assets->GetCommandImage() : nullptr;
    if (!image) {
        return;
    }
    for (const TCommandTile& tile : level.GetCommandTiles().GetTiles()) {
        const int sx = ToViewX(level, tile.GetX() * cellSize);
        const int sy = ToViewY(level, tile.GetY() * cellSize);
        if (!IsOnBoard(sx, sy)) {
            continue;
        }
        // Frame 0 is the empty tile and the command's own frame goes over it. Frames count from 0,
        // so a strip of 9 frames accepts commands 1 to 8.
        platform::DrawImage(*image, sx, sy, 0);
        // A command byte naming no picture in the strip keeps just the empty tile.
        const int command = tile.GetCommand();
        if (command >= 1 && command < image->GetFrameCount()) {
            platform::DrawImage(*image, sx, sy, command);
        }
    }
}

void TBoardView::DrawBombs(const TLevel& level) {
    if (!TileGraphics) {
        return;
    }
    // A lit bomb is drawn by its fuse animation, one of the cell effects.
    for (const auto& bomb : level.GetBombs().GetList()) {
        if (bomb->GetState() == 2) {
            continue;
        }
        const int sx = ToViewX(level, bomb->GetColumn() * cellSize);
        const int sy = ToViewY(level, bomb->GetRow() * cellSize);
        if (IsOnBoard(sx, sy)) {
            TileGraphics->DrawTile(sx, sy, 6, 2);
        }
    }
}

void TBoardView::DrawBeams(const TLevel& level) {
    for (const auto& laser : level.GetLasers().GetItems()) {
        DrawBeam(level, *laser, level.GetLasers().GetGlowWidth());
    }
}

void TBoardView::DrawBeam(const TLevel& level, const TLaser& laserRef, int glowWidth) {
    const TLaser* laser = &laserRef;
    {
        if (laser->GetLit() == 1) {
            return;
        }
        int x1 = ToViewX(level, laser->GetLineX1());
        int x2 = ToViewX(level, laser->GetLineX2());
        int y1 = ToViewY(level, laser->GetLineY1());
        int y2 = ToViewY(level, laser->GetLineY2());
        if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0)) {
            return;
        }
        // Ends outside the window are pulled to its edges: x1 = -96 with x2 = 300 is drawn from 0
        // to 300. A horizontal or vertical beam stays straight, since both ends share the
        // coordinate across it and are clamped alike.
        x1 = std::clamp(x1, 0, visibleWidth);
        x2 = std::clamp(x2, 0, visibleWidth);
        y1 = std::clamp(y1, 0, visibleHeight);
        y2 = std::clamp(y2, 0, visibleHeight);

        SaveGraphicsState();
        platform::SetBlend(platform::TBlend::Light);
        platform::SetColor(255, 128, 128);
        platform::SetAlpha(0.8);
        platform::DrawLine(x1, y1, x2, y2);
        struct TRing {
            int red;
            double alpha;
        };
        // The glow fades outwards; its width breathes with the lasers' shimmer.
        static constexpr TRing rings[] = {{230, 0.6}, {205, 0.3}, {180, 0.2}};
        const int facing = laser->GetFacing();
        const bool vertical = facing == 1 || facing == 3;
        // The core line counts as the first step of the width: a glow width of 1 adds no ring, 3
        // adds two, and 4 or more adds all three. The limit of 3 also keeps i - 1 inside rings.
        for (int i = 1; i < glowWidth && i <= 3; ++i) {
            platform::SetColor(rings[i - 1].red, 128, 128);
            platform::SetAlpha(rings[i - 1].alpha);
            for (int side : {-i, i}) {
                if (vertical) {
                    platform::DrawLine(x1 + side, y1, x2 + side, y2);
                } else {
                    platform::DrawLine(x1, y1 + side, x2, y2 + side);
                }
            }
        }
        RestoreGraphicsState();
    }
}

void TBoardView::DrawRobot(const TLevel& level, const TRobot& robot) {
    // A kind or facing that no level should hold has no picture in the strip.
    const int kind = robot.GetKind();
    const int facing = robot.GetFacing();
    if (kind < 1 || kind > 7 || facing < 1 || facing > 4 || !Assets) {
        return;
    }
    const auto image = Assets->GetRobotImage();
    if (!image) {
        return;
    }
    // A robot's position is already in map pixels, so it is not multiplied by the cell size as the
    // player's and the bombs' are, and a robot can be drawn between two cells.
    const int sx = ToViewX(level, static_cast<int>(robot.GetX()));
    const int sy = ToViewY(level, static_cast<int>(robot.GetY()));
    if (IsOnBoard(sx, sy)) {
        platform::DrawImage(*image, sx, sy, robot.FrameIndex());
    }
}

void TBoardView::DrawPlayer(const TLevel& level) {
    if (!Assets) {
        return;
    }
    const TPlayer& player = level.GetPlayer();
    const auto image = Assets->GetPlayerImage(player.GetFacing());
    if (!image) {
        return;
    }
    const int sx = ToViewX(level, player.GetColumn() * cellSize);
    const int sy = ToViewY(level, player.GetRow() * cellSize);
    if (IsOnBoard(sx, sy)) {
        platform::DrawImage(*image, sx, sy);
    }
}

// Effects borrow the frames of the top layer's animated strip but bring their own frame number, so
// they run apart from the shared counters of the map's animated cells. A run starting at strip
// frame 20 and an effect at frame 3 give strip frame 23.
void TBoardView::DrawCellEffects(const TLevel& level) {
    if (!TileGraphics) {
        return;
    }
    const auto image = TileGraphics->GetAnimationImage(2);
    if (!image) {
        return;
    }
    const TBoardWindow& window = level.GetWindow();
    for (const auto& effect : level.GetCellEffects().GetList()) {
        const int first = TileGraphics->GetFirstFrame(effect->GetKind(), 2);
        if (first < 0) {
            continue;
        }
        if (effect->GetX() - window.GetFirstColumn() > 15 ||
            effect->GetY() - window.GetFirstRow() > 15) {
            continue;
        }
        const int sx = ToViewX(level, effect->GetX() * cellSize);
        const int sy = ToViewY(level, effect->GetY() * cellSize);
        platform::DrawImage(*image, sx, sy, first + effect->GetFrame());
    }
}

// There is one set of saved values, not a stack: a second save before the restore overwrites the
// first, so these pairs must not be nested. Origin and rotation are not covered.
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

// Takes the top left corner of a cell-sized picture, before the scroll shift, and is generous at
// the edges: x = -48 passes and -49 fails, 864 passes and 865 fails.
bool TBoardView::IsOnBoard(int x, int y) const {
    if ((x < 0 && x + cellSize < 0) || (y < 0 && y + cellSize < 0)) {
        return false;
    }
    return !(x > drawnWidth || y > drawnHeight);
}
