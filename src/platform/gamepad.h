#pragma once
// Gamepads, through SDL's game controller interface, plugged in before or during play.
// A gamepad presses the game's own keys (platform/input.h), so it walks with the same
// tap-and-hold timing as the arrow keys and works wherever the keyboard does:
//
//   d-pad, left stick     arrow keys
//   A                     Enter (press a button, take or drop a command)
//   B, Back               Escape (go back)
//   Start                 Space (pause and resume)
//   Y                     R (restart the level)
//   X                     Tab (switch between the palette and the board while paused)
//   right shoulder        H (a hint, while paused)
//
// The buttons also type their key's character, like the keyboard, so "press any key"
// waits end on a gamepad button too. Each button is a device key of its own (PadKeyCode in
// platform/input.h); the table above is the gamepad's default remap, which the application
// changes in play to the buttons the player bound. The left shoulder, the triggers, the
// stick clicks and Guide press nothing by default.
namespace platform {

// Gamepads open at the moment.
int ConnectedGamepads();

}  // namespace platform
