#pragma once
// Shared between the platform's own files only: the renderer that the display owns and the
// texture cache that images keep for it. Game code never sees SDL.
#include <SDL.h>

#include <cstdint>

namespace platform::detail {

// nullptr while no display is open.
SDL_Renderer* Renderer();
// The 1024x768 render target that every drawing call goes to.
SDL_Texture* BackBuffer();
// Changes whenever a renderer is destroyed, so textures made for an old renderer (which SDL
// freed together with it) are never touched again.
uint64_t RendererGeneration();

// Fills the whole back buffer with one opaque colour, faster than SDL's clear where it can
// (a page's back buffer is a picture in the module's memory: one row is filled, the rest
// copied from it, which the browser does natively). False where it cannot: the caller
// clears through SDL.
bool FillBackBuffer(uint8_t r, uint8_t g, uint8_t b);

// Points the renderer at the back buffer and re-applies the drawing state's clipping (SDL
// keeps clipping per target, so it is lost whenever the target changes).
void SelectBackBuffer();

// A mouse position in a window of windowWidth x windowHeight points whose drawable output has
// outputWidth x outputHeight pixels, in 1024x768 game coordinates (the picture is letter-boxed
// in the output); positions on the black bars are clamped to the nearest edge.
void WindowToGame(int wx, int wy, int windowWidth, int windowHeight, int outputWidth,
                  int outputHeight, int& gx, int& gy);

// How Flip shows the back buffer in an output of that many pixels: whether the letter-boxed
// picture leaves bars to clear, and whether it lands pixel for pixel (no scaling, no offset).
bool LetterBoxLeavesBars(int outputWidth, int outputHeight);
bool LetterBoxIsPixelForPixel(int outputWidth, int outputHeight);

// Whether the picture is better drawn by SDL's software renderer and handed to plain X than
// by the GL renderer SDL opened (whose GL_RENDERER string is glRenderer, nullptr for a
// renderer without GL): only on the X11 video driver, only where that GL draws on the
// processor, and never when the user chose a renderer or the framebuffer's path.
bool WantsPlainX(const char* videoDriver, const char* glRenderer, bool userChose);

}  // namespace platform::detail
