#pragma once
// The level selector on screen: browsing the set (TLevelSelector, which remembers where it
// stands), E for the editor on a copy of the level shown, Escape or Menu back, and once a
// start is chosen and the film has steadied, the zoom into the level.
#include "app/core/screen.h"
#include "app/core/still_scene.h"

struct TServices;
class TScreenMaker;
class TLevelSelector;

class TSelectorScreen : public TScreen {
  public:
    // The level selector left alone: how long after the last change it counts as busy, and
    // how often its film and name are drawn from then on; and how often it is drawn whole
    // (its changes are its moving parts' and what the scene watches).
    static constexpr int64_t BusyMs = 5000;
    static constexpr int64_t IdleFrameMs = 500;
    static constexpr int64_t WholeRedrawMs = 5000;

    TSelectorScreen(TServices& services, TLevelSelector& selector, TScreenMaker& maker)
        : services(services), selector(selector), maker(maker) {}
    TScreenId Id() const override { return TScreenId::LevelSelector; }
    // Come back to (from play, the editor), it browses the level it shows.
    void Enter() override;
    TScreenChange Update() override;
    TRedraw Redraw(int64_t now) override;
    void Draw(TRedraw how) override;

  private:
    TServices& services;
    TLevelSelector& selector;
    TScreenMaker& maker;
    TStillScene still;
};
