#include "app/game_app.h"

#include <algorithm>
#include <functional>

#include "app/command_palette.h"
#include "app/editor/editor_screen.h"
#include "app/command_cursor.h"
#include "app/flyovers.h"
#include "app/globals.h"
#include "app/help_screens.h"
#include "app/screen_effect.h"
#include "app/side_panel.h"
#include "assets/assets.h"
#include "app/sound_player.h"
#include "assets/bitmap_font.h"
#include "app/level_previews.h"
#include "app/level_selector.h"
#include "app/level_set.h"
#include "app/player_files.h"
#include "app/progress_store.h"
#include "app/save_file.h"
#include "app/settings.h"
#include "app/command_icon.h"
#include "rules/command_tile_manager.h"
#include "rules/fire_manager.h"
#include "view/tile_graphics.h"
#include "levelfile/level_model.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/program.h"
#include "platform/random.h"
#include "app/play_snapshot.h"
#include "app/replay_deck.h"
#include "app/replay_library.h"
#include "app/rewind_store.h"
#include "platform/timer.h"
#include "rules/bomb_manager.h"
#include "rules/laser_manager.h"
#include "rules/level.h"
#include "rules/player.h"
#include "rules/robot_manager.h"
#include "rules/switch_manager.h"
#include "view/board_view.h"

namespace {
// The closing screen is seen, but a player who is leaving is kept no longer than this.
constexpr int64_t ClosingLockMs = 2000;
constexpr int64_t MoveRepeatMs = 150;
constexpr int64_t ScrollRepeatMs = 100;
constexpr int CellPixels = 48;

TPlayer& ThePlayer(TLevel& level) {
    return level.GetPlayer();
}
}  // namespace

TGameApp::TGameApp() {
    // Init checks the pictures loaded from here on; earlier failures are none of its concern.
    platform::TakeFailedImageLoads();
    level = std::make_shared<TLevel>();
    assets = std::make_unique<TAssets>();
    tiles = std::make_unique<TTileGraphics>();
    boardView = std::make_unique<TBoardView>(*assets, *tiles);
    const TBoardContext board{*assets, *tiles, *boardView, level};

    panel = std::make_unique<TSidePanel>(board);
    selector = std::make_unique<TLevelSelector>();
    effect = std::make_unique<TScreenEffect>(*assets);
    flyovers = std::make_unique<TFlyovers>(board);
    levelSet = std::make_unique<TLevelSet>(level);
    // Before anything is read or written: saves cut short by a crash leave their temporary
    // files behind, in the player's folder and beside the level previews.
    TSaveFile::RemoveStale(PlayerFolder());
    TSaveFile::RemoveStale(PlayerFolder() + "/graphics");
    progress = std::make_unique<TProgressStore>();
    state = Menu;
    previews = std::make_unique<TLevelPreviews>(board);
    soundPlayer = std::make_unique<TSoundPlayer>(*assets, level);
    settings = std::make_unique<TSettings>();
    help = std::make_unique<THelpScreens>();
    deck = std::make_unique<TReplayDeck>();
    rewindStore = std::make_unique<TRewindStore<TPlaySnapshot>>(RewindBudgetBytes, SnapshotBytes);
    services.reset(new TServices{*assets, *tiles, *soundPlayer, *settings, *progress,
                                 *levelSet, *previews});
    // Until play is a screen of its own, a play-test runs in the Playing state: starting it
    // there leaves no screen to push over the editor.
    TEditorHost editorHost;
    editorHost.makePlayTest = [this](std::vector<uint8_t> levelBytes) {
        StartPlayTest(std::move(levelBytes));
        return std::unique_ptr<TScreen>();
    };
    editorHost.addLevelToSet = [this](const std::vector<uint8_t>& levelBytes,
                                      std::string& message) {
        return AddLevelToSet(levelBytes, message);
    };
    editor = std::make_unique<TEditorScreen>(*services, std::move(editorHost));

    playButton.SetRect(364, 150, 296, 71);
    playButton.SetImages(364, 150, "data/graphics/playup.png", "data/graphics/playdown.png");
    optionsButton.SetRect(364, 235, 296, 71);
    optionsButton.SetImages(364, 235, "data/graphics/optionsup.png",
                            "data/graphics/optionsdown.png");
    helpButton.SetRect(364, 320, 296, 71);
    helpButton.SetImages(364, 320, "data/graphics/helpup.png", "data/graphics/helpdown.png");
    // The Exit picture sits 15 pixels above its sensitive rectangle.
    exitButton.SetRect(364, 420, 296, 71);
    exitButton.SetImages(364, 405, "data/graphics/exitup.png", "data/graphics/exitdown.png");

    // Four buttons within the menu's panel behind them (x 344..680, y 138..538).
    musicOffButton.SetRect(354, 152, 316, 80);
    musicOffButton.SetImages(354, 152, "data/graphics/musicOffUp.png",
                             "data/graphics/musicOffDown.png");
    musicOnButton.SetRect(354, 152, 316, 80);
    musicOnButton.SetImages(354, 152, "data/graphics/musicOnUp.png",
                            "data/graphics/musicOnDown.png");
    soundOffButton.SetRect(354, 242, 316, 80);
    soundOffButton.SetImages(354, 242, "data/graphics/soundOffUp.png",
                             "data/graphics/soundOffDown.png");
    soundOnButton.SetRect(354, 242, 316, 80);
    soundOnButton.SetImages(354, 242, "data/graphics/soundOnUp.png",
                            "data/graphics/soundOnDown.png");
    cloudsOffButton.SetRect(354, 332, 316, 80);
    cloudsOffButton.SetImages(354, 332, "data/graphics/cloudsOffUp.png",
                              "data/graphics/cloudsOffDown.png");
    cloudsOnButton.SetRect(354, 332, 316, 80);
    cloudsOnButton.SetImages(354, 332, "data/graphics/cloudsOnUp.png",
                             "data/graphics/cloudsOnDown.png");
    backButton.SetRect(364, 432, 296, 71);
    // Back has its own picture: the Exit door here read as quitting the game.
    backButton.SetImages(364, 432, "data/graphics/backup.png", "data/graphics/backdown.png");
}

TGameApp::~TGameApp() = default;

void TGameApp::RunEffectToEnd() {
    // Paced like the main loop, but at the display's usual rate: a flip does not always
    // wait for the screen, and a fade must not spin a core while it plays.
    platform::TFrameTimer timer(60);
    while (effect->IsFinished() == 0 && !platform::IsQuitRequested()) {
        platform::PumpEvents();
        effect->Update();
        effect->Draw();
        platform::Flip();
        timer.Wait();
    }
}

void TGameApp::Init() {
    // A game that starts with holes in its pictures or silent cues is worse than one that
    // says plainly which file is missing.
    const std::vector<std::string> broken = FindBrokenFiles();
    if (!broken.empty()) {
        platform::FatalError("Botfield cannot start: the file \"" + broken[0] +
                             "\" is missing or damaged. Rebuild the game's data with ./play.sh.");
    }
    if (!platform::OpenDisplay(displayOptions)) {
        platform::FatalError("Botfield cannot start: the display could not be opened.");
    }
    platform::SeedRandom(static_cast<uint64_t>(platform::Millis()));

    effect->FadeIn(assets->GetLoadingScreen());
    RunEffectToEnd();

    levelSet->Load(1);
    // A returning player is shown where they left off, not the set's first level.
    selector->GoToFirstUnfinished();
    previews->LoadAll();
    if (settings->GetPreviewsDone() == 0) {
        if (auto image = assets->GetUncompressingImage()) {
            platform::DrawImage(*image, 89, 718);
        }
        platform::Flip();
        previews->GenerateAll();
    }
    settings->SetPreviewsDone(1);
    settings->Save();

    effect->CrossFade(assets->GetLoadingScreen(), assets->GetOpeningScreen(), 0, 0);
    RunEffectToEnd();

    platform::PrintLine("Works");
    soundPlayer->SetMusicOn(settings->GetMusic());
    soundPlayer->SetSoundOn(settings->GetSound());
    flyovers->SetEnabled(settings->GetFlyovers());
    soundPlayer->PlayMusic(7);
    platform::ShowSystemPointer(false);
    // The loading pictures are shown once only.
    for (const platform::TImagePtr& image :
         {assets->GetLoadingScreen(), assets->GetUncompressingImage()}) {
        if (image) {
            image->LetGo();
        }
    }
    // Start-up read every picture, and let go of the pixels of all but those it showed.
    platform::ReturnFreedMemory();
}

