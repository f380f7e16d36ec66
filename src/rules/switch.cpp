/*
 * Turns what rests on a switch's cell into actions on its targets. Update asks IsPressed and
 * passes on to OnPressed or OnReleased, which compare the answer with what the switch remembers
 * and call FireTargets only on a change. A toggle switch also changes its tile on the map; a hold
 * switch does not.
 */
#include "rules/switch.h"

#include "rules/level.h"

bool TSwitch::BombOn(const TLevel& level) const {
    return level.GetMap().IsBomb(column, row);
}
bool TSwitch::LaserOn(const TLevel& level) const {
    return level.GetMap().IsLaser(column, row);
}
bool TSwitch::BlockOn(const TLevel& level) const {
    return level.GetMap().IsBlock(column, row);
}
bool TSwitch::RobotOn(const TLevel& level) const {
    return level.GetRobots().MovingRobotOn(column, row);
}

bool TSwitch::PlayerOn(const TLevel& level) const {
    const TPlayer& p = level.GetPlayer();
    return p.GetColumn() == column && p.GetRow() == row;
}

bool TSwitch::IsPressed(const TLevel& level) const {
    return RobotOn(level) || PlayerOn(level) || BombOn(level) || LaserOn(level) || BlockOn(level);
}

// A record is four bytes and three more per target, so two targets make 10. The on or off state is
// not in it: TSwitchManager::InitStates takes that from the map, so it has to run after loading.
void TSwitch::Load(platform::TBinaryReader& stream) {
    column = stream.ReadByte();
    row = stream.ReadByte();
    hold = stream.ReadByte();
    const int count = stream.ReadByte();
    for (int i = 0; i < count && !stream.AtEnd(); ++i) {
        TSwitchTarget target;
        target.Load(stream);
        targets.push_back(target);
    }
}

void TSwitch::Update(TLevel& level) {
    if (IsPressed(level)) {
        OnPressed(level);
    } else {
        OnReleased(level);
    }
}

void TSwitch::OnPressed(TLevel& level) {
    if (hold != 0) {
        if (state != 2) {
            state = 2;
            FireTargets(level);
        }
        return;
    }
    if (!armed) {
        return;
    }
    // Stays disarmed until a poll finds the cell empty; otherwise a block left lying here would
    // flip the switch at every poll.
    armed = 0;
    if (state == 2) {
        level.SetSwitchOff(column, row);
        state = 1;
    } else {
        level.SetSwitchOn(column, row);
        state = 2;
    }
    FireTargets(level);
}

void TSwitch::OnReleased(TLevel& level) {
    if (hold == 0) {
        armed = 1;
    } else if (state != 1) {
        state = 1;
        // Letting go fires the same targets again, which is what flips a door back.
        FireTargets(level);
    }
}

void TSwitch::FireTargets(TLevel& level) {
    for (const TSwitchTarget& target : targets) {
        ApplyTarget(level, target);
    }
}

void TSwitch::ApplyTarget(TLevel& level, const TSwitchTarget& target) {
    const int c = target.GetColumn();
    const int r = target.GetRow();
    switch (target.GetKind()) {
        case TSwitchTarget::Door:
            if (level.GetMap().IsDoor(c, r)) {
                level.ToggleDoor(c, r);
                // A closed door stops beams, so their reach changes with the door.
                level.GetLasers().RecomputeBeams(level);
            }
            break;
        case TSwitchTarget::Laser:
            if (auto laser = level.GetLasers().FindByStart(c, r)) {
                laser->Toggle(level);
            }
            break;
        case TSwitchTarget::Bomb:
            if (auto bomb = level.GetBombs().FindByOrigin(c, r)) {
                bomb->Light(level, level.Now());
            }
            break;
        case TSwitchTarget::Robot:
            if (auto robot = level.GetRobots().FindByLoadCell(c, r)) {
                // Set, not flipped: a second firing gives 1 again.
                robot->SetState(1);
            }
            break;
        default:
            break;
    }
}
