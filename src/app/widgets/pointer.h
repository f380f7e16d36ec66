#pragma once
// The game's own mouse pointer, drawn last over every screen (the system's is hidden).
class TAssets;

void DrawPointer(const TAssets& assets);
