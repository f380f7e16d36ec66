#pragma once
// The drawing state a part of a screen changes and must give back: colour, blend, alpha,
// scale and viewport. Saved on construction, put back by Restore; each drawer keeps its own,
// so nested saves restore what each one found.
#include "platform/graphics.h"

class TGraphicsState {
  public:
    TGraphicsState()
        : color(platform::GetColor()),
          blend(platform::GetBlend()),
          alpha(platform::GetAlpha()),
          scaleX(platform::GetScaleX()),
          scaleY(platform::GetScaleY()),
          viewport(platform::GetViewport()) {}

    void Restore() const {
        platform::SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
        platform::SetColor(color.r, color.g, color.b);
        platform::SetBlend(blend);
        platform::SetAlpha(alpha);
        platform::SetScale(scaleX, scaleY);
    }

  private:
    platform::TColor color;
    platform::TBlend blend;
    double alpha;
    double scaleX;
    double scaleY;
    platform::TViewport viewport;
};
