#pragma once
// The one-shot cell animations running on the level.
//
// Beside the list, a count of the effects on each cell: a wreck asks whether its cell
// already shows one, and a board where thousands of robots wreck at once would walk the
// list for each. The count is not state: made when first asked, kept up after, and a copy
// carries none.
#include <cstdint>
#include <memory>
#include <unordered_map>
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
    bool HasIndex() const { return indexed; }
    void Update(TLevel& level);
    std::shared_ptr<TCellEffect> FindAt(int x, int y) const;
    void MoveEffect(int x, int y, int newX, int newY);

    // The timings by code, given by whoever knows the tile pictures (the application, a
    // test). A code without timing has no frames and ends at its first update.
    void SetTimings(std::vector<TEffectTiming> byCode) { timings = std::move(byCode); }
    TEffectTiming TimingOf(int code) const;

    const TObjectList<TCellEffect>& GetList() const { return effects; }
    // The heap the effects and the timings table hold.
    size_t HeldBytes() const {
        size_t bytes = effects.HeldBytes() + held_bytes::Vector(timings);
        if (!countAt.empty()) {
            bytes += countAt.size() * held_bytes::Block(sizeof(void*) +
                                                        sizeof(std::pair<const uint64_t, int>)) +
                     held_bytes::Block(countAt.bucket_count() * sizeof(void*));
        }
        return bytes;
    }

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
    static uint64_t Key(int x, int y) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    }
    void Count(int x, int y, int change) const;
    void EnsureIndex() const;

    TObjectList<TCellEffect> effects;
    std::vector<TEffectTiming> timings;
    mutable std::unordered_map<uint64_t, int> countAt;
    mutable bool indexed = false;
};
