#include "app/game_app.h"

#include "app/play/command_palette.h"
#include "app/editor/editor_screen.h"
#include "app/screens/editor_host_screen.h"
#include "app/play/flyovers.h"
#include "app/screens/help_screens.h"
#include "app/files/level_previews.h"
#include "app/screens/level_selector.h"
#include "app/files/level_set.h"
#include "app/play/play_screen.h"
#include "app/files/player_files.h"
#include "app/play/play_test.h"
#include "app/files/progress_store.h"
#include "app/replays/replay_deck.h"
#include "app/replays/win_replay.h"
#include "app/files/save_file.h"
#include "app/files/set_revision.h"
#include "app/widgets/screen_effect.h"
#include "app/screen_factory.h"
#include "app/screens/loading_screen.h"
#include "app/screens/options_screen.h"
#include "app/screens/set_chooser_screen.h"
#include "app/packs/set_catalogue.h"
#include "app/files/settings.h"
#include "platform/language.h"
#include "platform/paths.h"
#include "app/play/side_panel.h"
#include "app/widgets/sound_player.h"
#include "assets/assets.h"
#include "assets/picture_language.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/program.h"
#include "platform/random.h"
#include "rules/level.h"
#include "view/board_view.h"
#include "view/tile_graphics.h"

TGameApp::TGameApp() {
    // Init checks the pictures loaded from here on; earlier failures are none of its concern.
    platform::TakeFailedImageLoads();
    // Before anything is read or written: saves cut short by a crash leave their temporary
    // files behind, in the player's folder and beside the level previews.
    TSaveFile::RemoveStale(PlayerFolder());
    TSaveFile::RemoveStale(PlayerFolder() + "/graphics");
    settings = std::make_unique<TSettings>();
    // The language chosen in the options, else the environment's, from the first screen
    // on: its texts, and its pictures with words.
    platform::StartTranslations(platform::ResolvePath("data/locale"), settings->GetLanguage());
    picture_language::Set(platform::CurrentLanguage());
    // (a page fetches them: the English ones show until they are in)
    platform::WantPictureLanguage(platform::CurrentLanguage());
    assets = std::make_unique<TAssets>();
    tiles = std::make_unique<TTileGraphics>();
    boardView = std::make_unique<TBoardView>(*assets, *tiles);
    const TBoardContext board{*assets, *tiles, *boardView};

    panel = std::make_unique<TSidePanel>(board);
    effect = std::make_unique<TScreenEffect>(*assets);
    flyovers = std::make_unique<TFlyovers>(board);
    levelSet = std::make_unique<TLevelSet>();
    progress = std::make_unique<TProgressStore>();
    set_revision::Apply(*progress);
    soundPlayer = std::make_unique<TSoundPlayer>(*assets);
    previews = std::make_unique<TLevelPreviews>(board, *levelSet, *settings);
    services.reset(new TServices{*assets, *tiles, *soundPlayer, *settings, *progress, *levelSet,
                                 *previews, *effect, *panel, *flyovers, *boardView});
    selector = std::make_unique<TLevelSelector>(*services, playRequest);
    help = std::make_unique<THelpScreens>(*assets, *selector);
    // The editor asks for what only the application has: a play-test's screen to go over
    // it (which hands it the result when it ends), and a place in the level set.
    TEditorHost editorHost;
    editorHost.makePlayTest = [this](std::vector<uint8_t> levelBytes) {
        auto test = std::make_unique<TPlayTest>();
        test->levelBytes = std::move(levelBytes);
        TEditorScreen& tested = *editor;
        test->ended = [&tested](bool won, const TReplay* win, int laid) {
            tested.PlayTestEnded(won, win, laid);
        };
        return screens->MakePlay(std::move(test));
    };
    editorHost.makeWatch = [this](std::vector<uint8_t> levelBytes, const TProveWin& win) {
        auto test = std::make_unique<TPlayTest>();
        TLevel level;
        level.LoadBytes(levelBytes);
        TReplay header;
        header.levelHash = HashLevelBytes(levelBytes);
        header.seed = level.GetRandom().GetState();
        // The clicks a player makes to lay each command: its slot in the drawer, then its
        // cell, in the view the pause left.
        TWinClicks clicks;
        clicks.slot = [this](int command, int& x, int& y) {
            const THotspot& slot = panel->GetPalette().GetSlot(command);
            x = slot.GetX() + 24;
            y = slot.GetY() + 24;
        };
        clicks.cell = [this, &level](const TProveMove& lay, int& x, int& y) {
            level.GetWindow() = lay.window;
            x = boardView->MapToScreenX(level, lay.column * TBoardWindow::CellSize) + 24;
            y = boardView->MapToScreenY(level, lay.row * TBoardWindow::CellSize) + 24;
        };
        test->watch = WinToReplay(win, header, clicks);
        test->levelBytes = std::move(levelBytes);
        TEditorScreen& tested = *editor;
        test->ended = [&tested](bool won, const TReplay* run, int laid) {
            // Taken over and won, the run is the designer's to keep as any play-test's;
            // only watched, it leaves the play-test won before as it was.
            if (run) {
                tested.PlayTestEnded(won, run, laid);
            } else {
                tested.SetStatus(_("Back from the prover's win."));
            }
        };
        return screens->MakePlay(std::move(test));
    };
    editorHost.addLevelToSet = [this](const std::vector<uint8_t>& levelBytes,
                                      std::string& message) {
        return TEditorHostScreen::AddLevelToSet(*services, levelBytes, message);
    };
    editor = std::make_unique<TEditorScreen>(*services, std::move(editorHost));
    deck = std::make_unique<TReplayDeck>();
    optionsButtons = std::make_unique<TOptionsButtons>();
    optionsButtons->startLanguage = platform::CurrentLanguage();
    screens = std::make_unique<TScreenFactory>(
        TScreenFactory::TParts{*services, *selector, *help, *editor, *optionsButtons, playRequest,
                               *deck},
        [this] { return TopScreen(); });
    Apply(TScreenChange::Push(screens->MakeMenu()));

    // A setting changed in the options is heard and seen at once.
    TSettings::TListeners listeners;
    listeners.music = [this](int flag) { soundPlayer->SetMusicOn(flag); };
    listeners.sound = [this](int flag) { soundPlayer->SetSoundOn(flag); };
    listeners.flyovers = [this](bool on) {
        flyovers->SetEnabled(on && !settings->GetReduceMotion());
    };
    listeners.musicVolume = [this](int volume) { soundPlayer->SetMusicLevel(volume); };
    listeners.soundVolume = [this](int volume) { soundPlayer->SetSoundLevel(volume); };
    listeners.keys = [this](const TKeyBindings& keys) { ShowKeyBindings(keys); };
    listeners.reduceMotion = [this](bool on) {
        flyovers->SetEnabled(settings->GetFlyovers() && !on);
        effect->SetStill(on);
        panel->SetStill(on);
    };
    listeners.largeText = [this](bool on) {
        panel->SetLargeText(on);
        help->SetLargeText(on);
    };
    // Texts are looked up as they are drawn, so the next frame speaks the new language;
    // only what was worded ahead is worded again.
    listeners.language = [this](const std::string& code) {
        platform::StartTranslations(platform::ResolvePath("data/locale"), code);
        ShowKeyBindings(settings->GetKeys());
        // The title screens, help pages and command tiles, and the options' own buttons,
        // are read again in the new language; the other screens' buttons were read when
        // they were made, and the comfort page says they follow at the next start.
        assets->UseLanguage(platform::CurrentLanguage());
        platform::WantPictureLanguage(platform::CurrentLanguage());
        TOptionsButtons& buttons = *optionsButtons;
        const TOptionsButtons::TPage page = buttons.page;
        const TKeyContext context = buttons.context;
        const std::string startLanguage = buttons.startLanguage;
        buttons = TOptionsButtons();
        buttons.page = page;
        buttons.context = context;
        buttons.startLanguage = startLanguage;
    };
    settings->SetListeners(std::move(listeners));
    ShowKeyBindings(settings->GetKeys());
    effect->SetStill(settings->GetReduceMotion());
    panel->SetStill(settings->GetReduceMotion());
    panel->SetLargeText(settings->GetLargeText());
    help->SetLargeText(settings->GetLargeText());
    panel->GetPalette().SetSoundPlayer(soundPlayer.get());
}

