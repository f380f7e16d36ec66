#pragma once
// The one-shot cell animations running on the level.
#include <cstdint>
#include <functional>
#include <memory>

#include "objects/cell_effect.h"
#include "world/object_list.h"

// Frame count and milliseconds per frame of an animated top-layer code: what the tile
// graphics know about the animation an effect borrows.
struct TEffectTiming {
    int frames = 0;
    int64_t duration = 0;
};
using TEffectTimingSource = std::function<TEffectTiming(int code)>;

class TCellEffectManager {
  public:
    void Add(int x, int y, int code);
    void DrawEffect(int frame, const TCellEffect& effect) const;
    void DrawAll() const;
    void Update();
    std::shared_ptr<TCellEffect> FindAt(int x, int y) const;
    void MoveEffect(int x, int y, int newX, int newY);

    // Where the animation timings come from when not from the tile graphics (tests set
    // their own). With neither, an effect has no frames and ends at its first update.
    static void SetTimingSource(TEffectTimingSource source);

    const TObjectList<TCellEffect>& GetList() const { return effects; }

  private:
    TObjectList<TCellEffect> effects;
};
