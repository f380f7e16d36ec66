#pragma once
// One robot: a continuous position on the board, a kind that decides what it survives and
// what it does to the cells it crosses, and the command latch.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "rules/direction.h"
#include "rules/tile_map.h"
#include "rules/wall_trail.h"

class TLevel;
class TTileMap;

class TRobot {
  public:
    double GetX() const { return x; }
    void SetX(double v) { x = v; }
    double GetY() const { return y; }
    void SetY(double v) { y = v; }
    int GetSpeed() const { return speed; }
    void SetSpeed(int s);
    int GetKind() const { return kind; }
    void SetKind(int k);
    TDirection GetFacing() const { return facing; }
    void SetFacing(TDirection f) { facing = f; }
    int GetState() const { return state; }
    void SetState(int s) { state = static_cast<uint8_t>(s); }
    int GetLoadX() const { return loadX; }
    void SetLoadX(int cell);
    int GetLoadY() const { return loadY; }
    void SetLoadY(int cell);
    int LeadX(bool plain) const;
    int LeadY(bool plain) const;
    // The cell the top left corner is in, worked out in double precision (the robot
    // manager files robots by it); LeadX/LeadY work in single precision, as they always did,
    // which differs just below a cell's edge.
    int CornerCellX() const { return cornerX.Of(x, FloorCell); }
    int CornerCellY() const { return cornerY.Of(y, FloorCell); }
    int GetLatchX() const { return latchX; }
    int GetLatchY() const { return latchY; }
    int GetAnimFrame() const { return animFrame; }
    int GetMsPerFrame() const { return msPerFrame; }
    const TWallTrail* GetTrail() const { return trail ? &*trail : nullptr; }

    void Step(TLevel& level);
    void Animate(int64_t now);
    // 0 the robot dies, 1 it lives on, 2 it leaves the board without dying.
    int ProcessCell(TLevel& level);
    // Standing still (stopped, or with no speed): it walks nowhere and is drawn so.
    bool IsStopped() const { return state == 2 || speed == 0; }
    void TurnRight();
    void SnapToCell();
    void PlaceAt(int cx, int cy);
    // Within two pixels of a cell's width on both axes. In the header: asked at every pass of
    // every robot with a neighbour.
    bool Overlaps(const TRobot& other) const {
        return std::fabs(other.x - x) <= kCellSize - 2 && std::fabs(other.y - y) <= kCellSize - 2;
    }
    bool IsNear(int cx, int cy) const;
    bool DrownsAt(const TTileMap& map, int cx, int cy) const;
    bool BurnsAt(const TTileMap& map, int cx, int cy) const;
    bool IsBoxedIn(const TTileMap& map) const;
    void HandleCommand(TLevel& level, int cx, int cy);

    // For the robot manager's skipping of passes across the inside of a cell (see
    // TRobotManager::Update for why a skipped pass is the same as one made).
    // Whether every map question about its cells was last answered "go on" for the map as
    // it is now (the answer a pass here would give again).
    bool IsQuietNow(const TTileMap& map) const {
        return state == 1 && QuietAt(map.GetVersion(), LeadX(true), LeadY(true));
    }
    // How many of the next `most` passes keep it inside the cell its corner is in, and the
    // positions they go through along its way (from where it is now).
    int PassesInsideCell(int most, double& lo, double& hi) const;
    // The passes PassesInsideCell counted, `passes` of them, each one left as a pass that
    // meets nothing leaves it: moved by its stride, with the leading cell, the latch and the
    // picture a pass gives.
    void CrossInside(int passes, int64_t now);

    // Bookkeeping of the robot manager: the robot's place in the list order and the bucket
    // of cells it is filed under. Neither is part of the level's state.
    uint64_t GetOrder() const { return order; }
    void SetOrder(uint64_t v) { order = v; }
    int GetBucket() const { return bucket; }
    void SetBucket(int v) { bucket = v; }
    // The passes of this update the manager skips for it: the first not yet made good and
    // the last. Not state either: no skip outlives the update that made it. Kept in what
    // was padding, so that a robot holds no more memory than before (snapshots, rewinding
    // and the prover's bound count it).
    bool IsSkipping() const { return skipTo >= 0; }
    int GetSkipFrom() const { return skipFrom; }
    int GetSkipTo() const { return skipTo; }
    void SetSkip(int from, int to) {
        skipFrom = static_cast<int16_t>(from);
        skipTo = static_cast<int16_t>(to);
    }
    void EndSkip() { skipTo = -1; }
    // The box of every position the skipped passes not yet made good go through, from
    // where the robot is now.
    void SkipBox(double& x0, double& x1, double& y0, double& y1) const;

