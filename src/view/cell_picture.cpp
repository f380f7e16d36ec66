/*
 * Turns a map code and its layer into a kind of picture and draws that kind through the tile
 * graphics. CellPictureOf makes the choice, DrawCellPicture carries it out, and Moves names the
 * animation to watch for changes. Robots take a separate path, an index worked out from kind,
 * facing and walking frame.
 */
#include "view/cell_picture.h"

#include "assets/robot_frames.h"
#include "rules/robot.h"
#include "rules/tile_codes.h"
#include "view/tile_graphics.h"

bool TCellPicture::Moves(int& animationCode, int& animationLayer) const {
    if (kind == TKind::Animated) {
        animationCode = code;
        animationLayer = layer;
        return true;
    }
    if (kind == TKind::OverWater) {
        // The code itself stands still here; what changes is the water beneath it, so the answer
        // names the water on layer 0 instead of the picture's own code.
        animationCode = WaterCode;
        animationLayer = 0;
        return true;
    }
    // Both output arguments keep their old values here, so a caller may read them only after true.
    return false;
}

TCellPicture CellPictureOf(int code, int layer) {
    using K = TCellPicture::TKind;
    if (code == 0) {
        return {};
    }
    // Lasers 11..14 behave as lasers everywhere but the still set has only six pictures:
    // they look like the emitters 1..4 of their facing.
    if (layer == 2 && tiles::top::IsLaser(code)) {
        code = DirectionNumber(tiles::top::LaserFacing(code));
    }
    // The layer plays no part in this test: 129 on layer 2 becomes an animated picture of layer 2,
    // while 128 goes on to the tests below.
    if (code >= 129) {
        return {K::Animated, code, layer};
    }
    if (layer == 0 && TTileGraphics::IsOverWater(code)) {
        return {K::OverWater, code, layer};
    }
    return {K::Still, code, layer};
}

// The layer has to match as well, since the same number on layer 0 or 1 is an ordinary map code.
bool IsDrawnFromItsList(int code, int layer) {
    return layer == 2 &&
           (code == tiles::top::Bomb || code == tiles::effect::Puff || code == tiles::effect::Fuse);
}

void DrawCellPicture(const TTileGraphics& tiles, double x, double y, const TCellPicture& picture) {
    switch (picture.kind) {
        case TCellPicture::TKind::Animated:
            tiles.DrawAnimatedTile(x, y, picture.code, picture.layer);
            break;
        case TCellPicture::TKind::OverWater:
            tiles.DrawOverWater(x, y, picture.code);
            break;
        case TCellPicture::TKind::Still:
            tiles.DrawTile(x, y, picture.code, picture.layer);
            break;
        case TCellPicture::TKind::None:
            break;
    }
}

int RobotPictureOf(int kind, int facing, int walkFrame, bool stopped) {
    return robot_frames::Index(kind, facing, walkFrame, stopped);
}

int RobotPictureOf(const TRobot& robot) {
    return RobotPictureOf(robot.GetKind(), DirectionNumber(robot.GetFacing()), robot.GetAnimFrame(),
                          robot.IsStopped());
}
