#pragma once
// The game's window and back buffer. The game always draws a 1024x768 picture into a
// back buffer (a render target); Flip scales it to the window or the full screen, keeping
// its aspect ratio (letter-boxed). There is never a video-mode switch.
#include <string>
#include <vector>

namespace platform {

constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;

struct TDisplayOptions {
    // No window: SDL's dummy video driver and the software renderer. Drawing works the
    // same and can be read back, which is what tests and the headless tools use.
    bool headless = false;
    // Borderless desktop full screen; false gives a resizable window.
    bool fullscreen = true;
    // The window's size when it is not full screen. A window never opens larger than the
    // desktop: a bigger size is scaled down to fit, keeping its shape.
    int windowWidth = ScreenWidth;
    int windowHeight = ScreenHeight;
    const char* title = "Botfield";
};

// Starts SDL (video, events, and audio when a device exists). Safe to call twice.
bool InitPlatform(bool withAudio = true);
void ShutdownPlatform();

bool OpenDisplay(const TDisplayOptions& options);
void CloseDisplay();
bool IsDisplayOpen();
bool IsHeadless();

// Shows the back buffer. Presents at most at the display's refresh rate.
void Flip();
// Reads window and input events into the input state (platform/input.h). The window's
// close button and the desktop's quit request call RequestQuit (platform/program.h);
// Alt+Enter toggles between full screen and a window; losing the keyboard focus is counted
// (FocusLost); gamepad events press keys (platform/gamepad.h). Mouse positions are converted
// to 1024x768 game coordinates whatever the window size.
void PumpEvents();
// The files dropped on the window since the last call, in the order they came (the
// application installs the level packs among them). DropFile is what a drop does (tests
// drop files with it).
std::vector<std::string> TakeDroppedFiles();
void DropFile(const std::string& path);

void ShowSystemPointer(bool show);
void ToggleFullscreen();
bool IsFullscreen();
// The size the window has (or had, while full screen) as a window, for remembering it.
void GetWindowedSize(int& width, int& height);

namespace detail {
// The window size to open for a wanted size on a desktop of the given size (see
// TDisplayOptions). A desktop size of 0 means unknown: the wanted size is kept.
void FitWindowToDesktop(int wantWidth, int wantHeight, int desktopWidth, int desktopHeight,
                        int& width, int& height);
}  // namespace detail

}  // namespace platform
