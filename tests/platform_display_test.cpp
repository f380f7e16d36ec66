/*
 * Pushes made-up SDL events into SDL's own queue and checks what the platform layer then reports
 * about keys, typed characters, the mouse and quitting. Nothing is expected to change until
 * PumpEvents has run, so each of these tests pushes, pumps, then polls. Input and the quit request
 * are state that outlives a single test, which is why the fixture resets both before and after.
 * The later tests open and close a headless display, or call the letter-box and renderer decisions
 * directly with tables of sizes and driver names, so those need no real screen.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/input.h"
#include "platform/program.h"
#include "platform/render_context.h"
#include "test_support.h"

namespace {

// The event pump is fed with the same events the desktop would send.
class EventPump : public test_support::THeadlessDisplayTest {
  protected:
    // The base class goes first because pumping needs the display it sets up. The second
    // ResetInput drops whatever the opening events left behind; otherwise a stray key or click
    // could be counted in a test's hits.
    void SetUp() override {
        THeadlessDisplayTest::SetUp();
        platform::ResetInput();
        platform::ResetQuitRequest();
        platform::PumpEvents();  // whatever the window sent on opening
        platform::ResetInput();
    }
    void TearDown() override {
        platform::ResetInput();
        platform::ResetQuitRequest();
        THeadlessDisplayTest::TearDown();
    }
    // SDL_PushEvent copies the event, so a local one is enough. It is zeroed first so that fields
    // not set here hold no leftovers.
    static void Key(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    // Takes UTF-8, as SDL delivers typed text. SDL_strlcpy cuts a string that is too long for the
    // event's fixed array and still ends it with a null.
    static void Text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        SDL_PushEvent(&e);
    }
    static void Button(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
};

TEST_F(EventPump, ClosingTheWindowOrQuittingAsksTheGameToEnd) {
    for (const bool viaWindow : {false, true}) {
        platform::ResetQuitRequest();
        SDL_Event e{};
        if (viaWindow) {
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_CLOSE;
        } else {
            e.type = SDL_QUIT;
        }
        SDL_PushEvent(&e);
        // Pushing only queues the event; the request must appear through the pump.
        EXPECT_FALSE(platform::IsQuitRequested());
        platform::PumpEvents();
        EXPECT_TRUE(platform::IsQuitRequested()) << (viaWindow ? "close button" : "quit request");
    }
}

TEST_F(EventPump, KeysMapToTheGamesCodes) {
    struct Case {
        SDL_Keycode key;
        int code;
    };
    // Letters map to their capital's code whatever the shift state: SDLK_r is 114 but is expected
    // as 82, 'R'. Both Enter keys share 13.
    const std::vector<Case> cases = {
        {SDLK_ESCAPE, 27},   {SDLK_SPACE, 32},    {SDLK_LEFT, 37}, {SDLK_UP, 38},
        {SDLK_RIGHT, 39},    {SDLK_DOWN, 40},     {SDLK_r, 82},    {SDLK_a, 65},
        {SDLK_z, 90},        {SDLK_0, 48},        {SDLK_9, 57},    {SDLK_RETURN, 13},
        {SDLK_KP_ENTER, 13}, {SDLK_BACKSPACE, 8},
    };
    for (const Case& c : cases) {
        Key(SDL_KEYDOWN, c.key);
        Key(SDL_KEYDOWN, c.key, KMOD_NONE, true);  // auto-repeat is not another hit
        platform::PumpEvents();
        EXPECT_TRUE(platform::KeyDown(c.code)) << c.code;
        // Reading the hits also clears them, so the second read gives 0 although the key is still
        // down.
        EXPECT_EQ(platform::KeyHit(c.code), 1) << c.code;
        EXPECT_EQ(platform::KeyHit(c.code), 0) << c.code;
        Key(SDL_KEYUP, c.key);
        platform::PumpEvents();
        EXPECT_FALSE(platform::KeyDown(c.code)) << c.code;
    }
}

// Enter and Escape arrive as key events, not as text, yet must be queued as characters 13 and 27,
// in order with the text around them.
TEST_F(EventPump, TypedCharactersAreLatin1AndArrowsTypeNothing) {
    Key(SDL_KEYDOWN, SDLK_LEFT);
    Key(SDL_KEYDOWN, SDLK_DOWN);
    Text("a");
    // The two bytes decode as (3 << 6) + 41 = 233.
    Text("\xC3\xA9");  // e acute: Latin-1 233
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // last escape.
    Text(
        "\xE2\x82\xAC"
        "b");  // the euro sign has no Latin-1 code and is dropped
    Key(SDL_KEYDOWN, SDLK_RETURN);
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    platform::PumpEvents();
    std::vector<int> typed;
    while (platform::CharWaiting()) {
        typed.push_back(platform::GetChar());
    }
    EXPECT_EQ(typed, (std::vector<int>{'a', 233, 'b', 13, 27}));
}

TEST_F(EventPump, AltEnterTogglesTheWindowInsteadOfPressingEnter) {
    Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    platform::PumpEvents();
    EXPECT_EQ(platform::KeyHit(platform::KeyEnter), 0);
    EXPECT_FALSE(platform::CharWaiting());
}

TEST_F(EventPump, MouseClicksAndPositionsInGameCoordinates) {
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 200);
    platform::PumpEvents();
    EXPECT_EQ(platform::MouseX(), 300);
    EXPECT_EQ(platform::MouseY(), 200);
    EXPECT_TRUE(platform::MouseDown(1));
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 300, 200);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 310, 200);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 310, 200);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 310, 200);
    platform::PumpEvents();
    // Two presses, one from before the previous pump and one after it: hits add up across pumps
    // until they are read.
    EXPECT_EQ(platform::MouseHit(1), 2);
    EXPECT_EQ(platform::MouseHit(1), 0);
    // The right button is 2 here, while SDL numbers it 3.
    EXPECT_EQ(platform::MouseHit(2), 1);
    EXPECT_FALSE(platform::MouseDown(1));
}

// The second round shows that closing leaves nothing behind that stops a new display from opening.
TEST(Display, HeadlessDisplayOpensClosesAndReopens) {
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(platform::OpenDisplay(platform::TDisplayOptions{.headless = true}));
        EXPECT_TRUE(platform::IsDisplayOpen());
        EXPECT_TRUE(platform::IsHeadless());
        EXPECT_FALSE(platform::IsFullscreen());
        platform::ShowSystemPointer(false);
        platform::Flip();
        platform::CloseDisplay();
        EXPECT_FALSE(platform::IsDisplayOpen());
    }
    platform::Flip();  // with no display: nothing to do, and no crash
    platform::PumpEvents();
}

}  // namespace

namespace {

// Window points are first scaled to output pixels, then the bar is taken off and the rest divided
// by the picture's scale. For 1280 x 1024 the scale is 1.25, so y 991 gives (991 - 32) / 1.25 =
// 767.2, cut to 767. A point on a bar is held at the picture's edge: y 5 would be negative and
// becomes 0.
TEST(Display, MousePositionsAreLetterBoxedIntoGameCoordinates) {
    struct Case {
        const char* name;
        int windowW, windowH, outputW, outputH, wx, wy, gx, gy;
    };
    const std::vector<Case> cases = {
        {"same size", 1024, 768, 1024, 768, 300, 200, 300, 200},
        {"4:3 doubled", 2048, 1536, 2048, 1536, 1023, 767, 511, 383},
        // 5:4 screen: bars above and below, 32 pixels each at scale 1.25.
        {"5:4 centre", 1280, 1024, 1280, 1024, 640, 512, 512, 384},
        {"5:4 on the top bar", 1280, 1024, 1280, 1024, 10, 5, 8, 0},
        {"5:4 bottom right", 1280, 1024, 1280, 1024, 1279, 991, 1023, 767},
        // Wide window: bars left and right.
        {"wide window", 1200, 500, 1200, 500, 600, 250, 512, 384},
        {"wide window, left bar", 1200, 500, 1200, 500, 100, 250, 0, 384},
        // High-density output: twice the pixels of the window's points.
        {"high density", 1024, 768, 2048, 1536, 512, 384, 512, 384},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a result that was never written fails.
        int gx = -1;
        int gy = -1;
        platform::detail::WindowToGame(c.wx, c.wy, c.windowW, c.windowH, c.outputW, c.outputH, gx,
                                       gy);
        EXPECT_EQ(gx, c.gx) << c.name;
        EXPECT_EQ(gy, c.gy) << c.name;
    }
}

// Flip skips the clear and the filtering only where they could not change a pixel.
TEST(Display, FlipClearsBarsAndFiltersOnlyWhereThePictureNeedsIt) {
    struct Case {
        const char* name;
        int outputW, outputH;
        bool bars, pixelForPixel;
    };
    // Bars appear when the output's shape is not 4:3: 1280 x 960 fills exactly, 1280 x 1024 does
    // not. The last case has scale 1 but still has bars, and counts as not pixel for pixel.
    const Case cases[] = {
        {"the game's own size", 1024, 768, false, true},
        {"4:3 scaled up", 1280, 960, false, false},
        {"4:3 scaled down", 800, 600, false, false},
        {"5:4: bars above and below", 1280, 1024, true, false},
        {"wide: bars left and right", 1920, 1080, true, false},
        {"wider than the game, as tall", 1100, 768, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::detail::LetterBoxLeavesBars(c.outputW, c.outputH), c.bars) << c.name;
        EXPECT_EQ(platform::detail::LetterBoxIsPixelForPixel(c.outputW, c.outputH),
                  c.pixelForPixel)
            << c.name;
    }
}

}  // namespace

// Plain X is chosen only where it is known to be cheaper and to work: the X11 driver with a
// GL that draws on the processor, and the user's own choice of renderer or framebuffer
// left alone. Wayland, the dummy driver and a GPU's GL keep SDL's renderer.
TEST(Display, PlainXOnlyReplacesAGlOnTheProcessorUnderX) {
    // Either string may be null: gl when the renderer is not GL, driver when there is none. Both
    // must give false, without being read as text.
    struct TCase {
        const char* name;
        const char* driver;
        const char* gl;
        bool userChose;
        bool plainX;
    };
    const std::vector<TCase> cases = {
        {"llvmpipe under X", "x11", "llvmpipe (LLVM 15.0.6, 256 bits)", false, true},
        {"softpipe under X", "x11", "softpipe", false, true},
        {"the classic software rasterizer", "x11", "Software Rasterizer", false, true},
        {"the user's own choice", "x11", "llvmpipe (LLVM 15.0.6, 256 bits)", true, false},
        {"a GPU", "x11", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false, false},
        {"a renderer without GL", "x11", nullptr, false, false},
        {"Wayland", "wayland", "llvmpipe (LLVM 15.0.6, 256 bits)", false, false},
        {"the dummy driver", "dummy", nullptr, false, false},
        {"no driver", nullptr, nullptr, false, false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(platform::detail::WantsPlainX(c.driver, c.gl, c.userChose), c.plainX) << c.name;
    }
}
