#include "app/play/command_icon.h"
#include "app/play/command_palette.h"
#include "app/play/play_screen.h"
#include "app/play/play_snapshot.h"
#include "app/widgets/screen_effect.h"
#include "app/core/services.h"
#include "app/widgets/sound_player.h"
#include "assets/assets.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "rules/level.h"
#include "rules/player.h"

TPlaySnapshot TPlayScreen::TakeSnapshot() const {
    TPlaySnapshot s;
    s.level = *level;
    s.clock = platform::SaveClock();
    s.moveTimer = moveTimer;
    s.scrollTimer = scrollTimer;
    const auto held = panel.GetPalette().GetHeld();
    s.heldCommand = held ? held->GetCommand() : 0;
    s.drawer = panel.GetDrawerState();
    s.cursor = commandCursor;
    s.focusPending = focusPause.IsPending();
    s.message = panel.Message();
    s.frame = deck.GetFrame();
    s.input = deck.GetInput();
    s.fastHeldAtWin = fastHeldAtWin;
    s.question = static_cast<int>(question);
    s.questionPaused = questionPaused;
    return s;
}

void TPlayScreen::RestoreSnapshot(const TPlaySnapshot& s) {
    *level = s.level;
    platform::RestoreClock(s.clock);
    moveTimer = s.moveTimer;
    scrollTimer = s.scrollTimer;
    if (s.heldCommand != 0) {
        auto icon = std::make_shared<TCommandIcon>(panel.GetPalette().GetBoard());
        icon->SetCommand(s.heldCommand);
        panel.GetPalette().SetHeld(icon);
    } else {
        panel.GetPalette().SetHeld(nullptr);
    }
    panel.SetDrawerState(s.drawer);
    commandCursor = s.cursor;
    focusPause.SetPending(s.focusPending);
    panel.Message() = s.message;
    deck.Seek(s.frame, s.input);
    fastHeldAtWin = s.fastHeldAtWin;
    question = static_cast<TQuestion>(s.question);
    questionPaused = s.questionPaused;
    // Gone back from a win to before it, the next win is kept again; gone back from a death,
    // the static stops.
    winKept = ThePlayer().GetWon() != 0;
    winBanner = winKept;
    if (ThePlayer().GetDead() == 0) {
        effect.Finish();
    }
}

bool TPlayScreen::SeekFrame(int64_t frame) {
    // The hint was for the moment gone back from.
    ClearHint();
    int64_t at = 0;
    const TPlaySnapshot* saved = rewindStore->FindAtOrBefore(frame < 0 ? 0 : frame, &at);
    if (!saved || !level) {
        return false;
    }
    // Between two saved states the recorded frames from the earlier one run again, unheard,
    // up to the frame asked for: the recording is played, not cut, meanwhile.
    const bool recording = deck.IsRecording() && at < frame;
    if (recording) {
        deck.ReplayRecorded();
    }
    RestoreSnapshot(*saved);
    if (at < frame) {
        services.sound.SetSilent(true);
        for (int64_t f = at; f < frame && !Leaving() && !deck.IsAtEnd(); ++f) {
            if (f < static_cast<int64_t>(frameClocks.size())) {
                platform::RestoreClock(frameClocks[static_cast<size_t>(f)]);
            } else {
                platform::AdvanceFrameClock();
            }
            deck.BeforeFrame();
            UpdateGame();
            deck.AfterFrame();
        }
        services.sound.SetSilent(false);
        if (recording) {
            deck.ResumeRecording();
        }
    }
    return true;
}

bool TPlayScreen::RewindFrames(int64_t frames) {
    if (Leaving() || deck.GetMode() == TReplayDeck::Idle || frames < 0) {
        return false;
    }
    const int64_t target = deck.GetFrame() - frames;
    if (!SeekFrame(target < 0 ? 0 : target)) {
        return false;
    }
    EndRewind();
    return true;
}

void TPlayScreen::EndRewind() {
    rewinding = false;
    rewindHeldFrames = 0;
    const TPlaySnapshot here = TakeSnapshot();
    // The future is forgotten: the states after this moment, and (Seek) the recorded input.
    rewindStore->CutAfter(here.frame);
    deck.Seek(here.frame, here.input);
    rewindStore->Save(here.frame, here);
    if (deck.IsRecording()) {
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

bool TPlayScreen::RewindControls() {
    if (deck.GetMode() == TReplayDeck::Idle) {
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
    if (!IsWatching() && !rewinding && level && ThePlayer().GetPaused() != 0) {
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
        const int64_t target = deck.GetFrame() - steps;
        if (const TPlaySnapshot* saved =
                rewindStore->FindAtOrBefore(target < 0 ? 0 : target, &at)) {
            RestoreSnapshot(*saved);
        }
        services.sound.UpdateMusic();
        panel.Update();
        return true;
    }
    if (rewinding) {
        EndRewind();
        // Keys the player held meanwhile start afresh: the recording says so from here.
        return false;
    }
    return false;
}

bool TPlayScreen::StepBackPaused() {
    ClearHint();
    // The newest saved moment, paused too, whose board time is earlier than now: the state
    // before the last step. Moments from before the pause began ran unpaused, and stepping
    // back into one of them would leave the game running; they are not gone back to.
    const int64_t boardTime = level->Now();
    const int64_t here = deck.GetFrame();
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
