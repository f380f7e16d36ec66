#pragma once
// The level selector screen. For now it holds its mode and frame picture; its buttons,
// previews and drawing come with the selector work.
#include <string>

#include "platform/image.h"

class TLevelSelector {
  public:
    platform::TImagePtr GetFrameImage() const { return frameImage; }
    void LoadFrameImage(const std::string& path);
    void Draw();
    void Click();
    void SetMode(int newMode) { mode = newMode; }
    int GetMode() const { return mode; }

  private:
    platform::TImagePtr frameImage;
    int mode = 1;
};
