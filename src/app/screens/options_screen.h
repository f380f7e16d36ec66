#pragma once
// The options: music, sound and the clouds on or off, each saved at once, and the way back.
#include "app/widgets/button_navigator.h"
#include "app/widgets/hotspot.h"
#include "app/core/screen.h"
#include "app/core/still_scene.h"

struct TServices;

// The options' buttons and their keyboard focus, kept from one visit to the next.
struct TOptionsButtons {
    TOptionsButtons();
    THotspot musicOff, musicOn, soundOff, soundOn, cloudsOff, cloudsOn, back;
    TButtonNavigator navigator;
};

class TOptionsScreen : public TScreen {
  public:
    TOptionsScreen(TServices& services, TOptionsButtons& buttons)
        : services(services), buttons(buttons) {}
    TScreenId Id() const override { return TScreenId::Options; }
    void Enter() override { still.Forget(); }
    TScreenChange Update() override;
    TRedraw Redraw(int64_t now) override;
    void Draw(TRedraw how) override;

  private:
    // True when Back was clicked.
    bool Click();

    TServices& services;
    TOptionsButtons& buttons;
    TStillScene still;
};
