/*
 * Paints a level in three ways: DrawBoard shows the part inside the level's window, DrawFrame the
 * rim with its key labels, and DrawPicture the whole map at a chosen cell size. DrawBoard first
 * sets an origin that holds the centring offset and the scroll shift, and its helpers then give
 * positions relative to the window's first cell. They paint from the floor upwards, so their order
 * decides what covers what. The saved sign and the cause of death are kept between draws until
 * ClearFeedback. The functions at the end convert between map pixels, screen pixels and cells with
 * the same offsets.
 */
#include "view/board_view.h"

#include <algorithm>

#include "assets/assets.h"
#include "platform/clock.h"
#include "rules/level.h"
#include "view/cell_picture.h"
#include "view/graphics_state.h"
#include "view/tile_graphics.h"
#include "platform/language.h"

using platform::Format;

namespace {
// Map pixels to view pixels of the given level's window.
int ToViewX(const TLevel& level, int pixels) {
    // With 48-pixel cells and a first column of 3, map pixel 240 becomes 96. The scroll shift is
    // left out here because DrawBoard puts it into the origin.
    return pixels - level.GetWindow().GetFirstColumn() * TBoardWindow::CellSize;
}
int ToViewY(const TLevel& level, int pixels) {
    return pixels - level.GetWindow().GetFirstRow() * TBoardWindow::CellSize;
}
}  // namespace

// Centres a map narrower than the view: 480 pixels of map in a view of 720 leave 120 on the left.
// A wider map would give a negative margin, which is raised to 0 so that it starts at the edge.
int TBoardView::GetOffsetX(const TLevel& level) const {
    return std::max(0, (visibleWidth - level.GetMap().GetWidth() * cellSize) / 2);
}

int TBoardView::GetOffsetY(const TLevel& level) const {
    return std::max(0, (visibleHeight - level.GetMap().GetHeight() * cellSize) / 2);
}

void TBoardView::DrawBoard(const TLevel& level) {
    platform::ClearScreen();
    const TBoardWindow& window = level.GetWindow();
    // Taking the shift off the origin slides the whole board by part of a cell while the cells are
    // still drawn at whole multiples of the cell size. MapToScreenX and CellAtScreen repeat this
    // sum and must change along with it.
    platform::SetOrigin(GetOffsetX(level) - window.GetShiftX(),
                        GetOffsetY(level) - window.GetShiftY());
    platform::SetViewport(0, 0, visibleWidth, visibleHeight);
    for (int layer = 0; layer < layerCount; ++layer) {
        if (layer == 1) {
            // Command tiles lie on the floor, under walls, doors and keys.
            DrawCommandTiles(level);
        }
        for (int column = 0; column < columns; ++column) {
            for (int row = 0; row < rows; ++row) {
                DrawCell(level, column, row, layer);
            }
        }
    }
    // Moving things come after the map layers so that they cover them. Beams go under robots and
    // the player, and cell effects lie over everything else on the board.
    DrawBombs(level);
    DrawBeams(level);
    for (const auto& robot : level.GetRobots().GetList()) {
        DrawRobot(level, *robot);
    }
    DrawPlayer(level);
    DrawCellEffects(level);
    // Later drawing, such as the frame at 0, 0, counts from the screen's corner, so the board's
    // origin and viewport must not stay set.
    platform::SetOrigin(0, 0);
    platform::SetViewport(0, 0, 1024, 768);
}