TGameApp::~TGameApp() {
    // The screens first: they hold on to the services.
    while (!stack.empty()) {
        stack.pop_back();
    }
}

void TGameApp::SetKeepRewindStates(bool keep) {
    screens->SetKeepRewindStates(keep);
}

void TGameApp::StartInEditorOnceLoaded(const std::string& path) {
    startInEditor = true;
    startEditorPath = path;
}

void TGameApp::StartAtLevelOnceLoaded(int number) {
    startLevel = number;
}

void TGameApp::Init() {
    // A game that starts with holes in its pictures or silent cues is worse than one that
    // says plainly which file is missing.
    const std::vector<std::string> broken = FindBrokenFiles();
    if (!broken.empty()) {
        platform::FatalError(platform::Format(
            _("Botfield cannot start: the file \"%s\" is missing or damaged. Rebuild the "
              "game's data with ./play.sh."),
            broken[0]));
    }
    if (!platform::OpenDisplay(displayOptions)) {
        platform::FatalError(_("Botfield cannot start: the display could not be opened."));
    }
    platform::SeedRandom(static_cast<uint64_t>(platform::Millis()));
    Apply(TScreenChange::Push(
        std::make_unique<TLoadingScreen>(*services, *selector, startSet,
                                         [this] { return AfterLoading(); }, startUp)));
}

