#pragma once
// The level editor as a screen: it runs the editor (TEditorScreen, which keeps its level
// between visits) and does what the editor asks of the game: leaving back where it was
// opened from, play-testing over it, adding its level to the set.
#include "app/editor_screen.h"
#include "app/screens/screen.h"
#include "app/screens/still_scene.h"

struct TServices;
class TScreenMaker;

class TEditorHostScreen : public TScreen, public TEditorScreen::THost {
  public:
    // fromSelector: leaving goes back to the selector's browsing, its projector running.
    TEditorHostScreen(TServices& services, TEditorScreen& editor, TScreenMaker& maker,
                      bool fromSelector)
        : services(services), editor(editor), maker(maker), fromSelector(fromSelector) {}
    ~TEditorHostScreen() override;
    TScreenId Id() const override { return TScreenId::Editor; }
    void Enter() override;
    void Leave() override;
    TScreenChange Update() override;
    TRedraw Redraw(int64_t now) override;
    void Draw(TRedraw how) override;

    void CloseEditor() override { closing = true; }
    void StartPlayTest(std::vector<uint8_t> levelBytes) override;
    bool AddLevelToSet(const std::vector<uint8_t>& levelBytes, std::string& message) override;
    TLevelSet& GetLevelSet() override;
    bool IsEditorShown() const override { return !closing && playTestBytes.empty(); }

  private:
    TServices& services;
    TEditorScreen& editor;
    TScreenMaker& maker;
    bool fromSelector = false;
    bool closing = false;
    std::vector<uint8_t> playTestBytes;
    TStillScene still;
};
