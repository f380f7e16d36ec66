/*
 * Runs the help pages as a screen: Update turns keys and clicks into page turns or a pop.
 */
#include "app/screens/help_screen.h"

#include "app/screens/help_screens.h"
#include "app/widgets/pointer.h"
#include "app/core/services.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/input.h"

TScreenChange THelpScreen::Update() {
    // Runs before Escape is looked at, so the paging keys are read even in the frame that leaves.
    pages.PageKeys();
    bool back = false;
    if (platform::KeyHit(platform::KeyEscape) > 0) {
        back = true;
    } else if (platform::MouseHit(1) > 0) {
        back = pages.Click();
    } else if (THotspot* button = pages.GetNavigator().Update(pages.VisibleButtons())) {
        THotspot::PressFromKeyboard(*button, [this, &back] { back = pages.Click(); });
    }
    return back ? TScreenChange::Pop() : TScreenChange::Stay();
}

TRedraw THelpScreen::Redraw(int64_t now) {
    // The focused button's address stands for the focus, so moving it by keyboard redraws though
    // page and mouse are unchanged.
    const std::vector<int64_t> scene = {
        platform::MouseX(), platform::MouseY(), platform::MouseDown(1) ? 1 : 0, pages.GetPage(),
        reinterpret_cast<intptr_t>(pages.GetNavigator().GetFocused())};
    return still.WholeDue(scene, now) ? TRedraw::Whole : TRedraw::None;
}

void THelpScreen::Draw(TRedraw) {
    platform::ClearScreen();
    pages.Draw();
    DrawPointer(services.assets);
    platform::Flip();
}
