// Program entry: start the platform, build the application, and run the fixed 30 Hz loop
// of update, draw and wait until the player leaves through the closing screen (or closes
// the window).
#include "app/game_app.h"
#include "app/globals.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/program.h"
#include "platform/timer.h"

int main() {
    if (!platform::InitPlatform()) {
        platform::FatalError("Botfield cannot start: the system's display could not be started.");
    }
    {
        TGameApp app;
        App = &app;
        platform::TFrameTimer timer(30);
        app.Init();
        // From here on the game's time is counted in frames, not read from the system: a
        // slow frame slows the game instead of making it jump, fast-forward can run frames
        // faster than the screen shows them, and a replay runs exactly as it was played.
        platform::SetManualClock(platform::Millis());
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
            platform::AdvanceFrameClock();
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
