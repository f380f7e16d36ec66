#pragma once
// The program-wide singletons. The application object creates them at the top of its
// constructor, in this order: CurrentLevel, BoardView, Converter, TileGraphics, Assets; App
// is set when its constructor returns. Tests create the ones they need themselves.
#include <memory>

class TLevel;
class TBoardView;
class TCoordinatesConverter;
class TTileGraphics;
class TAssets;
class TGameApp;

extern std::shared_ptr<TLevel> CurrentLevel;
extern std::shared_ptr<TBoardView> BoardView;
extern std::shared_ptr<TCoordinatesConverter> Converter;
extern std::shared_ptr<TTileGraphics> TileGraphics;
extern std::shared_ptr<TAssets> Assets;
extern TGameApp* App;
