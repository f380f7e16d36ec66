/*
 * Keeps one list of fires and the times that drive them, in milliseconds on the level's clock.
 * Game code lights a cell through Ignite and calls Update regularly; AddFire, Spread and BurnOut
 * are the steps those two are built from.
 */
#pragma once
// The level's burning cells: they crackle, set fire to their eight neighbours after a
// second and burn out after two and a half.
#include <cstdint>
#include <memory>

#include "rules/fire.h"
#include "rules/object_list.h"

class TLevel;

class TFireManager {
  public:
    TFireManager() = default;
    TFireManager(TFireManager&&) = default;
    TFireManager& operator=(TFireManager&&) = default;
    // Each field is copied by hand, so a new one must be added here too.
    TFireManager Clone() const {
        TFireManager copy;
        copy.fires = fires.Clone();
        copy.spreadDelay = spreadDelay;
        copy.burnTime = burnTime;
        copy.updatePeriod = updatePeriod;
        copy.lastUpdate = lastUpdate;
        return copy;
    }

    void Clear() { fires.Clear(); }
    void Ignite(TLevel& level, int x, int y);
    std::shared_ptr<TFire> FindAt(int x, int y) const;
    void AddFire(TLevel& level, int x, int y);
    void BurnOut(TLevel& level, const TFire& fire);
    void Spread(TLevel& level, const TFire& fire);
    void Update(TLevel& level);
    // After this the next Update only notes the time; the fires keep their own start times.
    void ResetTimers() { lastUpdate = 0; }

    const TObjectList<TFire>& GetList() const { return fires; }

    template <class W>
    void WriteState(W& out) const {
        out(spreadDelay, burnTime, updatePeriod, lastUpdate, static_cast<int32_t>(fires.Size()));
        for (const auto& f : fires) {
            out(f->GetX(), f->GetY(), f->GetStartTime());
        }
    }

  private:
    TObjectList<TFire> fires;
    int64_t spreadDelay = 1000;
    int64_t burnTime = 2500;
    // Fires are looked at only after more than this has passed, so spreading and burning out can
    // come that much late.
    int64_t updatePeriod = 200;
    int64_t lastUpdate = 0;
};
