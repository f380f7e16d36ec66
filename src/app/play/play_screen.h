#pragma once
// Play: one level of the set played (or a replay of it watched, or the editor's level
// play-tested), attempt after attempt, until the player leaves it. Every attempt is played
// on a fresh copy of the level as the set read it and recorded by the replay deck; every
// game frame of it is saved for rewinding. Its parts are spread over play_*.cpp: the frame
// and the level's events here, the player's input, rewinding and seeking, the banners and
// the strip, and the drawing (with paused play's sparing redraw).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/play/command_cursor.h"
#include "app/play/focus_pause.h"
#include "app/widgets/hotspot.h"
#include "app/replays/replay_deck.h"
#include "app/play/rewind_store.h"
#include "app/core/screen.h"
#include "app/play/side_panel.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "prove/background_prover.h"
#include "rules/direction.h"
#include "view/board_view.h"
#include "rules/level_event.h"
#include "platform/language.h"

struct TServices;
struct TPlayRequest;
struct TPlayTest;
struct TPlaySnapshot;
class TScreenMaker;
class TLevelSet;
class TScreenEffect;
class TLevel;
class TPlayer;
class TCommandPalette;
struct TReplay;

class TPlayScreen : public TScreen, private TSidePanel::THost, private TCommandCursor::THost {
  public:
    // The level the set stands at, started as `request` asks (a save point, a replay to
    // watch), or the play-test's level when one is given. The deck records every attempt
    // (or plays the replay watched); it outlasts the screen, for a host that reads the
    // recording once play has ended.
    // letGoOfPictures lets the other screens' big pictures go when an attempt starts.
    TPlayScreen(TServices& services, std::function<void()> letGoOfPictures, TScreenMaker& maker,
                TPlayRequest& request, TReplayDeck& deck, std::unique_ptr<TPlayTest> playTest,
                bool keepRewindStates);
    ~TPlayScreen() override;
    TScreenId Id() const override { return TScreenId::Playing; }
    void Enter() override;
    void Leave() override;
    TScreenChange Update() override;
    TRedraw Redraw(int64_t now) override;
    void Draw(TRedraw how) override;
    // The way out decided outside an update (a host's or a test's call), taken at once.
    TScreenChange TakeChange();

    // The game update of a frame (also what the headless runner steps).
    void UpdateGame();
    // Turns what the level reported into sounds, messages, effects and progress writes;
    // called after every call into the level.
    void HandleLevelEvents();
    void BeginLevel();
    void RestartLevel();
    // Ways out: to the menu (or back to the editor, for a play-test), to the selector.
    void BackToMenu();
    void ToSelector();
    // The player's step by key, as the arrow keys give it.
    int Walk(TDirection direction);
    // A click on the board: picks up the command tile there, or drops the held command.
    void ClickBoard(int x, int y);
    void TogglePause();

    // The panel's words for what killed the player.
    static const char* DeathMessageFor(TDeathCause cause);
    // The panel's words for a win, which say what the next key does.
    std::string WinMessage() const;
    static constexpr const char* WatchedWinMessage =
        N_("The run reached the exit. Escape goes back to the level selector.");
    // The win banner's lines under LEVEL COMPLETE: which level, and what the next key does.
    std::string WinBannerTitle() const;
    std::string WinBannerNote() const;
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

    // The level of the attempt played (a fresh copy each attempt): the screen's own.
    TLevel& GetLevel() { return *level; }
    const TLevel& GetLevel() const { return *level; }
    TCommandCursor& GetCommandCursor() { return commandCursor; }
    const TBoardView& GetBoardView() const { return boardView; }
    TFocusPause& GetFocusPause() { return focusPause; }

    // Replays. Every attempt is recorded; a won one is kept beside the player's progress.
    TReplayDeck& GetDeck() { return deck; }
    bool IsWatching() const;
    // A watched replay's wins and save points are not the player's.
    // Nor are a play-test's (the editor's level, not the player's).
    bool KeepsProgress() const { return !IsWatching() && !playTest; }
    // The commands the attempt has taken from the level's stock and not put back (-1 in a
    // play-test, whose level is not the set's).
    int CommandsDropped() const;
    // The same between any start of a level and a later state of it: what each kind's stock
    // lost, summed.
    static int CommandsDroppedSince(const TLevel& start, const TLevel& now);
    bool IsPlayTesting() const { return playTest != nullptr; }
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
    // Paused play is drawn when something on it changes or moves; the static behind the
    // panel's message, which changes at every drawing, is drawn anew this often; and a
    // still board is drawn whole this often all the same.
    static constexpr int64_t PausedStaticFrameMs = 100;
    static constexpr int64_t WholeRedrawMs = 1000;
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

    // A hint from where the player stands: H while paused (not while watching) asks the
    // prover, in the background, for a win from this very moment, within a short bound.
    // The board shows its answer without playing it: the next command to lay, ghosted on its
    // cell, or the player's next moves traced over the board; or no win from here. Resuming,
    // stepping, rewinding, restarting or leaving clears it and stops the search. An attempt
    // won after a hint was asked marks the level as won with a hint.
    static constexpr long long HintStates = 40000;
    static constexpr double HintSeconds = 5;
    static constexpr int HintTrailMoves = 12;
    // NoWayOut only when every position reachable from here was tried; a search cut short by
    // its bound found nothing, which is not the same.
    enum class THintState { None, Thinking, Found, NoWayOut, NotFound };
    void AskForHint();
    void ClearHint();
    THintState GetHintState() const;
    // The win found (valid while Found): its moves from this moment on.
    const TProveWin& GetHintWin() const { return hintWin; }
    static constexpr const char* NoWayOutText = N_("No way out from here: rewind or restart.");
    static constexpr const char* NotFoundText =
        N_("No way found within reach of a hint: there may still be one.");
    // What the strip says of the hint (empty when none is asked).
    std::string HintText() const;
    // The search asked for, as the board stands (the level and the clock of this frame): a
    // test runs it in the foreground to compare with what the board shows.
    static TProveResult SearchHint(const TLevel& level, const platform::TClockState& clock);
    bool WasHintAsked() const { return hintAsked; }
    const TRewindStore<TPlaySnapshot>& GetRewindStore() const { return *rewindStore; }

