#include "rules/robot_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "rules/held_bytes.h"
#include "rules/level.h"

namespace {
constexpr double kCell = 48.0;
}

TRobotManager TRobotManager::Clone() const {
    TRobotManager copy;
    copy.robots = robots.Clone();
    copy.lastStepTime = lastStepTime;
    copy.nextOrder = nextOrder;
    copy.gridWidth = gridWidth;
    copy.gridHeight = gridHeight;
    copy.skipPasses = skipPasses;
    return copy;
}

size_t TRobotManager::HeldBytes() const {
    size_t bytes = robots.HeldBytes() + held_bytes::Vector(grid) + held_bytes::Vector(occupied) +
                   held_bytes::Vector(shared);
    for (const auto& cell : grid) {
        bytes += held_bytes::Vector(cell);
    }
    return bytes;
}

void TRobotManager::SetBoardSize(int width, int height) {
    // The grid has a rim one bucket wide: a 20 by 15 board gets 22 by 17. Robots off the board are
    // filed there.
    const int w = std::max(0, width) + 2;
    const int h = std::max(0, height) + 2;
    if (w == gridWidth && h == gridHeight) {
        return;
    }
    gridWidth = w;
    gridHeight = h;
    Reindex();
}

void TRobotManager::Index(TRobot& robot) const {
    if (!indexed) {
        robot.SetBucket(-1);
        return;
    }
    const int bucket = BucketOf(robot);
    const auto b = static_cast<size_t>(bucket);
    grid[b].push_back(&robot);
    SetBucketBits(b);
    robot.SetBucket(bucket);
}

void TRobotManager::Unindex(TRobot& robot) const {
    if (!indexed || robot.GetBucket() < 0) {
        robot.SetBucket(-1);
        return;
    }
    const auto b = static_cast<size_t>(robot.GetBucket());
    std::vector<TRobot*>& cell = grid[b];
    auto it = std::find(cell.begin(), cell.end(), &robot);
    if (it != cell.end()) {
        *it = cell.back();
        cell.pop_back();
    }
    SetBucketBits(b);
    robot.SetBucket(-1);
}

// Only drops the grid; EnsureIndex fills it again later. The new epoch makes the buckets
// remembered in lastNear stale.
void TRobotManager::Reindex() {
    // Swapped out, not cleared: a cleared vector would keep its memory.
    std::vector<std::vector<TRobot*>>().swap(grid);
    std::vector<uint64_t>().swap(occupied);
    std::vector<uint64_t>().swap(shared);
    ++bucketEpoch;
    indexed = false;
}

void TRobotManager::EnsureIndex() const {
    if (indexed) {
        return;
    }
    grid.assign(static_cast<size_t>(gridWidth) * static_cast<size_t>(gridHeight), {});
    // A spare word at the end: a row of three buckets may start in the last word.
    occupied.assign(grid.size() / 64 + 2, 0);
    shared.assign(occupied.size(), 0);
    ++bucketEpoch;
    // Set before the loop, since Index files nothing while this is false.
    indexed = true;
    for (const auto& robot : robots) {
        Index(*robot);
    }
}

// Must follow every change to a bucket's size. An occupied bit means at least one robot, a shared
// bit at least two; bucket 70 is bit 6 of word 1.
void TRobotManager::SetBucketBits(size_t bucket) const {
    ++bucketEpoch;
    const size_t size = grid[bucket].size();
    const uint64_t bit = uint64_t{1} << (bucket & 63);
    occupied[bucket >> 6] = size >= 1 ? occupied[bucket >> 6] | bit : occupied[bucket >> 6] & ~bit;
    shared[bucket >> 6] = size >= 2 ? shared[bucket >> 6] | bit : shared[bucket >> 6] & ~bit;
}

void TRobotManager::FindNear(int column, int row, TNear& near) const {
    // A cell on the board has all nine buckets around it (the buckets have a rim).
    if (column >= 0 && column <= gridWidth - 3 && row >= 0 && row <= gridHeight - 3) {
        near.count = 3;
        near.rows = 3;
        // Grid coordinates are one higher than board ones, so column and row already name the
        // upper left neighbour: for cell (3, 2) and width 22, first is 47, which is bucket 70 less
        // one row and one column.
        size_t first = static_cast<size_t>(row) * static_cast<size_t>(gridWidth) +
                       static_cast<size_t>(column);
        for (int r = 0; r < 3; ++r, first += static_cast<size_t>(gridWidth)) {
            near.first[r] = first;
            near.bits[r] = BitRun(occupied, first, 3);
        }
        near.any = near.bits[0] | near.bits[1] | near.bits[2];
        return;
    }
    const int gx = std::clamp(column + 1, 0, gridWidth - 1);
    const int gy = std::clamp(row + 1, 0, gridHeight - 1);
    const int x0 = std::max(0, gx - 1);
    near.count = std::min(gridWidth - 1, gx + 1) - x0 + 1;
    near.rows = 0;
    near.any = 0;
    for (int y = std::max(0, gy - 1); y <= std::min(gridHeight - 1, gy + 1); ++y) {
        const size_t first = static_cast<size_t>(y) * static_cast<size_t>(gridWidth) +
                             static_cast<size_t>(x0);
        near.first[near.rows] = first;
        near.bits[near.rows] = BitRun(occupied, first, near.count);
        near.any |= near.bits[near.rows];
        ++near.rows;
    }
}

