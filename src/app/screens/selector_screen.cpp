/*
 * Steers a TLevelSelector and turns what it reports into changes of screen. Escape or a click on
 * the way back pops this screen, E pushes an editor over it, and once the zoom is due the level's
 * start replaces it, taking over the zoom picture with its place and scale. Drawing is paced while
 * the selector browses and done every frame otherwise.
 */
#include "app/screens/selector_screen.h"

#include "app/screens/level_selector.h"
#include "app/files/level_set.h"
#include "app/widgets/pointer.h"
#include "app/core/screen_maker.h"
#include "app/core/services.h"
#include "app/widgets/sound_player.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/input.h"

void TSelectorScreen::Enter() {
    still.Forget();
    selector.SetMode(TLevelSelector::Browsing);
}

TScreenChange TSelectorScreen::Update() {
    selector.BrowseKeys();
    bool back = false;
    if (platform::KeyHit(platform::KeyEscape) > 0) {
        services.sound.StopProjector();
        back = true;
    } else if (platform::KeyHit('E') > 0 && selector.GetMode() == TLevelSelector::Browsing) {
        // A level whose file cannot be read has no copy to edit.
        if (std::unique_ptr<TScreen> editor =
                maker.MakeEditorOnCopy(services.levelSet.GetCurrent())) {
            return TScreenChange::Push(std::move(editor));
        }
    } else if (platform::MouseHit(1) > 0) {
        back = selector.Click();
    } else if (THotspot* button = selector.GetNavigator().Update(selector.VisibleButtons())) {
        THotspot::PressFromKeyboard(*button, [this, &back] { back = selector.Click(); });
    }
    // Leaving goes before a zoom that is due in the same update.
    if (back) {
        return TScreenChange::Pop();
    }
    if (selector.IsZoomDue()) {
        int x = 0;
        int y = 0;
        double scale = 1.0;
        // Fills x, y and scale by reference, so it must run before MakeLevelStart is given them.
        const platform::TImagePtr image = selector.GetZoomImage(x, y, scale);
        return TScreenChange::Replace(maker.MakeLevelStart(image, x, y, scale));
    }
    return TScreenChange::Stay();
}

TRedraw TSelectorScreen::Redraw(int64_t now) {
    // Paced only while it browses: its start (the cross-fade into the zoom) is drawn every
    // frame.
    if (selector.GetMode() != TLevelSelector::Browsing) {
        // With the scene forgotten, the first Redraw after the return to browsing has no older
        // picture to be measured against.
        still.Forget();
        return TRedraw::Whole;
    }
    const std::vector<int64_t> scene = {
        platform::MouseX(),
        platform::MouseY(),
        platform::MouseDown(1) ? 1 : 0,
        reinterpret_cast<intptr_t>(selector.GetNavigator().GetFocused()),
        services.levelSet.GetCurrent(),
        selector.HasBestReplay() ? 1 : 0,
        selector.IsBestReplayOutdated() ? 1 : 0,
        selector.HasSolution() ? 1 : 0,
        selector.HasFewestReplay() ? 1 : 0,
        selector.GetRecordsShown().bestFrames,
        selector.GetRecordsShown().fewestCommands,
        selector.GetRecordsShown().parCommands};
    if (still.WholeDue(scene, now, WholeRedrawMs)) {
        return TRedraw::Whole;
    }
    // Asked only when no whole redraw is due, since that one covers the moving parts too.
    return still.MovingDue(now, BusyMs, IdleFrameMs) ? TRedraw::Moving : TRedraw::None;
}

void TSelectorScreen::Draw(TRedraw how) {
    if (how == TRedraw::Moving) {
        // The screen is not cleared, as the rest of the last whole picture stays. The pointer goes
        // in as a callback, so DrawMoving decides when it is drawn.
        selector.DrawMoving([this] { DrawPointer(services.assets); });
    } else {
        platform::ClearScreen();
        selector.Draw();
        DrawPointer(services.assets);
    }
    platform::Flip();
}
