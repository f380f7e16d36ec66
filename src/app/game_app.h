#pragma once
// The application object: owns every screen and the long-lived helpers, and runs the
// screen state machine one frame at a time.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/board_context.h"
#include "app/button_navigator.h"
#include "app/command_cursor.h"
#include "app/focus_pause.h"
#include "app/hotspot.h"
#include "app/services.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "rules/direction.h"
#include "rules/level_event.h"

class TAssets;
class TBoardView;
class TLevel;
class TTileGraphics;
class TSidePanel;
class TLevelSelector;
class TScreenEffect;
class TFlyovers;
class TLevelSet;
class TLevelPreviews;
class TProgressStore;
class TSoundPlayer;
class TSettings;
class THelpScreens;
class TReplayDeck;
struct TReplay;
struct TPlaySnapshot;
template <class State>
class TRewindStore;
class TEditorScreen;

class TGameApp {
  public:
    enum State {
        Menu = 1,
        LevelSelector = 2,
        Playing = 3,
        LevelStart = 4,
        Closing = 5,
        Options = 6,
        Help = 8,
        Editor = 9,
        // After the last level of the set: what was done, before the level selector.
        EndOfSet = 10
    };

    // Creates the level on screen (empty), the catalogue, the tile pictures and the board
    // view, then the members that use them. Nothing here needs the display.
    TGameApp();
    ~TGameApp();
    TGameApp(const TGameApp&) = delete;
    TGameApp& operator=(const TGameApp&) = delete;

    TScreenEffect& GetEffect() { return *effect; }
    TSidePanel& GetPanel() { return *panel; }
    TLevelSelector& GetSelector() { return *selector; }
    TFlyovers& GetFlyovers() { return *flyovers; }
    TProgressStore& GetProgress() { return *progress; }
    TSoundPlayer& GetSoundPlayer() { return *soundPlayer; }
    int GetSkipSavePoint() const { return skipSavePoint; }
    TSettings& GetSettings() { return *settings; }
    void SetSkipSavePoint(int flag) { skipSavePoint = flag; }
    // Whether every frame of an attempt saves a state to rewind to (the game: yes). Without
    // them only the attempt's start is kept, and going back runs the recorded input forward
    // from there: the same result, slower to reach, for runs that seldom or never rewind.
    void SetKeepRewindStates(bool keep) { keepRewindStates = keep; }
    TLevelSet& GetLevelSet() { return *levelSet; }
    // The level on screen (a new object each time a level starts, restarts or is restored).
    TLevel& GetLevel() { return *level; }
    // Puts a level on screen as it is, not started (tests and tools that build their own).
    void SetLevel(std::shared_ptr<TLevel> shown) { level = std::move(shown); }
    TBoardView& GetBoardView() { return *boardView; }
    // What the play screen's parts are made with (tests make their own parts with it).
    TBoardContext GetBoardContext() { return {*assets, *tiles, *boardView, level}; }
    // What the screens are handed: the services above, owned here.
    TServices& GetServices() { return *services; }

    // How Init opens the display (window or full screen, window size).
    void SetDisplayOptions(const platform::TDisplayOptions& options) { displayOptions = options; }
    // Start-up: opens the display and runs the loading sequence.
    void Init();
    // Starts level `number` of the loaded set as the selector's Resume does (from its save
    // point, if one is stored), with the level-start zoom. False when the set has no such
    // level.
    bool StartAtLevel(int number);
    // The zoom starts from the picture as the selector shows it: at (fromX, fromY), scaled by
    // fromScale.
    void StartLevelZoom(const platform::TImagePtr& image, int fromX = 0, int fromY = 0,
                        double fromScale = 1.0);
    void LoadGameGraphics();
    // Loads the board's and the panel's pictures, then lists every file the game needs that
    // is missing or damaged: the catalogue's (checked when the application was made), then
    // those pictures. Init stops on the first one, before any screen.
    std::vector<std::string> FindBrokenFiles();
    void Update();
    void BeginLevel();
    void Draw();
    void BackToMenu();
    void ToSelector();
    void RestartLevel();
    void ClearSavePoint();
    void TogglePause();
    void GameInput();
    int LevelNumber() const;
    int SelectableLevels() const;
    TLevelPreviews& GetPreviews() { return *previews; }
    void NextLevel();
    void PreviousLevel();

