// Link-time stand-ins for the shell, whose code is being written on
// other branches. The board tests run without an application (App is null), so none of these
// is ever called; each goes as soon as the real one is on main.
#include <memory>
#include <string>

#include "app/game_app.h"
#include "app/screen_effect.h"
#include "app/side_panel.h"

int TGameApp::LevelNumber() const {
    return 0;
}
void TScreenEffect::Static(int, int, int, int) {}
void TSidePanel::SetMessage(const std::string&) {}
void TSidePanel::ShowHintAt(int, int) {}
