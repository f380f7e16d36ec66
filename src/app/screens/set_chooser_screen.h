#pragma once
// The set chooser, between the menu and the level selector: every level set the player can
// play (the shipped sets, the packs installed, My levels), each with its name, author,
// level count, levels completed and a picture. Choosing one opens the level selector on
// it. Up and Down (and Tab) walk the sets and the buttons, Enter (a gamepad's A) or a click
// opens the set, Left and Right (and the wheel) turn the page when there are more sets than
// fit, Escape goes back to the menu. An installed pack shown can be removed: Delete (a
// gamepad's Y) or its Remove button asks first, and Enter (A) or Remove there removes it.
#include <memory>
#include <string>
#include <vector>

#include "app/core/screen.h"
#include "app/core/still_scene.h"
#include "app/packs/set_catalogue.h"
#include "app/widgets/button_navigator.h"
#include "app/widgets/hotspot.h"
#include "rules/level.h"

struct TServices;
class TLevelSelector;
class TScreenMaker;
class TBitmapFont;

class TSetChooserScreen : public TScreen {
  public:
    TSetChooserScreen(TServices& services, TLevelSelector& selector, TScreenMaker& maker);
    TScreenId Id() const override { return TScreenId::SetChooser; }
    void Enter() override;
    TScreenChange Update() override;
    TRedraw Redraw(int64_t now) override;
    void Draw(TRedraw how) override;

    // What it shows (read again each time it is entered).
    const std::vector<TSetInfo>& GetSets() const { return sets; }
    int GetCompleted(int index) const { return index >= 0 && index < int(completed.size()) ? completed[index] : 0; }
    // The row buttons on the page shown, top to bottom.
    const std::vector<THotspot>& GetRows() const { return rows; }
    int GetFirstShown() const { return first; }
    // The set whose details show: the one under the pointer or the keyboard's focus.
    int GetShownSet() const;
    // Makes set `index` the game's set and opens the selector on it (the tests' way in).
    TScreenChange Open(int index);
    // A message to show (an install, a set that cannot be opened), until the next key.
    // A notice stays until the player turns to another set than the one shown now.
    void SetNotice(const std::string& text) {
        notice = text;
        lastShown = GetShownSet();
    }
    const std::string& GetNotice() const { return notice; }

    static constexpr int RowsShown = 5;

    // Removing a pack: asked for the set shown (only a pack is asked for), then answered.
    void AskToRemove(int index);
    bool IsAskingToRemove() const { return removing >= 0; }
    void AnswerRemove(bool yes);
    // The Remove button under a pack's details, and the question's two answers.
    const THotspot& GetRemoveButton() const { return removeButton; }
    const THotspot& GetRemoveYesButton() const { return removeYesButton; }
    const THotspot& GetRemoveNoButton() const { return removeNoButton; }

  private:
    void Read();
    void Page(int delta);
    TScreenChange Click();
    // The question over the list while it is asked: its keys and clicks, and its drawing.
    void UpdateQuestion();
    void DrawQuestion(TBitmapFont* font);
    const TLevel* FirstLevelOf(int index);

    TServices& services;
    TLevelSelector& selector;
    TScreenMaker& maker;
    std::vector<TSetInfo> sets;
    std::vector<int> completed;
    // Each set's first level, read when its details are first shown (null: none).
    std::vector<std::shared_ptr<TLevel>> firstLevels;
    std::vector<bool> firstRead;
    std::vector<platform::TImagePtr> pictures;
    std::vector<THotspot> rows;
    int first = 0;
    int lastShown = 0;
    THotspot backButton;
    THotspot previousButton;
    THotspot nextButton;
    THotspot removeButton;
    THotspot removeYesButton;
    THotspot removeNoButton;
    // The set asked about, or -1.
    int removing = -1;
    TButtonNavigator navigator{TButtonNavigator::TSideArrows::LeftToScreen};
    std::string notice;
    TStillScene still;
};
