#include "app/play/focus_pause.h"

#include "app/play/side_panel.h"
#include "platform/input.h"
#include "rules/level.h"
#include "rules/player.h"
#include "platform/language.h"

void TFocusPause::Update(TLevel& level, TSidePanel& panel,
                         const std::function<void()>& togglePause) {
    if (platform::FocusLost() > 0) {
        pending = true;
    }
    if (level.GetPlayer().GetPaused() == 0 && panel.Message() == _(Message)) {
        panel.Message().clear();
    }
    if (!pending) {
        return;
    }
    // Only a running game is paused; elsewhere nothing moves on its own anyway.
    TPlayer& player = level.GetPlayer();
    if (player.GetPaused() != 0 || player.GetDead() != 0 || player.GetWon() != 0) {
        pending = false;
        return;
    }
    togglePause();
    // The drawer may still have been moving; then the pause is tried again next frame.
    if (player.GetPaused() != 0) {
        pending = false;
        panel.SetMessage(_(Message));
    }
}
