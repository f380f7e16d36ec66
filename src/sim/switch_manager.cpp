#include "sim/switch_manager.h"

#include "platform/clock.h"
#include "world/level.h"

void TSwitchManager::Update() {
    const int64_t now = platform::Millis();
    if (lastPoll == 0) {
        lastPoll = now;
        return;
    }
    if (now - lastPoll <= interval) {
        return;
    }
    for (TSwitch& s : switches) {
        s.Update();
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

void TSwitchManager::InitStates() {
    const TTileMap& map = CurrentLevel->GetMap();
    for (TSwitch& s : switches) {
        s.SetState(map.IsSwitchOn(s.GetColumn(), s.GetRow()) ? 2 : 1);
    }
}
