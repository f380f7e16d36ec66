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
    // Left, Right, Page Up, Page Down, Home, End and the mouse wheel turn the pages.
    void PageKeys();
    // One page on (delta +1) or back, as far as the first or the last.
    void TurnPage(int delta);

  private:
    int page = 1;
    THotspot previousButton;
    THotspot nextButton;
    THotspot menuButton;
};
