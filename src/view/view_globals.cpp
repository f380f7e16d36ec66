/*
 * Defines the shared pointers, each empty until it is assigned.
 */
#include "view/view_globals.h"

std::shared_ptr<TLevel> CurrentLevel;
std::shared_ptr<TBoardView> BoardView;
std::shared_ptr<TTileGraphics> TileGraphics;