bool TGameApp::StartAtLevel(int number) {
    if (number < 1 || number > levelSet->GetCount() || !levelSet->GetLevel(number)) {
        return false;
    }
    const int step = number > levelSet->GetCurrent() ? +1 : -1;
    for (int guard = 0; levelSet->GetCurrent() != number && guard <= levelSet->GetCount();
         ++guard) {
        levelSet->Step(step);
    }
    if (auto read = levelSet->GetLevel(number)) {
        level = read;
    }
    skipSavePoint = 0;
    StartLevelZoom(previews->GetColourPreview());
    return true;
}

std::vector<std::string> TGameApp::FindBrokenFiles() {
    // Every picture the game draws is loaded once this is done (the tile pictures and the
    // panel's too, which need no display), so all of them are checked.
    LoadGameGraphics();
    std::vector<std::string> broken = assets->GetMissingFiles();
    const std::vector<std::string> pictures = platform::TakeFailedImageLoads();
    broken.insert(broken.end(), pictures.begin(), pictures.end());
    return broken;
}

void TGameApp::LoadGameGraphics() {
    tiles->AddTileSet("data/graphics/layer0.png", 19);
    tiles->AddTileSet("data/graphics/layer1.png", 60);
    tiles->AddTileSet("data/graphics/layer2.png", 6);
    tiles->AddAnimatedTileSet("data/graphics/animlayer0.png", "data/graphics/animlayer0.dat");
    tiles->AddAnimatedTileSet("data/graphics/animlayer1.png", "data/graphics/animlayer1.dat");
    tiles->AddAnimatedTileSet("data/graphics/animlayer2.png", "data/graphics/animlayer2.dat");
    panel->LoadImages("data/graphics/gameinterface.png", "data/graphics/commandglass.png",
                      "data/graphics/commandglassframe.png");
    selector->LoadFrameImage("data/graphics/levelselector.png");
    editor->LoadImages();
}

void TGameApp::StartLevelZoom(const platform::TImagePtr& image, int fromX, int fromY,
                              double fromScale) {
    state = LevelStart;
    // Blown up to the board's cell size the picture shows the board at its own size,
    // where the board view will draw it (centred, for a small map).
    double toScale = 8.0;
    if (level) {
        const TTileMap& map = level->GetMap();
        toScale = static_cast<double>(boardView->GetCellSize()) /
                  TLevelPreviews::CellPixels(map.GetWidth(), map.GetHeight());
    }
    effect->Zoom(image, 0, 0, 768, 768, fromScale, toScale);
    effect->ZoomPath(fromX, fromY, boardView->GetOffsetX(*level), boardView->GetOffsetY(*level));
    panel->StartSlide(1);
}

void TGameApp::EnterClosing() {
    state = Closing;
    platform::FlushKeys();
    closingStart = platform::Millis();
    soundPlayer->PlayMusic(8);
}

void TGameApp::Update() {
    // In play the focus loss is part of the game frame, so that a replay records it and
    // pauses where the player's game paused; while watching it pauses the watching.
    if (state != Playing) {
        focusPause.Update(*level);
    }
    if (state == Closing) {
        // Input is read every frame so that nothing pressed early counts once the lock ends.
        const bool unlocked = platform::Millis() - closingStart >= ClosingLockMs;
        if (platform::CharWaiting()) {
            platform::GetChar();
            if (unlocked) {
                platform::RequestQuit();
            }
        }
        if (platform::MouseHit(1) > 0 && unlocked) {
            platform::RequestQuit();
        }
    }
    if (state == Menu && platform::KeyHit(platform::KeyEscape) > 0) {
        EnterClosing();
    }
    soundPlayer->UpdateMusic();
    switch (state) {
        case Menu:
            UpdateMenu();
            break;
        case LevelSelector:
            selector->BrowseKeys();
            if (platform::KeyHit(platform::KeyEscape) > 0) {
                soundPlayer->StopProjector();
                state = Menu;
            } else if (platform::KeyHit('E') > 0 && selector->GetMode() == TLevelSelector::Browsing) {
                EditCopyOfCurrentLevel();
            } else if (platform::MouseHit(1) > 0) {
                selector->Click();
            } else if (THotspot* button = selectorNavigator.Update(selector->VisibleButtons())) {
                THotspot::PressFromKeyboard(*button, [this] { selector->Click(); });
            }
            break;
        case Playing:
            UpdatePlaying();
            break;
        case LevelStart:
            effect->Update();
            if (effect->IsFinished() == 1) {
                BeginLevel();
            }
            break;
        case Options:
            UpdateOptions();
            break;
        case Help:
            help->PageKeys();
            if (platform::KeyHit(platform::KeyEscape) > 0) {
                state = Menu;
            } else if (platform::MouseHit(1) > 0) {
                help->Click();
            } else if (THotspot* button = helpNavigator.Update(help->VisibleButtons())) {
                THotspot::PressFromKeyboard(*button, [this] { help->Click(); });
            }
            break;
        case EndOfSet:
            if (platform::CharWaiting() || platform::MouseHit(1) > 0 ||
                platform::KeyHit(platform::KeyEscape) > 0) {
                platform::FlushKeys();
                ToSelector();
                // The selector shows the first level still to do (the first, for a set
                // complete).
                selector->GoToFirstUnfinished();
            }
            break;
        case Editor:
            if (editor->Update().kind == TScreenChange::TKind::Pop) {
                CloseEditor();
            }
            break;
        default:
            break;
    }
}

void TGameApp::UpdateMenu() {
    if (platform::KeyHit('E') > 0) {
        OpenEditor("");
        return;
    }
    if (platform::MouseHit(1) > 0) {
        ClickMenu();
    } else if (THotspot* button = menuNavigator.Update(
                   {&playButton, &optionsButton, &helpButton, &exitButton})) {
        THotspot::PressFromKeyboard(*button, [this] { ClickMenu(); });
    }
}

void TGameApp::ClickMenu() {
    if (playButton.IsMouseOver()) {
        soundPlayer->StartProjector();
        state = LevelSelector;
    }
    if (helpButton.IsMouseOver()) {
        state = Help;
    }
    if (optionsButton.IsMouseOver()) {
        state = Options;
    }
    if (exitButton.IsMouseOver()) {
        EnterClosing();
    }
}

void TGameApp::UpdateOptions() {
    if (platform::KeyHit(platform::KeyEscape) > 0) {
        state = Menu;
    }
    if (platform::MouseHit(1) > 0) {
        ClickOptions();
        return;
    }
    if (state != Options) {
        return;
    }
    THotspot& music = settings->GetMusic() == 1 ? musicOnButton : musicOffButton;
    THotspot& sound = settings->GetSound() == 1 ? soundOnButton : soundOffButton;
    THotspot& clouds = settings->GetFlyovers() ? cloudsOnButton : cloudsOffButton;
    if (THotspot* button = optionsNavigator.Update({&music, &sound, &clouds, &backButton})) {
        THotspot::PressFromKeyboard(*button, [this] { ClickOptions(); });
    }
}

void TGameApp::ClickOptions() {
    if (settings->GetMusic() == 1) {
        if (musicOnButton.IsMouseOver()) {
            settings->SetMusic(0);
        }
    } else if (musicOffButton.IsMouseOver()) {
        settings->SetMusic(1);
    }
    if (settings->GetSound() == 1) {
        if (soundOnButton.IsMouseOver()) {
            settings->SetSound(0);
        }
    } else if (soundOffButton.IsMouseOver()) {
        settings->SetSound(1);
    }
    if (cloudsOnButton.IsMouseOver()) {
        settings->SetFlyovers(!settings->GetFlyovers());
    }
    if (backButton.IsMouseOver()) {
        state = Menu;
    }
}

void TGameApp::WatchReplay(const TReplay& replay) {
    pendingWatch = std::make_unique<TReplay>(replay);
}

bool TGameApp::IsWatching() const {
    return deck->IsPlaying();
}

std::string TGameApp::StripText() const {
    if (state != Playing) {
        return "";
    }
    // Paused play shows its keys too, and the command cursor's while it is up, as long as
    // the player is neither dead nor through.
    const bool pausedPlay = !IsWatching() && level && ThePlayer(*level).GetPaused() != 0 &&
                            ThePlayer(*level).GetDead() == 0 && ThePlayer(*level).GetWon() == 0;
    const int cursor = commandCursor.GetPlace();
    if (question != TQuestion::None) {
        return "";  // the question's banner says what the keys do
    }
    if (rewinding) {
        return "<< REWINDING    let go of Backspace to play on from here";
    }
    if (runningFast) {
        return IsWatching() ? ">> FAST    let go of F to watch at the speed of play"
                            : ">> FAST    let go of F to play at the normal speed";
    }
    if (!IsWatching()) {
        if (!pausedPlay) {
            return "";
        }
        if (cursor == TCommandCursor::Palette) {
            const bool carried = panel->GetPalette().GetHeld() != nullptr;
            return std::string("COMMANDS  Arrows: choose  Enter: take  Tab: the board  ") +
                   (carried ? "Esc: put back" : "Esc: done");
        }
        if (cursor == TCommandCursor::Board) {
            return "COMMANDS  Arrows: move  Enter: drop, or pick up  Tab: the palette  "
                   "Esc: put back";
        }
        return "PAUSED  Space: go on  Tab, Backspace: a frame on, back  "
               "Arrows: scroll  Enter: commands";
    }
    if (deck->IsAtEnd()) {
        return "END OF THE REPLAY    Enter: play on    Esc: back";
    }
    return watchPaused ? "PAUSED   Space: go on   Tab, Backspace: a frame on, back   Enter: play on"
                       : "REPLAY    Space: pause    F: fast    Enter: play on    Esc: back";
}

