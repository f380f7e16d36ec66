/*
 * Draws the editor's filled boxes, outlines and text through the platform layer, each helper
 * setting its own colour and leaving it white, so a caller must set its colour again afterwards.
 */
#include "app/editor/editor_paint.h"

#include "platform/graphics.h"
#include "platform/utf8.h"

namespace editor_paint {

void FillBox(int x, int y, int w, int h, int r, int g, int b, double alpha) {
    const platform::TBlend blend = platform::GetBlend();
    const double oldAlpha = platform::GetAlpha();
    platform::SetBlend(platform::TBlend::Alpha);
    platform::SetAlpha(alpha);
    platform::SetColor(r, g, b);
    for (int row = 0; row < h; ++row) {
        platform::DrawLine(x, y + row, x + w - 1, y + row);
    }
    platform::SetColor(255, 255, 255);
    // Blend and alpha go back to the values saved at the top, so later drawing isn't left
    // see-through.
    platform::SetAlpha(oldAlpha);
    platform::SetBlend(blend);
}

void Outline(int x, int y, int w, int h, int r, int g, int b) {
    platform::SetColor(r, g, b);
    platform::DrawLine(x, y, x + w - 1, y);
    platform::DrawLine(x, y + h - 1, x + w - 1, y + h - 1);
    platform::DrawLine(x, y, x, y + h - 1);
    platform::DrawLine(x + w - 1, y, x + w - 1, y + h - 1);
    platform::SetColor(255, 255, 255);
}

void Text(int x, int y, const std::string& text, int r, int g, int b) {
    platform::SetColor(r, g, b);
    platform::DrawText(x, y, text);
    platform::SetColor(255, 255, 255);
}

std::string Fitted(const std::string& text, int width) {
    if (platform::TextWidth(text) <= width) {
        return text;
    }
    std::string cut = text;
    // Drops whole characters until the text and its two dots fit. If nothing fits, the dots alone
    // are returned, even when wider than width.
    while (!cut.empty() && platform::TextWidth(cut + "..") > width) {
        cut = platform::WithoutLastCharacter(cut);
    }
    return cut + "..";
}

}  // namespace editor_paint
