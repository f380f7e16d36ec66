#pragma once
// Platform-internal: the event pump hands every game controller event to the gamepad code.
#include <SDL.h>

namespace platform::detail {
// Opens the game controller subsystem; gamepads already plugged in arrive as device events.
void StartGamepads();
void StopGamepads();
// True when the event was a game controller event (and has been handled).
bool HandleGamepadEvent(const SDL_Event& event);
}  // namespace platform::detail