void TGameApp::DrawWatchBanner() {
    const std::string text = StripText();
    if (text.empty()) {
        return;
    }
    // A strip along the bottom of the board: the panel's message box stays the level's own,
    // for the hints the replay walks over. The cell cursor is never hidden under it: on the
    // rows it would cover, the strip goes to the board's top instead.
    constexpr int Height = 22;
    int top = StripTop;
    if (commandCursor.GetPlace() == TCommandCursor::Board &&
        commandCursor.CellScreenY(*level, *boardView) + boardView->GetCellSize() > StripTop) {
        top = StripTopOverCursor;
    }
    platform::SetColor(16, 20, 28);
    for (int y = top; y < top + Height; ++y) {
        platform::DrawLine(44, y, 723, y);
    }
    platform::SetColor(255, 210, 90);
    platform::DrawText(384 - platform::TextWidth(text) / 2,
                       top + (Height - platform::TextHeight()) / 2, text);
    platform::SetColor(255, 255, 255);
}

void TGameApp::TakeOver() {
    if (!deck->IsPlaying()) {
        return;
    }
    deck->TakeOver();
    watchPaused = false;
    winKept = ThePlayer(*level).GetWon() != 0;
}

bool TGameApp::WatchControls() {
    // These keys are the devices' own: the game is fed from the replay meanwhile.
    if (platform::FocusLost() > 0 && !deck->IsAtEnd()) {
        watchPaused = true;
    }
    if (platform::KeyHit(platform::KeyEscape) > 0) {
        deck->Stop();
        watchPaused = false;
        ToSelector();
        return true;
    }
    if (platform::KeyHit(platform::KeyEnter) > 0) {
        TakeOver();
        platform::FlushKeys();
        return true;
    }
    if (platform::KeyHit(platform::KeySpace) > 0 && !deck->IsAtEnd()) {
        watchPaused = !watchPaused;
    }
    if (deck->IsAtEnd()) {
        // The board stands still on the replay's last frame; the panel goes on moving.
        panel->Update();
        return true;
    }
    if (watchPaused) {
        // Tab steps the paused replay one frame on.
        if (platform::KeyHit(platform::KeyTab) > 0) {
            GameFrame();
        }
        panel->Update();
        return true;
    }
    return false;
}

void TGameApp::UpdatePlaying() {
    runningFast = false;
    if (RewindControls()) {
        return;
    }
    if (deck->IsPlaying() && WatchControls()) {
        return;
    }
    const bool fast = platform::KeyDown(platform::KeyF);
    // Paused, the frames run on but the board stands still: nothing runs fast to be shown.
    runningFast = fast && ThePlayer(*level).GetPaused() == 0;
    const int steps = fast ? FastForwardSteps : 1;
    // Four frames' worth of cues at once would be a din: each sound plays once per frame shown.
    if (fast) {
        soundPlayer->BeginBurst();
    }
    for (int i = 0; i < steps && state == Playing; ++i) {
        if (i > 0) {
            platform::AdvanceFrameClock();
        }
        GameFrame();
        if (deck->IsAtEnd()) {
            break;
        }
    }
    soundPlayer->EndBurst();
}

void TGameApp::GameFrame() {
    if (deck->GetMode() != TReplayDeck::Idle) {
        frameClocks.resize(static_cast<size_t>(deck->GetFrame()));
        frameClocks.push_back(platform::SaveClock());
    }
    deck->BeforeFrame();
    UpdateGame();
    deck->AfterFrame();
    if (state != Playing) {
        return;
    }
    if (deck->IsRecording() && !winKept && ThePlayer(*level).GetWon() != 0) {
        winKept = true;
        // A play-test's win is the editor's to keep (as the level's solution), not the
        // player's: it stays in the deck's replay.
        if (KeepsProgress()) {
            replay_library::KeepWin(deck->GetReplay());
        } else if (playTesting) {
            playTestWin = std::make_unique<TReplay>(deck->GetReplay());
        }
    }
    // A frame that began a new attempt (a restart, the next level) saved that attempt's start.
    // Once the player is dead or through, the board runs on behind the static or the banner
    // but the attempt is over: nothing more is saved, so the moments before its end stay as
    // densely kept as they were when it ended, however long the player waits before going
    // back (the saved states thin out with their age in frames: after half a minute on the
    // dead screen the last moments before the death were kept over a hundred frames apart,
    // and holding Backspace ran through the dead screen and then jumped to the start).
    const bool over = ThePlayer(*level).GetDead() != 0 || ThePlayer(*level).GetWon() != 0;
    if (keepRewindStates && deck->GetMode() != TReplayDeck::Idle && !over) {
        rewindStore->Save(deck->GetFrame(), TakeSnapshot());
    }
}

int64_t TGameApp::GetAttemptFrame() const {
    return deck->GetFrame();
}

TPlaySnapshot TGameApp::TakeSnapshot() const {
    TPlaySnapshot s;
    s.level = *level;
    s.clock = platform::SaveClock();
    s.moveTimer = moveTimer;
    s.scrollTimer = scrollTimer;
    const auto held = panel->GetPalette().GetHeld();
    s.heldCommand = held ? held->GetCommand() : 0;
    s.drawer = panel->GetDrawerState();
    s.cursor = commandCursor;
    s.focusPending = focusPause.IsPending();
    s.message = panel->Message();
    s.frame = deck->GetFrame();
    s.input = deck->GetInput();
    s.fastHeldAtWin = fastHeldAtWin;
    s.question = static_cast<int>(question);
    s.questionPaused = questionPaused;
    return s;
}

void TGameApp::RestoreSnapshot(const TPlaySnapshot& s) {
    *level = s.level;
    platform::RestoreClock(s.clock);
    moveTimer = s.moveTimer;
    scrollTimer = s.scrollTimer;
    if (s.heldCommand != 0) {
        auto icon = std::make_shared<TCommandIcon>(panel->GetPalette().GetBoard());
        icon->SetCommand(s.heldCommand);
        panel->GetPalette().SetHeld(icon);
    } else {
        panel->GetPalette().SetHeld(nullptr);
    }
    panel->SetDrawerState(s.drawer);
    commandCursor = s.cursor;
    focusPause.SetPending(s.focusPending);
    panel->Message() = s.message;
    deck->Seek(s.frame, s.input);
    fastHeldAtWin = s.fastHeldAtWin;
    question = static_cast<TQuestion>(s.question);
    questionPaused = s.questionPaused;
    // Gone back from a win to before it, the next win is kept again; gone back from a death,
    // the static stops.
    winKept = ThePlayer(*level).GetWon() != 0;
    winBanner = winKept;
    if (ThePlayer(*level).GetDead() == 0) {
        effect->Finish();
    }
}

bool TGameApp::SeekFrame(int64_t frame) {
    int64_t at = 0;
    const TPlaySnapshot* saved = rewindStore->FindAtOrBefore(frame < 0 ? 0 : frame, &at);
    if (!saved || !level) {
        return false;
    }
    // Between two saved states the recorded frames from the earlier one run again, unheard,
    // up to the frame asked for: the recording is played, not cut, meanwhile.
    const bool recording = deck->IsRecording() && at < frame;
    if (recording) {
        deck->ReplayRecorded();
    }
    RestoreSnapshot(*saved);
    if (at < frame) {
        soundPlayer->SetSilent(true);
        for (int64_t f = at; f < frame && state == Playing && !deck->IsAtEnd(); ++f) {
            if (f < static_cast<int64_t>(frameClocks.size())) {
                platform::RestoreClock(frameClocks[static_cast<size_t>(f)]);
            } else {
                platform::AdvanceFrameClock();
            }
            deck->BeforeFrame();
            UpdateGame();
            deck->AfterFrame();
        }
        soundPlayer->SetSilent(false);
        if (recording) {
            deck->ResumeRecording();
        }
    }
    return true;
}

bool TGameApp::RewindFrames(int64_t frames) {
    if (state != Playing || deck->GetMode() == TReplayDeck::Idle || frames < 0) {
        return false;
    }
    const int64_t target = deck->GetFrame() - frames;
    if (!SeekFrame(target < 0 ? 0 : target)) {
        return false;
    }
    EndRewind();
    return true;
}

