#include "platform/display.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/audio_backend.h"
#include "platform/gamepad_events.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/language.h"
#include "platform/program.h"
#include "platform/render_context.h"

// Last: Xlib's macros (None, Status, ...) must not reach the headers above.
#ifdef BOTFIELD_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform {
namespace {

struct TDisplayState {
    bool started = false;
    bool open = false;
    bool headless = false;
    bool fullscreen = false;
    // Full screen made by hand: a borderless window over the whole desktop, for an X server
    // without a window manager, where nobody answers the request for full screen.
    bool fullscreenByHand = false;
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* backBuffer = nullptr;
    uint64_t generation = 1;
    int windowedWidth = ScreenWidth;  // the window's size while it is not full screen
    int windowedHeight = ScreenHeight;
    int outputWidth = 0;  // the window's pixels, as measured at the last Flip
    int outputHeight = 0;
    // Without vsync, Flip paces itself to the display's refresh rate instead.
    bool vsync = false;
    // The game set SDL's framebuffer hint itself (see PresentThroughPlainX), and takes it
    // back when the display closes.
    bool framebufferHintSet = false;
    std::chrono::steady_clock::time_point nextFlip;
#ifdef __EMSCRIPTEN__
    // In a page the renderer draws straight into this picture, its back buffer, and Flip
    // hands it to the canvas (PresentToCanvas) in the byte order a canvas takes.
    SDL_Surface* frame = nullptr;
    std::vector<uint64_t> canvasPixels;
    // The frame as the canvas last got it, in the frame's own byte order: what changed is
    // found by comparing with it, without turning every pixel each time.
    std::vector<uint64_t> shownPixels;
#endif
};
TDisplayState display;

// Where the back buffer lands in an output of ow x oh pixels: scaled to fit, aspect kept,
// centred.
SDL_FRect LetterBox(int ow, int oh) {
    const float scale =
        std::min(static_cast<float>(ow) / ScreenWidth, static_cast<float>(oh) / ScreenHeight);
    const float w = ScreenWidth * scale;
    const float h = ScreenHeight * scale;
    return SDL_FRect{(ow - w) / 2, (oh - h) / 2, w, h};
}

// Window coordinates to game coordinates. The output size is the one of the last Flip: SDL
// reports the back buffer's size instead while the back buffer is the render target.
void WindowToGame(int wx, int wy, int& gx, int& gy) {
    int ww = ScreenWidth;
    int wh = ScreenHeight;
    if (display.window) {
        SDL_GetWindowSize(display.window, &ww, &wh);
    }
    const int ow = display.outputWidth > 0 ? display.outputWidth : ww;
    const int oh = display.outputHeight > 0 ? display.outputHeight : wh;
    detail::WindowToGame(wx, wy, ww, wh, ow, oh, gx, gy);
}

int GameKeyCode(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return 'A' + (key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return '0' + (key - SDLK_0);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return 112 + (key - SDLK_F1);
    }
    switch (key) {
        case SDLK_BACKSPACE:
            return KeyBackspace;
        case SDLK_TAB:
            return 9;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyEnter;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return 16;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return 17;
        case SDLK_LALT:
        case SDLK_RALT:
            return 18;
        case SDLK_ESCAPE:
            return KeyEscape;
        case SDLK_SPACE:
            return KeySpace;
        case SDLK_LEFT:
            return KeyLeftArrow;
        case SDLK_UP:
            return KeyUpArrow;
        case SDLK_RIGHT:
            return KeyRightArrow;
        case SDLK_DOWN:
            return KeyDownArrow;
        case SDLK_DELETE:
            return 46;
        case SDLK_PAGEUP:
            return KeyPageUp;
        case SDLK_PAGEDOWN:
            return KeyPageDown;
        case SDLK_END:
            return KeyEnd;
        case SDLK_HOME:
            return KeyHome;
        // The punctuation keys, for layouts and hands that want them, under the codes
        // other keyboards give them.
        case SDLK_SEMICOLON:
            return 186;
        case SDLK_EQUALS:
            return 187;
        case SDLK_COMMA:
            return 188;
        case SDLK_MINUS:
            return 189;
        case SDLK_PERIOD:
            return 190;
        case SDLK_SLASH:
            return 191;
        case SDLK_BACKQUOTE:
            return 192;
        case SDLK_LEFTBRACKET:
            return 219;
        case SDLK_BACKSLASH:
            return 220;
        case SDLK_RIGHTBRACKET:
            return 221;
        case SDLK_QUOTE:
            return 222;
        default:
            if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
                return 97 + (key - SDLK_KP_1);
            }
            return key == SDLK_KP_0 ? 96 : 0;
    }
}

