/*
 * Runs the options as three pages over the opening picture and writes each change into the shared
 * settings when its button is pressed. Update serves an awaited key or gamepad button first, then
 * the mouse, then Escape and the keyboard focus; a button pressed from the keyboard goes through
 * the same click handlers as the mouse. Those handlers find their button by asking the hotspots
 * which is under the mouse, so the rectangles set once in TOptionsButtons serve clicking, focus
 * and drawing alike. Redraw gathers the state the pages show into one list, from which the still
 * scene tells whether Draw is due.
 */
#include "app/screens/options_screen.h"

#include <algorithm>

#include "app/core/services.h"
#include "app/files/settings.h"
#include "app/play/side_panel.h"
#include "app/widgets/pointer.h"
#include "assets/assets.h"
#include "assets/bitmap_font.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/language.h"

namespace {

// The comfort and keys pages lie on a dark board over the opening picture.
constexpr int BoardX = 112, BoardY = 40, BoardWidth = 800, BoardHeight = 688;
// Row i starts at 150 + 34 * i and its cells are 4 shorter than the row, which leaves a gap: row 3
// starts at 252, its cells end before 282 and row 4 starts at 286.
constexpr int RowTop = 150, RowHeight = 34;
// The key cells cover x 500..679 and the gamepad cells 700..879, both within the board, which ends
// at 911.
constexpr int KeyCellX = 500, KeyCellWidth = 180, PadCellX = 700, PadCellWidth = 180;
// No context may have more actions than this: the cells are made up to this count and then indexed
// by row.
constexpr int MaxRows = 16;

// With centred at 1 the callers give x as the middle of the text, with 0 as its left edge. Without
// a font nothing is drawn. The colour is left white, so whoever fills a shape after this must set
// a colour again.
void Words(const TServices& services, const std::string& text, int x, int y, int centred,
           int r = 235, int g = 238, int b = 250, bool big = false) {
    if (TBitmapFont* font =
            big ? services.panel.GetTickerFont() : services.panel.GetMessageFont()) {
        platform::SetColor(r, g, b);
        font->DrawText(text, static_cast<float>(x), static_cast<float>(y), centred, 0);
        platform::SetColor(255, 255, 255);
    }
}

// A button the screen draws itself: a plate, lit under the mouse, with its words centred.
void TextButton(const TServices& services, const THotspot& button, const std::string& text,
                bool chosen = false, bool big = false) {
    // Only the mouse lights the plate; keyboard focus shows as the ring drawn at the end.
    const bool lit = button.IsMouseOver() == 1;
    platform::SetBlend(platform::TBlend::Alpha);
    platform::SetAlpha(1.0);
    // Chosen goes before lit, so a chosen button looks the same whether or not the mouse is over
    // it.
    if (chosen) {
        platform::SetColor(60, 112, 196);
    } else if (lit) {
        platform::SetColor(72, 88, 132);
    } else {
        platform::SetColor(40, 50, 82);
    }
    platform::FillRect(button.GetX(), button.GetY(), button.GetWidth(), button.GetHeight());
    platform::SetColor(150, 165, 205);
    // The far corner is the last pixel inside the plate, hence the - 1: a button at x 318 that is
    // 184 wide gets its right edge at 501, on the plate and not beside it.
    const int x1 = button.GetX(), y1 = button.GetY();
    const int x2 = x1 + button.GetWidth() - 1, y2 = y1 + button.GetHeight() - 1;
    platform::DrawLine(x1, y1, x2, y1);
    platform::DrawLine(x1, y2, x2, y2);
    platform::DrawLine(x1, y1, x1, y2);
    platform::DrawLine(x2, y1, x2, y2);
    platform::SetColor(255, 255, 255);
    // Serves only when there is no font, and then Words draws nothing either.
    int lineHeight = 16;
    if (TBitmapFont* font =
            big ? services.panel.GetTickerFont() : services.panel.GetMessageFont()) {
        lineHeight = font->GetLineHeight();
    }
    // Half of the height left over goes above the text: a line of 16 in a cell 30 high starts 7
    // below its top.
    Words(services, text, x1 + button.GetWidth() / 2, y1 + (button.GetHeight() - lineHeight) / 2, 1,
          235, 238, 250, big);
    // Comes last so that neither the plate nor its outline covers the ring.
    if (button.IsFocused()) {
        THotspot::DrawFocusRing(button.GetX(), button.GetY(), button.GetWidth(),
                                button.GetHeight());
    }
}

using platform::Format;

// The word is looked up at each call, so it follows a change of language made on the comfort page.
std::string OnOff(bool on) {
    return on ? _("on") : _("off");
}

// "" (as the system), then each language the game has, then "" again.
std::string NextLanguage(const std::string& chosen) {
    // The list must hold at least one language, since front() is taken without a check.
    const std::vector<platform::TLanguage>& all = platform::Languages();
    if (chosen.empty()) {
        return all.front().code;
    }
    // Stops one short of the end, so the last language falls through to "" below, as does a code
    // that is not in the list. With two languages a and b the presses go "", a, b, "".
    for (size_t i = 0; i + 1 < all.size(); ++i) {
        if (chosen == all[i].code) {
            return all[i + 1].code;
        }
    }
    return "";
}

// Each language is named in itself, so that a player who cannot read the one shown still
// finds their own.
std::string LanguageLabel(const std::string& chosen) {
    // Begins as the code of the language in use and becomes its name if the list has it; otherwise
    // the label shows the bare code.
    std::string spoken = platform::CurrentLanguage();
    for (const platform::TLanguage& l : platform::Languages()) {
        if (spoken == l.code) {
            spoken = l.name;
        }
    }
    // The name shown is that of the language in use, in both forms; the choice only decides
    // whether the label says that it follows the system.
    return chosen.empty() ? Format(_("Language: as the system (%s)"), spoken)
                          : Format(_("Language: %s"), spoken);
}

}  // namespace

