#pragma once
// The level's laser emitters and the shimmer of their beams.
#include <cstdint>
#include <memory>

#include "rules/laser.h"
#include "rules/object_list.h"

class TLevel;

class TLaserManager {
  public:
    TLaserManager() = default;
    TLaserManager(TLaserManager&&) = default;
    TLaserManager& operator=(TLaserManager&&) = default;
    // Declaring the moves above removes the implicit copy, so this is the way to copy. A new field
    // must be added here and in WriteState, or snapshots lose it.
    TLaserManager Clone() const {
        TLaserManager copy;
        copy.items = items.Clone();
        copy.glowWidth = glowWidth;
        copy.glowInterval = glowInterval;
        copy.glowLastTime = glowLastTime;
        copy.glowStep = glowStep;
        return copy;
    }

    void Clear() { items.Clear(); }
    void ApplyInitialPushes(TLevel& level);
    int MoveLaser(TLevel& level, int x, int y, TDirection dir, bool isContinue);
    void Tick(TLevel& level);
    std::shared_ptr<TLaser> FindAt(int x, int y) const;
    std::shared_ptr<TLaser> FindByStart(int x, int y) const;
    void RemoveAt(TLevel& level, int x, int y);
    // Asked by every robot at every pass; most boards have no emitter, which the header
    // answers without a call.
    bool IsInLitBeam(int x, int y) const { return !items.Empty() && IsInALitBeam(x, y); }
    void RecomputeBeams(TLevel& level);
    void LoadRecords(int count, const uint8_t* buffer);
    // The pause sets the shimmer clock back.
    void ResetTimers() { glowLastTime = 0; }

    const TObjectList<TLaser>& GetItems() const { return items; }
    int GetGlowWidth() const { return glowWidth; }

    template <class W>
    void WriteState(W& out) const {
        // The count goes ahead of the lasers, as a fixed 32-bit value so that its size does not
        // follow size_t.
        out(glowWidth, glowInterval, glowLastTime, glowStep, static_cast<int32_t>(items.Size()));
        for (const auto& laser : items) {
            laser->WriteState(out);
        }
    }

  private:
    bool IsInALitBeam(int x, int y) const;
    TObjectList<TLaser> items;
    int glowWidth = 0;
    int glowInterval = 125;
    int64_t glowLastTime = 0;
    int glowStep = 1;
};
