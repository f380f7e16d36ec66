/*
 * Draws one help page at a time with its buttons, and turns the pages by keys or clicks. The page
 * number stays within 1 to PageCount, and Draw, VisibleButtons and Click each work out from it
 * which arrows are there, so a change to that rule belongs in all three.
 */
#include "app/screens/help_screens.h"

#include <algorithm>

#include "app/screens/level_selector.h"
#include "assets/assets.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "view/graphics_state.h"

namespace {
constexpr int PageCount = TAssets::HelpPageCount;
constexpr double LargeScale = 1.15;
}

THelpScreens::THelpScreens(const TAssets& assets, const TLevelSelector& selector)
    : assets(assets), selector(selector) {
    TLevelSelector::SetUpPreviousButton(previousButton);
    TLevelSelector::SetUpNextButton(nextButton);
    menuButton.SetRect(446, 673, 154, 58);
    menuButton.SetImages(446, 673, "data/graphics/levelselectormenuup.png",
                         "data/graphics/levelselectormenudown.png");
}

void THelpScreens::Draw() {
    if (largeText) {
        // The page larger, over the frame's window and beyond it; the buttons stay on top,
        // under the last row of words.
        if (auto frame = selector.GetFrameImage()) {
            platform::DrawImage(*frame, 0, 0);
        }
        if (auto image = assets.GetHelpScreen(page)) {
            platform::SetScale(LargeScale, LargeScale);
            // Centred on x 512 by its enlarged width: an image 600 wide shows 690 wide and starts
            // at 167.
            platform::DrawImage(*image, 512 - image->GetWidth() * LargeScale / 2, 0);
            // The scale is set back so that what follows is not enlarged too.
            platform::SetScale(1, 1);
        }
    } else {
        if (auto image = assets.GetHelpScreen(page)) {
            platform::DrawImage(*image, 214, 36);
        }
        // Here the frame goes on last, and the page shows through its window.
        if (auto frame = selector.GetFrameImage()) {
            platform::DrawImage(*frame, 0, 0);
        }
    }
    if (!keyNote.empty()) {
        // Taken before blend, colour and alpha change, so that Restore gives the buttons the state
        // from before the note.
        const TGraphicsState saved;
        platform::SetBlend(platform::TBlend::Alpha);
        platform::SetColor(16, 20, 34);
        platform::SetAlpha(0.85);
        // Eight pixels of margin on each side: a note 200 wide gets a bar from 404 to 620, with
        // its text at 412.
        const int width = platform::TextWidth(keyNote) + 16;
        // Under the page, or, with the page larger, along the frame's foot.
        const int top = largeText ? 740 : 646;
        platform::FillRect(512 - width / 2, top, width, 20);
        platform::SetAlpha(1.0);
        platform::SetColor(255, 230, 150);
        platform::DrawText(512 - (width - 16) / 2, top + 6, keyNote);
        saved.Restore();
    }
    menuButton.Draw();
    if (page == 1) {
        nextButton.Draw();
    } else if (page == PageCount) {
        previousButton.Draw();
    } else {
        nextButton.Draw();
        previousButton.Draw();
    }
}

std::vector<THotspot*> THelpScreens::VisibleButtons() {
    std::vector<THotspot*> buttons;
    if (page != 1) {
        buttons.push_back(&previousButton);
    }
    buttons.push_back(&menuButton);
    if (page != PageCount) {
        buttons.push_back(&nextButton);
    }
    return buttons;
}

// A turn past either end stops there, so several wheel steps in one frame cannot overshoot.
void THelpScreens::TurnPage(int delta) { page = std::clamp(page + delta, 1, PageCount); }

void THelpScreens::PageKeys() {
    using namespace platform;
    // Every key is read, so that none is left over for a later frame.
    const int back = KeyHit(KeyLeftArrow) + KeyHit(KeyPageUp) + KeyHit(KeyWheelUp);
    const int on = KeyHit(KeyRightArrow) + KeyHit(KeyPageDown) + KeyHit(KeyWheelDown);
    const bool first = KeyHit(KeyHome) > 0;
    const bool last = KeyHit(KeyEnd) > 0;
    // Home wins over End, and either one over page turns in the same frame.
    if (first) {
        page = 1;
    } else if (last) {
        page = PageCount;
    } else {
        // Opposite presses cancel out: two on and one back turn a single page.
        TurnPage(on - back);
    }
}

bool THelpScreens::Click() {
    // An arrow not drawn on this page is not tested, which also keeps the steps of one below
    // within range.
    if (page == 1) {
        if (nextButton.IsMouseOver()) {
            page += 1;
        }
    } else if (page == PageCount) {
        if (previousButton.IsMouseOver()) {
            page -= 1;
        }
    } else if (nextButton.IsMouseOver()) {
        page += 1;
    } else if (previousButton.IsMouseOver()) {
        page -= 1;
    }
    if (menuButton.IsMouseOver()) {
        platform::FlushKeys();
        return true;
    }
    return false;
}