    // The game update of the playing state (also what the headless runner steps).
    void UpdateGame();
    // Turns what the current level reported into sounds, messages, effects and progress
    // writes; called after every call into the level.
    void HandleLevelEvents();
    // The panel's words for what killed the player.
    static const char* DeathMessageFor(TDeathCause cause);
    // The panel's words for a win, which say what the next key does.
    std::string WinMessage() const;
    static constexpr const char* WatchedWinMessage =
        "The run reached the exit. Escape goes back to the level selector.";
    // The win banner's lines under LEVEL COMPLETE: which level, and what the next key does.
    std::string WinBannerTitle() const;
    std::string WinBannerNote() const;
    // What the screen after the set's last level says: its title (complete only when every
    // level is), what was done, and what the next key does.
    std::vector<std::string> EndOfSetLines() const;
    bool IsWinBannerShown() const { return winBanner; }

    // A key that would end the attempt asks first, in a banner over the board: Escape to
    // leave the level (once it has put back what is carried), R to restart it once the
    // attempt's first seconds are past. Enter does it, Escape stays. The level is paused
    // while it is asked, so that nothing happens to the player meanwhile. The panel's Menu
    // and Restart buttons, clicked on purpose, act at once; so do a play-test's keys (the
    // designer's quick try, with nothing of the player's at stake).
    enum class TQuestion { None, Leave, Restart };
    TQuestion GetQuestion() const { return question; }
    std::string QuestionTitle() const;
    std::string QuestionNote() const;
    // R restarts at once during the first frames of an attempt (three seconds of them).
    static constexpr int64_t RestartAsksAfterFrames = 90;
    // A click on the board: picks up the command tile there, or drops the held command.
    void ClickBoard(int x, int y);
    // The player's step by key, as the arrow keys give it.
    int Walk(TDirection direction);
    void EnterClosing();
    int GetState() const { return state; }
    void SetState(int s) { state = s; }
    THelpScreens& GetHelp() { return *help; }
    // What the closing screen says about leaving: how long until a key ends the game.
    std::string ClosingNote() const;
    // How many levels of the set the progress store counts as completed.
    int CompletedLevels() const;
    TCommandCursor& GetCommandCursor() { return commandCursor; }
    TFocusPause& GetFocusPause() { return focusPause; }

    // Replays. Every attempt is recorded; a won one is kept beside the player's progress.
    TReplayDeck& GetDeck() { return *deck; }
    // The next level start watches this replay instead of letting the player play.
    void WatchReplay(const TReplay& replay);
    bool IsWatching() const;
    // A watched replay's wins and save points are not the player's.
    // Nor are a play-test's (the editor's level, not the player's).
    bool KeepsProgress() const { return !IsWatching() && !playTesting; }
    bool IsWatchPaused() const { return watchPaused; }
    // What the strip along the board's foot says (empty: no strip): the keys of a replay
    // watched, of paused play or of the command cursor, that time runs back, or fast (F held).
    std::string StripText() const;
    // Where that strip is drawn: along the board's foot, or its top while the cell cursor
    // stands on the rows the foot would cover.
    static constexpr int StripTop = 702;
    static constexpr int StripTopOverCursor = 44;
    // Watching: play on from here with the player's own input.
    void TakeOver();
    // The level selector left alone: how long after the last change it counts as busy, and
    // how often its film and name are drawn from then on.
    static constexpr int64_t SelectorBusyMs = 5000;
    static constexpr int64_t SelectorIdleFrameMs = 500;
    // However little changes, a still screen is drawn whole this often, and so is the
    // browsing selector (whose changes are its moving parts' and what the scene watches).
    static constexpr int64_t WholeRedrawMs = 1000;
    static constexpr int64_t SelectorWholeRedrawMs = 5000;
    // Paused play is drawn when something on it changes or moves; the static behind the
    // panel's message, which changes at every drawing, is drawn anew this often.
    static constexpr int64_t PausedStaticFrameMs = 100;
    // Game frames run per frame shown (F held: four).
    static constexpr int FastForwardSteps = 4;

