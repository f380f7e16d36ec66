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

// Points the renderer at the back buffer and re-applies the drawing state's clipping (SDL
// keeps clipping per target, so it is lost whenever the target changes).
void SelectBackBuffer();

}  // namespace platform::detail
