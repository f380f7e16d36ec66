#pragma once
// One laser emitter in the top layer and the straight beam it shines when lit.

#include "rules/direction.h"

class TLevel;
class TTileMap;

class TLaser {
  public:
    int GetX() const { return x; }
    void SetX(int v) { x = v; }
    int GetY() const { return y; }
    void SetY(int v) { y = v; }
    // The facing and the first push keep the level file's numbers as read (they are part of
    // the state's bytes, whatever a damaged file holds); a number outside 1..4 is no direction.
    TDirection GetFacing() const { return DirectionFromNumber(facing); }
    void SetFacing(int fileNumber) { facing = fileNumber; }
    int GetLit() const { return lit; }
    void SetLit(int v) { lit = v; }
    TDirection GetInitialPush() const { return DirectionFromNumber(initialPush); }
    void SetInitialPush(int fileNumber) { initialPush = fileNumber; }
    int GetStartX() const { return startX; }
    void SetStartX(int v) { startX = x = v; }
    int GetStartY() const { return startY; }
    void SetStartY(int v) { startY = y = v; }
    void SetPosition(int nx, int ny) { x = nx, y = ny; }

    void Toggle(TLevel& level);
    bool IsInBeam(int cx, int cy) const;
    void BurnBeam(TLevel& level) const;
    void ComputeBeam(const TTileMap& map);
    int FindBeamEndX(const TTileMap& map) const;
    int FindBeamEndY(const TTileMap& map) const;

    int GetBeamFirstX() const { return beamFirstX; }
    int GetBeamFirstY() const { return beamFirstY; }
    int GetBeamLastX() const { return beamLastX; }
    int GetBeamLastY() const { return beamLastY; }
    int GetLineX1() const { return lineX1; }
    int GetLineY1() const { return lineY1; }
    int GetLineX2() const { return lineX2; }
    int GetLineY2() const { return lineY2; }

    // The field order is part of the level's byte form, so changing it changes the level's hash.
    template <class W>
    void WriteState(W& out) const {
        out(x, y, startX, startY, facing, lit, initialPush, beamFirstX, beamFirstY, beamLastX,
            beamLastY, lineX1, lineY1, lineX2, lineY2);
    }

  private:
    int x = 0, y = 0;
    int startX = 0, startY = 0;
    int facing = 0;
    int lit = 0;
    int initialPush = 0;
    int beamFirstX = 0, beamFirstY = 0;
    int beamLastX = 0, beamLastY = 0;
    int lineX1 = 0, lineY1 = 0, lineX2 = 0, lineY2 = 0;
};