// The on and off buttons of a pair share one rectangle, because only one of them is shown at a
// time: PageButtons and Draw both pick it by the setting, and must pick alike.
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
    // The other pages' doors, under the menu's panel.
    keysPage.SetRect(318, 560, 184, 48);
    // The two doors cover x 318..501 and 522..705, inside the backing that Draw fills from 304 to
    // 719. If they move, the backing must move with them.
    comfortPage.SetRect(522, 560, 184, 48);

    // Leaves a margin of 40 on both sides: a wide button is 720 across and covers x 152..871 of a
    // board that covers 112..911.
    const int left = BoardX + 40;
    // The rows start at y 150, 230, 310 and 390. The first two hold the small minus buttons at x
    // 560, the other two a button across the board.
    for (int row = 0; row < 4; ++row) {
        (row == 0   ? musicDown
         : row == 1 ? soundDown
         : row == 2 ? reduceMotion
                    : largeText)
            .SetRect(row < 2 ? 560 : left, 150 + 80 * row, row < 2 ? 60 : BoardWidth - 80, 50);
    }
    // The plus buttons stand on the rows of their minus buttons; the volume bars are drawn in the
    // space between, x 620..779.
    musicUp.SetRect(780, 150, 60, 50);
    soundUp.SetRect(780, 230, 60, 50);
    language.SetRect(left, 470, BoardWidth - 80, 50);
    comfortBack.SetRect(412, 560, 200, 50);

    // The tabs cover x 312..501 and 522..711, evenly about the middle at 512.
    playTab.SetRect(BoardX + 200, 90, 190, 40);
    editorTab.SetRect(BoardX + 410, 90, 190, 40);
    // All cells are made here and none are added later, so the pointers that PageButtons hands
    // out, and the one the navigator reports as focused, stay valid. Which cells are in use
    // depends on the context shown.
    for (int row = 0; row < MaxRows; ++row) {
        keyCells.emplace_back(KeyCellX, RowTop + RowHeight * row, KeyCellWidth, RowHeight - 4);
        padCells.emplace_back(PadCellX, RowTop + RowHeight * row, PadCellWidth, RowHeight - 4);
    }
    defaults.SetRect(BoardX + 160, 670, 220, 44);
    keysBack.SetRect(BoardX + 420, 670, 220, 44);
}

// Each visit starts on the first page with nothing awaited, though the buttons outlive it. The
// context of the keys page is left as it was. Forgetting the scene keeps the first Redraw from
// being measured against an earlier visit.
void TOptionsScreen::Enter() {
    still.Forget();
    buttons.page = TOptionsButtons::TPage::Main;
    waiting.active = false;
    message.clear();
}

