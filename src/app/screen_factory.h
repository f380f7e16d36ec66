#pragma once
// The application's maker of screens: each screen made with the services and the
// long-lived parts it uses, which the application owns and hands over here.
#include <functional>
#include <memory>
#include <string>

#include "app/core/screen.h"
#include "app/core/screen_maker.h"

struct TServices;
struct TPlayRequest;
struct TOptionsButtons;
class TLevelSelector;
class THelpScreens;
class TEditorScreen;
class TReplayDeck;

class TScreenFactory : public TScreenMaker {
  public:
    // What the screens are made with besides the services: the parts that keep their
    // state from one visit of a screen to the next, and what the next level start plays.
    struct TParts {
        TServices& services;
        TLevelSelector& selector;
        THelpScreens& help;
        TEditorScreen& editor;
        TOptionsButtons& optionsButtons;
        TPlayRequest& playRequest;
        TReplayDeck& deck;
    };
    // topScreen tells which screen is on top when one is made (the editor goes back to the
    // selector only when opened from it).
    TScreenFactory(TParts parts, std::function<TScreenId()> topScreen)
        : parts(parts), topScreen(std::move(topScreen)) {}
    // See TGameApp::SetKeepRewindStates.
    void SetKeepRewindStates(bool keep) { keepRewindStates = keep; }

    std::unique_ptr<TScreen> MakeMenu() override;
    std::unique_ptr<TScreen> MakeOptions() override;
    std::unique_ptr<TScreen> MakeHelp() override;
    std::unique_ptr<TScreen> MakeSelector() override;
    std::unique_ptr<TScreen> MakeSetChooser() override;
    std::unique_ptr<TScreen> MakeLevelStart(const platform::TImagePtr& image, int fromX, int fromY,
                                            double fromScale) override;
    std::unique_ptr<TScreen> MakePlay(std::unique_ptr<TPlayTest> playTest) override;
    std::unique_ptr<TScreen> MakeEndOfSet() override;
    std::unique_ptr<TScreen> MakeClosing() override;
    std::unique_ptr<TScreen> MakeEditor(const std::string& path) override;
    std::unique_ptr<TScreen> MakeEditorOnCopy(int levelNumber) override;
    // The zoom into the current level as a start that no selector shows (the command
    // line's level): from the whole picture, stepped first by the zoom's own update.
    std::unique_ptr<TScreen> MakeLevelStartFromPicture();

  private:
    TParts parts;
    std::function<TScreenId()> topScreen;
    bool keepRewindStates = true;
};
