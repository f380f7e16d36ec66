/*
 * Polls what rests on a switch and passes changes on to its targets. State 2 is on and 1 is off;
 * Update calls OnPressed or OnReleased at every poll, so those two must detect the change
 * themselves, a hold switch by its state and a toggle switch by the armed flag.
 */
#include "sim/switch.h"

#include "platform/clock.h"
#include "world/level.h"

bool TSwitch::BombOn() const {
    return CurrentLevel->GetMap().IsBomb(column, row);
}
bool TSwitch::LaserOn() const {
    return CurrentLevel->GetMap().IsLaser(column, row);
}
bool TSwitch::BlockOn() const {
    return CurrentLevel->GetMap().IsBlock(column, row);
}
bool TSwitch::RobotOn() const {
    return CurrentLevel->GetRobots().MovingRobotOn(column, row);
}

bool TSwitch::PlayerOn() const {
    const TPlayer& p = CurrentLevel->GetPlayer();
    return p.GetColumn() == column && p.GetRow() == row;
}

bool TSwitch::IsPressed() const {
    return RobotOn() || PlayerOn() || BombOn() || LaserOn() || BlockOn();
}

void TSwitch::Load(platform::TBinaryReader& stream) {
    column = stream.ReadByte();
    row = stream.ReadByte();
    hold = stream.ReadByte();
    const int count = stream.ReadByte();
    // The count comes from the file, so the end of the stream also stops the loop.
    for (int i = 0; i < count && !stream.AtEnd(); ++i) {
        TSwitchTarget target;
        target.Load(stream);
        targets.push_back(target);
    }
}

void TSwitch::Update() {
    if (IsPressed()) {
        OnPressed();
    } else {
        OnReleased();
    }
}

void TSwitch::OnPressed() {
    if (hold != 0) {
        if (state != 2) {
            state = 2;
            FireTargets();
        }
        return;
    }
    // Armed is set only by a release. Something that stays put flips the switch once, and
    // something already there at the start does not flip it until it has left.
    if (!armed) {
        return;
    }
    armed = 0;
    TTileMap& map = CurrentLevel->GetMap();
    if (state == 2) {
        map.SetSwitchOff(column, row);
        state = 1;
    } else {
        map.SetSwitchOn(column, row);
        state = 2;
    }
    FireTargets();
}

void TSwitch::OnReleased() {
    if (hold == 0) {
        armed = 1;
    } else if (state != 1) {
        // A hold switch fires the same targets on release as on pressing, so a door toggled by the
        // press is toggled again.
        state = 1;
        FireTargets();
    }
}

void TSwitch::FireTargets() {
    for (const TSwitchTarget& target : targets) {
        ApplyTarget(target);
    }
}

void TSwitch::ApplyTarget(const TSwitchTarget& target) {
    TLevel& level = *CurrentLevel;
    const int c = target.GetColumn();
    const int r = target.GetRow();
    switch (target.GetKind()) {
        case TSwitchTarget::Door:
            if (level.GetMap().IsDoor(c, r)) {
                level.GetMap().ToggleDoor(c, r);
                // Changing a door can open or close a beam's path, so the beams are worked out
                // again at once.
                level.GetLasers().RecomputeBeams();
            }
            break;
        case TSwitchTarget::Laser:
            if (auto laser = level.GetLasers().FindByStart(c, r)) {
                laser->Toggle();
            }
            break;
        case TSwitchTarget::Bomb:
            if (auto bomb = level.GetBombs().FindByOrigin(c, r)) {
                // A bomb already lit ignores this, so firing twice does not restart it.
                bomb->Light(platform::Millis());
            }
            break;
        case TSwitchTarget::Robot:
            if (auto robot = level.GetRobots().FindByLoadCell(c, r)) {
                robot->SetState(1);
            }
            break;
        default:
            break;
    }
}