template <class F>
void TRobotManager::VisitNear(const TNear& near, F&& fn) const {
    // The robot being stepped stays filed under its old bucket: there, only a second robot
    // makes the bucket worth reading.
    const size_t movingBucket =
        moving && moving->GetBucket() >= 0 ? static_cast<size_t>(moving->GetBucket()) : SIZE_MAX;
    for (int r = 0; near.any != 0 && r < near.rows; ++r) {
        const size_t first = near.first[r];
        uint64_t bits = near.bits[r];
        if (movingBucket - first < static_cast<size_t>(near.count)) {
            const unsigned at = static_cast<unsigned>(movingBucket - first);
            bits &= ~(uint64_t{1} << at);
            bits |= ((shared[movingBucket >> 6] >> (movingBucket & 63)) & 1) << at;
        }
        while (bits != 0) {
            const size_t bucket = first + static_cast<size_t>(__builtin_ctzll(bits));
            bits &= bits - 1;
            for (TRobot* robot : grid[bucket]) {
                if (robot != moving) {
                    // A robot whose passes are being skipped is asked about where it is by
                    // now, as if it had made them.
                    if (walk.skipping > 0 && robot->IsSkipping()) {
                        CatchUp(*robot, false);
                    }
                    fn(*robot);
                }
            }
        }
    }
    if (moving) {
        fn(*moving);
    }
}

template <class F>
void TRobotManager::ForEachNear(int column, int row, F&& fn) const {
    if (!indexed) {
        EnsureIndex();
    }
    TNear near;
    FindNear(column, row, near);
    VisitNear(near, fn);
}

// Unindex fills gaps with the last entry, so buckets keep no fixed order. The lowest order number
// wins instead, the same robot a walk of the list would find first. pred is skipped for robots
// that could not win.
template <class P>
TRobot* TRobotManager::FirstNear(int column, int row, P&& pred) const {
    TRobot* first = nullptr;
    ForEachNear(column, row, [&](TRobot& robot) {
        if ((!first || robot.GetOrder() < first->GetOrder()) && pred(robot)) {
            first = &robot;
        }
    });
    return first;
}

void TRobotManager::LoadRobots(int count, const uint8_t* records) {
    // Load cells are bytes, so one flag per possible cell finds a repeated cell at once:
    // searching the list for each record made a board full of robots load in minutes.
    std::vector<bool> taken(256 * 256, false);
    for (const auto& robot : robots) {
        if (robot->GetLoadX() >= 0 && robot->GetLoadX() < 256 && robot->GetLoadY() >= 0 &&
            robot->GetLoadY() < 256) {
            taken[static_cast<size_t>(robot->GetLoadY() * 256 + robot->GetLoadX())] = true;
        }
    }
    for (int i = 0; i < count; ++i) {
        // A record is seven bytes: column, row, kind, facing, speed low byte, speed high byte,
        // state. Speed bytes 44 and 1 make 300.
        const uint8_t* r = records + 7 * i;
        const size_t cell = static_cast<size_t>(r[1] * 256 + r[0]);
        // The flag is set only when Create accepts the record, so a rejected one leaves its cell
        // free for a later record.
        if (!taken[cell] && Create(r[0], r[1], r[2], r[3], r[4] | (r[5] << 8), r[6])) {
            taken[cell] = true;
        }
    }
}

void TRobotManager::AddRobot(int column, int row, int kind, int facing, int speed, int state) {
    if (FindByLoadCell(column, row)) {
        return;
    }
    Create(column, row, kind, facing, speed, state);
}