void TBoardView::DrawFrame(bool paused) {
    if (auto frame = assets.GetGameFrame()) {
        platform::DrawImage(*frame, 0, 0);
    }
    // The keys of play, along the top and bottom rims either side of their middle (where
    // the pause texts or the scroll buttons are): three short lines each, centred there.
    struct TRimLabel {
        bool paused;
        int centre;
        int top;
        std::string lines[3];
    };
    // The table below is built anew on each call, so a changed key name shows at the next draw.
    const TRimKeys& k = rimKeys;
    // Each label is a key and a short sentence in two lines; a translator keeps them short.
    const TRimLabel labels[] = {
        {false, 244, 4, {Format(C_("rim", "hold %s"), k.fast), C_("rim", "runs"), C_("rim", "fast")}},
        {false, 524, 4, {Format(C_("rim", "hold %s"), k.rewind), C_("rim", "runs"), C_("rim", "back")}},
        {false, 244, 732, {k.restart, C_("rim", "restarts"), C_("rim", "level")}},
        {false, 524, 732, {k.menu, C_("rim", "leaves"), C_("rim", "level")}},
        {true, 244, 4, {k.step, C_("rim", "a frame"), C_("rim", "on")}},
        {true, 524, 4, {k.rewind, C_("rim", "a frame"), C_("rim", "back")}},
        {true, 244, 732, {k.scroll, C_("rim", "scroll"), C_("rim", "the view")}},
        {true, 524, 732, {k.pause, C_("rim", "goes"), C_("rim", "on")}},
        {true, 600, 4, {k.hint, C_("rim", "a hint"), C_("rim", "from here")}},
    };
    for (const TRimLabel& label : labels) {
        if (label.paused != paused) {
            continue;
        }
        // Lines stand 9 pixels apart, so a label with top 732 has its lines at 732, 741 and 750.
        // Half the text width is taken off to centre each line by itself.
        for (int i = 0; i < 3; ++i) {
            platform::DrawText(label.centre - platform::TextWidth(label.lines[i]) / 2,
                               label.top + 9 * i, label.lines[i]);
        }
    }
    if (paused) {
        // One picture serves four edges. A rotation stays in force until the next one is set, and
        // the turned copies start from other corners: 353, 0 upright, but 419, 768 at 180 degrees.
        if (auto button = assets.GetScrollButton()) {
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
        // Centred where "SPACEBAR pauses game" always stood.
        for (int top : {4, 732}) {
            const std::string lines[3] = {k.pause, C_("rim", "pauses"), C_("rim", "game")};
            for (int i = 0; i < 3; ++i) {
                // The name SPACEBAR gets a fixed stagger, with lines starting at 353, 362 and 371.
                // Any other key name has each line centred on 384.
                const int left =
                    k.pause == "SPACEBAR" ? 353 + 9 * i : 384 - platform::TextWidth(lines[i]) / 2;
                platform::DrawText(left, top + 9 * i, lines[i]);
            }
        }
    }
    // The last scroll button leaves 270 degrees set, which would turn whatever is drawn next.
    platform::SetRotation(0);
}

// Column and row count from the window's first cell. Where the window reaches past the map, Get
// gives code 0, so no bounds test is needed here.
void TBoardView::DrawCell(const TLevel& level, int column, int row, int layer) {
    const TBoardWindow& window = level.GetWindow();
    const int code =
        level.GetMap().Get(window.GetFirstColumn() + column, window.GetFirstRow() + row, layer);
    if (!IsDrawnFromItsList(code, layer)) {
        DrawCellPicture(tiles, column * cellSize, row * cellSize, CellPictureOf(code, layer));
    }
}

// Draws the map without the window: x and y are the picture's top left corner and cellPixels the
// size of a cell in it. Beams, cell effects and the saved sign are left out, and a dead player
// looks like a live one.
void TBoardView::DrawPicture(const TLevel& level, int x, int y, int cellPixels) {
    const TGraphicsState saved;
    // Pictures are scaled about their own top left corner: positions are given in the
    // picture's pixels.
    const double scale = static_cast<double>(cellPixels) / cellSize;
    // Cells of 12 pixels against 48 give a scale of 0.25. The scale shrinks the pictures alone;
    // the positions below are already worked out in cellPixels.
    platform::SetScale(scale, scale);
    const TTileMap& map = level.GetMap();
    const auto commands = assets.GetCommandImage();
    for (int layer = 0; layer < map.GetLayers(); ++layer) {
        // As in DrawBoard, command tiles go between the ground and the objects. A map with a
        // single layer never gets here and shows none.
        if (layer == 1 && commands) {
            for (const TCommandTile& tile : level.GetCommandTiles().GetTiles()) {
                const int px = x + tile.GetX() * cellPixels;
                const int py = y + tile.GetY() * cellPixels;
                platform::DrawImage(*commands, px, py, 0);
                const int command = tile.GetCommand();
                if (command >= 1 && command < commands->GetFrameCount()) {
                    platform::DrawImage(*commands, px, py, command);
                }
            }
        }
        for (int column = 0; column < map.GetWidth(); ++column) {
            for (int row = 0; row < map.GetHeight(); ++row) {
                const int code = map.Get(column, row, layer);
                const int px = x + column * cellPixels;
                const int py = y + row * cellPixels;
                if (!IsDrawnFromItsList(code, layer)) {
                    DrawCellPicture(tiles, px, py, CellPictureOf(code, layer));
                }
            }
        }
    }
    // Bombs in state 2 are drawn too, unlike in DrawBombs, because the effects that stand for them
    // there are not part of this picture.
    for (const auto& bomb : level.GetBombs().GetList()) {
        tiles.DrawTile(x + bomb->GetColumn() * cellPixels, y + bomb->GetRow() * cellPixels, 6, 2);
    }
    if (const auto robots = assets.GetRobotImage()) {
        for (const auto& robot : level.GetRobots().GetList()) {
            // Checked before RobotPictureOf is asked, so that a robot without a picture in the
            // strip is passed over.
            if (robot->GetKind() < 1 || robot->GetKind() > 7 ||
                robot->GetFacing() == TDirection::None) {
                continue;
            }
            // Robot positions are in map pixels and may lie between cells. Scaling comes before
            // the cut to a whole number: at a scale of 0.25, pixel 120 lands 30 from the left
            // edge.
            platform::DrawImage(*robots, x + static_cast<int>(robot->GetX() * scale),
                                y + static_cast<int>(robot->GetY() * scale),
                                RobotPictureOf(*robot));
        }
    }
    const TPlayer& player = level.GetPlayer();
    if (const auto image = assets.GetPlayerImage(DirectionNumber(player.GetFacing()))) {
        platform::DrawImage(*image, x + player.GetColumn() * cellPixels,
                            y + player.GetRow() * cellPixels);
    }
    // Puts the scale back, which would otherwise shrink whatever the caller draws next.
    saved.Restore();
}

void TBoardView::DrawCommandTiles(const TLevel& level) {
    const auto image = assets.GetCommandImage();
    if (!image) {
        return;
    }
    for (const TCommandTile& tile : level.GetCommandTiles().GetTiles()) {
        const int sx = ToViewX(level, tile.GetX() * cellSize);
        const int sy = ToViewY(level, tile.GetY() * cellSize);
        // The list covers the whole level, so tiles away from the window are dropped here.
        if (!IsOnBoard(sx, sy)) {
            continue;
        }
        platform::DrawImage(*image, sx, sy, 0);
        // A command byte naming no picture in the strip keeps just the empty tile.
        const int command = tile.GetCommand();
        if (command >= 1 && command < image->GetFrameCount()) {
            platform::DrawImage(*image, sx, sy, command);
        }
    }
}

void TBoardView::DrawBombs(const TLevel& level) {
    // A lit bomb is drawn by its fuse animation, one of the cell effects.
    for (const auto& bomb : level.GetBombs().GetList()) {
        if (bomb->GetState() == 2) {
            continue;
        }
        const int sx = ToViewX(level, bomb->GetColumn() * cellSize);
        const int sy = ToViewY(level, bomb->GetRow() * cellSize);
        if (IsOnBoard(sx, sy)) {
            tiles.DrawTile(sx, sy, 6, 2);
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
        // A value of 1 means that no beam is drawn; any other value goes on.
        if (laser->GetLit() == 1) {
            return;
        }
        int x1 = ToViewX(level, laser->GetLineX1());
        int x2 = ToViewX(level, laser->GetLineX2());
        int y1 = ToViewY(level, laser->GetLineY1());
        int y2 = ToViewY(level, laser->GetLineY2());
        // Without this test, the clamp below would pull a beam lying wholly left of or above the
        // window onto its edge: ends at -96 and -48 would both become 0 and show a line there.
        if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0)) {
            return;
        }
        // Cuts the beam to the view: ends at -96 and 144 become 0 and 144.
        x1 = std::clamp(x1, 0, visibleWidth);
        x2 = std::clamp(x2, 0, visibleWidth);
        y1 = std::clamp(y1, 0, visibleHeight);
        y2 = std::clamp(y2, 0, visibleHeight);

        const TGraphicsState saved;
        // A lit beam must read as danger on every floor, the white ones too: an added light
        // washes out to white there, so the beam is painted over the floor instead, a deep
        // red body around a hot core, with a glow whose width breathes with the shimmer.
        platform::SetBlend(platform::TBlend::Alpha);
        const bool vertical = IsVertical(laser->GetFacing());
        // Draws the beam's line moved sideways by some pixels, along x for a vertical beam and
        // along y for a horizontal one. Thickness is built from several such lines.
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
        // Paints from the outer ring inwards, skipping rings the current width does not reach. A
        // width of 3 leaves out ring 3 and puts ring 2 at offsets -3 and 3 and ring 1 at -2 and 2;
        // a width of 1 gives no glow.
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
        // The rings leave a low alpha behind, so it must go back to full before the body at -1 and
        // 1 and the core at 0.
        platform::SetAlpha(1.0);
        line(-1);
        line(1);
        platform::SetColor(255, 235, 200);
        line(0);
        saved.Restore();
    }
}

