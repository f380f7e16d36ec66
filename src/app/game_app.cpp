#include "app/game_app.h"

#include "app/command_palette.h"
#include "app/editor_screen.h"
#include "app/command_cursor.h"
#include "app/flyovers.h"
#include "app/globals.h"
#include "app/help_screens.h"
#include "app/screen_effect.h"
#include "app/side_panel.h"
#include "assets/assets.h"
#include "app/sound_player.h"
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
#include "rules/bomb_manager.h"
#include "rules/player.h"
#include "rules/robot_manager.h"
#include "rules/switch_manager.h"
#include "view/board_view.h"
#include "view/coordinates_converter.h"
#include "rules/laser_manager.h"
#include "rules/level.h"

namespace {
constexpr int64_t ClosingLockMs = 10000;
constexpr int64_t MoveRepeatMs = 150;
constexpr int64_t ScrollRepeatMs = 100;
constexpr int CellPixels = 48;

TPlayer& ThePlayer() {
    return CurrentLevel->GetPlayer();
}
}  // namespace

TGameApp::TGameApp() {
    // Init checks the pictures loaded from here on; earlier failures are none of its concern.
    platform::TakeFailedImageLoads();
    CurrentLevel = std::make_shared<TLevel>();
    BoardView = std::make_shared<TBoardView>();
    Converter = std::make_shared<TCoordinatesConverter>();
    TileGraphics = std::make_shared<TTileGraphics>();
    Assets = std::make_shared<TAssets>();

    panel = std::make_unique<TSidePanel>();
    selector = std::make_unique<TLevelSelector>();
    effect = std::make_unique<TScreenEffect>();
    flyovers = std::make_unique<TFlyovers>();
    levelSet = std::make_unique<TLevelSet>();
    // Before anything is read or written: saves cut short by a crash leave their temporary
    // files behind, in the player's folder and beside the level previews.
    TSaveFile::RemoveStale(PlayerFolder());
    TSaveFile::RemoveStale(PlayerFolder() + "/graphics");
    progress = std::make_unique<TProgressStore>();
    state = Menu;
    previews = std::make_unique<TLevelPreviews>();
    soundPlayer = std::make_unique<TSoundPlayer>();
    settings = std::make_unique<TSettings>();
    help = std::make_unique<THelpScreens>();
    editor = std::make_unique<TEditorScreen>();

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

    musicOffButton.SetRect(334, 244, 356, 80);
    musicOffButton.SetImages(334, 244, "data/graphics/musicOffUp.png",
                             "data/graphics/musicOffDown.png");
    musicOnButton.SetRect(334, 244, 356, 80);
    musicOnButton.SetImages(334, 244, "data/graphics/musicOnUp.png",
                            "data/graphics/musicOnDown.png");
    soundOffButton.SetRect(334, 354, 356, 80);
    soundOffButton.SetImages(334, 354, "data/graphics/soundOffUp.png",
                             "data/graphics/soundOffDown.png");
    soundOnButton.SetRect(334, 354, 356, 80);
    soundOnButton.SetImages(334, 354, "data/graphics/soundOnUp.png",
                            "data/graphics/soundOnDown.png");
    backButton.SetRect(364, 454, 296, 71);
    // Back has its own picture: the Exit door here read as quitting the game.
    backButton.SetImages(364, 454, "data/graphics/backup.png", "data/graphics/backdown.png");
}

TGameApp::~TGameApp() = default;

