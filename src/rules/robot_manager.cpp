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
    indexed = true;
    for (const auto& robot : robots) {
        Index(*robot);
    }
}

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
        const uint8_t* r = records + 7 * i;
        const size_t cell = static_cast<size_t>(r[1] * 256 + r[0]);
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
    while (t <= now) {
        robots.ForEachItem([this, &level](TRobot& item) {
            TRobot* robot = &item;
            if (robot->GetState() != 1) {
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
        });
        t += 5;
    }
    lastStepTime = t - 5;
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
    if (lastNear.epoch != bucketEpoch || lastNear.column != column || lastNear.row != row) {
        FindNear(column, row, lastNear.near);
        lastNear.epoch = bucketEpoch;
        lastNear.column = column;
        lastNear.row = row;
    }
    VisitNear(lastNear.near, [&](const TRobot& robot) {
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