// The position in this list is also the index into keyCells and padCells, so clicking, focus and
// drawing must all take their rows from here. It is built anew at each call because the tabs
// change the context.
std::vector<TAction> TOptionsScreen::Rows() const {
    std::vector<TAction> rows;
    for (const TActionInfo& info : AllActions()) {
        if (info.context == buttons.context) {
            rows.push_back(info.action);
        }
    }
    return rows;
}

// Lists only what the page shows, so that the keyboard focus is not offered a hidden button. The
// pointers lead into the lasting buttons, not to copies.
std::vector<THotspot*> TOptionsScreen::PageButtons() {
    TSettings& settings = services.settings;
    switch (buttons.page) {
        case TOptionsButtons::TPage::Main:
            return {settings.GetMusic() == 1 ? &buttons.musicOn : &buttons.musicOff,
                    settings.GetSound() == 1 ? &buttons.soundOn : &buttons.soundOff,
                    settings.GetFlyovers() ? &buttons.cloudsOn : &buttons.cloudsOff,
                    &buttons.back,
                    &buttons.keysPage,
                    &buttons.comfortPage};
        case TOptionsButtons::TPage::Comfort:
            return {&buttons.musicDown,  &buttons.musicUp,      &buttons.soundDown,
                    &buttons.soundUp,    &buttons.reduceMotion, &buttons.largeText,
                    &buttons.language,   &buttons.comfortBack};
        case TOptionsButtons::TPage::Keys: {
            std::vector<THotspot*> list = {&buttons.playTab, &buttons.editorTab};
            const size_t rows = Rows().size();
            for (size_t i = 0; i < rows; ++i) {
                list.push_back(&buttons.keyCells[i]);
                // The editor's actions have no gamepad column. Ten rows would give 2 + 20 + 2 = 24
                // buttons for play, key and pad cell by turns, but 2 + 10 + 2 = 14 for the editor.
                if (buttons.context == TKeyContext::Play) {
                    list.push_back(&buttons.padCells[i]);
                }
            }
            list.push_back(&buttons.defaults);
            list.push_back(&buttons.keysBack);
            return list;
        }
    }
    return {};
}

TScreenChange TOptionsScreen::Update() {
    using TPage = TOptionsButtons::TPage;
    // Nothing else may read input during the wait: Escape and clicks mean "keep the old key" then,
    // not "leave the page" or "press this button".
    if (waiting.active) {
        AwaitKey();
        return TScreenChange::Stay();
    }
    // Read before the mouse, so that on the first page Escape still leaves when a click comes in
    // the same update. On the other pages the click goes first and this Escape is not acted on.
    const bool escape = platform::KeyHit(platform::KeyEscape) > 0;
    if (platform::MouseHit(1) > 0) {
        if (buttons.page == TPage::Main) {
            const bool back = Click();
            return escape || back ? TScreenChange::Pop() : TScreenChange::Stay();
        }
        // The result is Stay whatever was clicked, since Back on these pages only returns to the
        // first one.
        buttons.page == TPage::Comfort ? ClickComfort() : ClickKeys();
        return TScreenChange::Stay();
    }
    if (escape) {
        if (buttons.page == TPage::Main) {
            return TScreenChange::Pop();
        }
        buttons.page = TPage::Main;
        // Whenever the page changes the navigator is reset, as its focus belongs to buttons that
        // are no longer listed.
        buttons.navigator.Reset();
        message.clear();
        return TScreenChange::Stay();
    }
    bool back = false;
    // The handlers know a button only by IsMouseOver, so they can serve the keyboard only while
    // PressFromKeyboard has the button count as under the mouse. The lambda holds back by
    // reference, so it must run before Update returns.
    if (THotspot* button = buttons.navigator.Update(PageButtons())) {
        THotspot::PressFromKeyboard(*button, [this, &back] {
            if (buttons.page == TPage::Main) {
                back = Click();
            } else if (buttons.page == TPage::Comfort) {
                ClickComfort();
            } else {
                ClickKeys();
            }
        });
    }
    return back ? TScreenChange::Pop() : TScreenChange::Stay();
}

