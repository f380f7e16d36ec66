#pragma once
// Drawing into the 1024x768 back buffer. Every drawing call applies the current state:
// colour (which tints images and colours lines, pixels and text), alpha, blend mode,
// scale, rotation, origin and viewport. Each part of the state can be read and set.
#include <cstdint>
#include <string>

#include "platform/image.h"

namespace platform {

enum class TBlend {
    Solid,   // copy, ignoring transparency
    Masked,  // copy, skipping fully transparent pixels
    Alpha,   // blend by the pixel's alpha times the current alpha
    Light,   // additive: lightens
    Shade,   // multiplicative: darkens
};

struct TColor {
    int r = 255;
    int g = 255;
    int b = 255;
};

struct TViewport {
    int x = 0;
    int y = 0;
    int width = 1024;
    int height = 768;
};

void SetColor(int r, int g, int b);
TColor GetColor();
void SetAlpha(double alpha);  // 0..1
double GetAlpha();
void SetBlend(TBlend blend);
TBlend GetBlend();
void SetScale(double sx, double sy);
double GetScaleX();
double GetScaleY();
// Degrees, clockwise on screen, about the image's top-left corner (its handle).
void SetRotation(double degrees);
double GetRotation();
// Added to every drawing position.
void SetOrigin(double x, double y);
double GetOriginX();
double GetOriginY();
// Drawing is clipped to this screen rectangle.
void SetViewport(int x, int y, int width, int height);
TViewport GetViewport();
// Back to the start-up state: white, alpha 1, masked blending, scale 1, rotation 0,
// origin (0, 0), whole-screen viewport.
void ResetGraphicsState();

// While a limit is set, nothing is drawn outside it, whatever the viewport, and ClearScreen
// clears only the limit: a screen drawn again under a limit changes only those pixels, as
// its whole drawing would have. Not part of the drawing state (ResetGraphicsState keeps it).
void LimitDrawing(int x, int y, int width, int height);
void EndDrawingLimit();

// Clears the whole back buffer to the clear colour (black by default).
void ClearScreen();
// Clears only the viewport, for a screen that draws again just the part of it that moves.
void ClearViewport();
void SetClearColor(int r, int g, int b);

void DrawImage(const TImage& image, double x, double y, int frame = 0);
// The frame stretched to width x height (before the current scale).
void DrawImageStretched(const TImage& image, double x, double y, double width, double height,
                        int frame = 0);
// The rectangle (sx, sy, sw, sh) of the frame, drawn with its top-left at (x, y).
void DrawImageRect(const TImage& image, double x, double y, int sx, int sy, int sw, int sh,
                   int frame = 0);
// A line in the current colour, both end pixels included.
void DrawLine(double x1, double y1, double x2, double y2);
void Plot(double x, double y);
// A solid rectangle in the current colour, alpha and blend (origin applies, scale does not).
void FillRect(double x, double y, double width, double height);
// Text in the platform's built-in font, top-left at (x, y), in the current colour.
void DrawText(double x, double y, const std::string& text);
int TextWidth(const std::string& text);
int TextHeight();

// One pixel of the back buffer as 0xAARRGGBB (for tests and tools; slow).
uint32_t ReadPixel(int x, int y);

}  // namespace platform
