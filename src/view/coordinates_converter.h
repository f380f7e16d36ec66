#pragma once
// Positions between the screen, the map and the view, in cells or pixels. Every
// conversion reads the board view's window at the time of the call.

class TCoordinatesConverter {
  public:
    enum Space { Screen = 1, Map = 2, View = 3 };
    enum Unit { Cells = 1, Pixels = 2 };
    enum Axis { Horizontal = 1, Vertical = 2 };

    static int Convert(int fromSpace, int toSpace, int fromUnit, int toUnit, int axis, int value);
    static int MapToViewPixels(int value, int axis);
    static int MapToViewCells(int value, int axis);
    static int ScreenToMapPixels(int value, int axis);
    static int MapToScreenPixels(int value, int axis);
};