  private:
    // The side panel's questions and buttons.
    int PanelLevelCount() const override;
    std::string PanelLevelText() const override;
    std::string PanelShownText(const std::string& levelText) const override;
    void PanelMenu() override { BackToMenu(); }
    void PanelRestart() override { RestartLevel(); }
    // The command cursor's palette and board.
    TCommandPalette& CursorPalette() override;
    void CursorClickBoard(int x, int y) override { ClickBoard(x, y); }

    // A way out was taken: no more game frames run this frame.
    bool Leaving() const { return change.kind != TScreenChange::TKind::Stay; }
    int LevelNumber() const;
    TPlayer& ThePlayer() const;
    // The level just won is the set's last: the next key ends the set.
    bool OnLastLevel() const;
    void StartPlayTest();
    void EndPlayTest();
    void ToEndOfSet();
    // The play frame: the watching controls, then one game frame (or several with
    // fast-forward), each between the replay deck's BeforeFrame and AfterFrame.
    void UpdatePlaying();
    // Watching keys read from the devices; true when no game frame runs this frame.
    bool WatchControls();
    // One game frame between the deck's BeforeFrame and AfterFrame, then saved for rewinding.
    void GameFrame();
    void GameInput();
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
    void PressPanelMenu();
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
    // The player's paused game (or a paused replay) is drawn whole every frame while
    // something on the board moves (an effect, the saved sign) or changed (the pointer, the
    // board, the carried command, the command cursor), and once a second. When only the
    // panel moves or changed (the drawer, a flashing message, the ticker's step, the static
    // behind a message every PausedStaticFrameMs), only the panel is drawn again.
    bool IsPausedPlay() const;
    TRedraw PausedPlayRedraw(int64_t now);
    // What paused play shows, for telling whether it changed since it was last drawn: all
    // of it but the panel, and the panel.
    std::vector<int64_t> PausedPlayScene();
    std::vector<int64_t> PausedPanelScene();
    // The panel's column drawn again over the last drawing, with what lies on it.
    void DrawPausedPanel();
    void DrawPointer();
    // Puts a command carried under the pointer back into its stock.
    void ReturnHeldCommand();
    // What every way out of a level resets: the drawer, the carried command, the static.
    void LeaveLevel();
    // The frame arrow under the pointer, or None.
    TDirection FrameArrowUnderPointer() const;

    TServices& services;
    TSidePanel& panel;
    TScreenEffect& effect;
    TLevelSet& levelSet;
    // The attempt's level, this screen's own: each attempt plays a fresh copy. The panel,
    // the palette, the clouds and the cursor are handed it at each call.
    std::unique_ptr<TLevel> level;
    // Play's own view of the board: it draws the attempt and keeps what the board shows of
    // it (the saved sign, what killed the player). The panel and the clouds place
    // themselves by the application's, whose measures are the same.
    TBoardView boardView;
    std::function<void()> letGoOfPictures;
    TScreenMaker& maker;
    TPlayRequest& request;
    std::unique_ptr<TPlayTest> playTest;
    bool keepRewindStates = true;
    bool begun = false;
    // The way out this frame took, for Update to return.
    TScreenChange change;

    // The level reported it was won: the banner shows until the key that leaves it.
    bool winBanner = false;
    // F was held when the level was won: its repeated 'f' does not leave the banner until
    // it is let go.
    bool fastHeldAtWin = false;
    TQuestion question = TQuestion::None;
    // The question paused the level, and staying lets it run on again.
    bool questionPaused = false;
    // What paused play last showed, when it was drawn (whole, or in part).
    std::vector<int64_t> stillScene;
    std::vector<int64_t> stillPanel;
    int64_t stillDrawn = 0;
    int64_t stillDrawnWhole = 0;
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
    int64_t moveTimer = 0;
    TReplayDeck& deck;
    bool watchPaused = false;
    bool winKept = false;
    std::unique_ptr<TRewindStore<TPlaySnapshot>> rewindStore;
    // The clock each game frame of the attempt ran at. Going back between two saved states
    // runs the frames again at these times: not one frame on from the state before, which
    // is not how every host steps (botfield-sim runs an attempt's first frame at the clock
    // the level began at, and a rewind to the start came back a frame ahead).
    std::vector<platform::TClockState> frameClocks;
    bool rewinding = false;
    // This frame ran several game frames with F held: the strip at the board's foot says so.
    bool runningFast = false;
    int64_t rewindHeldFrames = 0;
    // The play-test's winning run, up to the frame of the win, for the editor to keep.
    std::unique_ptr<TReplay> playTestWin;
    TCommandCursor commandCursor;
    TFocusPause focusPause;
    // play_hint.cpp
    void DrawHint();
    static TProveOptions HintOptions(const platform::TClockState& clock);
    static std::vector<TProveSearch> HintSearches(const TLevel& level);
    TBackgroundProver hintProver;
    // The answer taken from the prover once it is done (the search then lets it go).
    mutable TProveWin hintWin;
    mutable THintState hintState = THintState::None;
    // A hint was asked for in this attempt.
    bool hintAsked = false;
};
