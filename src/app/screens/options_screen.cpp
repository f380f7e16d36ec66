#include "app/screens/options_screen.h"

#include "app/widgets/pointer.h"
#include "app/core/services.h"
#include "app/files/settings.h"
#include "assets/assets.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/input.h"

TOptionsButtons::TOptionsButtons() {
    // Four buttons within the menu's panel behind them (x 344..680, y 138..538).
    musicOff.SetRect(354, 152, 316, 80);
    musicOff.SetImages(354, 152, "data/graphics/musicOffUp.png", "data/graphics/musicOffDown.png");
    musicOn.SetRect(354, 152, 316, 80);
    musicOn.SetImages(354, 152, "data/graphics/musicOnUp.png", "data/graphics/musicOnDown.png");
    soundOff.SetRect(354, 242, 316, 80);
    soundOff.SetImages(354, 242, "data/graphics/soundOffUp.png", "data/graphics/soundOffDown.png");
    soundOn.SetRect(354, 242, 316, 80);
    soundOn.SetImages(354, 242, "data/graphics/soundOnUp.png", "data/graphics/soundOnDown.png");
    cloudsOff.SetRect(354, 332, 316, 80);
    cloudsOff.SetImages(354, 332, "data/graphics/cloudsOffUp.png",
                        "data/graphics/cloudsOffDown.png");
    cloudsOn.SetRect(354, 332, 316, 80);
    cloudsOn.SetImages(354, 332, "data/graphics/cloudsOnUp.png", "data/graphics/cloudsOnDown.png");
    back.SetRect(364, 432, 296, 71);
    // Back has its own picture: the Exit door here read as quitting the game.
    back.SetImages(364, 432, "data/graphics/backup.png", "data/graphics/backdown.png");
}

TScreenChange TOptionsScreen::Update() {
    const bool escape = platform::KeyHit(platform::KeyEscape) > 0;
    if (platform::MouseHit(1) > 0) {
        const bool back = Click();
        return escape || back ? TScreenChange::Pop() : TScreenChange::Stay();
    }
    if (escape) {
        return TScreenChange::Pop();
    }
    TSettings& settings = services.settings;
    THotspot& music = settings.GetMusic() == 1 ? buttons.musicOn : buttons.musicOff;
    THotspot& sound = settings.GetSound() == 1 ? buttons.soundOn : buttons.soundOff;
    THotspot& clouds = settings.GetFlyovers() ? buttons.cloudsOn : buttons.cloudsOff;
    bool back = false;
    if (THotspot* button = buttons.navigator.Update({&music, &sound, &clouds, &buttons.back})) {
        THotspot::PressFromKeyboard(*button, [this, &back] { back = Click(); });
    }
    return back ? TScreenChange::Pop() : TScreenChange::Stay();
}

bool TOptionsScreen::Click() {
    TSettings& settings = services.settings;
    if (settings.GetMusic() == 1) {
        if (buttons.musicOn.IsMouseOver()) {
            settings.SetMusic(0);
        }
    } else if (buttons.musicOff.IsMouseOver()) {
        settings.SetMusic(1);
    }
    if (settings.GetSound() == 1) {
        if (buttons.soundOn.IsMouseOver()) {
            settings.SetSound(0);
        }
    } else if (buttons.soundOff.IsMouseOver()) {
        settings.SetSound(1);
    }
    if (buttons.cloudsOn.IsMouseOver()) {
        settings.SetFlyovers(!settings.GetFlyovers());
    }
    return buttons.back.IsMouseOver();
}

TRedraw TOptionsScreen::Redraw(int64_t now) {
    const TSettings& settings = services.settings;
    const std::vector<int64_t> scene = {platform::MouseX(),
                                        platform::MouseY(),
                                        platform::MouseDown(1) ? 1 : 0,
                                        settings.GetMusic(),
                                        settings.GetSound(),
                                        settings.GetFlyovers() ? 1 : 0,
                                        reinterpret_cast<intptr_t>(buttons.navigator.GetFocused())};
    return still.WholeDue(scene, now) ? TRedraw::Whole : TRedraw::None;
}

void TOptionsScreen::Draw(TRedraw) {
    const TSettings& settings = services.settings;
    platform::ClearScreen();
    if (auto image = services.assets.GetOpeningScreen()) {
        platform::DrawImage(*image, 0, 0);
    }
    (settings.GetMusic() == 1 ? buttons.musicOn : buttons.musicOff).Draw();
    (settings.GetSound() == 1 ? buttons.soundOn : buttons.soundOff).Draw();
    (settings.GetFlyovers() ? buttons.cloudsOn : buttons.cloudsOff).Draw();
    buttons.back.Draw();
    DrawPointer(services.assets);
    platform::Flip();
}