// Keys that type a control character: the game's "press any key" waits on typed characters,
// and these keys produce no text input of their own. Arrows deliberately type nothing.
int ControlCharacter(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 13;
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        case SDLK_ESCAPE:
            return 27;
        default:
            return 0;
    }
}

int GameButton(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 1;
        case SDL_BUTTON_RIGHT:
            return 2;
        case SDL_BUTTON_MIDDLE:
            return 3;
        default:
            return 0;
    }
}

// Text input arrives as UTF-8; the game's characters are Latin-1, so anything beyond is
// dropped rather than mangled.
void TypeUtf8(const char* text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        uint32_t cp = 0;
        int extra = 0;
        if (*s < 0x80) {
            cp = *s;
        } else if ((*s & 0xE0) == 0xC0) {
            cp = *s & 0x1F;
            extra = 1;
        } else if ((*s & 0xF0) == 0xE0) {
            cp = *s & 0x0F;
            extra = 2;
        } else if ((*s & 0xF8) == 0xF0) {
            cp = *s & 0x07;
            extra = 3;
        } else {
            ++s;
            continue;
        }
        ++s;
        bool ok = true;
        for (int i = 0; i < extra; ++i) {
            if ((*s & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (*s & 0x3F);
            ++s;
        }
        if (ok && cp >= 32 && cp <= 255 && cp != 127) {
            TypeChar(static_cast<int>(cp));
        }
    }
}

void DestroyDisplayObjects() {
    if (display.renderer) {
        // Let go of the back buffer first: SDL leaks a render command when the renderer
        // takes down the texture that is still its target.
        SDL_SetRenderTarget(display.renderer, nullptr);
        if (display.backBuffer) {
            SDL_DestroyTexture(display.backBuffer);
        }
        SDL_DestroyRenderer(display.renderer);  // frees every other texture made for it
        ++display.generation;
    }
#ifdef __EMSCRIPTEN__
    if (display.frame) {
        SDL_FreeSurface(display.frame);
        display.frame = nullptr;
    }
    // A display opened again shows its first picture whole.
    display.canvasPixels.clear();
    display.shownPixels.clear();
#endif
    if (display.window) {
        SDL_DestroyWindow(display.window);
    }
    display.renderer = nullptr;
    display.backBuffer = nullptr;
    display.window = nullptr;
    display.open = false;
    display.outputWidth = 0;
    display.outputHeight = 0;
}

#ifndef __EMSCRIPTEN__
// Sleeps so that flips come no faster than the display refreshes.
void PaceFlip() {
    SDL_DisplayMode mode;
    int hertz = 60;
    if (SDL_GetWindowDisplayMode(display.window, &mode) == 0 && mode.refresh_rate > 0) {
        hertz = mode.refresh_rate;
    }
    const auto period = std::chrono::nanoseconds(1000000000LL / hertz);
    const auto now = std::chrono::steady_clock::now();
    if (display.nextFlip > now) {
        std::this_thread::sleep_until(display.nextFlip);
        display.nextFlip += period;
    } else {
        display.nextFlip = now + period;
    }
}

// What the switch to plain X below asks of the machine (a page has no X to switch to).
bool UserSet(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value != nullptr && *value != '\0';
}

// The GL_RENDERER string of a GL renderer, nullptr for any other.
const char* GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::strncmp(info.name, "opengl", 6) != 0) {
        return nullptr;
    }
    using TGetString = const GLubyte*(APIENTRY*)(GLenum);
    const auto getString = reinterpret_cast<TGetString>(SDL_GL_GetProcAddress("glGetString"));
    return getString ? reinterpret_cast<const char*>(getString(GL_RENDERER)) : nullptr;
}