TScreenChange TGameApp::AfterLoading() {
    if (startInEditor) {
        return TScreenChange::Replace(screens->MakeEditor(startEditorPath));
    }
    if (startLevel != 0) {
        if (std::unique_ptr<TScreen> start = LevelStartAt(startLevel)) {
            return TScreenChange::Replace(std::move(start));
        }
        startRefused = true;
        platform::RequestQuit();
    }
    return TScreenChange::Pop();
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
    tiles->AddAnimatedTileSet("data/graphics/animlayer0.png",
                                     "data/graphics/animlayer0.dat");
    tiles->AddAnimatedTileSet("data/graphics/animlayer1.png",
                                     "data/graphics/animlayer1.dat");
    tiles->AddAnimatedTileSet("data/graphics/animlayer2.png",
                                     "data/graphics/animlayer2.dat");
    panel->LoadImages("data/graphics/gameinterface.png", "data/graphics/commandglass.png",
                      "data/graphics/commandglassframe.png");
    selector->LoadFrameImage("data/graphics/levelselector.png");
    editor->LoadImages();
}

bool TGameApp::RunFrame() {
    platform::PumpEvents();
    if (platform::IsQuitRequested()) {
        return false;
    }
    Update();
    if (platform::IsQuitRequested() || stack.empty()) {
        return false;
    }
    Draw();
    platform::AdvanceFrameClock();
    return true;
}

void TGameApp::FollowKeyBindings() {
    // Play and the editor hear the player's keys; every other screen hears the keys as they
    // are, so that no binding can make a menu unreachable.
    const TScreenId id = TopScreen();
    const TKeyBindings& keys = settings->GetKeys();
    if (id == TScreenId::Playing || id == TScreenId::Editor) {
        const TKeyContext context =
            id == TScreenId::Playing ? TKeyContext::Play : TKeyContext::Editor;
        platform::SetKeyRemap(platform::TInputSource::Keyboard, keys.KeyboardRemap(context));
        platform::SetKeyRemap(platform::TInputSource::Gamepad, keys.GamepadRemap(context));
    } else {
        platform::SetKeyRemap(platform::TInputSource::Keyboard, platform::TKeyRemap());
        platform::SetKeyRemap(platform::TInputSource::Gamepad,
                              platform::TKeyRemap::GamepadDefault());
    }
}

