#pragma once
// Makes the application's screens, each with what it uses, for the screens that lead to
// others: the menu makes the selector, the selector the level start, and so on. The
// application is the maker; a screen sees only this.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"

class TScreen;
struct TPlayTest;

class TScreenMaker {
  public:
    virtual ~TScreenMaker() = default;
    virtual std::unique_ptr<TScreen> MakeMenu() = 0;
    virtual std::unique_ptr<TScreen> MakeOptions() = 0;
    virtual std::unique_ptr<TScreen> MakeHelp() = 0;
    virtual std::unique_ptr<TScreen> MakeSelector() = 0;
    // The set chooser, which opens the selector on the set chosen.
    virtual std::unique_ptr<TScreen> MakeSetChooser() = 0;
    // The zoom into the current level, from the picture as the selector shows it: at
    // (fromX, fromY), scaled by fromScale. It gives way to play when it ends.
    virtual std::unique_ptr<TScreen> MakeLevelStart(const platform::TImagePtr& image, int fromX,
                                                    int fromY, double fromScale) = 0;
    // Play of the set's current level (as the next level start asked: a save point, a
    // replay to watch), or of a play-test's level when one is given.
    virtual std::unique_ptr<TScreen> MakePlay(std::unique_ptr<TPlayTest> playTest) = 0;
    virtual std::unique_ptr<TScreen> MakeEndOfSet() = 0;
    virtual std::unique_ptr<TScreen> MakeClosing() = 0;
    // The editor on a file (empty: a new level), or on a copy of the selector's level.
    virtual std::unique_ptr<TScreen> MakeEditor(const std::string& path) = 0;
    virtual std::unique_ptr<TScreen> MakeEditorOnCopy(int levelNumber) = 0;
};
