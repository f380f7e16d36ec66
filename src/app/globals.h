#pragma once
// The application object of the running game, set when its constructor returns (null in
// tests and tools that run without one).

class TGameApp;

extern TGameApp* App;