void TGameApp::RunEffectToEnd() {
    while (effect->IsFinished() == 0 && !platform::IsQuitRequested()) {
        platform::PumpEvents();
        effect->Update();
        effect->Draw();
        platform::Flip();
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

    effect->FadeIn(Assets->GetLoadingScreen());
    RunEffectToEnd();

    levelSet->Load(1);
    previews->LoadAll();
    if (settings->GetPreviewsDone() == 0) {
        if (auto image = Assets->GetUncompressingImage()) {
            platform::DrawImage(*image, 89, 718);
        }
        platform::Flip();
        previews->GenerateAll();
    }
    settings->SetPreviewsDone(1);
    settings->Save();

    effect->CrossFade(Assets->GetLoadingScreen(), Assets->GetOpeningScreen(), 0, 0);
    RunEffectToEnd();

    platform::PrintLine("Works");
    soundPlayer->SetMusicOn(settings->GetMusic());
    soundPlayer->SetSoundOn(settings->GetSound());
    soundPlayer->PlayMusic(7);
    platform::ShowSystemPointer(false);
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
    if (auto level = levelSet->GetLevel(number)) {
        CurrentLevel = level;
    }
    skipSavePoint = 0;
    StartLevelZoom(previews->GetColourPreview());
    return true;
}

std::vector<std::string> TGameApp::FindBrokenFiles() {
    // Every picture the game draws is loaded once this is done (the tile pictures and the
    // panel's too, which need no display), so all of them are checked.
    LoadGameGraphics();
    std::vector<std::string> broken = Assets->GetMissingFiles();
    const std::vector<std::string> pictures = platform::TakeFailedImageLoads();
    broken.insert(broken.end(), pictures.begin(), pictures.end());
    return broken;
}

void TGameApp::LoadGameGraphics() {
    TileGraphics->AddTileSet("data/graphics/layer0.png", 19);
    TileGraphics->AddTileSet("data/graphics/layer1.png", 60);
    TileGraphics->AddTileSet("data/graphics/layer2.png", 6);
    TileGraphics->AddAnimatedTileSet("data/graphics/animlayer0.png",
                                     "data/graphics/animlayer0.dat");
    TileGraphics->AddAnimatedTileSet("data/graphics/animlayer1.png",
                                     "data/graphics/animlayer1.dat");
    TileGraphics->AddAnimatedTileSet("data/graphics/animlayer2.png",
                                     "data/graphics/animlayer2.dat");
    panel->LoadImages("data/graphics/gameinterface.png", "data/graphics/commandglass.png",
                      "data/graphics/commandglassframe.png");
    selector->LoadFrameImage("data/graphics/levelselector.png");
    editor->LoadImages();
}

void TGameApp::StartLevelZoom(const platform::TImagePtr& image, int fromX, int fromY,
                              double fromScale) {
    state = LevelStart;
    // At eight times its size a picture of six pixels a cell shows the board at its own
    // size, where the board view will draw it (centred, for a small map).
    effect->Zoom(image, 0, 0, 768, 768, fromScale, 8.0);
    effect->ZoomPath(fromX, fromY, BoardView->GetOffsetX(), BoardView->GetOffsetY());
    panel->StartSlide(1);
}

void TGameApp::EnterClosing() {
    state = Closing;
    platform::FlushKeys();
    closingStart = platform::Millis();
    soundPlayer->PlayMusic(8);
}

void TGameApp::Update() {
    focusPause.Update();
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
            UpdateGame();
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
            if (platform::KeyHit(platform::KeyEscape) > 0) {
                state = Menu;
            } else if (platform::MouseHit(1) > 0) {
                help->Click();
            } else if (THotspot* button = helpNavigator.Update(help->VisibleButtons())) {
                THotspot::PressFromKeyboard(*button, [this] { help->Click(); });
            }
            break;
        case Editor:
            editor->Update();
            break;
        default:
            break;
    }
}

