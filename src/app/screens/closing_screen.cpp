/*
 * Puts up a picture with a note over it and asks the program to quit on a key or a click of button
 * 1 once LockMs has passed. Update decides on quitting, Note words the same span for the player,
 * and Redraw asks for a drawing only when the scene has changed. All three count from the start
 * that Enter sets, so Enter must run first.
 */
#include "app/screens/closing_screen.h"

#include "app/widgets/pointer.h"
#include "app/core/services.h"
#include "app/play/side_panel.h"
#include "app/widgets/sound_player.h"
#include "assets/assets.h"
#include "assets/bitmap_font.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/program.h"
#include "platform/language.h"

using platform::Format;

void TClosingScreen::Enter() {
    still.Forget();
    platform::FlushKeys();
    start = platform::Millis();
    services.sound.PlayMusic(8);
}

TScreenChange TClosingScreen::Update() {
    // Input is read every frame so that nothing pressed early counts once the lock ends.
    const bool unlocked = platform::Millis() - start >= LockMs;
    if (platform::CharWaiting()) {
        platform::GetChar();
        if (unlocked) {
            platform::RequestQuit();
        }
    }
    // The hit is tested before the lock, so that short-circuiting cannot skip reading it.
    if (platform::MouseHit(1) > 0 && unlocked) {
        platform::RequestQuit();
    }
    return TScreenChange::Stay();
}

std::string TClosingScreen::Note() const {
    const int64_t left = LockMs - (platform::Millis() - start);
    if (left <= 0) {
        return _("Press any key or click to leave Botfield");
    }
    // Rounded up, so 0 is never shown: 1001 ms left gives 2, and both 1000 ms and 1 ms give 1.
    const int64_t seconds = (left + 999) / 1000;
    return Format(P_("Any key will end the game in %d s", "Any key will end the game in %d s",
                     static_cast<long>(seconds)),
                  seconds);
}

TRedraw TClosingScreen::Redraw(int64_t now) {
    // The elapsed seconds bring a redraw without any input, at 1000 and 2000 ms, just when the
    // note changes.
    const std::vector<int64_t> scene = {platform::MouseX(), platform::MouseY(),
                                        platform::MouseDown(1) ? 1 : 0, (now - start) / 1000};
    return still.WholeDue(scene, now) ? TRedraw::Whole : TRedraw::None;
}

void TClosingScreen::DrawNote() {
    // The credits stay up a while before a key ends the game: say so, and when.
    TBitmapFont* font = services.panel.GetMessageFont();
    if (!font) {
        return;
    }
    platform::SetBlend(platform::TBlend::Alpha);
    platform::SetColor(0, 0, 0);
    platform::SetAlpha(0.6);
    platform::FillRect(0, 728, 1024, 30);
    // Without this the text would take on the bar's black and its alpha.
    platform::ResetGraphicsState();
    font->DrawText(Note(), 512, 734, 1, 0);
}

void TClosingScreen::Draw(TRedraw) {
    platform::ClearScreen();
    if (auto image = services.assets.GetClosingScreen()) {
        platform::DrawImage(*image, 0, 0);
    }
    DrawNote();
    DrawPointer(services.assets);
    platform::Flip();
}