void TBoardView::DrawRobot(const TLevel& level, const TRobot& robot) {
    // A kind or facing that no level should hold has no picture in the strip.
    const int kind = robot.GetKind();
    const int facing = DirectionNumber(robot.GetFacing());
    if (kind < 1 || kind > 7 || facing < 1 || facing > 4) {
        return;
    }
    const auto image = assets.GetRobotImage();
    if (!image) {
        return;
    }
    // The position is cut to whole pixels before the window is taken off, so robots move over the
    // board in whole pixels.
    const int sx = ToViewX(level, static_cast<int>(robot.GetX()));
    const int sy = ToViewY(level, static_cast<int>(robot.GetY()));
    if (IsOnBoard(sx, sy)) {
        platform::DrawImage(*image, sx, sy, RobotPictureOf(robot));
    }
}

void TBoardView::DrawPlayer(const TLevel& level) {
    const TPlayer& player = level.GetPlayer();
    const auto image = assets.GetPlayerImage(DirectionNumber(player.GetFacing()));
    if (!image) {
        return;
    }
    // Drawn before the player so that it lies beneath, and before the position test, because the
    // save point may be in view when the player is not.
    DrawSavedSign(level);
    const int sx = ToViewX(level, player.GetColumn() * cellSize);
    const int sy = ToViewY(level, player.GetRow() * cellSize);
    if (!IsOnBoard(sx, sy)) {
        return;
    }
    if (player.GetDead() == 0) {
        platform::DrawImage(*image, sx, sy);
        return;
    }
    // The picture tells what happened: scorched by a beam, blackened by a blast, flattened
    // by a robot, blue from the water, red from the fire.
    const TGraphicsState saved;
    // The colour set here tints the player's picture. Robot has no case of its own and takes the
    // grey of the default.
    switch (deathCause) {
        case TDeathCause::Beam:
            platform::SetColor(255, 110, 70);
            break;
        case TDeathCause::Explosion:
            platform::SetColor(80, 70, 60);
            break;
        case TDeathCause::Water:
            platform::SetColor(90, 140, 255);
            break;
        case TDeathCause::Fire:
            platform::SetColor(255, 80, 40);
            break;
        default:
            platform::SetColor(190, 190, 190);
            break;
    }
    // With 48-pixel cells, the flattened picture is 56 wide and 24 high. It starts 4 pixels
    // further left and half a cell down, so its lower edge stays on the cell's.
    if (deathCause == TDeathCause::Robot) {
        platform::DrawImageStretched(*image, sx - 4, sy + cellSize / 2, cellSize + 8,
                                     cellSize / 2);
    } else {
        platform::DrawImage(*image, sx, sy);
    }
    // A red cross over the cell, whatever the cause.
    platform::SetColor(230, 30, 30);
    platform::SetBlend(platform::TBlend::Alpha);
    platform::SetAlpha(1.0);
    // Three lines side by side make each stroke of the cross thick; their ends stay about 8 pixels
    // inside the cell.
    for (int k = -1; k <= 1; ++k) {
        platform::DrawLine(sx + 8 + k, sy + 8, sx + cellSize - 8 + k, sy + cellSize - 8);
        platform::DrawLine(sx + cellSize - 8 + k, sy + 8, sx + 8 + k, sy + cellSize - 8);
    }
    saved.Restore();
}