bool TOptionsScreen::Click() {
    TSettings& settings = services.settings;
    // The setting picks the one button to test, and else keeps the other out. Two tests in a row
    // would undo each other: the first turns music off, and the second, on the same rectangle,
    // turns it on again.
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
    // cloudsOn and cloudsOff have the same rectangle, so this one is under the mouse whichever of
    // the two is shown.
    if (buttons.cloudsOn.IsMouseOver()) {
        settings.SetFlyovers(!settings.GetFlyovers());
    }
    if (buttons.keysPage.IsMouseOver()) {
        buttons.page = TOptionsButtons::TPage::Keys;
        buttons.navigator.Reset();
    } else if (buttons.comfortPage.IsMouseOver()) {
        buttons.page = TOptionsButtons::TPage::Comfort;
        buttons.navigator.Reset();
    }
    return buttons.back.IsMouseOver();
}

void TOptionsScreen::ClickComfort() {
    TSettings& settings = services.settings;
    // The volumes are not limited here: at 0 the minus button asks for -1, and at MaxVolume the
    // plus button asks for one more. Keeping the range is left to the setters.
    if (buttons.musicDown.IsMouseOver()) {
        settings.SetMusicVolume(settings.GetMusicVolume() - 1);
    } else if (buttons.musicUp.IsMouseOver()) {
        settings.SetMusicVolume(settings.GetMusicVolume() + 1);
    } else if (buttons.soundDown.IsMouseOver()) {
        settings.SetSoundVolume(settings.GetSoundVolume() - 1);
    } else if (buttons.soundUp.IsMouseOver()) {
        settings.SetSoundVolume(settings.GetSoundVolume() + 1);
    } else if (buttons.reduceMotion.IsMouseOver()) {
        settings.SetReduceMotion(!settings.GetReduceMotion());
    } else if (buttons.largeText.IsMouseOver()) {
        settings.SetLargeText(!settings.GetLargeText());
    } else if (buttons.language.IsMouseOver()) {
        // Stores a code, or "" to follow the system; Redraw has both this and the language in use
        // in its list.
        settings.SetLanguage(NextLanguage(settings.GetLanguage()));
    } else if (buttons.comfortBack.IsMouseOver()) {
        buttons.page = TOptionsButtons::TPage::Main;
        buttons.navigator.Reset();
    }
}

void TOptionsScreen::ClickKeys() {
    TSettings& settings = services.settings;
    if (buttons.playTab.IsMouseOver()) {
        buttons.context = TKeyContext::Play;
        // The message speaks of an action in the rows that are going away, so it goes with them.
        message.clear();
        return;
    }
    if (buttons.editorTab.IsMouseOver()) {
        buttons.context = TKeyContext::Editor;
        message.clear();
        return;
    }
    if (buttons.defaults.IsMouseOver()) {
        // A newly made TKeyBindings holds the defaults. It replaces the whole set, so the keys of
        // both contexts and the gamepad's go back, not just those of the tab shown.
        TKeyBindings keys;
        settings.SetKeys(keys);
        message = _("Every key is back to its default.");
        return;
    }
    if (buttons.keysBack.IsMouseOver()) {
        buttons.page = TOptionsButtons::TPage::Main;
        buttons.navigator.Reset();
        message.clear();
        return;
    }
    const std::vector<TAction> rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        // The pad cells keep their rectangles under the editor's tab, where they are not drawn, so
        // the context must be asked before a click on one counts.
        const bool pad = buttons.context == TKeyContext::Play && buttons.padCells[i].IsMouseOver();
        if (buttons.keyCells[i].IsMouseOver() || pad) {
            // From the next Update on, all input goes to AwaitKey until it clears active.
            waiting = {true, pad, rows[i]};
            message = Format(pad ? _("Press a gamepad button for \"%s\" (Escape: keep it).")
                                 : _("Press a key for \"%s\" (Escape: keep it)."),
                             _(InfoOf(rows[i]).name));
            // Drops the key that pressed the cell: an Enter that chose it from the keyboard could
            // otherwise be taken at once as the new key.
            platform::FlushKeys();
            if (pad) {
                // Done here and not only in AwaitKey, so that a button pressed before the next
                // update already comes under its own code.
                platform::SetKeyRemap(platform::TInputSource::Gamepad, platform::TKeyRemap());
            }
            return;
        }
    }
}