void TGameApp::EndRewind() {
    rewinding = false;
    rewindHeldFrames = 0;
    const TPlaySnapshot here = TakeSnapshot();
    // The future is forgotten: the states after this moment, and (Seek) the recorded input.
    rewindStore->CutAfter(here.frame);
    deck->Seek(here.frame, here.input);
    rewindStore->Save(here.frame, here);
    if (deck->IsRecording()) {
        // Play goes on from the input state of that moment, less what was held in it (the
        // recording says the let-go): what the player's fingers hold now is pressed anew.
        platform::TInputState live = here.input;
        for (int i = 0; i < platform::KeyCodeCount; ++i) {
            live.down[i] = 0;
        }
        for (int b = 0; b < 4; ++b) {
            live.mouseDown[b] = false;
        }
        live.mouseX = platform::MouseX();
        live.mouseY = platform::MouseY();
        platform::RestoreInput(live);
    }
}

bool TGameApp::RewindControls() {
    if (deck->GetMode() == TReplayDeck::Idle) {
        return false;
    }
    // Backspace is the devices' own key, never the game's: its hits go, and so does the
    // character it types (a typed character after a win would start the next level).
    const bool held = platform::KeyDown(platform::KeyBackspace);
    const bool hit = platform::KeyHit(platform::KeyBackspace) > 0;
    if (held || hit) {
        while (platform::CharWaiting()) {
            platform::GetChar();
        }
    }
    if (IsWatching() && watchPaused) {
        // Stepping a paused replay: a frame back a hit.
        if (hit) {
            RewindFrames(1);
        }
        return false;
    }
    if (!IsWatching() && !rewinding && level && ThePlayer(*level).GetPaused() != 0) {
        // Stepping paused play: a hit goes back to before the last frame the board ran.
        // (Running back through a pause, held, goes on running back.)
        if (hit) {
            StepBackPaused();
        }
        return false;
    }
    if (held || (hit && !rewinding)) {
        rewinding = true;
        ++rewindHeldFrames;
        const int steps = rewindHeldFrames > 30 ? RewindFastSteps : RewindSteps;
        // Shown as it is saved: near the present every frame, further back the saved
        // moments only, which is why running back costs no more than a copy.
        int64_t at = 0;
        const int64_t target = deck->GetFrame() - steps;
        if (const TPlaySnapshot* saved = rewindStore->FindAtOrBefore(target < 0 ? 0 : target, &at)) {
            RestoreSnapshot(*saved);
        }
        soundPlayer->UpdateMusic();
        panel->Update();
        return true;
    }
    if (rewinding) {
        EndRewind();
        // Keys the player held meanwhile start afresh: the recording says so from here.
        return false;
    }
    return false;
}

bool TGameApp::StepBackPaused() {
    // The newest saved moment, paused too, whose board time is earlier than now: the state
    // before the last step. Moments from before the pause began ran unpaused, and stepping
    // back into one of them would leave the game running; they are not gone back to.
    const int64_t boardTime = level->Now();
    const int64_t here = deck->GetFrame();
    for (int64_t frame = here - 1; frame >= 0;) {
        int64_t at = 0;
        const TPlaySnapshot* saved = rewindStore->FindAtOrBefore(frame, &at);
        if (!saved || saved->level.GetPlayer().GetPaused() == 0) {
            return false;
        }
        if (saved->level.Now() < boardTime) {
            return RewindFrames(here - at);
        }
        frame = at - 1;
    }
    return false;
}

void TGameApp::StepPaused() {
    // One frame's worth of play: the board runs as if resumed a frame ago, up to now, and is
    // paused again. The step is the game's answer to a recorded key, so a replay steps the
    // same frames. Resuming locks the tiles laid meanwhile, as any resume does.
    const int64_t now = platform::Millis();
    const int64_t from = std::max(level->Now(), now - StepMs);
    TLevel& level = *this->level;
    level.Resume(from);
    level.Advance(from);
    level.Advance(now);
    level.Pause(now);
    HandleLevelEvents();
}

void TGameApp::UpdateGame() {
    focusPause.Update(*level);
    effect->Update();
    if (ThePlayer(*level).GetPaused() != 0) {
        GameInput();
        panel->Update();
        return;
    }
    level->Advance(platform::Millis());
    HandleLevelEvents();
    tiles->Update();
    flyovers->Update();
    GameInput();
    panel->Update();
}

void TGameApp::GameInput() {
    const int64_t now = platform::Millis();
    if (question != TQuestion::None) {
        AnswerQuestion();
        return;
    }
    // A play-test's Escape goes back to the editor at once, once nothing is carried and the
    // command cursor is away (those are Escape's first).
    if (playTesting && !panel->GetPalette().GetHeld() &&
        commandCursor.GetPlace() == TCommandCursor::Off &&
        platform::KeyHit(platform::KeyEscape) > 0) {
        EndPlayTest();
        return;
    }
    if (ThePlayer(*level).GetDead() != 0) {
        // The attempt is lost already: R restarts it without a question.
        if (platform::KeyHit(platform::KeyR) > 0) {
            RestartLevel();
        }
        // The click is taken even when it misses the buttons, so that it cannot act later.
        const bool clicked = platform::MouseHit(1) > 0;
        if (clicked && panel->IsOverRestart() == 1) {
            RestartLevel();
        } else if (clicked && panel->IsOverMenu() == 1) {
            panel->Click(platform::MouseX(), platform::MouseY());
        } else if (platform::KeyHit(platform::KeyEscape) > 0) {
            // Leaving still asks: from a death the attempt can be rewound.
            EscapeInPlay();
        }
        return;
    }
    if (ThePlayer(*level).GetWon() != 0 && fastHeldAtWin) {
        if (platform::KeyDown(platform::KeyF)) {
            while (platform::CharWaiting()) {
                platform::GetChar();
            }
        } else {
            fastHeldAtWin = false;
        }
    }
    if (ThePlayer(*level).GetWon() != 0 && platform::CharWaiting()) {
        if (playTesting) {
            EndPlayTest();
            return;
        }
        platform::GetChar();
        platform::FlushKeys();
        ThePlayer(*level).SetWon(0);
        winBanner = false;
        panel->TickerText().clear();
        if (LevelNumber() == levelSet->GetCount()) {
            state = EndOfSet;
        } else {
            levelSet->Next();
            RestartLevel();
        }
        return;
    }
    if (ThePlayer(*level).GetSliding() == 0 && ThePlayer(*level).GetScrolling() == 0 &&
        ThePlayer(*level).GetPaused() == 0) {
        // A fresh tap moves at once, in the order right, left, up, down.
        if (platform::KeyHit(platform::KeyRightArrow) > 0) {
            Walk(TDirection::Right);
            moveTimer = 0;
            return;
        }
        if (platform::KeyHit(platform::KeyLeftArrow) > 0) {
            Walk(TDirection::Left);
            moveTimer = 0;
            return;
        }
        if (platform::KeyHit(platform::KeyUpArrow) > 0) {
            Walk(TDirection::Up);
            moveTimer = 0;
            return;
        }
        if (platform::KeyHit(platform::KeyDownArrow) > 0) {
            Walk(TDirection::Down);
            moveTimer = 0;
            return;
        }
        // A held key repeats the move whenever more than 150 ms have passed.
        const int heldKeys[4] = {platform::KeyRightArrow, platform::KeyLeftArrow,
                                 platform::KeyUpArrow, platform::KeyDownArrow};
        for (int key : heldKeys) {
            if (!platform::KeyDown(key)) {
                continue;
            }
            if (moveTimer == 0) {
                moveTimer = now;
                return;
            }
            if (now - moveTimer > MoveRepeatMs) {
                switch (key) {
                    case platform::KeyRightArrow:
                        Walk(TDirection::Right);
                        break;
                    case platform::KeyLeftArrow:
                        Walk(TDirection::Left);
                        break;
                    case platform::KeyUpArrow:
                        Walk(TDirection::Up);
                        break;
                    default:
                        Walk(TDirection::Down);
                        break;
                }
                moveTimer = now;
                return;
            }
            if (key == platform::KeyUpArrow) {
                return;
            }
        }
    }
    if (platform::KeyHit(platform::KeySpace) > 0) {
        TogglePause();
        return;
    }
    if (platform::KeyHit(platform::KeyR) > 0) {
        if (playTesting || deck->GetFrame() < RestartAsksAfterFrames) {
            RestartLevel();
        } else {
            Ask(TQuestion::Restart);
            return;
        }
    }
    // Escape asks before it stands for the panel's Menu button, unless the command cursor
    // is out: then it puts a carried command back or puts the cursor away.
    if (commandCursor.GetPlace() == TCommandCursor::Off &&
        platform::KeyHit(platform::KeyEscape) > 0) {
        EscapeInPlay();
        return;
    }
    if (platform::MouseHit(1) > 0) {
        const int mx = platform::MouseX();
        const int my = platform::MouseY();
        // Paused, the frame's arrows scroll the view: one cell at the click, and on while
        // the button is held (below). The click is theirs, not the board's.
        if (ThePlayer(*level).GetPaused() != 0) {
            if (const TDirection direction = FrameArrowUnderPointer();
                direction != TDirection::None) {
                level->ScrollWindow(direction, PausedRowsPast);
                scrollTimer = now;
                return;
            }
        }
        // The two areas share their edge column; a click goes to one of them only.
        if (panelArea.IsMouseOver()) {
            panel->Click(mx, my);
        } else if (boardArea.IsMouseOver()) {
            ClickBoard(mx, my);
        }
        return;
    }
    if (ThePlayer(*level).GetPaused() == 0) {
        return;
    }
    // Tab steps the paused game one frame on, unless the command cursor is out: then it
    // switches between palette and board (Enter brings the cursor up).
    if (commandCursor.GetPlace() == TCommandCursor::Off &&
        platform::KeyHit(platform::KeyTab) > 0) {
        StepPaused();
        return;
    }
    if (commandCursor.Update(now, *level, *boardView)) {
        return;
    }
    if (scrollTimer == 0) {
        scrollTimer = now;
        return;
    }
    if (now - scrollTimer > ScrollRepeatMs) {
        scrollTimer = now;
        TLevel& level = *this->level;
        if (platform::KeyDown(platform::KeyUpArrow))
            level.ScrollWindow(TDirection::Up);
        if (platform::KeyDown(platform::KeyRightArrow))
            level.ScrollWindow(TDirection::Right);
        if (platform::KeyDown(platform::KeyDownArrow))
            level.ScrollWindow(TDirection::Down, PausedRowsPast);
        if (platform::KeyDown(platform::KeyLeftArrow))
            level.ScrollWindow(TDirection::Left);
        // A frame arrow held down repeats; the pointer merely resting on one does nothing
        // (it scrolled the view away under a player reaching for the board's edge).
        if (platform::MouseDown(1)) {
            if (const TDirection direction = FrameArrowUnderPointer();
                direction != TDirection::None) {
                level.ScrollWindow(direction, PausedRowsPast);
            }
        }
    }
}

