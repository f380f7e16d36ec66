#pragma once
// The help pages, paged with the selector's arrow buttons.
#include <vector>

#include "app/hotspot.h"

class THelpScreens {
  public:
    THelpScreens();
    void Draw();
    void Click();
    // The buttons shown on this page, left to right.
    std::vector<THotspot*> VisibleButtons();
    int GetPage() const { return page; }

  private:
    int page = 1;
    THotspot previousButton;
    THotspot nextButton;
    THotspot menuButton;
};
