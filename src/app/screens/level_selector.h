#pragma once
// The level selector: the current level's picture flickering like an old film, its name in
// a travelling wave, buttons to step through the set and to play, resume or restart it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/replays/replay_library.h"
#include "app/widgets/button_navigator.h"
#include "app/widgets/hotspot.h"
#include "platform/image.h"
#include "platform/language.h"

struct TServices;
struct TPlayRequest;
class TLevelSet;
class TProgressStore;

// How many levels of the set the progress store counts as completed.
int CountCompletedLevels(const TLevelSet& set, const TProgressStore& progress);

class TLevelSelector {
  public:
    enum Mode { Browsing = 1, Starting = 2 };

    // A level started from here is asked of `request` (save point, replay to watch).
    TLevelSelector(TServices& services, TPlayRequest& request);
    // The arrow buttons, shared with the help screens, which page with the same artwork.
    static void SetUpPreviousButton(THotspot& button);
    static void SetUpNextButton(THotspot& button);

    platform::TImagePtr GetFrameImage() const { return frameImage; }
    void LoadFrameImage(const std::string& path);
    // Its frame and background let go of their memory while play is shown (read back when
    // drawn again).
    void LetGoOfPictures() const;
    void Draw();
    // Only what moves while the selector browses, the film and the level's name, each within
    // its own area, with `over` (the pointer) drawn again over each; the rest of the screen
    // stays as the last Draw left it.
    void DrawMoving(const std::function<void()>& over);
    struct TArea {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    static std::vector<TArea> MovingAreas();
    // Where the frame picture lets the film show through, every pixel see-through: the film
    // window less the margin that the picture keeps from the window's rounded rim.
    static TArea FilmSeeThrough();
    void DrawButtons();
    // True when the click was on Menu: the selector is left.
    bool Click();
    // The film has steadied after a start was chosen: the zoom into the level is due, from
    // the picture as the film shows it.
    bool IsZoomDue() const;
    platform::TImagePtr GetZoomImage(int& x, int& y, double& scale) const;
    // The keyboard's focus on the buttons, kept from one visit to the next.
    TButtonNavigator& GetNavigator() { return navigator; }
    // Browsing from the keys: Left and Right (and the mouse wheel) step one level, Page Up
    // and Page Down ten, Home and End go to the first and the last, and a number typed
    // goes to that level (digits typed within TypedNumberMs of each other make one number).
    void BrowseKeys();
    static constexpr int PageLevels = 10;
    static constexpr int64_t TypedNumberMs = 1000;
    // Shows level `number`, or the nearest level with a file beyond it in `direction`
    // (+1 or -1), or the nearest the other way; nothing moves when the set has none.
    void GoToLevel(int number, int direction);
    // Where a new start of the selector shows: the first level not yet completed (the
    // first level, when all are).
    void GoToFirstUnfinished();
    // The buttons shown now, left to right (none while a level is starting).
    std::vector<THotspot*> VisibleButtons();
    void SetMode(int newMode) { mode = newMode; }
    int GetMode() const { return mode; }
    int GetWavePhase() const { return wavePhase; }

    // Replays of the current level that can be watched, looked up again now.
    void CheckReplays();
    // The same, when the level changed or the last look is a while ago.
    void RefreshReplays();
    bool HasBestReplay() const { return hasBestReplay; }
    // The player's kept best run is there but was made on another version of this level.
    bool IsBestReplayOutdated() const { return bestReplayOutdated; }
    // What the selector says in place of that run's button, line by line.
    static constexpr std::array<const char*, 3> OutdatedRunLines = {
        N_("This level has changed"), N_("since your run: the run"), N_("cannot be shown.")};
    bool HasSolution() const { return hasSolution; }
    // The player's records of the current level and the designer's par, as last looked up.
    struct TRecordsShown {
        int bestFrames = 0;      // 0: none
        int fewestCommands = -1; // -1: none
        int parFrames = 0;       // the solution's length; 0: no solution
        int parCommands = -1;    // -1: not known (no solution, or it could not be counted)
    };
    const TRecordsShown& GetRecordsShown() const { return recordsShown; }
    // How the par of a solution with none kept beside it is counted (none: it is not).
    void SetParCounter(replay_library::TParCounter counter) { parCounter = std::move(counter); }
    // The lines the selector shows of them, top to bottom.
    std::vector<std::string> RecordLines() const;
    bool HasFewestReplay() const { return hasFewestReplay; }
    const THotspot& GetWatchFewestButton() const { return watchFewestButton; }
    const THotspot& GetWatchBestButton() const { return watchBestButton; }
    const THotspot& GetSolutionButton() const { return solutionButton; }

    // Where a level picture of that size is shown: centred in the film window and scaled up
    // to fill it as far as its shape allows.
    struct TPreviewPlace {
        int x = 0;
        int y = 0;
        double scale = 1;
    };
    static TPreviewPlace PlacePreview(int width, int height);
    // The level shown was won, but only ever with a hint: a small mark under the stamp says
    // so, in these words.
    bool ShowsHintMark() const;
    static constexpr const char* HintMarkText = N_("won with a hint");

  private:
    // The flickering picture over its backdrop.
    void DrawFilm();
    // The level's name in its travelling wave.
    void DrawName();
    void DrawCompletedMark();
    // The records and par under the watching buttons, and the fewest-commands run's button.
    void DrawRecords();
    // The name's wave phase after this drawing, from the time the wave has travelled.
    void AdvanceWave();
    // Starts watching the replay in `path` if it fits the current level.
    bool Watch(const std::string& path);
    void PlaceSolutionButton();
    // Steps to the next level in that direction whose file was found, if there is one.
    void StepToPresentLevel(int delta);
    // Starts the chosen level: the save-point choice is made by the caller's flags.
    void Start(bool clearSavePoint, int skipSavePoint);

    TServices& services;
    TPlayRequest& request;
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
    // Watching: the player's own best win, and (only when asked for) the designer's solution.
    THotspot watchBestButton;
    THotspot solutionButton;
    bool hasBestReplay = false;
    bool bestReplayOutdated = false;
    bool hasSolution = false;
    THotspot watchFewestButton;
    bool hasFewestReplay = false;
    TRecordsShown recordsShown;
    replay_library::TParCounter parCounter;
    // The number being typed, and when its last digit came.
    int typedNumber = 0;
    int64_t typedAt = 0;
    int replaysCheckedFor = 0;
    int64_t replaysCheckedAt = 0;
    // When the name's wave started travelling (see AdvanceWave).
    int64_t waveStart = 0;
    TButtonNavigator navigator{TButtonNavigator::TSideArrows::LeftToScreen};
};
