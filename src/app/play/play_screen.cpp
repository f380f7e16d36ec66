#include "app/play/play_screen.h"

#include <algorithm>

#include <optional>

#include "app/play/command_palette.h"
#include "app/play/flyovers.h"
#include "app/files/level_set.h"
#include "app/play/play_request.h"
#include "app/play/play_test.h"
#include "app/play/play_snapshot.h"
#include "app/files/progress_store.h"
#include "app/replays/replay_library.h"
#include "app/widgets/screen_effect.h"
#include "app/core/screen_maker.h"
#include "app/core/services.h"
#include "app/widgets/sound_player.h"
#include "assets/assets.h"
#include "levelfile/level_model.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/program.h"
#include "platform/random.h"
#include "rules/level.h"
#include "rules/player.h"
#include "view/board_view.h"
#include "view/tile_graphics.h"
#include "platform/language.h"

using platform::Format;

TPlayScreen::TPlayScreen(TServices& services, std::function<void()> letGoOfPictures,
                         TScreenMaker& maker,
                         TPlayRequest& request, TReplayDeck& deck,
                         std::unique_ptr<TPlayTest> playTest, bool keepRewindStates)
    : services(services),
      panel(services.panel),
      effect(services.effect),
      levelSet(services.levelSet),
      level(std::make_unique<TLevel>()),
      boardView(services.assets, services.tiles),
      letGoOfPictures(std::move(letGoOfPictures)),
      maker(maker),
      request(request),
      playTest(std::move(playTest)),
      keepRewindStates(keepRewindStates),
      deck(deck),
      rewindStore(std::make_unique<TRewindStore<TPlaySnapshot>>(RewindBudgetBytes, SnapshotBytes)) {
}

TPlayScreen::~TPlayScreen() {
    if (panel.GetHost() == static_cast<const TSidePanel::THost*>(this)) {
        panel.SetHost(nullptr);
    }
}

void TPlayScreen::Enter() {
    panel.SetHost(this);
    // The rims name the keys the player bound, which the application's view knows.
    boardView.SetRimKeys(services.boardView.GetRimKeys());
    if (begun) {
        return;
    }
    begun = true;
    if (playTest) {
        StartPlayTest();
    } else {
        BeginLevel();
    }
}

void TPlayScreen::Leave() {
    panel.SetHost(nullptr);
}

TScreenChange TPlayScreen::Update() {
    if (!Leaving()) {
        UpdatePlaying();
    }
    return TakeChange();
}

TScreenChange TPlayScreen::TakeChange() {
    TScreenChange taken = std::move(change);
    change = TScreenChange::Stay();
    return taken;
}

int TPlayScreen::CommandsDropped() const {
    // What left the stock since the level's start: the stock in its file less the stock now.
    const std::shared_ptr<TLevel> start = levelSet.GetLevel(LevelNumber());
    if (!start || playTest) {
        return -1;
    }
    return CommandsDroppedSince(*start, *level);
}

int TPlayScreen::CommandsDroppedSince(const TLevel& start, const TLevel& now) {
    int dropped = 0;
    for (int kind = 1; kind <= 11; ++kind) {
        dropped += std::max(0, start.GetCommandStock(kind) - now.GetCommandStock(kind));
    }
    return dropped;
}

TPlayer& TPlayScreen::ThePlayer() const {
    return level->GetPlayer();
}

int TPlayScreen::LevelNumber() const {
    return levelSet.GetCurrent();
}

int TPlayScreen::PanelLevelCount() const {
    return levelSet.GetCount();
}

std::string TPlayScreen::PanelShownText(const std::string& levelText) const {
    // The editor's level is the designer's own, whatever set the game stands in.
    return playTest ? levelText : levelSet.ShownText(levelText);
}

std::string TPlayScreen::PanelLevelText() const {
    // A play-test's level is not in the set, whatever level the set stands at.
    if (playTest) {
        return _("Play-test");
    }
    return Format(_("Level %1$d of %2$d"), LevelNumber(), levelSet.GetCount());
}

TCommandPalette& TPlayScreen::CursorPalette() {
    return panel.GetPalette();
}

