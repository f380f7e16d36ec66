#pragma once
// The drawing side's shared objects. The application creates them at the top of its
// constructor, in this order: CurrentLevel, BoardView, TileGraphics (the asset
// catalogue, Assets, follows; it lives with the assets). CurrentLevel is the level on screen:
// the board view draws it, the coordinate conversions read its window. Tests create the ones
// they need themselves. The rules never see any of them.
#include <memory>

class TLevel;
class TBoardView;
class TTileGraphics;

extern std::shared_ptr<TLevel> CurrentLevel;
extern std::shared_ptr<TBoardView> BoardView;
extern std::shared_ptr<TTileGraphics> TileGraphics;