    // Rewinding. Every game frame of an attempt is saved in the rewind store (densely near
    // the present, sparser further back, within RewindBudgetBytes). Backspace held runs time
    // back; when it is let go play goes on from the moment shown, and what came after it,
    // recorded input included, is forgotten. While a replay or the game is paused, Backspace
    // steps one frame back and Tab one frame forward.
    static constexpr size_t RewindBudgetBytes = 20u << 20;
    // Game frames gone back per frame shown: twice the speed of play, and after a second
    // held four times.
    static constexpr int RewindSteps = 2;
    static constexpr int RewindFastSteps = 4;
    // Goes back exactly `frames` game frames (not before the attempt's start); false when
    // there is no attempt to go back in. The rewound future is forgotten at once.
    bool RewindFrames(int64_t frames);
    bool IsRewinding() const { return rewinding; }
    // The replay frame the game stands before.
    int64_t GetAttemptFrame() const;
    const TRewindStore<TPlaySnapshot>& GetRewindStore() const { return *rewindStore; }
    // The level editor: opened on a file (empty: a new level), or on a copy of the level
    // the selector shows. Leaving it goes back where it was opened from.
    TEditorScreen& GetEditor() { return *editor; }
    void OpenEditor(const std::string& path);
    void EditCopyOfCurrentLevel();
    void CloseEditor();
    // A play-test runs the editor's level through the normal play path, from bytes held in
    // memory; nothing of it reaches the player's progress. Esc, the Menu button or a key
    // after winning goes back to the editor.
    void StartPlayTest(std::vector<uint8_t> levelBytes);
    void EndPlayTest();
    bool IsPlayTesting() const { return playTesting; }
    // Appends a level to the level set the game plays. False, with why, when it cannot.
    bool AddLevelToSet(const std::vector<uint8_t>& levelBytes, std::string& message);

  private:
    // The level just won is the set's last: the next key ends the set.
    bool OnLastLevel() const;
    // The playing state's frame: the watching controls, then one game frame (or several with
    // fast-forward), each between the replay deck's BeforeFrame and AfterFrame.
    void UpdatePlaying();
    // Watching keys read from the devices; true when no game frame runs this frame.
    bool WatchControls();
    // One game frame between the deck's BeforeFrame and AfterFrame, then saved for rewinding.
    void GameFrame();
    // Backspace held: one frame shown of running back; true while time runs back.
    bool RewindControls();
    // Paused play, Tab: one frame's worth of play (StepMs of board time), paused again.
    static constexpr int64_t StepMs = 33;
    void StepPaused();
    // Paused play, Backspace: back to before the last step, still paused; false when the
    // pause has no step before it to undo.
    bool StepBackPaused();
    TPlaySnapshot TakeSnapshot() const;
    void RestoreSnapshot(const TPlaySnapshot& snapshot);
    // The game back at the state before replay frame `frame`: the nearest saved state at or
    // before it, and the recorded frames from there run again without a sound.
    bool SeekFrame(int64_t frame);
    // Rewinding let go: play goes on from here; the store and the recording forget the rest.
    void EndRewind();
    // While watching: what is shown and the keys that steer it, along the board's foot.
    void DrawWatchBanner();
    void UpdateMenu();
    void ClickMenu();
    void UpdateOptions();
    void ClickOptions();
    void PressPanelMenu();
    void DrawMenu();
    void DrawOptions();
    void DrawCursor();
    void DrawClosingNote();
    void DrawWinBanner();
    void Ask(TQuestion asked);
    // The frame's keys while a question is up: Enter does what it asks, Escape stays.
    void AnswerQuestion();
    void DrawQuestionBanner();
    // A band across the middle of the board: a title, a line and a note, on a see-through
    // backing with bright edges.
    void DrawBoardBanner(platform::TColor back, double alpha, platform::TColor edge,
                         const std::string& title, const std::string& line,
                         const std::string& note);
    // Escape in play: puts back a carried command, else asks before leaving.
    void EscapeInPlay();
    void DrawEndOfSet();
    void RunEffectToEnd();
    // How much of this frame is drawn. A still screen (menu, options, help, closing, end of
    // the set) is drawn whole when it would look different from its last drawing, and once a
    // second all the same; otherwise not at all, and nothing is flipped. The browsing
    // selector is drawn whole when something on it changed, and between such drawings only
    // its moving parts (film and name) are drawn: every frame while the player is busy with
    // it (SelectorBusyMs after the last change), every SelectorIdleFrameMs when it is left
    // alone. Each frame shown costs a whole-screen flip, which a software renderer pays for
    // in full.
    //
    // The player's paused game (or a paused replay) is drawn whole every frame while
    // something on the board moves (an effect, the saved sign) or changed (the pointer, the
    // board, the carried command, the command cursor), and once a second. When only the
    // panel moves or changed (the drawer, a flashing message, the ticker's step, the static
    // behind a message every PausedStaticFrameMs), only the panel is drawn again.
    enum class TRedraw { None, Moving, Whole, Panel };
    TRedraw FrameRedraw();
    bool IsPausedPlay() const;
    TRedraw PausedPlayRedraw(int64_t now);
    // What paused play shows, for telling whether it changed since it was last drawn: all
    // of it but the panel, and the panel.
    std::vector<int64_t> PausedPlayScene();
    std::vector<int64_t> PausedPanelScene();
    // The panel's column drawn again over the last drawing, with what lies on it.
    void DrawPausedPanel();
    // Puts a command carried under the pointer back into its stock.
    void ReturnHeldCommand();
    // What every way out of a level resets: the drawer, the carried command, the static.
    void LeaveLevel();

