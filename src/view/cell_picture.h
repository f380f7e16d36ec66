#pragma once
// Which picture shows for a map code: the one answer the board, the editor and the level
// previews share, so that a cell looks the same wherever it is drawn.
#include "rules/tile_codes.h"

class TTileGraphics;
class TRobot;

struct TCellPicture {
    enum class TKind {
        None,       // an empty cell
        Still,      // the layer's still set, picture `code`
        Animated,   // the layer's animated set, its current frame of `code`
        OverWater,  // a ground code lying on water, over the water's current frame
    };
    // The ground animation that shows through ice.
    static constexpr int WaterCode = tiles::ground::Water;

    TKind kind = TKind::None;
    int code = 0;
    int layer = 0;

    // The animation whose frames change the picture (for OverWater, the water's): false
    // for a picture that stands still.
    bool Moves(int& animationCode, int& animationLayer) const;

    bool operator==(const TCellPicture& o) const {
        return kind == o.kind && code == o.code && layer == o.layer;
    }
};

// What the map code `code` on `layer` shows.
TCellPicture CellPictureOf(int code, int layer);

// The codes the board draws from their own lists rather than from the map: bombs (top 6)
// and the one-shot animations the cell effects play over a cell (top 129, 131).
bool IsDrawnFromItsList(int code, int layer);

// Draws the picture with its top left at (x, y).
void DrawCellPicture(const TTileGraphics& tiles, double x, double y, const TCellPicture& picture);

// A robot's picture in the robot strip: its kind, facing and walking frame, or standing.
int RobotPictureOf(int kind, int facing, int walkFrame, bool stopped);
int RobotPictureOf(const TRobot& robot);
