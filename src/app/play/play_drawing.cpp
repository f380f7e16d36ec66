#include <functional>

#include "app/play/command_palette.h"
#include "app/play/flyovers.h"
#include "app/play/play_screen.h"
#include "app/widgets/screen_effect.h"
#include "app/widgets/pointer.h"
#include "app/core/services.h"
#include "app/play/side_panel.h"
#include "assets/assets.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "rules/level.h"
#include "rules/player.h"
#include "view/board_view.h"

TRedraw TPlayScreen::Redraw(int64_t now) {
    if (!IsPausedPlay()) {
        stillScene.clear();
        return TRedraw::Whole;
    }
    return PausedPlayRedraw(now);
}

void TPlayScreen::DrawPointer() {
    ::DrawPointer(services.assets);
}

bool TPlayScreen::IsPausedPlay() const {
    if (Leaving() || !level || rewinding || winBanner || question != TQuestion::None) {
        return false;
    }
    // A replay paused, or standing on its last frame, is as still as paused play: the board
    // waits for a key and only the panel may move.
    if (IsWatching()) {
        return watchPaused || deck.IsAtEnd();
    }
    return level->GetPlayer().GetPaused() != 0;
}

std::vector<int64_t> TPlayScreen::PausedPlayScene() {
    const TCommandPalette& palette = panel.GetPalette();
    // Everything the paused screen is drawn from, but the panel's own state.
    return {platform::MouseX(), platform::MouseY(), platform::MouseDown(1) ? 1 : 0,
            // The board, the stock, the keys, the window's scroll, the player's state.
            static_cast<int64_t>(level->Hash()),
            reinterpret_cast<intptr_t>(palette.GetHeld().get()), palette.GetHeldX(),
            palette.GetHeldY(), palette.IsHeldAtMouse() ? 1 : 0, commandCursor.GetPlace(),
            commandCursor.GetKind(), commandCursor.GetCellX(), commandCursor.GetCellY(),
            effect.IsFinished(), effect.GetMode(),
            static_cast<int64_t>(effect.GetProgress() * 1000),
            // A replay's frame and the strip at the board's foot that tells how to steer it (in
            // paused play the deck counts recorded frames on: no change to the screen).
            IsWatching() ? 1 : 0, watchPaused ? 1 : 0, IsWatching() ? deck.GetFrame() : 0,
            deck.IsAtEnd() ? 1 : 0,
            // The hint: thinking (with its count), its answer.
            static_cast<int>(GetHintState()), hintProver.GetProgress().states};
}

std::vector<int64_t> TPlayScreen::PausedPanelScene() {
    const std::hash<std::string> textHash;
    return {
        panel.GetDrawerY(),
        panel.GetSlideOffset(),
        panel.IsTickerShown() ? 1 : 0,
        static_cast<int64_t>(textHash(panel.TickerText())),
        static_cast<int64_t>(textHash(panel.Message())),
        panel.GetMessageVisible(),
        panel.GetFlashCount(),
    };
}

void TPlayScreen::DrawPausedPanel() {
    // Everything of a whole drawing that reaches into the panel's column comes after the
    // board (whose frame stops at its edge): the panel with its opaque art, the command
    // cursor and the pointer. Clipped to the column, the board keeps its last drawing.
    platform::SetViewport(TSidePanel::X, 0, platform::ScreenWidth - TSidePanel::X,
                          platform::ScreenHeight);
    panel.Draw(*level);
    commandCursor.Draw(*level, boardView, *this);
    DrawPointer();
    platform::SetViewport(0, 0, platform::ScreenWidth, platform::ScreenHeight);
}

TRedraw TPlayScreen::PausedPlayRedraw(int64_t now) {
    // The scenes are compared with those the last drawing left (what drawing itself
    // changes, the ticker's step and the message's flashing, is in them): a drawing is due
    // when anything changed since, or something is on the move.
    const bool effectRuns = effect.GetMode() != TScreenEffect::None && effect.IsFinished() == 0;
    // A panel sliding in uncovers the screen's clearing above it, which only a whole
    // drawing makes.
    const bool panelSliding = panel.IsSliding() != 0 || panel.GetSlideOffset() != 0;
    const bool boardBusy = effectRuns || panelSliding || boardView.SavedSignShowing(now);
    if (boardBusy || PausedPlayScene() != stillScene || now < stillDrawn ||
        now - stillDrawnWhole >= WholeRedrawMs) {
        stillDrawn = now;
        stillDrawnWhole = now;
        return TRedraw::Whole;
    }
    // The static behind a message flickers at its own, slower pace.
    const bool staticDue = panel.HasStatic() && now - stillDrawn >= PausedStaticFrameMs;
    if (panel.IsMoving(now) || staticDue || PausedPanelScene() != stillPanel) {
        stillDrawn = now;
        return TRedraw::Panel;
    }
    return TRedraw::None;
}

void TPlayScreen::Draw(TRedraw how) {
    if (how == TRedraw::Panel) {
        DrawPausedPanel();
        stillScene = PausedPlayScene();
        stillPanel = PausedPanelScene();
        platform::Flip();
        return;
    }
    // The board view clears the screen first thing: a second full clear here would cost a
    // 3 MB fill every frame for nothing.
    boardView.DrawBoard(*level);
    DrawHint();
    // A level paused only to wait for a question's answer keeps the frame of play.
    boardView.DrawFrame(ThePlayer().GetPaused() != 0 && !questionPaused);
    // Over the frame: they are kept off the inner cells, and would be lost under it.
    services.flyovers.Draw(*level);
    panel.Draw(*level);
    commandCursor.Draw(*level, boardView, *this);
    DrawWatchBanner();
    effect.Draw();
    if (winBanner) {
        DrawWinBanner();
    }
    if (question != TQuestion::None) {
        DrawQuestionBanner();
    }
    DrawPointer();
    if (IsPausedPlay()) {
        stillScene = PausedPlayScene();
        stillPanel = PausedPanelScene();
    }
    platform::Flip();
}
