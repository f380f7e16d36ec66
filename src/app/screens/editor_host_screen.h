#pragma once
// The level editor on the stack. The editor (TEditorScreen) keeps its level between visits,
// so it lives as long as the application; this screen puts it on top for one visit and
// leaves back where it was opened from: the selector's browsing with its projector
// running, or the menu.
#include <cstdint>
#include <string>
#include <vector>

#include "app/core/screen.h"

struct TServices;
class TEditorScreen;
class TLevelSet;

class TEditorHostScreen : public TScreen {
  public:
    TEditorHostScreen(TServices& services, TEditorScreen& editor, bool fromSelector)
        : services(services), editor(editor), fromSelector(fromSelector) {}
    TScreenId Id() const override { return TScreenId::Editor; }
    void Enter() override;
    void Leave() override;
    TScreenChange Update() override;
    TRedraw Redraw(int64_t now) override;
    void Draw(TRedraw how) override;

    // Appends a level to My levels, which becomes the set the game plays, at that level
    // (the shipped sets are never written). False, with why, when it cannot.
    static bool AddLevelToSet(TServices& services, const std::vector<uint8_t>& levelBytes,
                              std::string& message);

  private:
    TServices& services;
    TEditorScreen& editor;
    bool fromSelector = false;
};