// Called once per update while something is awaited, and returns at once if nothing came. The wait
// ends in one of three ways: the old key is kept, the new one is bound, or it is refused with the
// reason in message.
void TOptionsScreen::AwaitKey() {
    TSettings& settings = services.settings;
    const TActionInfo& info = InfoOf(waiting.action);
    // A click anywhere, or Escape (unless Escape is what is asked for), keeps the old key.
    const bool clicked = platform::MouseHit(1) > 0;
    if (waiting.pad) {
        // Until a button comes, the gamepad's buttons press their own codes, not the menus'.
        platform::SetKeyRemap(platform::TInputSource::Gamepad, platform::TKeyRemap());
        int button = -1;
        // The lowest button wins: 2 and 5 pressed together give 2. KeyHit stands first in the test
        // so that it is still called for the buttons after a match.
        for (int b = 0; b < platform::PadButtonCount; ++b) {
            if (platform::KeyHit(platform::PadKeyCode(b)) > 0 && button < 0) {
                button = b;
            }
        }
        const bool escape = platform::KeyHit(platform::KeyEscape) > 0;
        if (button < 0 && !clicked && !escape) {
            return;
        }
        // Stands before the branches because every end of the wait needs it, be it a button, a
        // click or Escape; without it the gamepad would no longer work the menus.
        platform::SetKeyRemap(platform::TInputSource::Gamepad,
                              platform::TKeyRemap::GamepadDefault());
        waiting.active = false;
        // The button just given must not also act as a menu key in the next update, now that the
        // usual mapping is back.
        platform::FlushKeys();
        // Only a click or Escape leads here; if a button came in the same update, the button
        // counts.
        if (button < 0) {
            message = "Kept.";
            return;
        }
        // The change is tried on a copy. SetPad answers "" when it accepts, otherwise the reason
        // for refusing, and only an accepted copy is stored, so a refusal leaves the settings
        // untouched.
        TKeyBindings keys = settings.GetKeys();
        const std::string refused = keys.SetPad(waiting.action, button);
        if (refused.empty()) {
            settings.SetKeys(keys);
            message = Format(_("%1$s: %2$s."), _(info.name), PadButtonName(button));
        } else {
            message = refused;
        }
        return;
    }
    int code = 0;
    // Ends before the gamepad's codes, so that a gamepad button cannot be bound as a key. Of
    // several bindable keys hit together the lowest code wins.
    for (int c = 1; c < platform::KeyPadFirst; ++c) {
        if (platform::KeyHit(c) > 0 && code == 0 && BindableKey(c)) {
            code = c;
        }
    }
    // For an action whose default is Escape, Escape is an ordinary answer; otherwise only the
    // defaults button could give it back. For the others the wait ends right here, because without
    // a click the next test returns before active would be cleared.
    if (code == platform::KeyEscape && info.defaultKey != platform::KeyEscape) {
        code = 0;
        waiting.active = false;
        message = "Kept.";
    }
    if (code == 0 && !clicked) {
        return;
    }
    waiting.active = false;
    // What the key typed is not for the next screen.
    while (platform::GetChar() != 0) {
    }
    // Only a click is left at this point, as a key in the same update goes before it.
    if (code == 0) {
        message = "Kept.";
        return;
    }
    // As with the gamepad, the key is tried on a copy that is stored only if accepted.
    TKeyBindings keys = settings.GetKeys();
    const std::string refused = keys.SetKey(waiting.action, code);
    if (refused.empty()) {
        settings.SetKeys(keys);
        message = Format(_("%1$s: %2$s."), _(info.name), KeyName(code));
    } else {
        message = refused;
    }
}