TDirection TGameApp::FrameArrowUnderPointer() const {
    if (scrollUp.IsMouseOver())
        return TDirection::Up;
    if (scrollRight.IsMouseOver())
        return TDirection::Right;
    if (scrollDown.IsMouseOver())
        return TDirection::Down;
    if (scrollLeft.IsMouseOver())
        return TDirection::Left;
    return TDirection::None;
}

void TGameApp::EscapeInPlay() {
    // A command picked up with the mouse, even one that could go nowhere, goes back first:
    // Escape is how a player cancels it.
    if (panel->GetPalette().GetHeld()) {
        ReturnHeldCommand();
        return;
    }
    if (playTesting) {
        EndPlayTest();
        return;
    }
    Ask(TQuestion::Leave);
}

void TGameApp::Ask(TQuestion asked) {
    question = asked;
    // A running level waits for the answer: the paused time is never simulated.
    questionPaused = ThePlayer(*level).GetPaused() == 0 && ThePlayer(*level).GetDead() == 0 &&
                     ThePlayer(*level).GetWon() == 0;
    if (questionPaused) {
        level->Pause(platform::Millis());
        HandleLevelEvents();
    }
    soundPlayer->PlaySlowDown();
}

void TGameApp::AnswerQuestion() {
    const bool yes = platform::KeyHit(platform::KeyEnter) > 0;
    const bool no = !yes && platform::KeyHit(platform::KeyEscape) > 0;
    if (!yes && !no) {
        return;
    }
    // What else was pressed meanwhile (an arrow, Space, a click) is no order to the game.
    platform::FlushKeys();
    platform::FlushMouse();
    const TQuestion asked = question;
    question = TQuestion::None;
    if (questionPaused) {
        questionPaused = false;
        level->Resume(platform::Millis());
        HandleLevelEvents();
    }
    if (no) {
        soundPlayer->PlaySpeedUp();
    } else if (asked == TQuestion::Restart) {
        RestartLevel();
    } else {
        PressPanelMenu();
    }
}

std::string TGameApp::QuestionTitle() const {
    return question == TQuestion::Restart ? "RESTART THE LEVEL?" : "LEAVE THE LEVEL?";
}

std::string TGameApp::QuestionNote() const {
    if (question == TQuestion::Restart) {
        return "Enter: start this level again        Escape: stay";
    }
    return "Enter: leave for the menu        Escape: stay";
}

void TGameApp::DrawQuestionBanner() {
    // Over the middle of the board like the win banner, in the colours of a warning.
    DrawBoardBanner({36, 24, 8}, 0.88, {240, 180, 60}, QuestionTitle(),
                    "The attempt so far will be lost.", QuestionNote());
}

void TGameApp::DrawBoardBanner(platform::TColor back, double alpha, platform::TColor edge,
                               const std::string& title, const std::string& line,
                               const std::string& note) {
    TBitmapFont* big = panel->GetTickerFont();
    TBitmapFont* font = panel->GetMessageFont();
    platform::SetBlend(platform::TBlend::Alpha);
    platform::SetColor(back.r, back.g, back.b);
    platform::SetAlpha(alpha);
    platform::FillRect(0, 300, 768, 150);
    platform::SetColor(edge.r, edge.g, edge.b);
    platform::SetAlpha(1.0);
    platform::FillRect(0, 300, 768, 4);
    platform::FillRect(0, 446, 768, 4);
    platform::ResetGraphicsState();
    if (big) {
        big->DrawText(title, 384, 325, 1, 0);
    }
    if (font) {
        font->DrawText(line, 384, 375, 1, 0);
        font->DrawText(note, 384, 405, 1, 0);
    }
}

void TGameApp::PressPanelMenu() {
    THotspot::PressFromKeyboard(panel->GetMenuButton(), [this] {
        panel->Click(panel->GetMenuButton().GetX(), panel->GetMenuButton().GetY());
    });
}

void TGameApp::TogglePause() {
    if (panel->ToggleDrawer() == -1) {
        return;
    }
    platform::FlushKeys();
    const int64_t now = platform::Millis();
    if (ThePlayer(*level).GetPaused() != 0) {
        // A command still carried (say, after a refused drop) cannot be placed once the
        // board runs: it goes back to its stock.
        ReturnHeldCommand();
        level->Resume(now);
        commandCursor.Reset();
        soundPlayer->PlaySpeedUp();
    } else {
        level->Pause(now);
        scrollTimer = 0;
        panel->ResetTickerTimer();
        effect->ResetTimer();
        flyovers->ResetTimer();
        soundPlayer->PlaySlowDown();
    }
    HandleLevelEvents();
}

void TGameApp::ReturnHeldCommand() {
    TCommandPalette& palette = panel->GetPalette();
    if (auto held = palette.GetHeld()) {
        if (auto icon = palette.FindIcon(held->GetCommand())) {
            icon->SetStock(icon->GetStock() + 1);
        }
        palette.SetHeld(nullptr);
    }
}

void TGameApp::LeaveLevel() {
    // A level always starts running with the drawer shut, whatever way the last one was
    // left; the new level is fresh, so its command stock owes nothing to what was held.
    panel->ResetDrawer();
    panel->GetPalette().SetHeld(nullptr);
    effect->Finish();
    question = TQuestion::None;
    questionPaused = false;
}

