#pragma once
// The application object of the running game, set when its constructor returns (null in
// tests and tools that run without one), and the drawing side's shared objects.
#include "assets/assets.h"
#include "view/view_globals.h"

class TGameApp;

extern TGameApp* App;