// Replaces a renderer that draws with a software GL by SDL's software renderer presenting
// through plain X (shared-memory images), when the video driver is X11 and the user has
// chosen neither a renderer nor the framebuffer's path. Elsewhere (Wayland, the dummy
// driver, a real GPU) the renderer stays as it is, and so it does when the switch fails.
SDL_Renderer* PresentThroughPlainX(SDL_Renderer* renderer) {
    const bool userChose = UserSet("SDL_RENDER_DRIVER") ||
                           UserSet("SDL_FRAMEBUFFER_ACCELERATION") ||
                           SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION) != nullptr;
    if (!detail::WantsPlainX(SDL_GetCurrentVideoDriver(), GlRendererName(renderer),
                             userChose)) {
        return renderer;
    }
    SDL_DestroyRenderer(renderer);
    ++display.generation;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    display.framebufferHintSet = true;
    if (SDL_Renderer* software = SDL_CreateRenderer(
            display.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE)) {
        return software;
    }
    return SDL_CreateRenderer(display.window, -1,
                              SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
}
#endif

// Whether a window manager runs. Only X11 can be without one; elsewhere the desktop always
// handles full screen.
bool HasWindowManager(SDL_Window* window) {
#ifdef BOTFIELD_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return true;
    }
    Display* x = info.info.x11.display;
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data);
    const bool found = status == Success && data != nullptr && count == 1;
    if (data != nullptr) {
        XFree(data);
    }
    return found;
#else
    (void)window;
    return true;
#endif
}