    int64_t closingStart = 0;
    // The level reported it was won: the banner shows until the key that leaves it.
    bool winBanner = false;
    // F was held when the level was won: its repeated 'f' does not leave the banner until
    // it is let go.
    bool fastHeldAtWin = false;
    TQuestion question = TQuestion::None;
    // The question paused the level, and staying lets it run on again.
    bool questionPaused = false;
    // What the last drawn still screen showed, when it was drawn (whole, or in part), and
    // when it last changed.
    std::vector<int64_t> stillScene;
    std::vector<int64_t> stillPanel;  // paused play's panel, as last drawn
    int64_t stillDrawn = 0;
    int64_t stillDrawnWhole = 0;
    int64_t stillChanged = 0;
    // Declared first, so that the members handed them are gone before they are.
    std::shared_ptr<TLevel> level;
    std::unique_ptr<TAssets> assets;
    std::unique_ptr<TTileGraphics> tiles;
    std::unique_ptr<TBoardView> boardView;
    std::unique_ptr<TSidePanel> panel;
    std::unique_ptr<TLevelSelector> selector;
    std::unique_ptr<TScreenEffect> effect;
    std::unique_ptr<TFlyovers> flyovers;
    std::unique_ptr<TLevelSet> levelSet;
    int state = Menu;
    std::unique_ptr<TLevelPreviews> previews;
    std::unique_ptr<TProgressStore> progress;
    THotspot boardArea{0, 0, 768, 768};
    THotspot panelArea{768, 0, 256, 768};
    THotspot scrollUp{350, 0, 70, 40};
    THotspot scrollRight{728, 350, 40, 70};
    THotspot scrollDown{350, 728, 70, 40};
    THotspot scrollLeft{0, 350, 40, 70};
    int64_t scrollTimer = 0;
    // Paused, the view may scroll one row past its usual last row: the strip along the
    // board's foot hides the lower part of the last open row.
    static constexpr int PausedRowsPast = 1;
    // The frame arrow under the pointer, or none.
    TDirection FrameArrowUnderPointer() const;
    THotspot playButton, optionsButton, helpButton, exitButton;
    THotspot musicOffButton, musicOnButton, soundOffButton, soundOnButton, cloudsOffButton,
        cloudsOnButton, backButton;
    std::unique_ptr<TSoundPlayer> soundPlayer;
    int skipSavePoint = 0;
    std::unique_ptr<TSettings> settings;
    int64_t moveTimer = 0;
    std::unique_ptr<THelpScreens> help;
    std::unique_ptr<TReplayDeck> deck;
    std::unique_ptr<TReplay> pendingWatch;
    bool watchPaused = false;
    bool winKept = false;
    std::unique_ptr<TRewindStore<TPlaySnapshot>> rewindStore;
    bool keepRewindStates = true;
    // The clock each game frame of the attempt ran at. Going back between two saved states
    // runs the frames again at these times: not one frame on from the state before, which
    // is not how every host steps (botfield-sim runs an attempt's first frame at the clock
    // the level began at, and a rewind to the start came back a frame ahead).
    std::vector<platform::TClockState> frameClocks;
    bool rewinding = false;
    // This frame ran several game frames with F held: the strip at the board's foot says so.
    bool runningFast = false;
    int64_t rewindHeldFrames = 0;
    std::unique_ptr<TServices> services;
    std::unique_ptr<TEditorScreen> editor;
    int editorReturnState = Menu;
    bool playTesting = false;
    std::vector<uint8_t> playTestBytes;
    // The play-test's winning run, up to the frame of the win, for the editor to keep.
    std::unique_ptr<TReplay> playTestWin;
    platform::TDisplayOptions displayOptions;
    // Keyboard and gamepad use of each screen's buttons, and of the palette while paused.
    TButtonNavigator menuNavigator;
    TButtonNavigator optionsNavigator;
    TButtonNavigator helpNavigator{TButtonNavigator::TSideArrows::LeftToScreen};
    TButtonNavigator selectorNavigator{TButtonNavigator::TSideArrows::LeftToScreen};
    TCommandCursor commandCursor;
    TFocusPause focusPause;
};