// Just notes the cell and the time; DrawSavedSign shows the sign at later draws. The time must
// come from platform::Millis, the clock it is compared with there.
void TBoardView::ShowSavedSign(int column, int row, int64_t now) {
    savedTime = now;
    savedColumn = column;
    savedRow = row;
}

void TBoardView::ClearFeedback() {
    deathCause = TDeathCause::None;
    // A negative time means no sign, which is why SavedSignShowing tests for it first. 0 is a
    // valid time.
    savedTime = -1;
}

bool TBoardView::SavedSignShowing(int64_t now) const {
    return savedTime >= 0 && now - savedTime <= SavedSignMs;
}

void TBoardView::DrawSavedSign(const TLevel& level) {
    const int64_t now = platform::Millis();
    if (!SavedSignShowing(now)) {
        return;
    }
    // A green ring widening out of the save point's cell, and a tag over it.
    const int sx = ToViewX(level, savedColumn * cellSize);
    const int sy = ToViewY(level, savedRow * cellSize);
    // Runs from 0 to 1 over the sign's life. Halfway through, the ring has alpha 0.5 and stands 8
    // pixels outside the cell; at the end it is fully faded and 16 pixels out.
    const double t = double(now - savedTime) / SavedSignMs;
    const TGraphicsState saved;
    platform::SetBlend(platform::TBlend::Alpha);
    platform::SetColor(40, 220, 90);
    platform::SetAlpha(1.0 - t);
    const int grow = static_cast<int>(t * 16);
    // Three nested outlines, one pixel apart, give the ring its thickness.
    for (int k = 0; k < 3; ++k) {
        const double l = sx - grow - k, r = sx + cellSize + grow + k;
        const double top = sy - grow - k, bottom = sy + cellSize + grow + k;
        platform::DrawLine(l, top, r, top);
        platform::DrawLine(l, bottom, r, bottom);
        platform::DrawLine(l, top, l, bottom);
        platform::DrawLine(r, top, r, bottom);
    }
    // The tag does not use t: it keeps its strength and disappears at once when the time is up.
    platform::SetAlpha(0.85);
    platform::SetColor(20, 110, 45);
    platform::FillRect(sx - 6, sy - 16, cellSize + 12, 13);
    platform::SetColor(255, 255, 255);
    platform::SetAlpha(1.0);
    const std::string savedSign = _("SAVED");
    platform::DrawText(sx + cellSize / 2 - platform::TextWidth(savedSign) / 2.0, sy - 14, savedSign);
    saved.Restore();
}