void TGameApp::ShowKeyBindings(const TKeyBindings& keys) {
    const auto name = [&keys](TAction action) { return KeyName(keys.GetKey(action)); };
    TRimKeys rim;
    rim.fast = name(TAction::Fast);
    rim.rewind = name(TAction::Rewind);
    rim.restart = name(TAction::Restart);
    rim.menu = name(TAction::Menu);
    rim.step = name(TAction::Step);
    rim.hint = name(TAction::Hint);
    rim.pause = name(TAction::Pause) == "SPACE" ? "SPACEBAR" : name(TAction::Pause);
    const bool arrows = keys.GetKey(TAction::WalkUp) == platform::KeyUpArrow &&
                        keys.GetKey(TAction::WalkDown) == platform::KeyDownArrow &&
                        keys.GetKey(TAction::WalkLeft) == platform::KeyLeftArrow &&
                        keys.GetKey(TAction::WalkRight) == platform::KeyRightArrow;
    rim.scroll = arrows ? "ARROWS"
                        : name(TAction::WalkUp) + name(TAction::WalkLeft) +
                              name(TAction::WalkDown) + name(TAction::WalkRight);
    if (!arrows && rim.scroll.size() != 4) {
        rim.scroll = "WALK KEYS";
    }
    boardView->SetRimKeys(rim);
    // The help pages are pictures of the default keys: other keys are listed under them.
    std::string note;
    if (!keys.IsDefault()) {
        note = platform::Format(_("YOUR KEYS:  walk %1$s %2$s %3$s %4$s   pause %5$s   restart "
                                  "%6$s   fast %7$s   back %8$s   frame on %9$s   leave %10$s   "
                                  "hint %11$s"),
                                name(TAction::WalkUp), name(TAction::WalkLeft),
                                name(TAction::WalkDown), name(TAction::WalkRight),
                                name(TAction::Pause), name(TAction::Restart), name(TAction::Fast),
                                name(TAction::Rewind), name(TAction::Step), name(TAction::Menu),
                                name(TAction::Hint));
    }
    help->SetKeyNote(note);
}

void TGameApp::TakeArrivedPictures() {
    // A page fetches a language's pictures while the game runs: English ones show until
    // they are in, then everything made from now on, and the screens still standing, take
    // the language's own.
    std::string code;
    if (!platform::TakeArrivedPictures(code)) {
        return;
    }
    assets->UseLanguage(code);
    for (const std::unique_ptr<TScreen>& screen : stack) {
        screen->PicturesChanged();
    }
}

void TGameApp::Update() {
    TScreen* top = Top();
    if (!top) {
        return;
    }
    FollowKeyBindings();
    // In play a focus loss is part of the game frame, so that a replay records it and pauses
    // where the player's game paused; elsewhere it is let go of.
    if (top->Id() != TScreenId::Playing) {
        platform::FocusLost();
    }
    soundPlayer->UpdateMusic();
    InstallDroppedPacks();
    TakeArrivedPictures();
    top = Top();
    Apply(top->Update());
}

void TGameApp::InstallDroppedPacks() {
    for (const std::string& path : platform::TakeDroppedFiles()) {
        const TInstallResult result = InstallPack(path, parCounter);
        if (result.ok) {
            platform::PrintLine(result.message);
        } else {
            platform::PrintError(result.message);
        }
        // Between screens of play the chooser shows what came of it; play and the editor
        // are not interrupted (the set is there the next time the chooser shows). The
        // editor's status line says it at once; anywhere else the chooser says it when it
        // next shows.
        const TScreenId id = TopScreen();
        if (id == TScreenId::Menu) {
            Apply(TScreenChange::Push(screens->MakeSetChooser()));
        }
        if (TopScreen() == TScreenId::SetChooser) {
            auto* chooser = static_cast<TSetChooserScreen*>(Top());
            chooser->Enter();
            chooser->SetNotice(result.message);
        } else if (TopScreen() == TScreenId::Editor) {
            GetEditor().SetStatus(result.message);
        } else {
            dropNotice = result.message;
        }
    }
    if (!dropNotice.empty() && TopScreen() == TScreenId::SetChooser) {
        static_cast<TSetChooserScreen*>(Top())->SetNotice(dropNotice);
        dropNotice.clear();
    }
}

void TGameApp::Draw() {
    TScreen* top = Top();
    if (!top) {
        return;
    }
    const TRedraw how = top->Redraw(platform::Millis());
    if (how != TRedraw::None) {
        top->Draw(how);
    }
}