void TPlayScreen::BeginLevel() {
    // An attempt is played on a copy of the level as the set read it, never on the set's
    // own: a level won and left for the next one stayed won in the set, and its replay,
    // watched later in the same run, started on the finished board.
    if (!playTest) {
        if (auto asRead = levelSet.GetLevel(LevelNumber())) {
            level = std::make_unique<TLevel>(*asRead);
        }
    }
    platform::FlushKeys();
    commandCursor.Reset(this);
    // Whatever the last level said (an exit message after its last level, say) is gone.
    panel.Message().clear();
    winBanner = false;
    fastHeldAtWin = false;
    question = TQuestion::None;
    questionPaused = false;
    ClearHint();
    hintAsked = false;
    boardView.ClearFeedback();
    TReplay attempt;
    attempt.levelNumber = LevelNumber();
    // A play-test's level is the editor's, held in memory: its replay is made on those bytes.
    attempt.levelHash = playTest
                            ? HashLevelBytes(playTest->levelBytes)
                            : replay_library::HashLevelFile(levelSet.GetLevelPath(LevelNumber()));
    std::optional<TReplay> watch = std::move(request.watch);
    request.watch.reset();
    if (!watch && playTest && playTest->watch) {
        watch = playTest->watch;
    }
    if (watch) {
        attempt = *watch;
    } else {
        // A play-test has no save points of its own in the player's progress.
        if (request.skipSavePoint == 0 && !playTest) {
            // Only a save point cell of this board can be resumed from: a damaged or
            // hand-made record must not put the player off the board or inside a wall.
            const auto savePoint = services.progress.FindSavePoint(LevelNumber());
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
        ThePlayer().SetColumn(attempt.startColumn);
        ThePlayer().SetRow(attempt.startRow);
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
    panel.ResetDrawer();
    panel.GetPalette().SetHeld(nullptr);
    watchPaused = false;
    winKept = false;
    services.sound.PlayMusic(LevelNumber() % 6 + 1);
    level->GetCellEffects().SetTimings(services.tiles.EffectTimings());
    level->Begin(platform::Millis());
    HandleLevelEvents();
    if (watch) {
        deck.StartPlayback(std::move(attempt));
    } else {
        deck.StartRecording(attempt);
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
    services.assets.LetGoOfScreens();
    letGoOfPictures();
    // The last attempt's saved states and the level read afresh left freed memory behind.
    platform::ReturnFreedMemory();
}

void TPlayScreen::RestartLevel() {
    platform::FlushKeys();
    effect.Finish();
    ThePlayer().SetDead(0);
    // A command carried under the pointer belongs to the old level's stock.
    LeaveLevel();
    if (playTest) {
        auto trial = std::make_unique<TLevel>();
        trial->LoadBytes(playTest->levelBytes);
        level = std::move(trial);
        BeginLevel();
        return;
    }
    levelSet.Reload(LevelNumber());
    request.skipSavePoint = 0;
    panel.Message().clear();
    BeginLevel();
}

void TPlayScreen::BackToMenu() {
    deck.Stop();
    if (playTest) {
        EndPlayTest();
        return;
    }
    levelSet.Reload(LevelNumber());
    LeaveLevel();
    request.skipSavePoint = 0;
    panel.Message().clear();
    change = TScreenChange::Pop();
    services.sound.PlayMusic(7);
    platform::FlushKeys();
}

void TPlayScreen::ToSelector() {
    deck.Stop();
    levelSet.Reload(LevelNumber());
    LeaveLevel();
    // Back to browsing (the selector's screen starts so) on the freshly read level, instead
    // of zooming straight into the level just finished.
    change = TScreenChange::Replace(maker.MakeSelector());
    services.sound.PlayMusic(7);
}

void TPlayScreen::ToEndOfSet() {
    // The level stays as it was won until the end of the set leads to the selector, which
    // leaves it as ToSelector does; nothing is recorded meanwhile.
    deck.Stop();
    change = TScreenChange::Replace(maker.MakeEndOfSet());
}

void TPlayScreen::EndPlayTest() {
    const bool won = ThePlayer().GetWon() != 0;
    // The level the set shows is untouched: the play-test ran on a level of its own.
    LeaveLevel();
    panel.Message().clear();
    panel.TickerText().clear();
    change = TScreenChange::Pop();
    services.sound.PlayMusic(7);
    if (playTest->ended) {
        TLevel start;
        start.LoadBytes(playTest->levelBytes);
        const int laid = static_cast<int>(level->GetCommandTiles().GetTiles().size()) -
                         static_cast<int>(start.GetCommandTiles().GetTiles().size());
        playTest->ended(won, won ? playTestWin.get() : nullptr, laid);
    }
    playTestWin.reset();
}

void TPlayScreen::LeaveLevel() {
    // A level always starts running with the drawer shut, whatever way the last one was
    // left; the new level is fresh, so its command stock owes nothing to what was held.
    panel.ResetDrawer();
    panel.GetPalette().SetHeld(nullptr);
    effect.Finish();
    question = TQuestion::None;
    questionPaused = false;
    ClearHint();
}

void TPlayScreen::StartPlayTest() {
    playTestWin.reset();
    effect.Finish();
    panel.TickerText().clear();
    auto trial = std::make_unique<TLevel>();
    trial->LoadBytes(playTest->levelBytes);
    level = std::move(trial);
    RestartLevel();
}

void TPlayScreen::HandleLevelEvents() {
    for (const TLevelEvent& e : level->TakeEvents()) {
        switch (e.kind) {
            case TLevelEvent::Sound:
                services.sound.PlayCue(e.cue, e.inView);
                break;
            case TLevelEvent::HintShown:
                panel.ShowHintAt(*level, e.x, e.y);
                break;
            // A play-test from the editor leaves the player's progress alone.
            case TLevelEvent::SavePoint:
                if (KeepsProgress()) {
                    services.progress.SetSavePoint(LevelNumber(), e.x, e.y);
                    services.progress.WriteSavePoints();
                }
                panel.SetMessage(_(TPlayer::SavePointMessage));
                boardView.ShowSavedSign(e.x, e.y, platform::Millis());
                break;
            case TLevelEvent::Completed:
                if (KeepsProgress()) {
                    // Before the completion is set: a win with a hint marks only a level
                    // never won without one.
                    services.progress.NoteWin(LevelNumber(), hintAsked);
                    services.progress.WriteHintMarks();
                    services.progress.SetCompletion(LevelNumber(), 1);
                    services.progress.WriteCompletions();
                }
                break;
            case TLevelEvent::Won:
                panel.SetMessage(WinMessage());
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
                const int ox = boardView.GetOffsetX(*level);
                const int oy = boardView.GetOffsetY(*level);
                effect.Static(48 + ox, 48 + oy, 672 - 2 * ox, 672 - 2 * oy);
                const auto cause = static_cast<TDeathCause>(e.code);
                boardView.SetDeathCause(cause);
                panel.SetMessage(_(DeathMessageFor(cause)));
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

void TPlayScreen::UpdatePlaying() {
    runningFast = false;
    if (RewindControls()) {
        return;
    }
    if (deck.IsPlaying() && WatchControls()) {
        return;
    }
    const bool fast = platform::KeyDown(platform::KeyF);
    // Paused, the frames run on but the board stands still: nothing runs fast to be shown.
    runningFast = fast && ThePlayer().GetPaused() == 0;
    const int steps = fast ? FastForwardSteps : 1;
    // Four frames' worth of cues at once would be a din: each sound plays once per frame shown.
    if (fast) {
        services.sound.BeginBurst();
    }
    for (int i = 0; i < steps && !Leaving(); ++i) {
        if (i > 0) {
            platform::AdvanceFrameClock();
        }
        GameFrame();
        if (deck.IsAtEnd()) {
            break;
        }
    }
    services.sound.EndBurst();
}

void TPlayScreen::GameFrame() {
    if (deck.GetMode() != TReplayDeck::Idle) {
        frameClocks.resize(static_cast<size_t>(deck.GetFrame()));
        frameClocks.push_back(platform::SaveClock());
    }
    deck.BeforeFrame();
    UpdateGame();
    deck.AfterFrame();
    if (Leaving()) {
        return;
    }
    if (deck.IsRecording() && !winKept && ThePlayer().GetWon() != 0) {
        winKept = true;
        // A play-test's win is the editor's to keep (as the level's solution), not the
        // player's: it stays in the deck's replay.
        if (KeepsProgress()) {
            replay_library::KeepWin(services.levelSet.GetPlace(), deck.GetReplay());
            replay_library::KeepRecords(services.levelSet.GetPlace(), deck.GetReplay(),
                                        CommandsDropped());
        } else if (playTest) {
            playTestWin = std::make_unique<TReplay>(deck.GetReplay());
        }
    }
    // The designer's solution watched to its win tells the level's par in commands.
    if (deck.IsPlaying() && !winKept && ThePlayer().GetWon() != 0) {
        winKept = true;
        replay_library::KeepPar(services.levelSet.GetPlace(), deck.GetReplay(), CommandsDropped());
    }
    // A frame that began a new attempt (a restart, the next level) saved that attempt's start.
    // Once the player is dead or through, the board runs on behind the static or the banner
    // but the attempt is over: nothing more is saved, so the moments before its end stay as
    // densely kept as they were when it ended, however long the player waits before going
    // back (the saved states thin out with their age in frames: after half a minute on the
    // dead screen the last moments before the death were kept over a hundred frames apart,
    // and holding Backspace ran through the dead screen and then jumped to the start).
    const bool over = ThePlayer().GetDead() != 0 || ThePlayer().GetWon() != 0;
    if (keepRewindStates && deck.GetMode() != TReplayDeck::Idle && !over) {
        rewindStore->Save(deck.GetFrame(), TakeSnapshot());
    }
}

void TPlayScreen::UpdateGame() {
    focusPause.Update(*level, panel, [this] { TogglePause(); });
    effect.Update();
    if (ThePlayer().GetPaused() != 0) {
        GameInput();
        panel.Update();
        return;
    }
    level->Advance(platform::Millis());
    HandleLevelEvents();
    services.tiles.Update();
    services.flyovers.Update(*level);
    GameInput();
    panel.Update();
}

bool TPlayScreen::IsWatching() const {
    return deck.IsPlaying();
}

void TPlayScreen::TakeOver() {
    if (!deck.IsPlaying()) {
        return;
    }
    deck.TakeOver();
    watchPaused = false;
    winKept = ThePlayer().GetWon() != 0;
}

bool TPlayScreen::WatchControls() {
    // These keys are the devices' own: the game is fed from the replay meanwhile.
    if (platform::FocusLost() > 0 && !deck.IsAtEnd()) {
        watchPaused = true;
    }
    if (platform::KeyHit(platform::KeyEscape) > 0) {
        deck.Stop();
        watchPaused = false;
        // A run watched from the editor goes back to it.
        if (playTest) {
            EndPlayTest();
        } else {
            ToSelector();
        }
        return true;
    }
    if (platform::KeyHit(platform::KeyEnter) > 0) {
        TakeOver();
        platform::FlushKeys();
        return true;
    }
    if (platform::KeyHit(platform::KeySpace) > 0 && !deck.IsAtEnd()) {
        watchPaused = !watchPaused;
    }
    if (deck.IsAtEnd()) {
        // The board stands still on the replay's last frame; the panel goes on moving.
        panel.Update();
        return true;
    }
    if (watchPaused) {
        // Tab steps the paused replay one frame on.
        if (platform::KeyHit(platform::KeyTab) > 0) {
            GameFrame();
        }
        panel.Update();
        return true;
    }
    return false;
}

int64_t TPlayScreen::GetAttemptFrame() const {
    return deck.GetFrame();
}

const char* TPlayScreen::DeathMessageFor(TDeathCause cause) {
    switch (cause) {
        case TDeathCause::Beam:
            return N_("A laser beam burnt you! Press R or click Restart to try again.");
        case TDeathCause::Robot:
            return N_("A robot ran you over! Press R or click Restart to try again.");
        case TDeathCause::Explosion:
            return N_("You were caught in an explosion! Press R or click Restart to try again.");
        case TDeathCause::Water:
            return N_("You fell into the water! Press R or click Restart to try again.");
        case TDeathCause::Fire:
            return N_("You walked into the fire! Press R or click Restart to try again.");
        default:
            return TPlayer::DeathMessage;
    }
}
