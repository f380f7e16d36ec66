#pragma once
// The level selector: the current level's picture flickering like an old film, its name in
// a travelling wave, buttons to step through the set and to play, resume or restart it.
#include <string>
#include <vector>

#include "app/hotspot.h"
#include "platform/image.h"

class TLevelSelector {
  public:
    enum Mode { Browsing = 1, Starting = 2 };

    TLevelSelector();
    // The arrow buttons, shared with the help screens, which page with the same artwork.
    static void SetUpPreviousButton(THotspot& button);
    static void SetUpNextButton(THotspot& button);

    platform::TImagePtr GetFrameImage() const { return frameImage; }
    void LoadFrameImage(const std::string& path);
    void Draw();
    void DrawButtons();
    void Click();
    // The buttons shown now, left to right (none while a level is starting).
    std::vector<THotspot*> VisibleButtons();
    void SetMode(int newMode) { mode = newMode; }
    int GetMode() const { return mode; }
    int GetWavePhase() const { return wavePhase; }

    // Where a level picture of that size is shown: centred in the film window and scaled up
    // to fill it as far as its shape allows.
    struct TPreviewPlace {
        int x = 0;
        int y = 0;
        double scale = 1;
    };
    static TPreviewPlace PlacePreview(int width, int height);

  private:
    // Steps to the next level in that direction whose file was found, if there is one.
    void StepToPresentLevel(int delta);
    // Starts the chosen level: the save-point choice is made by the caller's flags.
    void Start(bool clearSavePoint, int skipSavePoint);

    platform::TImagePtr frameImage;
    THotspot previousButton;
    THotspot nextButton;
    THotspot playButton;
    THotspot menuButton;
    THotspot resumeButton;
    THotspot restartButton;
    int mode = Browsing;
    platform::TImagePtr backgroundImage;
    int wavePhase = 0;
};