void TGameApp::Apply(TScreenChange change) {
    using TKind = TScreenChange::TKind;
    if (change.kind == TKind::Stay || (change.kind != TKind::Pop && !change.next)) {
        return;
    }
    if (!stack.empty()) {
        stack.back()->Leave();
    }
    if (change.kind == TKind::Pop || change.kind == TKind::Replace) {
        // The screen that ends goes before the next one comes: what it let go of (the panel's
        // host, the editor's) is free for the next.
        if (!stack.empty()) {
            stack.pop_back();
        }
    }
    if (change.next) {
        stack.push_back(std::move(change.next));
    }
    if (!stack.empty()) {
        stack.back()->Enter();
    }
    FollowKeyBindings();
}

TPlayScreen* TGameApp::GetPlay() {
    return TopScreen() == TScreenId::Playing && !stack.empty()
               ? static_cast<TPlayScreen*>(stack.back().get())
               : nullptr;
}

std::unique_ptr<TScreen> TGameApp::LevelStartAt(int number) {
    if (number < 1 || number > levelSet->GetCount() || !levelSet->GetLevel(number)) {
        return nullptr;
    }
    const int step = number > levelSet->GetCurrent() ? +1 : -1;
    for (int guard = 0; levelSet->GetCurrent() != number && guard <= levelSet->GetCount();
         ++guard) {
        levelSet->Step(step);
    }
    playRequest.skipSavePoint = 0;
    return screens->MakeLevelStartFromPicture();
}

bool TGameApp::StartAtLevel(int number) {
    std::unique_ptr<TScreen> start = LevelStartAt(number);
    if (!start) {
        return false;
    }
    Apply(TScreenChange::Push(std::move(start)));
    return true;
}

void TGameApp::BeginLevel() {
    const TScreenId top = TopScreen();
    std::unique_ptr<TScreen> play = screens->MakePlay(nullptr);
    Apply(top == TScreenId::Menu || top == TScreenId::Editor
              ? TScreenChange::Push(std::move(play))
              : TScreenChange::Replace(std::move(play)));
}

void TGameApp::BackToMenu() {
    if (TPlayScreen* play = GetPlay()) {
        play->BackToMenu();
        Apply(play->TakeChange());
    }
}

void TGameApp::ToSelector() {
    if (TPlayScreen* play = GetPlay()) {
        play->ToSelector();
        Apply(play->TakeChange());
    }
}

void TGameApp::OpenEditor(const std::string& path) {
    if (TopScreen() == TScreenId::Editor) {
        editor->Open(path);
        platform::FlushKeys();
        platform::FlushMouse();
        return;
    }
    Apply(TScreenChange::Push(screens->MakeEditor(path)));
}

void TGameApp::EnterClosing() {
    Apply(TScreenChange::Push(screens->MakeClosing()));
}

void TGameApp::SetParCounter(replay_library::TParCounter counter) {
    parCounter = counter;
    editor->SetParCounter(counter);
    selector->SetParCounter(std::move(counter));
}

void TGameApp::WatchOnLevelBytes(std::vector<uint8_t> levelBytes, const TReplay& replay) {
    auto test = std::make_unique<TPlayTest>();
    test->levelBytes = std::move(levelBytes);
    test->watch = replay;
    Apply(TScreenChange::Push(screens->MakePlay(std::move(test))));
}

void TGameApp::ShowScreenForTest(TScreenId id) {
    while (stack.size() > 1) {
        Apply(TScreenChange::Pop());
    }
    switch (id) {
        case TScreenId::Options:
            Apply(TScreenChange::Push(screens->MakeOptions()));
            break;
        case TScreenId::Help:
            Apply(TScreenChange::Push(screens->MakeHelp()));
            break;
        case TScreenId::LevelSelector:
            Apply(TScreenChange::Push(screens->MakeSelector()));
            break;
        case TScreenId::SetChooser:
            Apply(TScreenChange::Push(screens->MakeSetChooser()));
            break;
        case TScreenId::EndOfSet:
            Apply(TScreenChange::Push(screens->MakeEndOfSet()));
            break;
        case TScreenId::Closing:
            EnterClosing();
            break;
        default:
            break;
    }
}

bool TGameApp::IsWatching() const {
    return deck->IsPlaying();
}

bool TGameApp::IsPlayTesting() {
    TPlayScreen* play = GetPlay();
    return play && play->IsPlayTesting();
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
