/*
 * Creates the robots, steps them in fixed time slices and removes them when they die. Update
 * drives the running robots and passes the result of each cell check to KillRobot, which leaves
 * the traces of a death on the map before dropping the robot from the list. Other queries compare
 * robots with a cell or with the player.
 */
#include "sim/robot_manager.h"

#include <cmath>
#include <vector>

#include "assets/sound_player.h"
#include "platform/clock.h"
#include "world/app_links.h"
#include "world/level.h"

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
        // A record is seven bytes: column, row, kind, facing, speed in two bytes with the low one
        // first, and state. Speed bytes 44 and 1 give 44 + 256 = 300.
        const uint8_t* r = records + 7 * i;
        const size_t cell = static_cast<size_t>(r[1] * 256 + r[0]);
        if (!taken[cell] && Create(r[0], r[1], r[2], r[3], r[4] | (r[5] << 8), r[6])) {
            // Marked only after a successful Create, so a rejected record does not keep a later
            // valid one off the same cell.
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
    if (kind < 1 || kind > 7 || facing < 1 || facing > 4) {
        return false;
    }
    auto robot = std::make_shared<TRobot>();
    robot->SetKind(kind);
    robot->SetFacing(facing);
    robot->SetLoadX(column);
    robot->SetLoadY(row);
    robot->SetSpeed(speed);
    robot->SetState(state);
    robots.Append(robot);
    return true;
}

std::shared_ptr<TRobot> TRobotManager::FindByLoadCell(int column, int row) const {
    return robots.FindFirst(
        [column, row](const TRobot& r) { return r.GetLoadX() == column && r.GetLoadY() == row; });
}

bool TRobotManager::StartStoppedRobot(int column, int row, int facing) {
    // Only a robot in state 2 whose lead cell is the given one matches; it then runs in the
    // direction passed in.
    auto robot = robots.FindFirst([column, row](const TRobot& r) {
        return r.GetState() == 2 && r.LeadX(true) == column && r.LeadY(true) == row;
    });
    if (!robot) {
        return false;
    }
    robot->SetState(1);
    robot->SetFacing(facing);
    return true;
}

void TRobotManager::KillRobot(TRobot& robot, bool silent) {
    const int a = robot.LeadX(false);
    const int b = robot.LeadY(false);
    TLevel& level = *CurrentLevel;
    // A silent death, or one off the map, leaves no sound, effect or wreck, but the robot is still
    // removed.
    if (!silent && level.GetMap().InBounds(a, b)) {
        if (auto* s = GameSounds()) {
            s->PlayRobotDies(a, b);
        }
        level.SpawnCellEffect(a, b, 129);
        level.GetMap().PlaceWreck(a, b);
    }
    // Comes last because the list may hold the final reference to the robot.
    RemoveRobot(robot);
}

void TRobotManager::Update() {
    const int64_t now = platform::Millis();
    // Zero means the clock is not running: this call only notes the time, and stepping begins with
    // the next one.
    if (lastStepTime == 0) {
        lastStepTime = now;
        return;
    }
    int64_t t = lastStepTime;
    // With a last time of 1000 and now at 1012, the passes run at 1000, 1005 and 1010. Then 1010
    // is stored rather than 1012, so the odd 2 ms are not lost.
    while (t <= now) {
        robots.ForEach([this, t](const std::shared_ptr<TRobot>& robot) {
            if (robot->GetState() != 1) {
                return;
            }
            robot->Step(t);
            const int r = robot->ProcessCell();
            // Result 0 is a visible death and 2 a silent removal; with other results the robot
            // lives on.
            if (r == 0) {
                KillRobot(*robot, false);
            } else if (r == 2) {
                KillRobot(*robot, true);
            }
        });
        t += 5;
    }
    lastStepTime = t - 5;
}

void TRobotManager::DrawRobots() const {
    for (const auto& robot : robots) {
        robot->Draw();
    }
}

bool TRobotManager::KillOverlapping(const TRobot& robot) {
    auto other =
        robots.FindFirst([&robot](const TRobot& r) { return &r != &robot && r.Overlaps(robot); });
    if (!other) {
        return false;
    }
    KillRobot(*other, false);
    return true;
}

bool TRobotManager::AnyRobotNear(int column, int row) const {
    for (const auto& robot : robots) {
        if (robot->IsNear(column, row)) {
            return true;
        }
    }
    return false;
}

bool TRobotManager::MovingRobotOn(int column, int row) const {
    const double cx = column * 48.0;
    const double cy = row * 48.0;
    for (const auto& robot : robots) {
        // Positions are in pixels, 48 to a cell. For column 3 the centre value is 144, so an x
        // between 98 and 190 counts, while a robot a full cell away does not.
        if (robot->GetState() == 1 && std::fabs(robot->GetX() - cx) < 46 &&
            std::fabs(robot->GetY() - cy) < 46) {
            return true;
        }
    }
    return false;
}

bool TRobotManager::RunsOverPlayer() const {
    const TPlayer& player = CurrentLevel->GetPlayer();
    return MovingRobotOn(player.GetColumn(), player.GetRow());
}

void TRobotManager::KillRobotsNear(int column, int row) {
    // KillRobot removes entries during this walk, so the list must be walked in a way that allows
    // it.
    robots.ForEach([this, column, row](const std::shared_ptr<TRobot>& robot) {
        if (robot->IsNear(column, row)) {
            KillRobot(*robot, false);
        }
    });
}
