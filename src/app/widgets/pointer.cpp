/*
 * Draws the catalogue's cursor picture at the mouse position, or nothing without one.
 */
#include "app/widgets/pointer.h"

#include "assets/assets.h"
#include "platform/graphics.h"
#include "platform/input.h"

void DrawPointer(const TAssets& assets) {
    if (auto cursor = assets.GetMouseCursor()) {
        platform::DrawImage(*cursor, platform::MouseX(), platform::MouseY());
    }
}