bool TRobotManager::Create(int column, int row, int kind, int facing, int speed, int state) {
    // The facing is the level file's number.
    const TDirection way = DirectionFromNumber(facing);
    if (kind < 1 || kind > 7 || way == TDirection::None) {
        return false;
    }
    auto robot = std::make_shared<TRobot>();
    robot->SetKind(kind);
    robot->SetFacing(way);
    robot->SetLoadX(column);
    robot->SetLoadY(row);
    robot->SetSpeed(speed);
    robot->SetState(state);
    robot->SetOrder(nextOrder++);
    playerClear.clear = false;
    Index(*robot);
    robots.Append(robot);
    return true;
}

std::shared_ptr<TRobot> TRobotManager::FindByLoadCell(int column, int row) const {
    return robots.FindFirst(
        [column, row](const TRobot& r) { return r.GetLoadX() == column && r.GetLoadY() == row; });
}

bool TRobotManager::StartStoppedRobot(int column, int row, TDirection facing) {
    TRobot* robot = FirstNear(column, row, [column, row](const TRobot& r) {
        return r.GetState() == 2 && r.LeadX(true) == column && r.LeadY(true) == row;
    });
    if (!robot) {
        return false;
    }
    robot->SetState(1);
    robot->SetFacing(facing);
    playerClear.clear = false;
    return true;
}

void TRobotManager::RemoveRobot(const TRobot& robot) {
    if (robot.IsSkipping()) {
        const_cast<TRobot&>(robot).EndSkip();
        --walk.skipping;
    }
    Unindex(const_cast<TRobot&>(robot));
    if (moving == &robot) {
        moving = nullptr;
    }
    // The list is in the robots' order: found by halving, not by a walk.
    robots.RemoveSorted(&robot, [](const TRobot& r) { return r.GetOrder(); });
}

void TRobotManager::Clear() {
    robots.Clear();
    moving = nullptr;
    playerClear.clear = false;
    Reindex();
}

void TRobotManager::KillRobot(TLevel& level, TRobot& robot, bool silent) {
    const int a = robot.LeadX(false);
    const int b = robot.LeadY(false);
    if (!silent && level.GetMap().InBounds(a, b)) {
        level.Sound(TSoundCue::RobotDies, a, b);
        level.SpawnCellEffect(a, b, tiles::effect::Puff);
        level.GetMap().PlaceWreck(a, b);
    }
    RemoveRobot(robot);
}

// Skipping passes. A robot at 50 px/s takes 192 passes of 5 ms to cross a cell, and on all
// but the few where it enters a cell or nears an edge a pass finds nothing: it moves by its
// stride and every question gets the answer it got in the pass before. Such passes are
// skipped, within one update at a time, and made good later (CatchUp): at the robot's own
// last skipped pass, whenever anything asks about it, or when something might meet it.
// The result is the same as making every pass, pass for pass, because:
//
// - What the robot itself would have done in a skipped pass is known in advance. It starts
//   a skip only where a pass of the same cell, facing and kind, with the map as it is now,
//   found nothing to do (IsQuietNow: no water, fire, wall, bend, thing to push, box, ice),
//   and only for the passes that keep it inside its cell (PassesInsideCell), so it enters
//   no cell: no command, no freezing, melting or trail, no change of bucket. Its leading
//   cell is in no lit beam (beams change during the robots' passes only with the map), a
//   fire robot lights no bomb (there is none), and its whole way stays further from the
//   player's cell than running over needs (the player does not move during the passes).
//   Such a pass changes only the position, the latch, the leading cell and the picture,
//   which CrossInside sets as the passes would have.
// - A map changed by anyone ends every skip at once (EndAllSkips: each robot made good up to
//   where the walk is, in list order, and stepped from there), and none starts again in that
//   update: so every skipped pass saw the map its quiet answers were given for.
// - Other robots. Two robots touch only when their corners are in neighbouring cells, so
//   only the robots filed in the nine buckets around a robot can touch it, and a skipping
//   robot stays in its bucket. A skip starts only when no robot there can come within a
//   touch of its way during the skip: a skipping one anywhere on its own skip's way, one
//   not moving where it is. A moving robot that is not skipping is stepped, and after every
//   pass it makes, any skip around it that it might now touch is ended (EndSkipsNear) before
//   another pass is made: the skipping robot makes its next pass itself and sees it. A robot
//   moving in from further away is stepped too, and does the same in the pass it comes in.
// - Anyone who asks about robots near a cell (a robot about to touch, a push, a blast, the
//   player's cell) does so through the buckets, and a skipping robot found there is first
//   made good up to this moment of the walk: the answer is the one a robot that made every
//   pass gives.
// - Nothing is heard from a skipped pass: such a pass has no event.
void TRobotManager::Update(TLevel& level) {
    const int64_t now = level.Now();
    if (lastStepTime == 0) {
        lastStepTime = now;
        return;
    }
    EnsureIndex();
    // Anything may have moved since the last update: the player, robots started by a switch.
    playerClear.clear = false;
    int64_t t = lastStepTime;
    const TTileMap& map = level.GetMap();
    const uint64_t version = map.GetVersion();
    const uint64_t skipped = walk.skipped;
    const uint64_t robotPasses = walk.robotPasses;
    walk = TPassWalk{};
    walk.skipped = skipped;
    walk.robotPasses = robotPasses;
    const int64_t passes = t <= now ? (now - t) / 5 + 1 : 0;
    // (A skip counts its passes in 16 bits.)
    walk.passes = static_cast<int>(std::min<int64_t>(passes, 30000));
    walk.now = now;
    walk.open = skipPasses && passes == walk.passes;
    while (t <= now) {
        ++walk.pass;
        robots.ForEachItem([this, &level, &map, version](TRobot& item) {
            TRobot* robot = &item;
            if (robot->GetState() != 1) {
                return;
            }
            ++walk.robotPasses;
            walk.visiting = robot->GetOrder();
            if (robot->IsSkipping()) {
                if (walk.pass == robot->GetSkipTo()) {
                    CatchUp(*robot, true);
                }
                return;
            }
            if (walk.open && StartSkip(level, *robot)) {
                return;
            }
            // While it steps and meets its cell, the robot is looked at where it is, not
            // where its bucket says; after that it goes into the bucket of its new cell.
            moving = robot;
            robot->Step(level);
            const int r = robot->ProcessCell(level);
            moving = nullptr;
            if (r == 0) {
                KillRobot(level, *robot, false);
            } else if (r == 2) {
                KillRobot(level, *robot, true);
            } else if (robot->GetBucket() != BucketOf(*robot)) {
                Unindex(*robot);
                Index(*robot);
            }
            if (map.GetVersion() != version) {
                walk.open = false;
                if (walk.skipping > 0) {
                    EndAllSkips();
                }
            } else if (walk.skipping > 0 && r == 1) {
                EndSkipsNear(*robot);
            }
        });
        t += 5;
    }
    lastStepTime = t - 5;
    walk.open = false;
}

