#pragma once
// The level's burning cells: they crackle, set fire to their eight neighbours after a
// second and burn out after two and a half.
#include <cstdint>
#include <memory>

#include "objects/fire.h"
#include "world/object_list.h"

class TFireManager {
  public:
    void Clear() { fires.Clear(); }
    void Ignite(int x, int y);
    std::shared_ptr<TFire> FindAt(int x, int y) const;
    void AddFire(int x, int y);
    void BurnOut(const TFire& fire);
    void Spread(const TFire& fire);
    void Update();
    void ResetTimers() { lastUpdate = 0; }

    const TObjectList<TFire>& GetList() const { return fires; }

  private:
    TObjectList<TFire> fires;
    int64_t spreadDelay = 1000;
    int64_t burnTime = 2500;
    int64_t updatePeriod = 200;
    int64_t lastUpdate = 0;
};
