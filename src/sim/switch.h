#pragma once
// A floor switch that reacts to whatever rests on it: a toggle switch flips once per
// arrival, a hold switch is on exactly while something is there.
#include <vector>

#include "platform/files.h"
#include "sim/switch_target.h"

class TSwitch {
  public:
    int GetColumn() const { return column; }
    void SetColumn(int v) { column = v; }
    int GetRow() const { return row; }
    void SetRow(int v) { row = v; }
    int GetState() const { return state; }
    void SetState(int v) { state = v; }
    int GetHold() const { return hold; }
    void SetHold(int v) { hold = v; }
    int GetArmed() const { return armed; }

    bool BombOn() const;
    bool LaserOn() const;
    bool BlockOn() const;
    bool RobotOn() const;
    bool PlayerOn() const;
    bool IsPressed() const;
    void Load(platform::TBinaryReader& stream);
    void Update();
    void OnPressed();
    void OnReleased();
    void FireTargets();
    void ApplyTarget(const TSwitchTarget& target);

    const std::vector<TSwitchTarget>& GetTargets() const { return targets; }

  private:
    int column = 0;
    int row = 0;
    int state = 1;
    int hold = 0;
    int armed = 0;
    std::vector<TSwitchTarget> targets;
};
