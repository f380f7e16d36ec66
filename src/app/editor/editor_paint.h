#pragma once
// The editor's few drawing strokes over the platform's: boxes, outlines and text in a colour,
// each leaving the colour, the blend and the alpha as it found them.
#include <string>

namespace editor_paint {

void FillBox(int x, int y, int w, int h, int r, int g, int b, double alpha);
void Outline(int x, int y, int w, int h, int r, int g, int b);
void Text(int x, int y, const std::string& text, int r = 255, int g = 255, int b = 255);
// Latin-1 text as far as it fits in a width, cut with ".." when it does not.
std::string Fitted(const std::string& text, int width);

}  // namespace editor_paint