// Takes map pixels, not cells. With 48-pixel cells, a first column of 2, a shift of 10 and no
// offset, map pixel 200 lies at screen pixel 94.
int TBoardView::MapToScreenX(const TLevel& level, int x) const {
    const TBoardWindow& window = level.GetWindow();
    return x - window.GetFirstColumn() * TBoardWindow::CellSize - window.GetShiftX() +
           GetOffsetX(level);
}

int TBoardView::MapToScreenY(const TLevel& level, int y) const {
    const TBoardWindow& window = level.GetWindow();
    return y - window.GetFirstRow() * TBoardWindow::CellSize - window.GetShiftY() +
           GetOffsetY(level);
}

// Undoes MapToScreenX and MapToScreenY: screen pixel 94 in the example there goes back to map
// pixel 200, which is column 4. On false, cx and cy are left untouched. There is no test against
// the far edges, so true does not mean that the cell is inside the map.
bool TBoardView::CellAtScreen(const TLevel& level, int x, int y, int& cx, int& cy) const {
    const TBoardWindow& window = level.GetWindow();
    const int mx = x + window.GetFirstColumn() * TBoardWindow::CellSize - GetOffsetX(level) +
                   window.GetShiftX();
    const int my = y + window.GetFirstRow() * TBoardWindow::CellSize - GetOffsetY(level) +
                   window.GetShiftY();
    // Beside a centred small map the pointer lies left of or above column 0: a click there
    // is on no cell (division alone would round it onto the rim).
    if (mx < 0 || my < 0) {
        return false;
    }
    cx = mx / TBoardWindow::CellSize;
    cy = my / TBoardWindow::CellSize;
    return true;
}

void TBoardView::DrawCellEffects(const TLevel& level) {
    const auto image = tiles.GetAnimationImage(2);
    if (!image) {
        return;
    }
    const TBoardWindow& window = level.GetWindow();
    for (const auto& effect : level.GetCellEffects().GetList()) {
        const int first = tiles.GetFirstFrame(effect->GetKind(), 2);
        // A kind with no frames in this strip is skipped; adding its frame to a negative start
        // would name a wrong picture.
        if (first < 0) {
            continue;
        }
        // Drops effects more than 15 cells right of or below the window's first cell. Those left
        // of or above it go on and get negative positions.
        if (effect->GetX() - window.GetFirstColumn() > 15 ||
            effect->GetY() - window.GetFirstRow() > 15) {
            continue;
        }
        const int sx = ToViewX(level, effect->GetX() * cellSize);
        const int sy = ToViewY(level, effect->GetY() * cellSize);
        // Each effect brings its own frame, so two of the same kind can be at different stages: a
        // run starting at 12 with frame 3 shows strip frame 15.
        platform::DrawImage(*image, sx, sy, first + effect->GetFrame());
    }
}

// Takes the top left corner of a cell-sized picture in view pixels. One that hangs over the left
// or top edge still counts: with 48-pixel cells, -48 passes and -49 does not. On the far sides, a
// corner exactly at drawnWidth or drawnHeight passes too.
bool TBoardView::IsOnBoard(int x, int y) const {
    if ((x < 0 && x + cellSize < 0) || (y < 0 && y + cellSize < 0)) {
        return false;
    }
    return !(x > drawnWidth || y > drawnHeight);
}