TRedraw TOptionsScreen::Redraw(int64_t now) {
    const TSettings& settings = services.settings;
    const TKeyBindings& keys = settings.GetKeys();
    // Whatever the pages show must have a value here, or a change to it may not bring a redraw.
    // Texts go in as hashes because the list holds integers, and the focused button as its
    // address, which only tells one button from another. The awaited action is raised by 1 so that
    // an action numbered 0 differs from no wait.
    std::vector<int64_t> scene = {platform::MouseX(),
                                  platform::MouseY(),
                                  platform::MouseDown(1) ? 1 : 0,
                                  settings.GetMusic(),
                                  settings.GetSound(),
                                  settings.GetFlyovers() ? 1 : 0,
                                  settings.GetMusicVolume(),
                                  settings.GetSoundVolume(),
                                  settings.GetReduceMotion() ? 1 : 0,
                                  settings.GetLargeText() ? 1 : 0,
                                  static_cast<int64_t>(std::hash<std::string>()(
                                      settings.GetLanguage() + "/" + platform::CurrentLanguage())),
                                  static_cast<int64_t>(buttons.page),
                                  static_cast<int64_t>(buttons.context),
                                  waiting.active ? 1 + static_cast<int64_t>(waiting.action) : 0,
                                  static_cast<int64_t>(std::hash<std::string>()(message)),
                                  reinterpret_cast<intptr_t>(buttons.navigator.GetFocused())};
    for (const TActionInfo& info : AllActions()) {
        // Packs both bindings into one number: key 65 with button 3 gives 65 * 256 + 3 = 16643.
        // Different pairs stay apart as long as the button is within 0..255.
        scene.push_back(keys.GetKey(info.action) * 256 + keys.GetPad(info.action));
    }
    // Moving is never asked for here, which is why Draw can ignore its argument.
    return still.WholeDue(scene, now) ? TRedraw::Whole : TRedraw::None;
}

// Counts on Draw to have laid the board and set alpha blending and full opacity first.
void TOptionsScreen::DrawComfort() {
    const TSettings& settings = services.settings;
    Words(services, _("COMFORT"), 512, BoardY + 30, 1, 255, 255, 255, true);
    const auto volumeRow = [this](const std::string& name, int volume, int y, const THotspot& down,
                                  const THotspot& up) {
        Words(services, name, BoardX + 40, y + 15, 0);
        TextButton(services, down, "-");
        TextButton(services, up, "+");
        // The steps as a row of bars between the two buttons, lit up to the volume.
        for (int step = 1; step <= TSettings::MaxVolume; ++step) {
            // Bar by bar the x grows by 14 and the height by 3, while the foot stays at y + 46:
            // step 1 is 9 high at x 630, step 5 is 21 high at x 686.
            if (step <= volume) {
                platform::SetColor(120, 200, 140);
            } else {
                platform::SetColor(70, 78, 100);
            }
            platform::FillRect(630 + 14 * (step - 1), y + 40 - 3 * step, 10, 3 * step + 6);
        }
        platform::SetColor(255, 255, 255);
        Words(services, volume == 0 ? _("off") : Format(_("%1$d / %2$d"), volume, TSettings::MaxVolume),
              852, y + 15, 0);
    };
    // The heights 150 and 230 repeat those the constructor gave the minus and plus buttons; a row
    // moved in one place must be moved in the other.
    volumeRow(_("Music volume"), settings.GetMusicVolume(), 150, buttons.musicDown, buttons.musicUp);
    volumeRow(_("Sound volume"), settings.GetSoundVolume(), 230, buttons.soundDown, buttons.soundUp);
    // The setting is also passed as chosen, so the plate keeps the chosen colour while the option
    // is on.
    TextButton(
        services, buttons.reduceMotion,
        Format(_("Reduce motion: %s  (film flicker, static, clouds)"), OnOff(settings.GetReduceMotion())),
        settings.GetReduceMotion());
    TextButton(services, buttons.largeText,
               Format(_("Larger text in the side panel and the help: %s"), OnOff(settings.GetLargeText())),
               settings.GetLargeText());
    // Shown as chosen only when the player picked a language, not while it follows the system.
    TextButton(services, buttons.language, LanguageLabel(settings.GetLanguage()),
               !settings.GetLanguage().empty());
    // The notice stays for as long as the language in use differs from the one at the start, and
    // goes if the player returns to that one. An empty startLanguage gives no notice.
    if (!buttons.startLanguage.empty() && buttons.startLanguage != platform::CurrentLanguage()) {
        Words(services, _("The buttons of the menu, the selector and play change at the next start."),
              512, 528, 1, 255, 225, 140);
    }
    TextButton(services, buttons.comfortBack, _("Back"));
}

