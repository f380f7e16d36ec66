#pragma once
// The zoom into a level: its picture, from where the selector showed it, grows to the
// board's size while the side panel slides in; play begins where it ends.
#include "app/core/screen.h"
#include "platform/image.h"

struct TServices;
class TScreenMaker;

class TLevelStartScreen : public TScreen {
  public:
    // The picture starts at (fromX, fromY), scaled by fromScale. Started by the selector's
    // drawing, the first drawing steps the zoom on once, as that drawing did: the zoom's
    // first frame is shown the frame it starts.
    TLevelStartScreen(TServices& services, TScreenMaker& maker, platform::TImagePtr image,
                      int fromX, int fromY, double fromScale, bool stepOnFirstDrawing)
        : services(services),
          maker(maker),
          image(std::move(image)),
          fromX(fromX),
          fromY(fromY),
          fromScale(fromScale),
          stepOnFirstDrawing(stepOnFirstDrawing) {}
    TScreenId Id() const override { return TScreenId::LevelStart; }
    void Enter() override;
    TScreenChange Update() override;
    void Draw(TRedraw how) override;

  private:
    TServices& services;
    TScreenMaker& maker;
    platform::TImagePtr image;
    int fromX = 0;
    int fromY = 0;
    double fromScale = 1.0;
    bool stepOnFirstDrawing = false;
};