bool TRobotManager::StartSkip(const TLevel& level, TRobot& robot) const {
    const TTileMap& map = level.GetMap();
    if (robot.GetKind() == 2 && !level.GetBombs().GetList().Empty()) {
        return false;
    }
    const int cx = robot.CornerCellX();
    const int cy = robot.CornerCellY();
    if (robot.GetBucket() < 0 || cx < 0 || cx > gridWidth - 3 || cy < 0 || cy > gridHeight - 3 ||
        !robot.IsQuietNow(map)) {
        return false;
    }
    double lo = 0.0;
    double hi = 0.0;
    const int n = robot.PassesInsideCell(walk.passes - walk.pass + 1, lo, hi);
    if (n < 2) {
        return false;
    }
    const bool across = StepX(robot.GetFacing()) != 0;
    const double x0 = across ? lo : robot.GetX();
    const double x1 = across ? hi : robot.GetX();
    const double y0 = across ? robot.GetY() : lo;
    const double y1 = across ? robot.GetY() : hi;
    if (level.GetLasers().IsInLitBeam(robot.LeadX(false), robot.LeadY(false))) {
        return false;
    }
    const TPlayer& player = level.GetPlayer();
    const double px = player.GetColumn() * kCell;
    const double py = player.GetRow() * kCell;
    if (MayTouch(x0, x1, y0, y1, px, px, py, py)) {
        return false;
    }
    TNear near;
    FindNear(cx, cy, near);
    for (int r = 0; near.any != 0 && r < near.rows; ++r) {
        uint64_t bits = near.bits[r];
        while (bits != 0) {
            const size_t bucket = near.first[r] + static_cast<size_t>(__builtin_ctzll(bits));
            bits &= bits - 1;
            for (const TRobot* other : grid[bucket]) {
                if (other == &robot) {
                    continue;
                }
                double ox0 = other->GetX();
                double ox1 = ox0;
                double oy0 = other->GetY();
                double oy1 = oy0;
                if (other->IsSkipping()) {
                    other->SkipBox(ox0, ox1, oy0, oy1);
                }
                if (MayTouch(x0, x1, y0, y1, ox0, ox1, oy0, oy1)) {
                    return false;
                }
            }
        }
    }
    robot.SetSkip(walk.pass, walk.pass + n - 1);
    ++walk.skipping;
    return true;
}