// Switches the open window to full screen or back to a window of the remembered size.
bool SetFullscreen(bool want) {
    if (want) {
        if (HasWindowManager(display.window)) {
            if (SDL_SetWindowFullscreen(display.window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
                return false;
            }
        } else {
            SDL_Rect desktop{0, 0, 0, 0};
            const int index = std::max(0, SDL_GetWindowDisplayIndex(display.window));
            if (SDL_GetDisplayBounds(index, &desktop) != 0) {
                return false;
            }
            SDL_SetWindowBordered(display.window, SDL_FALSE);
            SDL_SetWindowPosition(display.window, desktop.x, desktop.y);
            SDL_SetWindowSize(display.window, desktop.w, desktop.h);
            SDL_RaiseWindow(display.window);
            display.fullscreenByHand = true;
        }
        display.fullscreen = true;
        return true;
    }
    if (display.fullscreenByHand) {
        SDL_SetWindowBordered(display.window, SDL_TRUE);
        display.fullscreenByHand = false;
    } else if (SDL_SetWindowFullscreen(display.window, 0) != 0) {
        return false;
    }
    display.fullscreen = false;
    SDL_SetWindowResizable(display.window, SDL_TRUE);
    // Without a window manager nobody else gives the window its old size back.
    SDL_SetWindowSize(display.window, display.windowedWidth, display.windowedHeight);
    SDL_SetWindowPosition(display.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    return true;
}

}  // namespace

namespace detail {
void FitWindowToDesktop(int wantWidth, int wantHeight, int desktopWidth, int desktopHeight,
                        int& width, int& height) {
    width = std::max(1, wantWidth);
    height = std::max(1, wantHeight);
    if (desktopWidth <= 0 || desktopHeight <= 0) {
        return;
    }
    if (width > desktopWidth || height > desktopHeight) {
        const double scale = std::min(static_cast<double>(desktopWidth) / width,
                                      static_cast<double>(desktopHeight) / height);
        width = std::clamp(static_cast<int>(width * scale), 1, desktopWidth);
        height = std::clamp(static_cast<int>(height * scale), 1, desktopHeight);
    }
}

void WindowToGame(int wx, int wy, int windowWidth, int windowHeight, int outputWidth,
                  int outputHeight, int& gx, int& gy) {
    // On high-density screens the output has more pixels than the window has points.
    const float px = wx * (windowWidth > 0 ? static_cast<float>(outputWidth) / windowWidth : 1.0f);
    const float py =
        wy * (windowHeight > 0 ? static_cast<float>(outputHeight) / windowHeight : 1.0f);
    const SDL_FRect box = LetterBox(outputWidth, outputHeight);
    gx = box.w > 0 ? static_cast<int>(std::floor((px - box.x) * ScreenWidth / box.w)) : 0;
    gy = box.h > 0 ? static_cast<int>(std::floor((py - box.y) * ScreenHeight / box.h)) : 0;
    gx = std::clamp(gx, 0, ScreenWidth - 1);
    gy = std::clamp(gy, 0, ScreenHeight - 1);
}

bool LetterBoxLeavesBars(int outputWidth, int outputHeight) {
    const SDL_FRect box = LetterBox(outputWidth, outputHeight);
    return box.x > 0 || box.y > 0 || box.w < outputWidth || box.h < outputHeight;
}

bool LetterBoxIsPixelForPixel(int outputWidth, int outputHeight) {
    return outputWidth == ScreenWidth && outputHeight == ScreenHeight;
}

bool WantsPlainX(const char* videoDriver, const char* glRenderer, bool userChose) {
    if (userChose || videoDriver == nullptr || std::strcmp(videoDriver, "x11") != 0 ||
        glRenderer == nullptr) {
        return false;
    }
    // Mesa's GLs on the processor (a virtual X server, a machine without a GPU driver) cost
    // most of a core to show a 1024x768 picture 30 times a second; the software renderer
    // handing its picture to plain X does the same for a ninth of that.
    const std::string name = glRenderer;
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (name.find(software) != std::string::npos) {
            return true;
        }
    }
    return false;
}

SDL_Renderer* Renderer() {
    return display.renderer;
}
SDL_Texture* BackBuffer() {
    return display.backBuffer;
}
uint64_t RendererGeneration() {
    return display.generation;
}

bool FillBackBuffer(uint8_t r, uint8_t g, uint8_t b) {
#ifdef __EMSCRIPTEN__
    // Only while the renderer draws into the frame itself (its target unset), after what
    // it was asked to draw before.
    if (!display.frame || !display.renderer || SDL_GetRenderTarget(display.renderer)) {
        return false;
    }
    SDL_RenderFlush(display.renderer);
    SDL_Surface* frame = display.frame;
    const uint32_t colour = SDL_MapRGBA(frame->format, r, g, b, 255);
    auto* pixels = static_cast<uint8_t*>(frame->pixels);
    auto* first = reinterpret_cast<uint32_t*>(pixels);
    std::fill(first, first + frame->w, colour);
    // The rows filled so far doubled at each copy: a dozen copies for the whole picture.
    const size_t pitch = static_cast<size_t>(frame->pitch);
    for (size_t done = 1, rows = static_cast<size_t>(frame->h); done < rows;) {
        const size_t now = std::min(done, rows - done);
        std::memcpy(pixels + done * pitch, pixels, now * pitch);
        done += now;
    }
    return true;
#else
    (void)r;
    (void)g;
    (void)b;
    return false;
#endif
}
}  // namespace detail

