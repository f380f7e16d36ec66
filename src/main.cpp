// Program entry: start the platform, build the application, and run the fixed 30 Hz loop
// of update, draw and wait until the player leaves through the closing screen (or closes
// the window). `botfield --edit [FILE]` starts in the level editor.
#include <string>

#include "app/game_app.h"
#include "app/globals.h"
#include "platform/display.h"
#include "platform/program.h"
#include "platform/timer.h"

int main(int argc, char** argv) {
    if (!platform::InitPlatform()) {
        platform::FatalError("Botfield cannot start: the system's display could not be started.");
    }
    {
        TGameApp app;
        App = &app;
        platform::TFrameTimer timer(30);
        app.Init();
        if (argc >= 2 && std::string(argv[1]) == "--edit") {
            app.OpenEditor(argc >= 3 ? argv[2] : "");
        }
        while (!platform::IsQuitRequested()) {
            platform::PumpEvents();
            if (platform::IsQuitRequested()) {
                break;
            }
            app.Update();
            if (platform::IsQuitRequested()) {
                break;
            }
            app.Draw();
            timer.Wait();
        }
        App = nullptr;
    }
    CurrentLevel.reset();
    BoardView.reset();
    Converter.reset();
    TileGraphics.reset();
    Assets.reset();
    platform::CloseDisplay();
    platform::ShutdownPlatform();
    return 0;
}
