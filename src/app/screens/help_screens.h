#pragma once
// The help pages, paged with the selector's arrow buttons.
#include <string>
#include <utility>
#include <vector>

#include "app/widgets/button_navigator.h"
#include "app/widgets/hotspot.h"

class TAssets;
class TLevelSelector;

class THelpScreens {
  public:
    // The pages come from the assets; the frame round them is the selector's.
    THelpScreens(const TAssets& assets, const TLevelSelector& selector);
    void Draw();
    // True when the click was on Menu: the help is left.
    bool Click();
    // The buttons shown on this page, left to right.
    std::vector<THotspot*> VisibleButtons();
    int GetPage() const { return page; }
    // Left, Right, Page Up, Page Down, Home, End and the mouse wheel turn the pages.
    void PageKeys();
    // One page on (delta +1) or back, as far as the first or the last.
    void TurnPage(int delta);
    // The keyboard's focus on the buttons, kept, like the page, from one visit to the next.
    TButtonNavigator& GetNavigator() { return navigator; }

    // A line under the page that lists the player's own keys ("" for none): the pages show
    // the default ones.
    void SetKeyNote(std::string note) { keyNote = std::move(note); }
    // The page drawn larger, over the whole window the help has.
    void SetLargeText(bool on) { largeText = on; }

  private:
    const TAssets& assets;
    std::string keyNote;
    bool largeText = false;
    const TLevelSelector& selector;
    int page = 1;
    TButtonNavigator navigator{TButtonNavigator::TSideArrows::LeftToScreen};
    THotspot previousButton;
    THotspot nextButton;
    THotspot menuButton;
};
