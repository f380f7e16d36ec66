#pragma once
// The options, in three pages. The first: music, sound and the clouds on or off, each saved
// at once, the ways to the other two pages, and the way back. Comfort: the volumes in
// steps, reduced motion, larger text and the language. Keys: the keyboard key and the gamepad button of
// every action of play and of the editor, refused when taken, and the defaults back.
#include <string>
#include <vector>

#include "app/core/key_bindings.h"
#include "app/core/screen.h"
#include "app/core/still_scene.h"
#include "app/widgets/button_navigator.h"
#include "app/widgets/hotspot.h"

struct TServices;

// The options' buttons, their keyboard focus and the page shown, kept from one visit to
// the next.
struct TOptionsButtons {
    TOptionsButtons();
    enum class TPage { Main, Comfort, Keys };
    TPage page = TPage::Main;
    THotspot musicOff, musicOn, soundOff, soundOn, cloudsOff, cloudsOn, back;
    THotspot keysPage, comfortPage;
    // Comfort
    THotspot musicDown, musicUp, soundDown, soundUp, reduceMotion, largeText, language,
        comfortBack;
    // Keys: the context shown, a key and a button cell for each row, and the foot
    THotspot playTab, editorTab, defaults, keysBack;
    TKeyContext context = TKeyContext::Play;
    std::vector<THotspot> keyCells, padCells;
    // The language the game started in: the other screens' buttons are its pictures.
    std::string startLanguage;
    TButtonNavigator navigator;
};

class TOptionsScreen : public TScreen {
  public:
    TOptionsScreen(TServices& services, TOptionsButtons& buttons)
        : services(services), buttons(buttons) {}
    TScreenId Id() const override { return TScreenId::Options; }
    void Enter() override;
    TScreenChange Update() override;
    TRedraw Redraw(int64_t now) override;
    void Draw(TRedraw how) override;

    // For tests: what the keys page says (a refusal, or what was bound).
    const std::string& GetMessage() const { return message; }
    bool IsWaitingForKey() const { return waiting.active; }

  private:
    // True when Back was clicked on the first page.
    bool Click();
    void ClickComfort();
    void ClickKeys();
    std::vector<THotspot*> PageButtons();
    // The actions of the context shown, in the order of their rows.
    std::vector<TAction> Rows() const;
    // While a key or button is awaited: reads it, binds it or says why not.
    void AwaitKey();
    void DrawComfort();
    void DrawKeys();

    TServices& services;
    TOptionsButtons& buttons;
    TStillScene still;
    std::string message;
    struct TWaiting {
        bool active = false;
        bool pad = false;
        TAction action = TAction::WalkUp;
    } waiting;
};
