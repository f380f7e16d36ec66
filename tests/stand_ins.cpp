// Link-time stand-ins for the shell, whose code is being written on
// other branches. The board tests run without an application (App is null), so none of these
// is ever called; each goes as soon as the real one is on main.
#include <memory>
#include <string>

#include "app/game_app.h"
#include "app/hotspot.h"
#include "app/screen_effect.h"
#include "app/side_panel.h"
#include "platform/input.h"

int TGameApp::LevelNumber() const {
    return 0;
}
void TScreenEffect::Static(int, int, int, int) {}
void TSidePanel::SetMessage(const std::string&) {}
void TSidePanel::ShowHintAt(int, int) {}

// The palette's slots need working hotspots: these follow the documented rectangle rule
// (both edges inclusive) until the shell's own hotspot lands.
void THotspot::SetRect(int nx, int ny, int w, int h) {
    x = nx;
    y = ny;
    width = w;
    height = h;
}
int THotspot::IsMouseOver() const {
    const int mx = platform::MouseX();
    const int my = platform::MouseY();
    return mx >= x && mx <= x + width && my >= y && my <= y + height ? 1 : 0;
}
