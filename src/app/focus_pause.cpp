#include "app/focus_pause.h"

#include "app/game_app.h"
#include "app/globals.h"
#include "app/side_panel.h"
#include "platform/input.h"
#include "rules/player.h"
#include "rules/level.h"

void TFocusPause::Update(TLevel& level) {
    if (platform::FocusLost() > 0) {
        pending = true;
    }
    if (App != nullptr && level.GetPlayer().GetPaused() == 0 &&
        App->GetPanel().Message() == Message) {
        App->GetPanel().Message().clear();
    }
    if (!pending || App == nullptr) {
        return;
    }
    // Only a running game is paused; elsewhere nothing moves on its own anyway.
    if (App->GetState() != TGameApp::Playing) {
        pending = false;
        return;
    }
    TPlayer& player = level.GetPlayer();
    if (player.GetPaused() != 0 || player.GetDead() != 0 || player.GetWon() != 0) {
        pending = false;
        return;
    }
    App->TogglePause();
    // The drawer may still have been moving; then the pause is tried again next frame.
    if (player.GetPaused() != 0) {
        pending = false;
        App->GetPanel().SetMessage(Message);
    }
}