bool InitPlatform(bool withAudio) {
    if (display.started) {
        return true;
    }
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        PrintError(Format(_("Could not start SDL: %s"), SDL_GetError()));
        return false;
    }
    display.started = true;
    if (withAudio) {
        detail::OpenAudio();
    }
    detail::StartGamepads();
    return true;
}

void ShutdownPlatform() {
    CloseDisplay();
    detail::StopGamepads();
    detail::CloseAudio();
    if (display.started) {
        SDL_Quit();
        display.started = false;
    }
}

bool OpenDisplay(const TDisplayOptions& options) {
    if (!InitPlatform()) {
        return false;
    }
    CloseDisplay();
    display.headless = options.headless;
    if (!display.videoStarted) {
        // The hint outlives the video system, so a window opened after a headless display
        // goes back to whatever driver the desktop (or the environment) asks for.
        if (options.headless) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        } else {
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            PrintError(Format(_("Could not start the video system: %s"), SDL_GetError()));
            return false;
        }
        // Without a real display SDL falls back to a driver that shows nothing, and the game
        // would run unseen with no way to end it. Only a caller who asked for such a driver
        // (the tests, a headless run) gets one.
        const char* driver = SDL_GetCurrentVideoDriver();
        const bool invisible = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 ||
                                                     std::strcmp(driver, "dummy") == 0);
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (!options.headless && invisible && (asked == nullptr || *asked == '\0')) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            PrintError(_("There is no display to show the game on (no X11 or Wayland session "
                         "could be reached; is DISPLAY or WAYLAND_DISPLAY set?)."));
            return false;
        }
        display.videoStarted = true;
    }
    Uint32 windowFlags = 0;
    // The window opens as a window; full screen follows once it is known whether a window
    // manager is there to make it.
    display.fullscreen = false;
    display.fullscreenByHand = false;
#ifndef __EMSCRIPTEN__
    // In a page the canvas keeps the game's own size, and the page scales it to the window
    // (pixel for pixel, crisp), so no resize ever reaches the game.
    if (!options.headless) {
        windowFlags |= SDL_WINDOW_RESIZABLE;
    }
#endif
    int width = ScreenWidth;
    int height = ScreenHeight;
#ifndef __EMSCRIPTEN__
    if (!options.headless) {
        SDL_Rect desktop{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) {
            desktop = SDL_Rect{0, 0, 0, 0};
        }
        detail::FitWindowToDesktop(options.windowWidth, options.windowHeight, desktop.w,
                                   desktop.h, width, height);
    }
#endif
    display.windowedWidth = width;
    display.windowedHeight = height;
    display.window =
        SDL_CreateWindow(options.title ? options.title : "Botfield", SDL_WINDOWPOS_CENTERED,
                         SDL_WINDOWPOS_CENTERED, width, height, windowFlags);
    if (!display.window) {
        PrintError(Format(_("Could not open the game window: %s"), SDL_GetError()));
        return false;
    }
#ifdef __EMSCRIPTEN__
    // The software renderer draws into a picture of ours, shown on a 2D canvas: no WebGL is
    // needed, and a machine without a GPU draws it as fast as one with. SDL's own way to
    // the canvas (a window surface) costs two more passes over the picture in JavaScript.
    display.frame = SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 32,
                                                   SDL_PIXELFORMAT_ARGB8888);
    if (display.frame) {
        display.renderer = SDL_CreateSoftwareRenderer(display.frame);
    }
