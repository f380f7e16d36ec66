#include <algorithm>

#include "app/play/command_icon.h"
#include "app/play/command_palette.h"
#include "app/play/flyovers.h"
#include "app/files/level_set.h"
#include "app/play/play_screen.h"
#include "app/widgets/screen_effect.h"
#include "app/core/services.h"
#include "app/widgets/sound_player.h"
#include "assets/assets.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "rules/level.h"
#include "rules/player.h"
#include "view/board_view.h"

namespace {
constexpr int64_t MoveRepeatMs = 150;
constexpr int64_t ScrollRepeatMs = 100;
}  // namespace

void TPlayScreen::GameInput() {
    const int64_t now = platform::Millis();
    if (question != TQuestion::None) {
        AnswerQuestion();
        return;
    }
    // A play-test's Escape goes back to the editor at once, once nothing is carried and the
    // command cursor is away (those are Escape's first).
    if (playTest && !panel.GetPalette().GetHeld() &&
        commandCursor.GetPlace() == TCommandCursor::Off &&
        platform::KeyHit(platform::KeyEscape) > 0) {
        EndPlayTest();
        return;
    }
    if (ThePlayer().GetDead() != 0) {
        // The attempt is lost already: R restarts it without a question.
        if (platform::KeyHit(platform::KeyR) > 0) {
            RestartLevel();
        }
        // The click is taken even when it misses the buttons, so that it cannot act later.
        const bool clicked = platform::MouseHit(1) > 0;
        if (clicked && panel.IsOverRestart() == 1) {
            RestartLevel();
        } else if (clicked && panel.IsOverMenu() == 1) {
            panel.Click(*level, platform::MouseX(), platform::MouseY());
        } else if (platform::KeyHit(platform::KeyEscape) > 0) {
            // Leaving still asks: from a death the attempt can be rewound.
            EscapeInPlay();
        }
        return;
    }
    if (ThePlayer().GetWon() != 0 && fastHeldAtWin) {
        if (platform::KeyDown(platform::KeyF)) {
            while (platform::CharWaiting()) {
                platform::GetChar();
            }
        } else {
            fastHeldAtWin = false;
        }
    }
    if (ThePlayer().GetWon() != 0 && platform::CharWaiting()) {
        if (playTest) {
            EndPlayTest();
            return;
        }
        platform::GetChar();
        platform::FlushKeys();
        ThePlayer().SetWon(0);
        winBanner = false;
        panel.TickerText().clear();
        if (LevelNumber() == levelSet.GetCount()) {
            ToEndOfSet();
        } else {
            levelSet.Next();
            RestartLevel();
        }
        return;
    }
    if (ThePlayer().GetSliding() == 0 && ThePlayer().GetScrolling() == 0 &&
        ThePlayer().GetPaused() == 0) {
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
        if (playTest || deck.GetFrame() < RestartAsksAfterFrames) {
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
        if (ThePlayer().GetPaused() != 0) {
            if (const TDirection direction = FrameArrowUnderPointer();
                direction != TDirection::None) {
                level->ScrollWindow(direction, PausedRowsPast);
                scrollTimer = now;
                return;
            }
        }
        // The two areas share their edge column; a click goes to one of them only.
        if (panelArea.IsMouseOver()) {
            panel.Click(*level, mx, my);
        } else if (boardArea.IsMouseOver()) {
            ClickBoard(mx, my);
        }
        return;
    }
    if (ThePlayer().GetPaused() == 0) {
        return;
    }
    // Tab steps the paused game one frame on, unless the command cursor is out: then it
    // switches between palette and board (Enter brings the cursor up).
    if (commandCursor.GetPlace() == TCommandCursor::Off && platform::KeyHit(platform::KeyTab) > 0) {
        StepPaused();
        return;
    }
    if (platform::KeyHit(platform::KeyH) > 0) {
        AskForHint();
        return;
    }
    if (commandCursor.Update(now, *level, boardView, *this)) {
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

TDirection TPlayScreen::FrameArrowUnderPointer() const {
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

void TPlayScreen::EscapeInPlay() {
    // A command picked up with the mouse, even one that could go nowhere, goes back first:
    // Escape is how a player cancels it.
    if (panel.GetPalette().GetHeld()) {
        ReturnHeldCommand();
        return;
    }
    if (playTest) {
        EndPlayTest();
        return;
    }
    Ask(TQuestion::Leave);
}

void TPlayScreen::PressPanelMenu() {
    THotspot::PressFromKeyboard(panel.GetMenuButton(), [this] {
        panel.Click(*level, panel.GetMenuButton().GetX(), panel.GetMenuButton().GetY());
    });
}

void TPlayScreen::TogglePause() {
    if (panel.ToggleDrawer() == -1) {
        return;
    }
    platform::FlushKeys();
    const int64_t now = platform::Millis();
    if (ThePlayer().GetPaused() != 0) {
        // A command still carried (say, after a refused drop) cannot be placed once the
        // board runs: it goes back to its stock.
        ReturnHeldCommand();
        ClearHint();
        level->Resume(now);
        commandCursor.Reset(this);
        services.sound.PlaySpeedUp();
    } else {
        level->Pause(now);
        scrollTimer = 0;
        panel.ResetTickerTimer();
        effect.ResetTimer();
        services.flyovers.ResetTimer();
        services.sound.PlaySlowDown();
    }
    HandleLevelEvents();
}

void TPlayScreen::ReturnHeldCommand() {
    TCommandPalette& palette = panel.GetPalette();
    if (auto held = palette.GetHeld()) {
        if (auto icon = palette.FindIcon(held->GetCommand())) {
            icon->SetStock(*level, icon->GetStock(*level) + 1);
        }
        palette.SetHeld(nullptr);
    }
}

int TPlayScreen::Walk(TDirection direction) {
    const int result = level->Walk(direction, platform::Millis());
    HandleLevelEvents();
    return result;
}

void TPlayScreen::ClickBoard(int x, int y) {
    TLevel& level = *this->level;
    int cx = 0;
    int cy = 0;
    if (!boardView.CellAtScreen(level, x, y, cx, cy)) {
        return;
    }
    TCommandPalette& palette = panel.GetPalette();
    if (!palette.GetHeld()) {
        const int command = level.PickUpTile(cx, cy);
        if (command != 0) {
            auto icon = std::make_shared<TCommandIcon>(panel.GetPalette().GetBoard());
            icon->SetCommand(command);
            palette.SetHeld(icon);
            services.sound.PlayPickupCommand();
        }
    } else if (level.DropTile(cx, cy, palette.GetHeld()->GetCommand())) {
        palette.SetHeld(nullptr);
        services.sound.PlayDropCommand();
    } else {
        // Sound off means every effect, the refusal too.
        services.sound.PlayError();
    }
}

void TPlayScreen::StepPaused() {
    // One frame's worth of play: the board runs as if resumed a frame ago, up to now, and is
    // paused again. The step is the game's answer to a recorded key, so a replay steps the
    // same frames. Resuming locks the tiles laid meanwhile, as any resume does.
    ClearHint();
    const int64_t now = platform::Millis();
    const int64_t from = std::max(level->Now(), now - StepMs);
    TLevel& level = *this->level;
    level.Resume(from);
    level.Advance(from);
    level.Advance(now);
    level.Pause(now);
    HandleLevelEvents();
}
