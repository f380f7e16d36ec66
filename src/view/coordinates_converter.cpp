/*
 * Converts one coordinate at a time, along the axis the caller names. Convert first moves the
 * value between spaces, still in its old unit, and then scales it between cells and pixels. The
 * window position comes from BoardView; without one, first cell, offset and shift count as 0.
 */
#include "view/coordinates_converter.h"

#include "view/view_globals.h"
#include "platform/program.h"
#include "view/board_view.h"

namespace {
// Must stay equal to the board view's cell size, which is not asked for here.
constexpr int kCell = 48;

int First(int axis) {
    if (!BoardView) {
        return 0;
    }
    return axis == 1 ? BoardView->GetFirstColumn() : BoardView->GetFirstRow();
}

// Where a small map is centred, the window starts that many pixels before the map.
int Offset(int axis) {
    if (!BoardView) {
        return 0;
    }
    return axis == 1 ? BoardView->GetOffsetX() : BoardView->GetOffsetY();
}

int Shift(int axis) {
    if (!BoardView) {
        return 0;
    }
    return axis == 1 ? BoardView->GetShiftX() : BoardView->GetShiftY();
}

// Being noreturn, it ends the conversion: asking for the same space and the same unit counts as a
// caller's error.
[[noreturn]] void Fail() {
    platform::FatalError("TCoordinatesConverter, Convert");
}
}  // namespace

int TCoordinatesConverter::MapToViewPixels(int value, int axis) {
    return value - First(axis) * kCell;
}
int TCoordinatesConverter::MapToViewCells(int value, int axis) {
    return value - First(axis);
}
int TCoordinatesConverter::ScreenToMapPixels(int value, int axis) {
    // With first column 3 and no offset, screen pixel 100 is map pixel 100 + 144 = 244.
    return value + First(axis) * kCell - Offset(axis);
}
int TCoordinatesConverter::MapToScreenPixels(int value, int axis) {
    return value - First(axis) * kCell - Shift(axis) + Offset(axis);
}

int TCoordinatesConverter::Convert(int fromSpace, int toSpace, int fromUnit, int toUnit, int axis,
                                   int value) {
    const bool sameUnits = fromUnit == toUnit;
    if (fromSpace == Screen) {
        if (toSpace == Screen && sameUnits) {
            Fail();
        }
        if (toSpace == Map) {
            value = ScreenToMapPixels(value, axis);
        }
    } else if (fromSpace == Map) {
        if (toSpace == Map && sameUnits) {
            Fail();
        }
        if (toSpace == Screen && fromUnit == Pixels) {
            value = MapToScreenPixels(value, axis);
        } else if (toSpace == View) {
            value = fromUnit == Cells ? MapToViewCells(value, axis) : MapToViewPixels(value, axis);
        }
    } else if (fromSpace == View && toSpace == View && sameUnits) {
        Fail();
    }
    if (!sameUnits) {
        // Integer division drops the rest, so pixel 244 is cell 5; it rounds towards zero, so -10
        // gives cell 0.
        value = toUnit == Pixels ? value * kCell : value / kCell;
    }
    return value;
}
