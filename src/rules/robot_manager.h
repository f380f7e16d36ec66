#pragma once
// The level's robots: loading, the fixed 5 ms simulation passes, deaths, and the questions
// other objects ask about robots near a cell.
//
// Robots are kept in list order (the order of every walk, and so of deaths and wrecks) and,
// beside that, bucketed by the cell their top left corner is in. Two robots can only touch,
// and a robot can only be near a cell, when their cells are neighbours, so every question
// looks at the nine buckets around a cell and answers with the first robot in list order:
// the same answers as walking the whole list, at a cost that does not grow with the robots.
//
// The buckets are an index, not state: they are made from the robot list the first time a
// question or a step needs them. A copy (a snapshot, which rewinding keeps by the hundred)
// carries none, so it holds the robots and nothing more; a bucket per cell of a big board
// would cost it more than everything else it holds.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "rules/object_list.h"
#include "rules/robot.h"

class TLevel;
class TPlayer;

class TRobotManager {
  public:
    TRobotManager() = default;
    TRobotManager(TRobotManager&&) = default;
    TRobotManager& operator=(TRobotManager&&) = default;
    // A copy for a snapshot: the same robots in the same order, no walk in progress, and no
    // buckets until something asks.
    TRobotManager Clone() const;

    // The board's size, for the buckets; robots outside it share the buckets of its rim.
    void SetBoardSize(int width, int height);
    void LoadRobots(int count, const uint8_t* records);
    // Records with a kind outside 1..7 or a facing outside 1..4 are skipped: they would
    // name robot pictures that do not exist.
    void AddRobot(int column, int row, int kind, int facing, int speed, int state);
    std::shared_ptr<TRobot> FindByLoadCell(int column, int row) const;
    bool StartStoppedRobot(int column, int row, TDirection facing);
    void KillRobot(TLevel& level, TRobot& robot, bool silent);
    void RemoveRobot(const TRobot& robot);
    void Update(TLevel& level);
    void Clear();
    // Asked of the robot being stepped at every pass: the usual answer, that no bucket
    // around it holds another robot, comes from the header.
    bool KillOverlapping(TLevel& level, const TRobot& robot) {
        return !AloneAround(robot) && KillAnyOverlapping(level, robot);
    }
    bool AnyRobotNear(int column, int row) const;
    // Whether a moving robot is on the player. Asked by the robot being stepped after its
    // step: once a look has found none on the player's cell in this update, only the robot
    // that moved since can be on it (the others have not moved, and robots only go away),
    // so only it is looked at.
    bool RunsOverPlayer(const TPlayer& player) const;
    // The same for the player's cell: the usual answer, that only the robot being stepped
    // may be on it and is not, in the header, without a call.
    bool RunsOverPlayerAt(int column, int row) const {
        if (moving && playerClear.clear && playerClear.column == column &&
            playerClear.row == row) {
            const TRobot& robot = *moving;
            return robot.GetState() == 1 && std::fabs(robot.GetX() - column * kCellSize) < 46 &&
                   std::fabs(robot.GetY() - row * kCellSize) < 46;
        }
        return LookForRobotOnPlayer(column, row);
    }
    bool MovingRobotOn(int column, int row) const;
    void KillRobotsNear(TLevel& level, int column, int row);
    // The pause sets the step clock back, so the paused time is never simulated.
    void ResetTimers() { lastStepTime = 0; }
    // Skipping passes across the inside of cells (on unless turned off): the same results
    // either way, which tests and benchmarks check by running both.
    void SetPassSkipping(bool on) { skipPasses = on; }
    bool GetPassSkipping() const { return skipPasses; }
    // How many robot passes were skipped and made good since the manager was made (a count
    // for tests and benchmarks, not state).
    uint64_t GetSkippedPasses() const { return walk.skipped; }
    // And how many passes the moving robots had in all, skipped or made.
    uint64_t GetRobotPasses() const { return walk.robotPasses; }

    const TObjectList<TRobot>& GetList() const { return robots; }
    int64_t GetLastStepTime() const { return lastStepTime; }
    // The heap the robots and the buckets hold; a copy holds no buckets until asked.
    size_t HeldBytes() const;
    bool HasIndex() const { return indexed; }

    template <class W>
    void WriteState(W& out) const {
        out(lastStepTime, static_cast<int32_t>(robots.Size()));
        for (const auto& robot : robots) {
            robot->WriteState(out);
        }
    }