void TGameApp::BeginLevel() {
    // An attempt is played on a copy of the level as the set read it, never on the set's
    // own: a level won and left for the next one stayed won in the set, and its replay,
    // watched later in the same run, started on the finished board.
    if (!playTesting) {
        if (auto asRead = levelSet->GetLevel(LevelNumber())) {
            level = std::make_shared<TLevel>(*asRead);
        }
    }
    platform::FlushKeys();
    commandCursor.Reset();
    // Whatever the last level said (an exit message after its last level, say) is gone.
    panel->Message().clear();
    winBanner = false;
    fastHeldAtWin = false;
    question = TQuestion::None;
    questionPaused = false;
    boardView->ClearFeedback();
    TReplay attempt;
    attempt.levelNumber = LevelNumber();
    // A play-test's level is the editor's, held in memory: its replay is made on those bytes.
    attempt.levelHash = playTesting
                            ? HashLevelBytes(playTestBytes)
                            : replay_library::HashLevelFile(levelSet->GetLevelPath(LevelNumber()));
    std::unique_ptr<TReplay> watch = std::move(pendingWatch);
    if (watch) {
        attempt = *watch;
    } else {
        // A play-test has no save points of its own in the player's progress.
        if (skipSavePoint == 0 && !playTesting) {
            // Only a save point cell of this board can be resumed from: a damaged or
            // hand-made record must not put the player off the board or inside a wall.
            const auto savePoint = progress->FindSavePoint(LevelNumber());
            if (savePoint && level->GetMap().InBounds(savePoint->x, savePoint->y) &&
                level->GetMap().IsSavePoint(savePoint->x, savePoint->y)) {
                attempt.startColumn = savePoint->x;
                attempt.startRow = savePoint->y;
            }
        }
    }
    // A replay's start, like a save point, counts only on a save point cell of this board.
    const TTileMap& startMap = level->GetMap();
    if (attempt.startColumn != TReplay::LevelStart && attempt.startRow != TReplay::LevelStart &&
        startMap.InBounds(attempt.startColumn, attempt.startRow) &&
        startMap.IsSavePoint(attempt.startColumn, attempt.startRow)) {
        ThePlayer(*level).SetColumn(attempt.startColumn);
        ThePlayer(*level).SetRow(attempt.startRow);
    }
    // Each attempt starts from the same state whatever came before it, so that its replay
    // plays back exactly: the level's random source, and the input timers of the last
    // attempt. A level read afresh seeds its source from its file; the replay keeps that seed
    // (and gives it back), so that a level that came from no file plays back all the same.
    if (watch) {
        level->GetRandom().Seed(attempt.seed);
    } else {
        attempt.seed = level->GetRandom().GetState();
    }
    platform::SeedRandom(attempt.seed);
    moveTimer = 0;
    scrollTimer = 0;
    panel->ResetDrawer();
    panel->GetPalette().SetHeld(nullptr);
    watchPaused = false;
    winKept = false;
    state = Playing;
    soundPlayer->PlayMusic(LevelNumber() % 6 + 1);
    level->GetCellEffects().SetTimings(tiles->EffectTimings());
    level->Begin(platform::Millis());
    HandleLevelEvents();
    if (watch) {
        deck->StartPlayback(std::move(attempt));
    } else {
        deck->StartRecording(attempt);
    }
    // Rewinding reaches back to here and no further.
    rewinding = false;
    rewindHeldFrames = 0;
    rewindStore->Clear();
    frameClocks.clear();
    rewindStore->Save(0, TakeSnapshot());
    // Play shows none of the other screens' big pictures: a few megabytes of textures each,
    // which a software renderer keeps in the process. They come back from their files when
    // those screens are shown again.
    assets->LetGoOfScreens();
    selector->LetGoOfPictures();
    // The last attempt's saved states and the level read afresh left freed memory behind.
    platform::ReturnFreedMemory();
}

int TGameApp::Walk(TDirection direction) {
    const int result = level->Walk(direction, platform::Millis());
    HandleLevelEvents();
    return result;
}

void TGameApp::ClickBoard(int x, int y) {
    TLevel& level = *this->level;
    int cx = 0;
    int cy = 0;
    if (!boardView->CellAtScreen(level, x, y, cx, cy)) {
        return;
    }
    TCommandPalette& palette = panel->GetPalette();
    if (!palette.GetHeld()) {
        const int command = level.PickUpTile(cx, cy);
        if (command != 0) {
            auto icon = std::make_shared<TCommandIcon>(panel->GetPalette().GetBoard());
            icon->SetCommand(command);
            palette.SetHeld(icon);
            soundPlayer->PlayPickupCommand();
        }
    } else if (level.DropTile(cx, cy, palette.GetHeld()->GetCommand())) {
        palette.SetHeld(nullptr);
        soundPlayer->PlayDropCommand();
    } else {
        // Sound off means every effect, the refusal too.
        soundPlayer->PlayError();
    }
}

void TGameApp::HandleLevelEvents() {
    for (const TLevelEvent& e : level->TakeEvents()) {
        switch (e.kind) {
            case TLevelEvent::Sound:
                soundPlayer->PlayCue(e.cue, e.inView);
                break;
            case TLevelEvent::HintShown:
                panel->ShowHintAt(e.x, e.y);
                break;
            // A play-test from the editor leaves the player's progress alone.
            case TLevelEvent::SavePoint:
                if (KeepsProgress()) {
                    progress->SetSavePoint(LevelNumber(), e.x, e.y);
                    progress->WriteSavePoints();
                }
                panel->SetMessage(TPlayer::SavePointMessage);
                boardView->ShowSavedSign(e.x, e.y, platform::Millis());
                break;
            case TLevelEvent::Completed:
                if (KeepsProgress()) {
                    progress->SetCompletion(LevelNumber(), 1);
                    progress->WriteCompletions();
                }
                break;
            case TLevelEvent::Won:
                panel->SetMessage(WinMessage());
                winBanner = true;
                // What was typed before the win is not an answer to the banner, and neither
                // is the repeat of an F held through it to run fast.
                while (platform::CharWaiting()) {
                    platform::GetChar();
                }
                fastHeldAtWin = platform::KeyDown(platform::KeyF);
                break;
            case TLevelEvent::Died: {
                // The static covers the board inside its rim; a centred small map gets it
                // only over itself, not over the void around it.
                const int ox = boardView->GetOffsetX(*level);
                const int oy = boardView->GetOffsetY(*level);
                effect->Static(48 + ox, 48 + oy, 672 - 2 * ox, 672 - 2 * oy);
                const auto cause = static_cast<TDeathCause>(e.code);
                boardView->SetDeathCause(cause);
                panel->SetMessage(DeathMessageFor(cause));
                break;
            }
            case TLevelEvent::PlayerSlideEnded:
                platform::FlushKeys();
                break;
            case TLevelEvent::KeyTaken:
                break;
        }
    }
}

const char* TGameApp::DeathMessageFor(TDeathCause cause) {
    switch (cause) {
        case TDeathCause::Beam:
            return "A laser beam burnt you! Press R or click Restart to try again.";
        case TDeathCause::Robot:
            return "A robot ran you over! Press R or click Restart to try again.";
        case TDeathCause::Explosion:
            return "You were caught in an explosion! Press R or click Restart to try again.";
        case TDeathCause::Water:
            return "You fell into the water! Press R or click Restart to try again.";
        case TDeathCause::Fire:
            return "You walked into the fire! Press R or click Restart to try again.";
        default:
            return TPlayer::DeathMessage;
    }
}

void TGameApp::RestartLevel() {
    platform::FlushKeys();
    effect->Finish();
    ThePlayer(*level).SetDead(0);
    // A command carried under the pointer belongs to the old level's stock.
    LeaveLevel();
    if (playTesting) {
        auto trial = std::make_shared<TLevel>();
        trial->LoadBytes(playTestBytes);
        level = trial;
        BeginLevel();
        return;
    }
    levelSet->Reload(LevelNumber());
    if (auto read = levelSet->GetLevel(LevelNumber())) {
        level = read;
    }
    skipSavePoint = 0;
    panel->Message().clear();
    BeginLevel();
}

void TGameApp::BackToMenu() {
    deck->Stop();
    if (playTesting) {
        EndPlayTest();
        return;
    }
    levelSet->Reload(LevelNumber());
    LeaveLevel();
    if (auto read = levelSet->GetLevel(LevelNumber())) {
        level = read;
    }
    skipSavePoint = 0;
    panel->Message().clear();
    state = Menu;
    soundPlayer->PlayMusic(7);
    platform::FlushKeys();
}

void TGameApp::ToSelector() {
    deck->Stop();
    levelSet->Reload(LevelNumber());
    LeaveLevel();
    // Back to browsing on the freshly read level, instead of zooming straight into the level
    // just finished.
    selector->SetMode(1);
    if (auto read = levelSet->GetLevel(LevelNumber())) {
        level = read;
    }
    state = LevelSelector;
    soundPlayer->PlayMusic(7);
}

void TGameApp::ClearSavePoint() {
    progress->RemoveSavePoint(LevelNumber());
}

int TGameApp::LevelNumber() const {
    return levelSet->GetCurrent();
}

int TGameApp::SelectableLevels() const {
    return levelSet->GetCount();
}

void TGameApp::NextLevel() {
    levelSet->Next();
}

void TGameApp::PreviousLevel() {
    levelSet->Previous();
}

void TGameApp::DrawCursor() {
    if (auto cursor = assets->GetMouseCursor()) {
        platform::DrawImage(*cursor, platform::MouseX(), platform::MouseY());
    }
}

void TGameApp::DrawMenu() {
    platform::ClearScreen();
    if (auto image = assets->GetOpeningScreen()) {
        platform::DrawImage(*image, 0, 0);
    }
    playButton.Draw();
    optionsButton.Draw();
    helpButton.Draw();
    exitButton.Draw();
    platform::DrawText(10, 750, "Version 1.00");
    const std::string editorNote = "E: the level editor";
    platform::DrawText(1014 - platform::TextWidth(editorNote), 750, editorNote);
    DrawCursor();
}