void TRobotManager::CatchUp(TRobot& robot, bool end) const {
    // A robot before the one being visited has had this pass; one after it, not yet.
    const int had = robot.GetOrder() <= walk.visiting ? walk.pass : walk.pass - 1;
    const int from = robot.GetSkipFrom();
    const int to = robot.GetSkipTo();
    const int upTo = std::min(had, to);
    if (upTo >= from) {
        robot.CrossInside(upTo - from + 1, walk.now);
        walk.skipped += static_cast<uint64_t>(upTo - from + 1);
        robot.SetSkip(upTo + 1, to);
    }
    if (end || upTo >= to) {
        robot.EndSkip();
        --walk.skipping;
    }
}

void TRobotManager::EndSkipsNear(const TRobot& robot) const {
    const double x = robot.GetX();
    const double y = robot.GetY();
    TNear near;
    FindNear(robot.CornerCellX(), robot.CornerCellY(), near);
    for (int r = 0; near.any != 0 && r < near.rows; ++r) {
        uint64_t bits = near.bits[r];
        while (bits != 0) {
            const size_t bucket = near.first[r] + static_cast<size_t>(__builtin_ctzll(bits));
            bits &= bits - 1;
            for (TRobot* other : grid[bucket]) {
                if (other != &robot && other->IsSkipping()) {
                    double ox0, ox1, oy0, oy1;
                    other->SkipBox(ox0, ox1, oy0, oy1);
                    if (MayTouch(ox0, ox1, oy0, oy1, x, x, y, y)) {
                        CatchUp(*other, true);
                    }
                }
            }
        }
    }
}

void TRobotManager::EndAllSkips() {
    robots.ForEachItem([this](TRobot& robot) {
        if (robot.IsSkipping()) {
            CatchUp(robot, true);
        }
    });
}

bool TRobotManager::KillAnyOverlapping(TLevel& level, const TRobot& robot) {
    const int cx = robot.CornerCellX();
    const int cy = robot.CornerCellY();
    TRobot* other = FirstNear(cx, cy, [&robot](const TRobot& r) {
        return &r != &robot && r.Overlaps(robot);
    });
    if (!other) {
        return false;
    }
    KillRobot(level, *other, false);
    return true;
}

bool TRobotManager::AnyRobotNear(int column, int row) const {
    bool near = false;
    ForEachNear(column, row, [&](const TRobot& robot) { near = near || robot.IsNear(column, row); });
    return near;
}

bool TRobotManager::MovingRobotOn(int column, int row) const {
    const double cx = column * kCell;
    const double cy = row * kCell;
    bool on = false;
    // Asked after every step of every robot, nearly always about the player's cell: the
    // buckets around it are looked up again only when some robot changed bucket.
    if (!indexed) {
        EnsureIndex();
    }
    // Only the choice of buckets is remembered. Positions are read live, so a robot moving within
    // its bucket needs no new lookup.
    if (lastNear.epoch != bucketEpoch || lastNear.column != column || lastNear.row != row) {
        FindNear(column, row, lastNear.near);
        lastNear.epoch = bucketEpoch;
        lastNear.column = column;
        lastNear.row = row;
    }
    VisitNear(lastNear.near, [&](const TRobot& robot) {
        // Only state 1 counts, so a stopped robot runs nobody over. A distance of exactly 46 is
        // outside here, though Overlaps includes it.
        on = on || (robot.GetState() == 1 && std::fabs(robot.GetX() - cx) < 46 &&
                    std::fabs(robot.GetY() - cy) < 46);
    });
    return on;
}

bool TRobotManager::RunsOverPlayer(const TPlayer& player) const {
    return RunsOverPlayerAt(player.GetColumn(), player.GetRow());
}

bool TRobotManager::LookForRobotOnPlayer(int column, int row) const {
    if (!moving) {
        return MovingRobotOn(column, row);
    }
    const bool on = MovingRobotOn(column, row);
    playerClear = TPlayerClear{!on, column, row};
    return on;
}

void TRobotManager::KillRobotsNear(TLevel& level, int column, int row) {
    // Collected first and killed afterwards, since KillRobot takes robots out of the very buckets
    // the search is walking.
    std::vector<TRobot*> near;
    ForEachNear(column, row, [&](TRobot& robot) {
        if (robot.IsNear(column, row)) {
            near.push_back(&robot);
        }
    });
    // In list order, as a walk of the whole list would kill them.
    std::sort(near.begin(), near.end(),
              [](const TRobot* a, const TRobot* b) { return a->GetOrder() < b->GetOrder(); });
    for (TRobot* robot : near) {
        KillRobot(level, *robot, false);
    }
}