    template <class W>
    void WriteState(W& out) const {
        out(x, y, speed, kind, static_cast<uint8_t>(DirectionNumber(facing)), state, loadX, loadY,
            lastFrameTime, msPerFrame, animFrame, prevLeadX, prevLeadY, latchX, latchY,
            trail.has_value());
        if (trail) {
            trail->WriteState(out);
        }
    }

  private:
    void FireRobotAction(TLevel& level, int a, int b, bool quietHere);
    void DrillerAction(TLevel& level, int a, int b);

    // A cell worked out from a position, remembered with the positions it holds for: a
    // robot asks for its cell several times in each 5 ms pass while the position changes
    // once and the cell once in some two hundred passes, and the division is the dearest
    // part of the pass. A position at least one pixel inside a cell's edges lies in that
    // cell whichever division (single or double precision) is asked: their rounding errs
    // by far less than a pixel for any cell within twenty thousand of the board's corner
    // (beyond, nothing is remembered). Only near an edge is the division made again.
    struct TCellMemo {
        double at = std::numeric_limits<double>::quiet_NaN();
        double from = std::numeric_limits<double>::quiet_NaN();
        double to = std::numeric_limits<double>::quiet_NaN();
        int cell = 0;
        template <class F>
        int Of(double v, F&& work) {
            // The position last asked (a robot on a cell's edge across its way stays there).
            if (v == at) {
                return cell;
            }
            at = v;
            if (!(v >= from && v <= to)) {
                cell = work(v);
                const bool near = cell > -20000 && cell < 20000;
                from = near ? static_cast<double>(cell) * kCellSize + 1.0 : 1.0;
                to = near ? static_cast<double>(cell) * kCellSize + (kCellSize - 1.0) : 0.0;
            }
            return cell;
        }
    };
    static constexpr double kCellSize = 48.0;
    static int FloorCell(double v);
    static int FloorLead(double v);

    // The map's answers about the robot's cells, remembered while they all said "go on": a
    // robot crosses a cell in hundreds of 5 ms passes, and while its leading cell, its
    // facing, its kind and the map stay as they were, the questions (water, fire, walls,
    // bends, things to push, boxed in, ice) give the same answers. Not state: a fresh or
    // copied robot asks again whenever the map's version differs.
    struct TQuietCell {
        uint64_t mapVersion = std::numeric_limits<uint64_t>::max();
        int column = 0;
        int row = 0;
        TDirection facing = TDirection::None;
        uint8_t kind = 0;
    };
    bool QuietAt(uint64_t version, int column, int row) const {
        return quiet.mapVersion == version && quiet.column == column && quiet.row == row &&
               quiet.facing == facing && quiet.kind == kind;
    }

    double x = 0.0;
    double y = 0.0;
    mutable TCellMemo leadX;
    mutable TCellMemo leadY;
    mutable TCellMemo cornerX;
    mutable TCellMemo cornerY;
    uint16_t speed = 0;
    // The way one pass takes at the speed, worked out as the step always was.
    double stride = 0.0;
    uint8_t kind = 0;
    TDirection facing = TDirection::None;
    uint8_t state = 2;
    uint8_t loadX = 255;
    uint8_t loadY = 255;
    int64_t lastFrameTime = 0;
    int32_t msPerFrame = 150;
    int32_t animFrame = 0;
    int32_t prevLeadX = -1;
    int32_t prevLeadY = -1;
    std::optional<TWallTrail> trail;
    int32_t latchX = -1;
    int32_t latchY = -1;
    TQuietCell quiet;
    uint64_t order = 0;
    int bucket = -1;
    int16_t skipFrom = 0;
    int16_t skipTo = -1;
};