std::string TGameApp::ClosingNote() const {
    const int64_t left = ClosingLockMs - (platform::Millis() - closingStart);
    if (left <= 0) {
        return "Press any key or click to leave Botfield";
    }
    return "Any key will end the game in " + std::to_string((left + 999) / 1000) + " s";
}

void TGameApp::DrawClosingNote() {
    // The credits stay up a while before a key ends the game: say so, and when.
    TBitmapFont* font = panel->GetMessageFont();
    if (!font) {
        return;
    }
    platform::SetBlend(platform::TBlend::Alpha);
    platform::SetColor(0, 0, 0);
    platform::SetAlpha(0.6);
    platform::FillRect(0, 728, 1024, 30);
    platform::ResetGraphicsState();
    font->DrawText(ClosingNote(), 512, 734, 1, 0);
}

int TGameApp::CompletedLevels() const {
    int done = 0;
    for (int level = 1; level <= levelSet->GetCount(); ++level) {
        if (progress->FindCompletion(level)) {
            ++done;
        }
    }
    return done;
}

void TGameApp::DrawWinBanner() {
    // Over the middle of the board: the level is done, and what the next key does.
    DrawBoardBanner({10, 30, 20}, 0.85, {80, 230, 120}, "LEVEL COMPLETE", WinBannerTitle(),
                    WinBannerNote());
}

std::string TGameApp::WinMessage() const {
    // A watched run's win is not the player's: no key moves on from it, Escape goes back.
    if (IsWatching()) {
        return WatchedWinMessage;
    }
    // A play-test's win goes back to the editor, which offers to keep the run.
    if (playTesting) {
        return "You found the exit! Press any key to go back to the editor, where K keeps this "
               "run as the level's solution.";
    }
    // The panel and the banner tell the same story: after the last level comes the end of
    // the set, not another level.
    if (OnLastLevel()) {
        return "You found the exit! Press any key to finish the set.";
    }
    return TPlayer::ExitMessage;
}

bool TGameApp::OnLastLevel() const {
    return LevelNumber() == levelSet->GetCount();
}

std::string TGameApp::WinBannerTitle() const {
    const std::string name = level ? level->GetName() : std::string();
    // The editor's level is none of the set's, whatever level the set stands at.
    if (playTesting) {
        return "Play-test: " + name;
    }
    return "Level " + std::to_string(LevelNumber()) + ": " + name;
}

std::string TGameApp::WinBannerNote() const {
    if (IsWatching()) {
        return "Esc: back to the level selector";
    }
    if (playTesting) {
        return "Press any key to go back to the editor; K there keeps this run";
    }
    if (OnLastLevel()) {
        return "Press any key to finish the set";
    }
    return "Press any key to play level " + std::to_string(LevelNumber() + 1);
}

std::vector<std::string> TGameApp::EndOfSetLines() const {
    const int count = levelSet->GetCount();
    const int done = CompletedLevels();
    if (done >= count) {
        return {"SET COMPLETE", "You have reached the exit of the last level,",
                "and every level of the set is completed: all " + std::to_string(count) + ".",
                "Press any key or click for the level selector"};
    }
    const int left = count - done;
    return {"END OF THE SET", "You have reached the exit of the last level.",
            std::to_string(done) + " of " + std::to_string(count) + " levels completed: " +
                std::to_string(left) + (left == 1 ? " is" : " are") +
                " left, and the level selector shows the first of them.",
            "Press any key or click for the level selector"};
}

void TGameApp::DrawEndOfSet() {
    platform::ClearScreen();
    // A screen of its own: the menu's picture would show its empty button panel behind.
    if (auto image = assets->GetEndOfSetScreen()) {
        platform::DrawImage(*image, 0, 0);
    }
    const std::vector<std::string> lines = EndOfSetLines();
    if (TBitmapFont* big = panel->GetTickerFont()) {
        big->DrawText(lines[0], 512, 300, 1, 0);
    }
    if (TBitmapFont* font = panel->GetMessageFont()) {
        font->DrawText(lines[1], 512, 380, 1, 0);
        font->DrawText(lines[2], 512, 415, 1, 0);
        font->DrawText(lines[3], 512, 540, 1, 0);
    }
}

void TGameApp::DrawOptions() {
    platform::ClearScreen();
    if (auto image = assets->GetOpeningScreen()) {
        platform::DrawImage(*image, 0, 0);
    }
    (settings->GetMusic() == 1 ? musicOnButton : musicOffButton).Draw();
    (settings->GetSound() == 1 ? soundOnButton : soundOffButton).Draw();
    (settings->GetFlyovers() ? cloudsOnButton : cloudsOffButton).Draw();
    backButton.Draw();
    DrawCursor();
}

TGameApp::TRedraw TGameApp::FrameRedraw() {
    // The selector is paced only while it browses: its start (the cross-fade and the zoom
    // into the level) is drawn every frame.
    const bool browsing =
        state == LevelSelector && selector->GetMode() == TLevelSelector::Browsing;
    const bool pausedPlay = IsPausedPlay();
    if (state == Editor) {
        // The editor paces itself; the screen after it is drawn whole.
        stillScene.clear();
        switch (editor->Redraw(platform::Millis())) {
            case ::TRedraw::None:
                return TRedraw::None;
            case ::TRedraw::Moving:
                return TRedraw::Moving;
            default:
                return TRedraw::Whole;
        }
    }
    if (state != Menu && state != Options && state != Help && state != Closing &&
        state != EndOfSet && !browsing && !pausedPlay) {
        stillScene.clear();
        return TRedraw::Whole;
    }
    const int64_t now = platform::Millis();
    if (pausedPlay) {
        return PausedPlayRedraw(now);
    }
    std::vector<int64_t> scene = {
        state,
        platform::MouseX(),
        platform::MouseY(),
        platform::MouseDown(1) ? 1 : 0,
        settings->GetMusic(),
        settings->GetSound(),
        settings->GetFlyovers() ? 1 : 0,
        help->GetPage(),
        // A keyboard focus moved is a changed screen too.
        reinterpret_cast<intptr_t>(menuNavigator.GetFocused()),
        reinterpret_cast<intptr_t>(optionsNavigator.GetFocused()),
        reinterpret_cast<intptr_t>(helpNavigator.GetFocused()),
        reinterpret_cast<intptr_t>(selectorNavigator.GetFocused()),
        browsing ? LevelNumber() : 0,
        browsing && selector->HasBestReplay() ? 1 : 0,
        browsing && selector->IsBestReplayOutdated() ? 1 : 0,
        browsing && selector->HasSolution() ? 1 : 0,
        state == Closing ? (now - closingStart) / 1000 : 0};
    // Drawn whole now and then all the same, whatever was missed.
    const int64_t wholeEvery = browsing ? SelectorWholeRedrawMs : WholeRedrawMs;
    if (scene != stillScene || now < stillDrawn || now - stillDrawnWhole >= wholeEvery) {
        if (scene != stillScene) {
            stillChanged = now;
        }
        stillScene = scene;
        stillDrawn = now;
        stillDrawnWhole = now;
        return TRedraw::Whole;
    }
    if (!browsing) {
        return TRedraw::None;
    }
    const int64_t period = now - stillChanged < SelectorBusyMs ? 0 : SelectorIdleFrameMs;
    if (now - stillDrawn < period) {
        return TRedraw::None;
    }
    stillDrawn = now;
    return TRedraw::Moving;
}

bool TGameApp::IsPausedPlay() const {
    if (state != Playing || !level || rewinding || winBanner || question != TQuestion::None) {
        return false;
    }
    // A replay paused, or standing on its last frame, is as still as paused play: the board
    // waits for a key and only the panel may move.
    if (IsWatching()) {
        return watchPaused || deck->IsAtEnd();
    }
    return level->GetPlayer().GetPaused() != 0;
}

std::vector<int64_t> TGameApp::PausedPlayScene() {
    const TCommandPalette& palette = panel->GetPalette();
    // Everything the paused screen is drawn from, but the panel's own state.
    return {state, platform::MouseX(), platform::MouseY(), platform::MouseDown(1) ? 1 : 0,
            // The board, the stock, the keys, the window's scroll, the player's state.
            static_cast<int64_t>(level->Hash()),
            reinterpret_cast<intptr_t>(palette.GetHeld().get()), palette.GetHeldX(),
            palette.GetHeldY(), palette.IsHeldAtMouse() ? 1 : 0, commandCursor.GetPlace(),
            commandCursor.GetKind(), commandCursor.GetCellX(), commandCursor.GetCellY(),
            effect->IsFinished(), effect->GetMode(),
            static_cast<int64_t>(effect->GetProgress() * 1000),
            // A replay's frame and the strip at the board's foot that tells how to steer it (in
            // paused play the deck counts recorded frames on: no change to the screen).
            IsWatching() ? 1 : 0, watchPaused ? 1 : 0, IsWatching() ? deck->GetFrame() : 0,
            deck->IsAtEnd() ? 1 : 0};
}