  private:
    // Makes the robot unless its kind or facing is out of range; no search for its cell.
    bool Create(int column, int row, int kind, int facing, int speed, int state);
    // Asked of every robot after every pass, in the header.
    int BucketOf(const TRobot& robot) const {
        const int gx = std::clamp(robot.CornerCellX() + 1, 0, gridWidth - 1);
        const int gy = std::clamp(robot.CornerCellY() + 1, 0, gridHeight - 1);
        return gx + gy * gridWidth;
    }
    bool LookForRobotOnPlayer(int column, int row) const;
    // Whether the bucket bits tell that no robot but this one, being stepped, is filed in
    // the buckets around its cell (false where they cannot tell).
    bool AloneAround(const TRobot& robot) const {
        const int cx = robot.CornerCellX();
        const int cy = robot.CornerCellY();
        if (&robot != moving || !indexed || moving->GetBucket() < 0 || cx < 0 ||
            cx > gridWidth - 3 || cy < 0 || cy > gridHeight - 3) {
            return false;
        }
        // Its own bucket counts only when shared.
        const auto own = static_cast<size_t>(moving->GetBucket());
        const auto width = static_cast<size_t>(gridWidth);
        size_t first = static_cast<size_t>(cy) * width + static_cast<size_t>(cx);
        uint64_t others = 0;
        for (int r = 0; r < 3; ++r, first += width) {
            uint64_t bits = BitRun(occupied, first, 3);
            if (own - first < 3) {
                bits &= ~(uint64_t{1} << (own - first));
                bits |= (shared[own >> 6] >> (own & 63)) & 1;
            }
            others |= bits;
        }
        return others == 0;
    }
    bool KillAnyOverlapping(TLevel& level, const TRobot& robot);
    // The skipping of passes (see Update).
    bool StartSkip(const TLevel& level, TRobot& robot) const;
    // Makes good the skipped passes the robot has had by now, in the walk of this update's
    // passes; with `end`, it makes its passes from here on.
    void CatchUp(TRobot& robot, bool end) const;
    // Ends the skips that the robot, just stepped, might now meet.
    void EndSkipsNear(const TRobot& robot) const;
    void EndAllSkips();
    // Whether two boxes of positions come as near as a touch (with a pixel to spare).
    static bool MayTouch(double ax0, double ax1, double ay0, double ay1, double bx0, double bx1,
                         double by0, double by1) {
        const double reach = kCellSize - 1;
        return ax0 - bx1 <= reach && bx0 - ax1 <= reach && ay0 - by1 <= reach &&
               by0 - ay1 <= reach;
    }
    static constexpr double kCellSize = 48.0;
    // Files the robot into its bucket; nothing while there are no buckets (they are made
    // from the whole list when first needed).
    void Index(TRobot& robot) const;
    void Unindex(TRobot& robot) const;
    // Drops the buckets: the next question makes them afresh.
    void Reindex();
    // Makes the buckets from the robot list unless they are there.
    void EnsureIndex() const;
    // Brings the bucket's two bits in line with how many robots it holds.
    void SetBucketBits(size_t bucket) const;
    // The bits of `count` (1..3) buckets in a row from bucket `first`, lowest first.
    static uint64_t BitRun(const std::vector<uint64_t>& bits, size_t first, int count) {
        const size_t word = first >> 6;
        const unsigned shift = static_cast<unsigned>(first & 63);
        uint64_t run = bits[word] >> shift;
        if (shift + static_cast<unsigned>(count) > 64) {
            run |= bits[word + 1] << (64 - shift);
        }
        return run & ((uint64_t{1} << count) - 1);
    }
    // Calls fn on every robot whose cell is next to (column, row) or on it, in no order.
    // The robot being stepped may have moved since it was bucketed: it is looked at
    // directly instead.
    template <class F>
    void ForEachNear(int column, int row, F&& fn) const;
    // The buckets around a cell: up to three rows of up to three, with their occupied bits.
    struct TNear {
        size_t first[3] = {};
        uint64_t bits[3] = {};
        uint64_t any = 0;  // all rows' bits together: none is the usual answer
        int rows = 0;
        int count = 0;
    };
    void FindNear(int column, int row, TNear& near) const;
    template <class F>
    void VisitNear(const TNear& near, F&& fn) const;
    // The first robot in list order near (column, row) for which pred holds.
    template <class P>
    TRobot* FirstNear(int column, int row, P&& pred) const;

    TObjectList<TRobot> robots;
    int64_t lastStepTime = 0;
    uint64_t nextOrder = 0;
    int gridWidth = 2;
    int gridHeight = 2;
    // The index, made on demand by const questions too: it never changes an answer.
    mutable std::vector<std::vector<TRobot*>> grid;
    // One bit per bucket set while it holds a robot, and one set while it holds two or more:
    // most buckets are empty or hold only the robot being stepped, and these few kilobytes
    // answer that from the cache instead of from the buckets.
    mutable std::vector<uint64_t> occupied;
    mutable std::vector<uint64_t> shared;
    // Counts every change of the buckets' bits, so that a lookup of the buckets around a
    // cell can be kept until the next change.
    mutable uint64_t bucketEpoch = 0;
    struct TLastNear {
        uint64_t epoch = UINT64_MAX;
        int column = 0;
        int row = 0;
        TNear near;
    };
    mutable TLastNear lastNear;
    mutable bool indexed = false;
    TRobot* moving = nullptr;
    // Set when a look in this update found no moving robot on this cell of the player's.
    struct TPlayerClear {
        bool clear = false;
        int column = 0;
        int row = 0;
    };
    mutable TPlayerClear playerClear;
    bool skipPasses = true;
    // The walk of one update's passes: its number of passes, the pass under way, the order
    // of the robot being visited (a robot before it in the list has had this pass), the time,
    // and whether new skips may start (not after the map has changed in this update).
    struct TPassWalk {
        int passes = 0;
        int pass = 0;
        uint64_t visiting = 0;
        int64_t now = 0;
        bool open = false;
        int skipping = 0;
        uint64_t skipped = 0;
        uint64_t robotPasses = 0;
    };
    mutable TPassWalk walk;
};
