#include "rules/switch_manager.h"

#include "rules/level.h"

void TSwitchManager::Update(TLevel& level) {
    const int64_t now = level.Now();
    if (lastPoll == 0) {
        lastPoll = now;
        return;
    }
    if (now - lastPoll <= interval) {
        return;
    }
    for (TSwitch& s : switches) {
        s.Update(level);
    }
    lastPoll = now;
}

void TSwitchManager::Load(platform::TBinaryReader& stream) {
    const int count = stream.ReadI32();
    // A record that would start past the end of the file is not there: a huge count in a
    // short file must not make us loop for ever.
    for (int i = 0; i < count && !stream.AtEnd(); ++i) {
        TSwitch s;
        s.Load(stream);
        switches.push_back(std::move(s));
    }
}

void TSwitchManager::InitStates(const TLevel& level) {
    const TTileMap& map = level.GetMap();
    for (TSwitch& s : switches) {
        s.SetState(map.IsSwitchOn(s.GetColumn(), s.GetRow()) ? 2 : 1);
    }
}
