#pragma once
// The help: its pages (THelpScreens, which remember the page) on screen, and the way back.
#include "app/core/screen.h"
#include "app/core/still_scene.h"

struct TServices;
class THelpScreens;

class THelpScreen : public TScreen {
  public:
    THelpScreen(TServices& services, THelpScreens& pages) : services(services), pages(pages) {}
    TScreenId Id() const override { return TScreenId::Help; }
    void Enter() override { still.Forget(); }
    TScreenChange Update() override;
    TRedraw Redraw(int64_t now) override;
    void Draw(TRedraw how) override;

  private:
    TServices& services;
    THelpScreens& pages;
    TStillScene still;
};
