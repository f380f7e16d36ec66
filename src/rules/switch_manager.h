/*
 * Owns the switches and updates them in list order, once more than 100 on the level's clock has
 * passed since the last poll.
 */
#pragma once
// The level's switches, polled at their own interval.
#include <cstdint>
#include <vector>

#include "platform/files.h"
#include "rules/switch.h"

class TLevel;

class TSwitchManager {
  public:
    void Clear() { switches.clear(); }
    void Update(TLevel& level);
    void Load(platform::TBinaryReader& stream);
    void InitStates(const TLevel& level);
    // After this the next Update only notes the time and polls no switch.
    void ResetTimers() { lastPoll = 0; }

    std::vector<TSwitch>& GetList() { return switches; }
    const std::vector<TSwitch>& GetList() const { return switches; }

    template <class W>
    void WriteState(W& out) const {
        out(interval, lastPoll, static_cast<int32_t>(switches.size()));
        for (const TSwitch& s : switches) {
            s.WriteState(out);
        }
    }

  private:
    std::vector<TSwitch> switches;
    int interval = 100;
    int64_t lastPoll = 0;
};
