#pragma once
// The application object: owns the long-lived services and the stack of screens, and runs
// exactly one frame per call, so that whoever owns the loop (the program's 30 Hz timer, a
// browser page, a test) drives it. The screens are made here and handed what they use.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/core/board_context.h"
#include "app/core/key_bindings.h"
#include "app/core/screen.h"
#include "app/core/services.h"
#include "app/files/set_place.h"
#include "app/play/play_request.h"
#include "app/screens/loading_screen.h"
#include "platform/display.h"
#include "platform/image.h"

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
class TEditorScreen;
class TPlayScreen;
class TScreenFactory;
class TReplayDeck;
struct TOptionsButtons;

class TGameApp {
  public:
    // Creates the catalogue, the tile pictures and the board
    // view, then the services that use them, with the menu on the stack. Nothing here needs
    // the display.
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
    TSettings& GetSettings() { return *settings; }
    TLevelSet& GetLevelSet() { return *levelSet; }
    TLevelPreviews& GetPreviews() { return *previews; }
    THelpScreens& GetHelp() { return *help; }
    TEditorScreen& GetEditor() { return *editor; }
    TBoardView& GetBoardView() { return *boardView; }
    // What the play screen's parts are made with (tests make their own parts with it).
    TBoardContext GetBoardContext() { return {*assets, *tiles, *boardView}; }
    TAssets& GetAssets() { return *assets; }
    TTileGraphics& GetTiles() { return *tiles; }
    // Every attempt's recording, or the replay watched.
    TReplayDeck& GetDeck() { return *deck; }
    bool IsWatching() const;
    // A play-test of the editor's level is being played.
    bool IsPlayTesting();
    // What the screens are handed: the services above, owned here.
    TServices& GetServices() { return *services; }

    // What the next level start plays: a save point or not, a replay to watch.
    void SetSkipSavePoint(int flag) { playRequest.skipSavePoint = flag; }
    int GetSkipSavePoint() const { return playRequest.skipSavePoint; }
    void WatchReplay(const TReplay& replay) { playRequest.watch = replay; }
    // Whether every frame of an attempt saves a state to rewind to (the game: yes). Without
    // them only the attempt's start is kept, and going back runs the recorded input forward
    // from there: the same result, slower to reach, for runs that seldom or never rewind.
    void SetKeepRewindStates(bool keep);

    // How Init opens the display (window or full screen, window size).
    void SetDisplayOptions(const platform::TDisplayOptions& options) { displayOptions = options; }
    // What follows the loading screen instead of the menu: the editor on a file (empty: a
    // new level), or level `number` as StartAtLevel starts it. A level the set does not
    // have ends the game once loaded (IsStartRefused).
    void StartInEditorOnceLoaded(const std::string& path);
    void StartAtLevelOnceLoaded(int number);
    // The set the game plays from its start (set 1 unless the command line chose).
    void StartInSet(const TSetPlace& place) { startSet = place; }
    bool IsStartRefused() const { return startRefused; }
    // How the loading screen goes (the desktop's whole sequence unless a host says).
    void SetStartUp(const TStartUp& how) { startUp = how; }
    // Start-up: checks the game's files, opens the display and puts the loading screen on
    // top; the frames that follow run the loading sequence.
    void Init();
    // Loads the board's and the panel's pictures, then lists every file the game needs that
    // is missing or damaged: the catalogue's (checked when the application was made), then
    // those pictures. Init stops on the first one, before any screen.
    std::vector<std::string> FindBrokenFiles();
    void LoadGameGraphics();

    // One frame: the events pumped, the top screen's update and the change it asks for, its
    // drawing, and the frame clock moved on. False once the game should end.
    bool RunFrame();
    // The two halves of a frame, for hosts that pump events and move the clock themselves.
    void Update();
    void Draw();
    // Makes a screen change as if the top screen's update had asked for it.
    void Apply(TScreenChange change);
    TScreen* Top() { return stack.empty() ? nullptr : stack.back().get(); }
    // The top screen's identity (Closing once the stack is empty: the game ends).
    TScreenId TopScreen() const { return stack.empty() ? TScreenId::Closing : stack.back()->Id(); }
    size_t StackDepth() const { return stack.size(); }
    // The play screen, while a level is played (it is always on top then), else null. The
    // level played is its own (GetPlay()->GetLevel()): the application holds none.
    TPlayScreen* GetPlay();

    // Starts level `number` of the loaded set as the selector's Resume does (from its save
    // point, if one is stored), with the level-start zoom. False when the set has no such
    // level.
    bool StartAtLevel(int number);
    // Starts the set's current level now, as the level start's end does (a host that skips
    // the selector and the zoom: botfield-sim, tests).
    void BeginLevel();
    // Leaves play as the panel's Menu button and the watching Escape do, at once.
    void BackToMenu();
    void ToSelector();
    void OpenEditor(const std::string& path);
    void EnterClosing();
    // For tests: the stack cut back to the menu, and the screen named put over it.
    void ShowScreenForTest(TScreenId id);

    int LevelNumber() const;
    int SelectableLevels() const;
    void NextLevel();
    void PreviousLevel();

  private:
    // Sets the devices' remaps for the screen on top: the player's keys in play and in the
    // editor, the keys as they are everywhere else.
    void FollowKeyBindings();
    // Names the bound keys on the frame's rims.
    void ShowKeyBindings(const TKeyBindings& keys);
    // The zoom into level `number` from the command line's start; null when there is none.
    std::unique_ptr<TScreen> LevelStartAt(int number);
    // What the loading screen gives way to.
    TScreenChange AfterLoading();
    // Installs the level packs dropped on the window, and tells what came of it.
    void InstallDroppedPacks();
    // What came of a pack dropped where nothing could say it (in play), for the set chooser
    // to say when it next shows.
    std::string dropNotice;

    // Declared first, so that the members handed them are gone before they are.
    std::unique_ptr<TAssets> assets;
    std::unique_ptr<TTileGraphics> tiles;
    std::unique_ptr<TBoardView> boardView;
    std::unique_ptr<TSidePanel> panel;
    std::unique_ptr<TScreenEffect> effect;
    std::unique_ptr<TFlyovers> flyovers;
    std::unique_ptr<TLevelSet> levelSet;
    std::unique_ptr<TProgressStore> progress;
    std::unique_ptr<TSoundPlayer> soundPlayer;
    std::unique_ptr<TSettings> settings;
    std::unique_ptr<TLevelPreviews> previews;
    std::unique_ptr<TServices> services;
    std::unique_ptr<TLevelSelector> selector;
    std::unique_ptr<THelpScreens> help;
    std::unique_ptr<TEditorScreen> editor;
    std::unique_ptr<TOptionsButtons> optionsButtons;
    std::unique_ptr<TReplayDeck> deck;
    std::unique_ptr<TScreenFactory> screens;
    TPlayRequest playRequest;
    platform::TDisplayOptions displayOptions;
    bool startInEditor = false;
    std::string startEditorPath;
    int startLevel = 0;
    TSetPlace startSet;
    TStartUp startUp;
    bool startRefused = false;
    // The screens, the top one last.
    std::vector<std::unique_ptr<TScreen>> stack;
};
