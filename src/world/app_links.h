#pragma once
// The board rules reach the application's sound player, side panel, screen effect and
// progress store through here. The rules also run without an application (the unit tests
// and benchmarks drive a bare level): then there is simply nobody to tell.
#include "app/game_app.h"
#include "app/globals.h"

class TSoundPlayer;
class TSidePanel;

inline TSoundPlayer* GameSounds() {
    return App ? &App->GetSoundPlayer() : nullptr;
}
inline TSidePanel* GamePanel() {
    return App ? &App->GetPanel() : nullptr;
}