#else
    if (options.headless) {
        display.renderer = SDL_CreateRenderer(display.window, -1,
                                              SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    } else {
        display.renderer = SDL_CreateRenderer(
            display.window, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
        if (display.renderer) {
            display.renderer = PresentThroughPlainX(display.renderer);
        }
        if (!display.renderer) {
            // No accelerated renderer with vsync: the software one still plays the game.
            display.renderer = SDL_CreateRenderer(display.window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
#endif
    if (display.renderer) {
        SDL_RendererInfo info;
        display.vsync = SDL_GetRendererInfo(display.renderer, &info) == 0 &&
                        (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    if (!display.renderer) {
        PrintError(Format(_("Could not create a renderer: %s"), SDL_GetError()));
        DestroyDisplayObjects();
        return false;
    }
#ifndef __EMSCRIPTEN__
    // (A page's back buffer is the renderer's own picture: its target is left unset.)
    display.backBuffer = SDL_CreateTexture(display.renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, ScreenWidth, ScreenHeight);
    if (!display.backBuffer) {
        PrintError(Format(_("Could not create the back buffer: %s"), SDL_GetError()));
        DestroyDisplayObjects();
        return false;
    }
    SDL_SetTextureBlendMode(display.backBuffer, SDL_BLENDMODE_NONE);
    // Only Flip draws the back buffer, scaled to the window: smooth rather than blocky.
    SDL_SetTextureScaleMode(display.backBuffer, SDL_ScaleModeLinear);
#endif
#ifndef __EMSCRIPTEN__
    // A page goes full screen from the page's own button or keys, in the player's gesture.
    if (options.fullscreen && !options.headless) {
        SetFullscreen(true);
    }
#endif
    SDL_StartTextInput();
    display.open = true;
    detail::SelectBackBuffer();
    ClearScreen();
    return true;
}

void CloseDisplay() {
    if (!display.window && !display.renderer) {
        return;
    }
    DestroyDisplayObjects();
    if (display.videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        display.videoStarted = false;
    }
    if (display.framebufferHintSet) {
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        display.framebufferHintSet = false;
    }
}

bool IsDisplayOpen() {
    return display.open;
}
bool IsHeadless() {
    return display.headless;
}

#ifdef __EMSCRIPTEN__
// Two pixels of the back buffer in the canvas's byte order (red, green, blue, alpha), alpha
// made opaque: a solid copy may leave any alpha behind, and the screen has none.
inline uint64_t CanvasPair(uint64_t p) {
    return 0xFF000000FF000000ull | ((p & 0x000000FF000000FFull) << 16) |
           (p & 0x0000FF000000FF00ull) | ((p >> 16) & 0x000000FF000000FFull);
}

// The picture onto the page's canvas, put there straight from the module's memory. Only
// what changed since the last picture is put: a frame of play is drawn whole, but most of
// the board stands still, and each pixel a canvas takes costs a copy in the page and another
// in its compositing. The changed part is found as the picture is turned into the canvas's
// byte order: in each row, from either end to the first pixel that differs from the last
// picture's.
void PresentToCanvas() {
    SDL_RenderFlush(display.renderer);
    const SDL_Surface* frame = display.frame;
    constexpr int Pairs = ScreenWidth / 2;
    constexpr int BandRows = 32;
    display.canvasPixels.resize(static_cast<size_t>(Pairs) * ScreenHeight);
    // Nothing shown yet: every pixel counts as changed.
    const bool fresh = display.shownPixels.size() != display.canvasPixels.size();
    display.shownPixels.resize(display.canvasPixels.size());
    // The rectangles to put (x, y, width, height), a run of changed bands each.
    int32_t boxes[4 * (ScreenHeight / BandRows + 1)];
    int count = 0;
    bool open = false;
    for (int band = 0; band < ScreenHeight; band += BandRows) {
        int left = Pairs;
        int right = -1;
        for (int row = band; row < band + BandRows && row < ScreenHeight; ++row) {
            const auto* from = reinterpret_cast<const uint64_t*>(
                static_cast<const uint8_t*>(frame->pixels) + static_cast<size_t>(row) * frame->pitch);
            uint64_t* to = display.canvasPixels.data() + static_cast<size_t>(row) * Pairs;
            uint64_t* shown = display.shownPixels.data() + static_cast<size_t>(row) * Pairs;
            int l = 0;
            while (!fresh && l < Pairs && from[l] == shown[l]) {
                ++l;
            }
            if (l == Pairs) {
                continue;
            }
            int r = Pairs - 1;
            while (!fresh && r > l && from[r] == shown[r]) {
                --r;
            }
            for (int i = l; i <= r; ++i) {
                shown[i] = from[i];
                to[i] = CanvasPair(from[i]);
            }
            left = std::min(left, l);
            right = std::max(right, r);
        }
        if (right < 0) {
            open = false;
            continue;
        }
        const int x = 2 * left;
        const int end = 2 * (right + 1);
        const int bottom = std::min(band + BandRows, ScreenHeight);
        if (open) {
            // Joined to the band above it: one rectangle over both.
            int32_t* box = &boxes[4 * (count - 1)];
            const int boxEnd = std::max(box[0] + box[2], end);
            box[0] = std::min(box[0], x);
            box[2] = boxEnd - box[0];
            box[3] = bottom - box[1];
        } else {
            int32_t* box = &boxes[4 * count++];
            box[0] = x;
            box[1] = band;
            box[2] = end - x;
            box[3] = bottom - band;
            open = true;
        }
    }
    // The canvas's 2D context without alpha, as the page asks for it: nothing shows through.
    // A context new to this code (the first picture, another canvas) gets the whole picture.
    EM_ASM(
        {
            var b = Module['botfieldCanvas'];
            var canvas = Module['canvas'];
            var whole = false;
            if (!b || b.canvas !== canvas) {
                b = Module['botfieldCanvas'] = {};
                b.canvas = canvas;
                b.context = canvas.getContext('2d', {alpha : false, desynchronized : true});
                whole = true;
            }
            // A view on the module's memory, made again only when the memory has grown.
            if (b.buffer !== HEAPU8.buffer || b.pointer !== $0) {
                b.buffer = HEAPU8.buffer;
                b.pointer = $0;
                b.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, $0, $1 * $2 * 4), $1, $2);
            }
            if (whole) {
                b.context.putImageData(b.image, 0, 0);
                return;
            }
            for (var i = 0; i < $4; i++) {
                var at = ($3 >> 2) + 4 * i;
                b.context.putImageData(b.image, 0, 0, HEAP32[at], HEAP32[at + 1], HEAP32[at + 2],
                                       HEAP32[at + 3]);
            }
        },
        display.canvasPixels.data(), ScreenWidth, ScreenHeight, boxes, count);
}
#endif

void Flip() {
    if (!display.open) {
        return;
    }
    if (display.headless) {
        // Nobody looks at a headless window; the back buffer is what tests read.
        SDL_RenderFlush(display.renderer);
        return;
    }
#ifdef __EMSCRIPTEN__
    display.outputWidth = ScreenWidth;
    display.outputHeight = ScreenHeight;
    PresentToCanvas();
    return;
#endif
    SDL_SetRenderTarget(display.renderer, nullptr);
    SDL_RenderSetClipRect(display.renderer, nullptr);
    SDL_GetRendererOutputSize(display.renderer, &display.outputWidth, &display.outputHeight);
    const SDL_FRect box = LetterBox(display.outputWidth, display.outputHeight);
    // Each of these is a pass over the whole window, which a software GL pays for in full
    // every frame: the bars are cleared only where the picture leaves some, and a picture
    // shown pixel for pixel is copied without filtering (it would give the same pixels).
    if (detail::LetterBoxLeavesBars(display.outputWidth, display.outputHeight)) {
        SDL_SetRenderDrawColor(display.renderer, 0, 0, 0, 255);
        SDL_RenderClear(display.renderer);
    }
    SDL_SetTextureScaleMode(
        display.backBuffer,
        detail::LetterBoxIsPixelForPixel(display.outputWidth, display.outputHeight)
            ? SDL_ScaleModeNearest
            : SDL_ScaleModeLinear);
    SDL_RenderCopyF(display.renderer, display.backBuffer, nullptr, &box);
    SDL_RenderPresent(display.renderer);
    detail::SelectBackBuffer();
#ifndef __EMSCRIPTEN__
    // A page's frames come at the display's rate already, and a page must never sleep.
    if (!display.vsync) {
        PaceFlip();
    }
#endif
}

void PumpEvents() {
    if (!display.started) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                RequestQuit();
                break;
            case SDL_DROPFILE:
                if (event.drop.file != nullptr) {
                    DropFile(event.drop.file);
                    SDL_free(event.drop.file);
                }
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    RequestQuit();
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    LoseFocus();
                } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
                           !display.fullscreen && display.window &&
                           (SDL_GetWindowFlags(display.window) & SDL_WINDOW_FULLSCREEN) == 0) {
                    display.windowedWidth = event.window.data1;
                    display.windowedHeight = event.window.data2;
                }
                break;
            case SDL_KEYDOWN: {
                const SDL_Keycode key = event.key.keysym.sym;
                if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) &&
                    (event.key.keysym.mod & KMOD_ALT)) {
                    if (!event.key.repeat) {
                        ToggleFullscreen();
                    }
                    break;
                }
                if (const int c = ControlCharacter(key)) {
                    TypeChar(c);
                }
                if (!event.key.repeat) {
                    if (const int code = GameKeyCode(key)) {
                        PressDeviceKey(code);
                    }
                    if (key == SDLK_TAB && (event.key.keysym.mod & KMOD_SHIFT)) {
                        PressKey(KeyBackTab);
                        ReleaseKey(KeyBackTab);
                    }
                }
                break;
            }
            case SDL_KEYUP:
                if (const int code = GameKeyCode(event.key.keysym.sym)) {
                    ReleaseDeviceKey(code);
                }
                break;
            case SDL_TEXTINPUT:
                TypeUtf8(event.text.text);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (const int b = GameButton(event.button.button)) {
                    int gx = 0;
                    int gy = 0;
                    WindowToGame(event.button.x, event.button.y, gx, gy);
                    MoveMouse(gx, gy);
                    PressMouse(b);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (const int b = GameButton(event.button.button)) {
                    ReleaseMouse(b);
                }
                break;
            case SDL_MOUSEWHEEL: {
                const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED
                                        ? -event.wheel.y
                                        : event.wheel.y;
                const int code = notches > 0 ? KeyWheelUp : KeyWheelDown;
                for (int n = 0; n < (notches > 0 ? notches : -notches); ++n) {
                    PressKey(code);
                    ReleaseKey(code);
                }
                break;
            }
            case SDL_MOUSEMOTION: {
                int gx = 0;
                int gy = 0;
                WindowToGame(event.motion.x, event.motion.y, gx, gy);
                MoveMouse(gx, gy);
                break;
            }
            default:
                detail::HandleGamepadEvent(event);
                break;
        }
    }
}

namespace {
std::vector<std::string> droppedFiles;
}  // namespace

void DropFile(const std::string& path) {
    // A flood of drops is not a player's: a few are kept, the rest let go.
    if (droppedFiles.size() < 16) {
        droppedFiles.push_back(path);
    }
}

std::vector<std::string> TakeDroppedFiles() {
    std::vector<std::string> taken;
    taken.swap(droppedFiles);
    return taken;
}

void ShowSystemPointer(bool show) {
    if (display.videoStarted) {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
}

void ToggleFullscreen() {
#ifdef __EMSCRIPTEN__
    // The page switches full screen itself, in the key's own event: a browser refuses a
    // request made later, outside the player's gesture.
    return;
#endif
    if (!display.window || display.headless) {
        return;
    }
    SetFullscreen(!display.fullscreen);
}

bool IsFullscreen() {
    return display.fullscreen;
}

void GetWindowedSize(int& width, int& height) {
    width = display.windowedWidth;
    height = display.windowedHeight;
}

}  // namespace platform
