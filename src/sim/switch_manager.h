/*
 * Owns the switches and updates them together once more than interval milliseconds have passed.
 * InitStates covers only switches already in the list, so it has to follow Load.
 */
#pragma once
// The level's switches, polled at their own interval.
#include <cstdint>
#include <vector>

#include "platform/files.h"
#include "sim/switch.h"

class TSwitchManager {
  public:
    void Clear() { switches.clear(); }
    void Update();
    void Load(platform::TBinaryReader& stream);
    void InitStates();
    void ResetTimers() { lastPoll = 0; }

    std::vector<TSwitch>& GetList() { return switches; }
    const std::vector<TSwitch>& GetList() const { return switches; }

  private:
    std::vector<TSwitch> switches;
    int interval = 100;
    int64_t lastPoll = 0;
};
