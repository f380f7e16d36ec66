#pragma once
// The credits on the way out. The closing screen is seen: a key or a click ends the game
// only once it has been up a while, and it says how long until then.
#include <string>

#include "app/core/screen.h"
#include "app/core/still_scene.h"

struct TServices;

class TClosingScreen : public TScreen {
  public:
    // A player who is leaving is kept no longer than this.
    static constexpr int64_t LockMs = 2000;

    explicit TClosingScreen(TServices& services) : services(services) {}
    TScreenId Id() const override { return TScreenId::Closing; }
    void Enter() override;
    TScreenChange Update() override;
    TRedraw Redraw(int64_t now) override;
    void Draw(TRedraw how) override;
    // How long until a key ends the game, or that one does now.
    std::string Note() const;

  private:
    void DrawNote();

    TServices& services;
    int64_t start = 0;
    TStillScene still;
};
