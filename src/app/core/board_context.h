#pragma once
// What the parts of the play screen draw with, handed to each when it is made: the pictures
// and the board view. The level they work on is not here: whoever calls them hands it in
// (the play screen its attempt's own level), so none of them can reach a level on its own.
// All of it outlives the parts.
class TAssets;
class TBoardView;
class TTileGraphics;

struct TBoardContext {
    TAssets& assets;
    TTileGraphics& tiles;
    TBoardView& view;
};