void TOptionsScreen::DrawKeys() {
    const TKeyBindings& keys = services.settings.GetKeys();
    Words(services, _("KEYS"), 512, BoardY + 8, 1, 255, 255, 255, true);
    // The first argument is a context for the translators, so that these one-word tabs can be
    // translated apart from the same words used elsewhere.
    TextButton(services, buttons.playTab, C_("keys of", "Play"), buttons.context == TKeyContext::Play);
    TextButton(services, buttons.editorTab, C_("keys of", "Editor"), buttons.context == TKeyContext::Editor);
    Words(services, _("Action"), BoardX + 40, RowTop - 18, 0, 170, 180, 210);
    Words(services, _("Key"), KeyCellX + KeyCellWidth / 2, RowTop - 18, 1, 170, 180, 210);
    if (buttons.context == TKeyContext::Play) {
        Words(services, _("Gamepad"), PadCellX + PadCellWidth / 2, RowTop - 18, 1, 170, 180, 210);
    }
    const std::vector<TAction> rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const TActionInfo& info = InfoOf(rows[i]);
        const int y = RowTop + RowHeight * static_cast<int>(i);
        Words(services, _(info.name), BoardX + 40, y + 6, 0);
        // One action is awaited at a time and the pad flag picks the column, so at most one cell
        // of the page shows the prompt.
        const bool keyWait = waiting.active && !waiting.pad && waiting.action == rows[i];
        const bool padWait = waiting.active && waiting.pad && waiting.action == rows[i];
        TextButton(services, buttons.keyCells[i],
                   keyWait ? _("press a key") : KeyName(keys.GetKey(rows[i])), keyWait);
        if (buttons.context == TKeyContext::Play) {
            TextButton(services, buttons.padCells[i],
                       padWait ? _("press a button") : PadButtonName(keys.GetPad(rows[i])), padWait);
        }
    }
    // Under the rows: what was just bound or refused, else what always stays.
    const int footY = RowTop + RowHeight * static_cast<int>(rows.size()) + 8;
    // The line moves with the number of rows: after twelve it stands at 150 + 34 * 12 + 8 = 566.
    // The two buttons below keep their fixed place.
    if (!message.empty()) {
        Words(services, message, 512, footY, 1, 255, 225, 140);
    } else {
        Words(services,
              buttons.context == TKeyContext::Play
                  ? _("Enter, Escape and Tab keep their work in menus and questions; so do A and B.")
                  : _("Ctrl with a letter keeps its letter (Ctrl+Z undoes, whatever Z is bound to)."),
              512, footY, 1, 170, 180, 210);
    }
    TextButton(services, buttons.defaults, _("Back to defaults"));
    TextButton(services, buttons.keysBack, _("Back"));
}

void TOptionsScreen::Draw(TRedraw) {
    using TPage = TOptionsButtons::TPage;
    const TSettings& settings = services.settings;
    platform::ClearScreen();
    // Without the picture the page is still drawn, on the cleared screen.
    if (auto image = services.assets.GetOpeningScreen()) {
        platform::DrawImage(*image, 0, 0);
    }
    if (buttons.page == TPage::Main) {
        (settings.GetMusic() == 1 ? buttons.musicOn : buttons.musicOff).Draw();
        (settings.GetSound() == 1 ? buttons.soundOn : buttons.soundOff).Draw();
        (settings.GetFlyovers() ? buttons.cloudsOn : buttons.cloudsOff).Draw();
        buttons.back.Draw();
        // A backing like the menu's panel, over the picture's caption.
        platform::SetBlend(platform::TBlend::Alpha);
        // Colour and opacity last until they are set again, so the opacity goes back to 1.0 after
        // the backing, before anything else is drawn.
        platform::SetColor(16, 20, 34);
        platform::SetAlpha(0.92);
        platform::FillRect(304, 546, 416, 76);
        platform::SetAlpha(1.0);
        TextButton(services, buttons.keysPage, _("KEYS"), false, true);
        TextButton(services, buttons.comfortPage, _("COMFORT"), false, true);
    } else {
        platform::SetBlend(platform::TBlend::Alpha);
        platform::SetColor(16, 20, 34);
        platform::SetAlpha(0.94);
        platform::FillRect(BoardX, BoardY, BoardWidth, BoardHeight);
        platform::SetAlpha(1.0);
        platform::SetColor(255, 255, 255);
        buttons.page == TPage::Comfort ? DrawComfort() : DrawKeys();
    }
    // Drawn after everything else so that it lies on top; Flip then shows the finished picture.
    DrawPointer(services.assets);
    platform::Flip();
}
