#pragma once
// What the parts of the play screen draw with and work on, handed to each when it is made:
// the pictures, the board view, and the application's slot for the level on screen (a new
// level object takes the slot when a level starts, restarts or is restored, so the parts
// hold the slot, not the level). All of it outlives the parts.
#include <memory>

class TAssets;
class TBoardView;
class TLevel;
class TTileGraphics;

struct TBoardContext {
    TAssets& assets;
    TTileGraphics& tiles;
    TBoardView& view;
    std::shared_ptr<TLevel>& level;
};
