#pragma once
// After the set's last level: what was done, and a key or click for the level selector,
// which shows the first level still to do.
#include <string>
#include <vector>

#include "app/core/screen.h"
#include "app/core/still_scene.h"

struct TServices;
class TScreenMaker;
class TLevelSelector;

class TEndOfSetScreen : public TScreen {
  public:
    TEndOfSetScreen(TServices& services, TLevelSelector& selector, TScreenMaker& maker)
        : services(services), selector(selector), maker(maker) {}
    TScreenId Id() const override { return TScreenId::EndOfSet; }
    void Enter() override { still.Forget(); }
    TScreenChange Update() override;
    TRedraw Redraw(int64_t now) override;
    void Draw(TRedraw how) override;
    // What it says: its title (complete only when every level is), what was done, and what
    // the next key does.
    static std::vector<std::string> Lines(TServices& services);

  private:
    TServices& services;
    TLevelSelector& selector;
    TScreenMaker& maker;
    TStillScene still;
};
