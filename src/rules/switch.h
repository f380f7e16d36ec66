/*
 * Holds one switch's cell, its targets and what it remembers from earlier polls. Update compares
 * that memory with what is on the cell now, so an arrival and departure between two polls goes
 * unnoticed. What rests on the cell is asked of the level each time and not stored.
 */
#pragma once
// A floor switch that reacts to whatever rests on it: a toggle switch flips once per
// arrival, a hold switch is on exactly while something is there.
#include <vector>

#include "platform/files.h"
#include "rules/switch_target.h"

class TLevel;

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

    bool BombOn(const TLevel& level) const;
    bool LaserOn(const TLevel& level) const;
    bool BlockOn(const TLevel& level) const;
    bool RobotOn(const TLevel& level) const;
    bool PlayerOn(const TLevel& level) const;
    bool IsPressed(const TLevel& level) const;
    void Load(platform::TBinaryReader& stream);
    void Update(TLevel& level);
    void OnPressed(TLevel& level);
    void OnReleased(TLevel& level);
    void FireTargets(TLevel& level);
    void ApplyTarget(TLevel& level, const TSwitchTarget& target);

    template <class W>
    void WriteState(W& out) const {
        out(column, row, state, hold, armed, static_cast<int32_t>(targets.size()));
        for (const TSwitchTarget& t : targets) {
            out(t.GetColumn(), t.GetRow(), t.GetKind());
        }
    }

    const std::vector<TSwitchTarget>& GetTargets() const { return targets; }

  private:
    int column = 0;
    int row = 0;
    // 1 is off, 2 is on.
    int state = 1;
    int hold = 0;
    // Used by toggle switches only: 1 once a poll has found the cell empty. It starts at 0, so a
    // block already lying there at the start flips nothing.
    int armed = 0;
    std::vector<TSwitchTarget> targets;
};
