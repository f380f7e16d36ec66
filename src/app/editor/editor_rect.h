#pragma once
// A rectangle of the editor's screen: where a part of it lies, and what a click hits.

struct TEditorRect {
    int x, y, w, h;
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};
