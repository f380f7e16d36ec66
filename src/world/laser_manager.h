/*
 * Keeps the level's lasers in one list, with lookups by cell, and holds the clock and width of the
 * beam glow.
 */
#pragma once
// The level's laser emitters and the shimmer of their beams.
#include <cstdint>
#include <memory>

#include "world/laser.h"
#include "world/object_list.h"

class TLaserManager {
  public:
    void Clear() { items.Clear(); }
    void ApplyInitialPushes();
    // TTileMap::PushLaser calls this only after CanPushLaser has agreed, and passes the result on
    // only when isContinue is true.
    int MoveLaser(int x, int y, int dir, bool isContinue);
    void Tick();
    void DrawBeams() const;
    std::shared_ptr<TLaser> FindAt(int x, int y) const;
    std::shared_ptr<TLaser> FindByStart(int x, int y) const;
    void RemoveAt(int x, int y);
    bool IsInLitBeam(int x, int y) const;
    // Beams are stored, so this must follow changes that affect them, as in TLaser::Toggle and
    // TTileMap::PushBlock.
    void RecomputeBeams();
    void LoadRecords(int count, const uint8_t* buffer);
    // The pause sets the shimmer clock back.
    void ResetTimers() { glowLastTime = 0; }

    const TObjectList<TLaser>& GetItems() const { return items; }
    int GetGlowWidth() const { return glowWidth; }

  private:
    TObjectList<TLaser> items;
    int glowWidth = 0;
    int glowInterval = 125;
    int64_t glowLastTime = 0;
    int glowStep = 1;
};