std::vector<int64_t> TGameApp::PausedPanelScene() {
    const std::hash<std::string> textHash;
    return {
        panel->GetDrawerY(),
        panel->GetSlideOffset(),
        panel->IsTickerShown() ? 1 : 0,
        static_cast<int64_t>(textHash(panel->TickerText())),
        static_cast<int64_t>(textHash(panel->Message())),
        panel->GetMessageVisible(),
        panel->GetFlashCount(),
    };
}

void TGameApp::DrawPausedPanel() {
    // Everything of a whole drawing that reaches into the panel's column comes after the
    // board (whose frame stops at its edge): the panel with its opaque art, the command
    // cursor and the pointer. Clipped to the column, the board keeps its last drawing.
    platform::SetViewport(TSidePanel::X, 0, platform::ScreenWidth - TSidePanel::X,
                          platform::ScreenHeight);
    panel->Draw();
    commandCursor.Draw(*level, *boardView);
    DrawCursor();
    platform::SetViewport(0, 0, platform::ScreenWidth, platform::ScreenHeight);
}

TGameApp::TRedraw TGameApp::PausedPlayRedraw(int64_t now) {
    // The scenes are compared with those the last drawing left (what drawing itself
    // changes, the ticker's step and the message's flashing, is in them): a drawing is due
    // when anything changed since, or something is on the move.
    const bool effectRuns = effect->GetMode() != TScreenEffect::None && effect->IsFinished() == 0;
    // A panel sliding in uncovers the screen's clearing above it, which only a whole
    // drawing makes.
    const bool panelSliding = panel->IsSliding() != 0 || panel->GetSlideOffset() != 0;
    const bool boardBusy = effectRuns || panelSliding || boardView->SavedSignShowing(now);
    if (boardBusy || PausedPlayScene() != stillScene || now < stillDrawn ||
        now - stillDrawnWhole >= WholeRedrawMs) {
        stillDrawn = now;
        stillDrawnWhole = now;
        return TRedraw::Whole;
    }
    // The static behind a message flickers at its own, slower pace.
    const bool staticDue = panel->HasStatic() && now - stillDrawn >= PausedStaticFrameMs;
    if (panel->IsMoving(now) || staticDue || PausedPanelScene() != stillPanel) {
        stillDrawn = now;
        return TRedraw::Panel;
    }
    return TRedraw::None;
}

void TGameApp::Draw() {
    switch (FrameRedraw()) {
        case TRedraw::None:
            return;
        case TRedraw::Moving:
            if (state == Editor) {
                editor->Draw(::TRedraw::Moving);
                return;
            }
            selector->DrawMoving([this] { DrawCursor(); });
            platform::Flip();
            return;
        case TRedraw::Panel:
            DrawPausedPanel();
            stillScene = PausedPlayScene();
            stillPanel = PausedPanelScene();
            platform::Flip();
            return;
        case TRedraw::Whole:
            break;
    }
    switch (state) {
        case Menu:
            DrawMenu();
            break;
        case LevelSelector:
            platform::ClearScreen();
            selector->Draw();
            DrawCursor();
            break;
        case Playing:
            // The board view clears the screen first thing: a second full clear here would
            // cost a 3 MB fill every frame for nothing.
            boardView->DrawBoard(*level);
            // A level paused only to wait for a question's answer keeps the frame of play.
            boardView->DrawFrame(ThePlayer(*level).GetPaused() != 0 && !questionPaused);
            // Over the frame: they are kept off the inner cells, and would be lost under it.
            flyovers->Draw();
            panel->Draw();
            commandCursor.Draw(*level, *boardView);
            DrawWatchBanner();
            effect->Draw();
            if (winBanner) {
                DrawWinBanner();
            }
            if (question != TQuestion::None) {
                DrawQuestionBanner();
            }
            DrawCursor();
            if (IsPausedPlay()) {
                stillScene = PausedPlayScene();
                stillPanel = PausedPanelScene();
            }
            break;
        case EndOfSet:
            DrawEndOfSet();
            DrawCursor();
            break;
        case LevelStart:
            effect->Draw();
            break;
        case Closing:
            platform::ClearScreen();
            if (auto image = assets->GetClosingScreen()) {
                platform::DrawImage(*image, 0, 0);
            }
            DrawClosingNote();
            DrawCursor();
            break;
        case Options:
            DrawOptions();
            break;
        case Help:
            platform::ClearScreen();
            help->Draw();
            DrawCursor();
            break;
        case Editor:
            editor->Draw(::TRedraw::Whole);
            return;
        default:
            break;
    }
    platform::Flip();
}

void TGameApp::OpenEditor(const std::string& path) {
    if (state != Editor) {
        editorReturnState = state == LevelSelector ? LevelSelector : Menu;
    }
    soundPlayer->StopProjector();
    editor->Open(path);
    state = Editor;
    editor->Enter();
    platform::FlushKeys();
    platform::FlushMouse();
}

void TGameApp::EditCopyOfCurrentLevel() {
    const int number = LevelNumber();
    platform::TBinaryReader in;
    if (!levelSet->GetLevel(number) || !in.Open(levelSet->GetLevelPath(number))) {
        return;
    }
    const std::vector<uint8_t> bytes = in.ReadBlock(in.GetSize());
    // The copy never overwrites an earlier copy.
    const std::string stem = "mylevels/" + std::string(number < 10 ? "0" : "") +
                             std::to_string(number) + "-copy";
    std::string path = stem + ".lvl";
    for (int n = 2; platform::FileExists(path) && n < 1000; ++n) {
        path = stem + "-" + std::to_string(n) + ".lvl";
    }
    editorReturnState = LevelSelector;
    soundPlayer->StopProjector();
    editor->OpenCopy(bytes, path);
    state = Editor;
    editor->Enter();
    platform::FlushKeys();
    platform::FlushMouse();
}

void TGameApp::CloseEditor() {
    state = editorReturnState;
    if (state == LevelSelector) {
        selector->SetMode(TLevelSelector::Browsing);
        soundPlayer->StartProjector();
    }
    soundPlayer->PlayMusic(7);
    platform::FlushKeys();
    platform::FlushMouse();
}

void TGameApp::StartPlayTest(std::vector<uint8_t> levelBytes) {
    playTestBytes = std::move(levelBytes);
    playTesting = true;
    playTestWin.reset();
    effect->Finish();
    panel->TickerText().clear();
    auto trial = std::make_shared<TLevel>();
    trial->LoadBytes(playTestBytes);
    level = trial;
    RestartLevel();
}

void TGameApp::EndPlayTest() {
    const bool won = ThePlayer(*level).GetWon() != 0;
    playTesting = false;
    // Back to the level the set shows, untouched: the play-test ran on a level of its own.
    std::shared_ptr<TLevel> shown = levelSet->GetLevel(LevelNumber());
    level = shown ? shown : std::make_shared<TLevel>();
    LeaveLevel();
    panel->Message().clear();
    panel->TickerText().clear();
    state = Editor;
    editor->Enter();
    soundPlayer->PlayMusic(7);
    editor->PlayTestEnded(won, won ? playTestWin.get() : nullptr);
    playTestWin.reset();
}

bool TGameApp::AddLevelToSet(const std::vector<uint8_t>& levelBytes, std::string& message) {
    const int number = levelSet->GetCount() + 1;
    if (number > 255) {
        message = "The level set is full: it has 255 levels";
        return false;
    }
    const std::string directory = "data/newlevels/";
    const std::string levelPath = directory + "ls1L" + std::to_string(number) + ".dat";
    const std::string setPath = directory + "ls1.dat";
    // The level goes in before the set file counts it, so a failure leaves the set as it was.
    if (!platform::WriteFileReplacing(levelPath, levelBytes)) {
        message = levelPath + ": cannot write the level";
        return false;
    }
    if (!platform::WriteFileReplacing(setPath,
                                      levelfile::WriteSetFile(levelSet->GetName(), uint8_t(number)))) {
        platform::RemoveFile(levelPath);
        message = setPath + ": cannot write the set file";
        return false;
    }
    // Pictures of an earlier level of that number would show the wrong board.
    platform::RemoveFile(TLevelPreviews::ColourPath(number));
    platform::RemoveFile(TLevelPreviews::GreyPath(number));
    levelSet->Load(1);
    message = "Added to the level set as level " + std::to_string(number);
    return true;
}
