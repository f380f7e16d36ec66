#pragma once
// The one-shot cell animations running on the level.
#include <cstdint>
#include <memory>
#include <vector>

#include "rules/cell_effect.h"
#include "rules/held_bytes.h"
#include "rules/object_list.h"

class TLevel;

// Frame count and milliseconds per frame of an animated top-layer code: what the tile
// pictures say about the animation an effect borrows.
struct TEffectTiming {
    int frames = 0;
    int64_t duration = 0;
};

class TCellEffectManager {
  public:
    TCellEffectManager() = default;
    TCellEffectManager(TCellEffectManager&&) = default;
    TCellEffectManager& operator=(TCellEffectManager&&) = default;
    TCellEffectManager Clone() const {
        TCellEffectManager copy;
        copy.effects = effects.Clone();
        copy.timings = timings;
        return copy;
    }

    void Add(const TLevel& level, int x, int y, int code);
    void Update(TLevel& level);
    std::shared_ptr<TCellEffect> FindAt(int x, int y) const;
    void MoveEffect(int x, int y, int newX, int newY);

    // The timings by code, given by whoever knows the tile pictures (the application, a
    // test). A code without timing has no frames and ends at its first update.
    void SetTimings(std::vector<TEffectTiming> byCode) { timings = std::move(byCode); }
    TEffectTiming TimingOf(int code) const;

    const TObjectList<TCellEffect>& GetList() const { return effects; }
    // The heap the effects and the timings table hold.
    size_t HeldBytes() const { return effects.HeldBytes() + held_bytes::Vector(timings); }

    template <class W>
    void WriteState(W& out) const {
        out(static_cast<int32_t>(timings.size()));
        for (const TEffectTiming& t : timings) {
            out(t.frames, t.duration);
        }
        out(static_cast<int32_t>(effects.Size()));
        for (const auto& e : effects) {
            out(e->GetStartTime(), e->GetKind(), e->GetX(), e->GetY(), e->GetLastFrameTime(),
                e->GetFrame());
        }
    }

  private:
    TObjectList<TCellEffect> effects;
    std::vector<TEffectTiming> timings;
};
