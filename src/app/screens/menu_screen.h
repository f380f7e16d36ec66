#pragma once
// The main menu: play (the level selector), options, help and exit; E opens the editor and
// Escape leaves through the closing screen. It stays at the foot of the stack, under every
// screen it leads to, so that its keyboard focus is where it was when they end.
#include "app/widgets/button_navigator.h"
#include "app/widgets/hotspot.h"
#include "app/core/screen.h"
#include "app/core/still_scene.h"

struct TServices;
class TScreenMaker;

class TMenuScreen : public TScreen {
  public:
    TMenuScreen(TServices& services, TScreenMaker& maker);
    TScreenId Id() const override { return TScreenId::Menu; }
    void Enter() override { still.Forget(); }
    TScreenChange Update() override;
    TRedraw Redraw(int64_t now) override;
    void Draw(TRedraw how) override;
    void PicturesChanged() override;

  private:
    void LoadButtonPictures();

    TScreenChange Click();

    TServices& services;
    TScreenMaker& maker;
    THotspot playButton, optionsButton, helpButton, exitButton;
    TButtonNavigator navigator;
    TStillScene still;
};