void TGameApp::UpdateMenu() {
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
    if (THotspot* button = optionsNavigator.Update({&music, &sound, &backButton})) {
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
    if (backButton.IsMouseOver()) {
        state = Menu;
    }
}

void TGameApp::UpdateGame() {
    effect->Update();
    if (ThePlayer().GetPaused() != 0) {
        GameInput();
        panel->Update();
        return;
    }
    CurrentLevel->Advance(platform::Millis());
    HandleLevelEvents();
    TileGraphics->Update();
    flyovers->Update();
    GameInput();
    panel->Update();
}

void TGameApp::GameInput() {
    const int64_t now = platform::Millis();
    if (playTesting && platform::KeyHit(platform::KeyEscape) > 0) {
        EndPlayTest();
        return;
    }
    if (ThePlayer().GetDead() != 0) {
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
            PressPanelMenu();
        }
        return;
    }
    if (ThePlayer().GetWon() != 0 && platform::CharWaiting()) {
        if (playTesting) {
            EndPlayTest();
            return;
        }
        platform::GetChar();
        platform::FlushKeys();
        ThePlayer().SetWon(0);
        panel->TickerText().clear();
        if (LevelNumber() == levelSet->GetCount()) {
            ToSelector();
        } else {
            levelSet->Next();
            RestartLevel();
        }
        return;
    }
    if (ThePlayer().GetSliding() == 0 && ThePlayer().GetScrolling() == 0 &&
        ThePlayer().GetPaused() == 0) {
        // A fresh tap moves at once, in the order right, left, up, down.
        if (platform::KeyHit(platform::KeyRightArrow) > 0) {
            Walk(2);
            moveTimer = 0;
            return;
        }
        if (platform::KeyHit(platform::KeyLeftArrow) > 0) {
            Walk(4);
            moveTimer = 0;
            return;
        }
        if (platform::KeyHit(platform::KeyUpArrow) > 0) {
            Walk(1);
            moveTimer = 0;
            return;
        }
        if (platform::KeyHit(platform::KeyDownArrow) > 0) {
            Walk(3);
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
                        Walk(2);
                        break;
                    case platform::KeyLeftArrow:
                        Walk(4);
                        break;
                    case platform::KeyUpArrow:
                        Walk(1);
                        break;
                    default:
                        Walk(3);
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
        RestartLevel();
    }
    // Escape stands for the panel's Menu button, unless the command cursor is out: then it
    // puts a carried command back or puts the cursor away.
    if (commandCursor.GetPlace() == TCommandCursor::Off &&
        platform::KeyHit(platform::KeyEscape) > 0) {
        PressPanelMenu();
        return;
    }
    if (platform::MouseHit(1) > 0) {
        const int mx = platform::MouseX();
        const int my = platform::MouseY();
        // The two areas share their edge column; a click goes to one of them only.
        if (panelArea.IsMouseOver()) {
            panel->Click(mx, my);
        } else if (boardArea.IsMouseOver()) {
            ClickBoard(mx, my);
        }
        return;
    }
    if (ThePlayer().GetPaused() == 0) {
        return;
    }
    if (commandCursor.Update(now)) {
        return;
    }
    if (scrollTimer == 0) {
        scrollTimer = now;
        return;
    }
    if (now - scrollTimer > ScrollRepeatMs) {
        scrollTimer = now;
        TLevel& level = *CurrentLevel;
        if (platform::KeyDown(platform::KeyUpArrow))
            level.ScrollWindow(1);
        if (platform::KeyDown(platform::KeyRightArrow))
            level.ScrollWindow(2);
        if (platform::KeyDown(platform::KeyDownArrow))
            level.ScrollWindow(3);
        if (platform::KeyDown(platform::KeyLeftArrow))
            level.ScrollWindow(4);
        if (scrollUp.IsMouseOver())
            level.ScrollWindow(1);
        if (scrollRight.IsMouseOver())
            level.ScrollWindow(2);
        if (scrollDown.IsMouseOver())
            level.ScrollWindow(3);
        if (scrollLeft.IsMouseOver())
            level.ScrollWindow(4);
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
    if (ThePlayer().GetPaused() != 0) {
        // A command still carried (say, after a refused drop) cannot be placed once the
        // board runs: it goes back to its stock.
        ReturnHeldCommand();
        CurrentLevel->Resume(now);
        commandCursor.Reset();
        soundPlayer->PlaySpeedUp();
    } else {
        CurrentLevel->Pause(now);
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
}

void TGameApp::BeginLevel() {
    platform::FlushKeys();
    commandCursor.Reset();
    // Whatever the last level said (an exit message after its last level, say) is gone.
    panel->Message().clear();
    // A play-test has no save points of its own in the player's progress.
    if (skipSavePoint == 0 && !playTesting) {
        // Only a save point cell of this board can be resumed from: a damaged or hand-made
        // record must not put the player off the board or inside a wall.
        const auto savePoint = progress->FindSavePoint(LevelNumber());
        if (savePoint && CurrentLevel->GetMap().InBounds(savePoint->x, savePoint->y) &&
            CurrentLevel->GetMap().IsSavePoint(savePoint->x, savePoint->y)) {
            ThePlayer().SetColumn(savePoint->x);
            ThePlayer().SetRow(savePoint->y);
        }
    }
    state = Playing;
    soundPlayer->PlayMusic(LevelNumber() % 6 + 1);
    CurrentLevel->GetCellEffects().SetTimings(TileGraphics->EffectTimings());
    CurrentLevel->Begin(platform::Millis());
    HandleLevelEvents();
}

int TGameApp::Walk(int direction) {
    const int result = CurrentLevel->Walk(direction, platform::Millis());
    HandleLevelEvents();
    return result;
}

void TGameApp::ClickBoard(int x, int y) {
    using C = TCoordinatesConverter;
    TLevel& level = *CurrentLevel;
    const int mx = C::Convert(C::Screen, C::Map, C::Pixels, C::Pixels, C::Horizontal, x) +
                   level.GetWindow().GetShiftX();
    const int my = C::Convert(C::Screen, C::Map, C::Pixels, C::Pixels, C::Vertical, y) +
                   level.GetWindow().GetShiftY();
    // Beside a centred small map the pointer lies left of or above column 0: a click there
    // is on no cell (division alone would round it onto the rim).
    if (mx < 0 || my < 0) {
        return;
    }
    const int cx = mx / CellPixels;
    const int cy = my / CellPixels;
    TCommandPalette& palette = panel->GetPalette();
    if (!palette.GetHeld()) {
        const int command = level.PickUpTile(cx, cy);
        if (command != 0) {
            auto icon = std::make_shared<TCommandIcon>();
            icon->SetCommand(command);
            palette.SetHeld(icon);
            soundPlayer->PlayPickupCommand();
        }
    } else if (level.DropTile(cx, cy, palette.GetHeld()->GetCommand())) {
        palette.SetHeld(nullptr);
        soundPlayer->PlayDropCommand();
    } else if (Assets) {
        // This cue bypasses the sound player on purpose: a refused drop is heard even
        // with sound effects switched off.
        platform::PlaySound(Assets->GetErrorSound());
    }
}

void TGameApp::HandleLevelEvents() {
    for (const TLevelEvent& e : CurrentLevel->TakeEvents()) {
        switch (e.kind) {
            case TLevelEvent::Sound:
                soundPlayer->PlayCue(e.cue, e.inView);
                break;
            case TLevelEvent::HintShown:
                panel->ShowHintAt(e.x, e.y);
                break;
            // A play-test from the editor leaves the player's progress alone.
            case TLevelEvent::SavePoint:
                if (!playTesting) {
                    progress->SetSavePoint(LevelNumber(), e.x, e.y);
                    progress->WriteSavePoints();
                }
                break;
            case TLevelEvent::Completed:
                if (!playTesting) {
                    progress->SetCompletion(LevelNumber(), 1);
                    progress->WriteCompletions();
                }
                break;
            case TLevelEvent::Won:
                panel->SetMessage(TPlayer::ExitMessage);
                break;
            case TLevelEvent::Died: {
                // The static covers the board inside its rim; a centred small map gets it
                // only over itself, not over the void around it.
                const int ox = BoardView ? BoardView->GetOffsetX() : 0;
                const int oy = BoardView ? BoardView->GetOffsetY() : 0;
                effect->Static(48 + ox, 48 + oy, 672 - 2 * ox, 672 - 2 * oy);
                panel->SetMessage(TPlayer::DeathMessage);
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

void TGameApp::RestartLevel() {
    platform::FlushKeys();
    effect->Finish();
    ThePlayer().SetDead(0);
    // A command carried under the pointer belongs to the old level's stock.
    LeaveLevel();
    if (playTesting) {
        auto level = std::make_shared<TLevel>();
        level->LoadBytes(playTestBytes);
        CurrentLevel = level;
        BeginLevel();
        return;
    }
    levelSet->Reload(LevelNumber());
    if (auto level = levelSet->GetLevel(LevelNumber())) {
        CurrentLevel = level;
    }
    skipSavePoint = 0;
    panel->Message().clear();
    BeginLevel();
}

void TGameApp::BackToMenu() {
    if (playTesting) {
        EndPlayTest();
        return;
    }
    levelSet->Reload(LevelNumber());
    LeaveLevel();
    if (auto level = levelSet->GetLevel(LevelNumber())) {
        CurrentLevel = level;
    }
    skipSavePoint = 0;
    panel->Message().clear();
    state = Menu;
    soundPlayer->PlayMusic(7);
    platform::FlushKeys();
}

void TGameApp::ToSelector() {
    levelSet->Reload(LevelNumber());
    LeaveLevel();
    // Back to browsing on the freshly read level, instead of zooming straight into the level
    // just finished.
    selector->SetMode(1);
    if (auto level = levelSet->GetLevel(LevelNumber())) {
        CurrentLevel = level;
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
    if (auto cursor = Assets->GetMouseCursor()) {
        platform::DrawImage(*cursor, platform::MouseX(), platform::MouseY());
    }
}

void TGameApp::DrawMenu() {
    platform::ClearScreen();
    if (auto image = Assets->GetOpeningScreen()) {
        platform::DrawImage(*image, 0, 0);
    }
    playButton.Draw();
    optionsButton.Draw();
    helpButton.Draw();
    exitButton.Draw();
    platform::DrawText(10, 750, "Version 1.00");
    DrawCursor();
}

void TGameApp::DrawOptions() {
    platform::ClearScreen();
    if (auto image = Assets->GetOpeningScreen()) {
        platform::DrawImage(*image, 0, 0);
    }
    (settings->GetMusic() == 1 ? musicOnButton : musicOffButton).Draw();
    (settings->GetSound() == 1 ? soundOnButton : soundOffButton).Draw();
    backButton.Draw();
    DrawCursor();
}

void TGameApp::Draw() {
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
            BoardView->DrawBoard(*CurrentLevel);
            flyovers->Draw();
            BoardView->DrawFrame(ThePlayer().GetPaused() != 0);
            panel->Draw();
            commandCursor.Draw();
            effect->Draw();
            DrawCursor();
            break;
        case LevelStart:
            effect->Draw();
            break;
        case Closing:
            platform::ClearScreen();
            if (auto image = Assets->GetClosingScreen()) {
                platform::DrawImage(*image, 0, 0);
            }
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
            editor->Draw();
            DrawCursor();
            break;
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
    effect->Finish();
    panel->TickerText().clear();
    auto level = std::make_shared<TLevel>();
    level->LoadBytes(playTestBytes);
    CurrentLevel = level;
    RestartLevel();
}

void TGameApp::EndPlayTest() {
    const bool won = ThePlayer().GetWon() != 0;
    playTesting = false;
    // Back to the level the set shows, untouched: the play-test ran on a level of its own.
    std::shared_ptr<TLevel> level = levelSet->GetLevel(LevelNumber());
    CurrentLevel = level ? level : std::make_shared<TLevel>();
    LeaveLevel();
    panel->Message().clear();
    panel->TickerText().clear();
    state = Editor;
    soundPlayer->PlayMusic(7);
    editor->PlayTestEnded(won);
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
