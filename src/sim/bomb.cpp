/*
 * Lights a bomb and draws its tile at its cell. Lighting works only from state 1 and moves to
 * state 2, so a repeated call keeps the first lit time and spawns no second effect; drawing skips
 * positions off the board.
 */
#include "sim/bomb.h"

#include "app/globals.h"
#include "objects/tile_graphics.h"
#include "world/board_view.h"
#include "world/coordinates_converter.h"
#include "world/level.h"

void TBomb::Light(int64_t time) {
    if (state != 1) {
        return;
    }
    state = 2;
    litTime = time;
    if (CurrentLevel) {
        CurrentLevel->SpawnCellEffect(column, row, 131);
    }
}

void TBomb::Draw() const {
    if (!TileGraphics || !BoardView) {
        return;
    }
    using C = TCoordinatesConverter;
    const int cell = BoardView->GetCellSize();
    const int sx = C::Convert(C::Map, C::View, C::Pixels, C::Pixels, C::Horizontal, column * cell);
    const int sy = C::Convert(C::Map, C::View, C::Pixels, C::Pixels, C::Vertical, row * cell);
    if (BoardView->IsOnBoard(sx, sy)) {
        TileGraphics->DrawTile(sx, sy, 6, 2);
    }
}
