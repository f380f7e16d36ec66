/*
 * Shows the opening picture with four buttons and answers keys and clicks by pushing another
 * screen over the menu. Mouse and keyboard presses both end in Click, which picks the button by
 * its IsMouseOver. Redraw gathers what can alter the view into a list of numbers, so that an
 * unchanged menu need not be drawn again every frame.
 */
#include "app/screens/menu_screen.h"

#include <string>

#include "app/widgets/pointer.h"
#include "app/core/screen_maker.h"
#include "app/core/services.h"
#include "app/packs/set_catalogue.h"
#include "app/widgets/sound_player.h"
#include "assets/assets.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/language.h"

using platform::Format;

TMenuScreen::TMenuScreen(TServices& services, TScreenMaker& maker)
    : services(services), maker(maker) {
    // The sensitive rectangles are set once, here; a change of pictures reloads only the artwork.
    playButton.SetRect(364, 150, 296, 71);
    optionsButton.SetRect(364, 235, 296, 71);
    helpButton.SetRect(364, 320, 296, 71);
    exitButton.SetRect(364, 420, 296, 71);
    LoadButtonPictures();
}

void TMenuScreen::LoadButtonPictures() {
    playButton.SetImages(364, 150, "data/graphics/playup.png", "data/graphics/playdown.png");
    optionsButton.SetImages(364, 235, "data/graphics/optionsup.png",
                            "data/graphics/optionsdown.png");
    helpButton.SetImages(364, 320, "data/graphics/helpup.png", "data/graphics/helpdown.png");
    // The Exit picture sits 15 pixels above its sensitive rectangle.
    exitButton.SetImages(364, 405, "data/graphics/exitup.png", "data/graphics/exitdown.png");
}

void TMenuScreen::PicturesChanged() {
    LoadButtonPictures();
    // The scene compared in Redraw says nothing of the artwork, so without this a resting pointer
    // could leave the old pictures on screen.
    still.Forget();
}

TScreenChange TMenuScreen::Update() {
    // The checks run in order and the first that applies returns, so Escape wins over E, and a
    // mouse click over the button navigator.
    if (platform::KeyHit(platform::KeyEscape) > 0) {
        return TScreenChange::Push(maker.MakeClosing());
    }
    if (platform::KeyHit('E') > 0) {
        return TScreenChange::Push(maker.MakeEditor(""));
    }
    if (platform::MouseHit(1) > 0) {
        return Click();
    }
    TScreenChange change;
    if (THotspot* button =
            navigator.Update({&playButton, &optionsButton, &helpButton, &exitButton})) {
        // The press is passed through Click, so a key opens the same screen as the mouse would;
        // without a press, the default change is returned.
        THotspot::PressFromKeyboard(*button, [this, &change] { change = Click(); });
    }
    return change;
}

TScreenChange TMenuScreen::Click() {
    if (playButton.IsMouseOver()) {
        // With more than one set to play, the player chooses first; with one, the chooser
        // would be a step that offers nothing.
        int playable = 0;
        for (const TSetInfo& set : ListSets()) {
            // Sets without levels are not counted: sets of 30, 0 and 12 levels give 2 and open the
            // chooser, while 30 and 0 give 1 and go straight to the selector.
            playable += set.levelCount > 0 ? 1 : 0;
        }
        if (playable > 1) {
            return TScreenChange::Push(maker.MakeSetChooser());
        }
        services.sound.StartProjector();
        return TScreenChange::Push(maker.MakeSelector());
    }
    if (helpButton.IsMouseOver()) {
        return TScreenChange::Push(maker.MakeHelp());
    }
    if (optionsButton.IsMouseOver()) {
        return TScreenChange::Push(maker.MakeOptions());
    }
    if (exitButton.IsMouseOver()) {
        return TScreenChange::Push(maker.MakeClosing());
    }
    return TScreenChange::Stay();
}

TRedraw TMenuScreen::Redraw(int64_t now) {
    // The pointer is part of this screen's own drawing, so its position belongs here; left out, it
    // would seem to stick.
    const std::vector<int64_t> scene = {platform::MouseX(), platform::MouseY(),
                                        platform::MouseDown(1) ? 1 : 0,
                                        // A keyboard focus moved is a changed screen too.
                                        reinterpret_cast<intptr_t>(navigator.GetFocused())};
    return still.WholeDue(scene, now) ? TRedraw::Whole : TRedraw::None;
}

void TMenuScreen::Draw(TRedraw) {
    platform::ClearScreen();
    if (auto image = services.assets.GetOpeningScreen()) {
        platform::DrawImage(*image, 0, 0);
    }
    playButton.Draw();
    optionsButton.Draw();
    helpButton.Draw();
    exitButton.Draw();
    platform::DrawText(10, 750, Format(_("Version %s"), "1.00"));
    const std::string editorNote = _("E: the level editor");
    // Right-aligned to x 1014: a note 200 pixels wide starts at 814, and a longer translation
    // grows to the left.
    platform::DrawText(1014 - platform::TextWidth(editorNote), 750, editorNote);
    // Drawn last, so that the pointer lies over the buttons and texts.
    DrawPointer(services.assets);
    platform::Flip();
}
