#pragma once
// The level's robots: loading, the fixed 5 ms simulation passes, deaths, and the questions
// other objects ask about robots near a cell.
#include <cstdint>
#include <memory>

#include "sim/robot.h"
#include "world/object_list.h"

class TRobotManager {
  public:
    void LoadRobots(int count, const uint8_t* records);
    // Records with a kind outside 1..7 or a facing outside 1..4 are skipped: they would
    // name robot pictures that do not exist.
    void AddRobot(int column, int row, int kind, int facing, int speed, int state);
    std::shared_ptr<TRobot> FindByLoadCell(int column, int row) const;
    bool StartStoppedRobot(int column, int row, int facing);
    void KillRobot(TRobot& robot, bool silent);
    void RemoveRobot(const TRobot& robot) { robots.Remove(&robot); }
    void Update();
    void DrawRobots() const;
    void Clear() { robots.Clear(); }
    bool KillOverlapping(const TRobot& robot);
    bool AnyRobotNear(int column, int row) const;
    bool RunsOverPlayer() const;
    bool MovingRobotOn(int column, int row) const;
    void KillRobotsNear(int column, int row);
    // The pause sets the step clock back, so the paused time is never simulated.
    void ResetTimers() { lastStepTime = 0; }

    const TObjectList<TRobot>& GetList() const { return robots; }
    int64_t GetLastStepTime() const { return lastStepTime; }

  private:
    // Makes the robot unless its kind or facing is out of range; no search for its cell.
    bool Create(int column, int row, int kind, int facing, int speed, int state);

    TObjectList<TRobot> robots;
    int64_t lastStepTime = 0;
};
