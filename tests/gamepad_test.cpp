#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "app_fixture.h"
#include "platform/display.h"
#include "platform/gamepad.h"
#include "platform/input.h"
#include "rules/player.h"
#include "test_support.h"

namespace {

using namespace platform;

void PadButton(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

void PadAxis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    SDL_PushEvent(&e);
}

// Gamepad events go into the event queue as a device would send them; no device is needed.
class GamepadEvents : public test_support::THeadlessDisplayTest {
  protected:
    void SetUp() override {
        THeadlessDisplayTest::SetUp();
        PumpEvents();
        ResetInput();
    }
    void TearDown() override {
        ResetInput();
        THeadlessDisplayTest::TearDown();
    }
};

TEST_F(GamepadEvents, ButtonsPressTheGamesKeysAndTypeTheirCharacters) {
    struct TCase {
        Uint8 button;
        int key;
        int character;
    };
    const std::vector<TCase> cases = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyUpArrow, 0},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyRightArrow, 0},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyDownArrow, 0},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyLeftArrow, 0},
        {SDL_CONTROLLER_BUTTON_A, KeyEnter, 13},
        {SDL_CONTROLLER_BUTTON_B, KeyEscape, 27},
        {SDL_CONTROLLER_BUTTON_BACK, KeyEscape, 27},
        {SDL_CONTROLLER_BUTTON_START, KeySpace, ' '},
        {SDL_CONTROLLER_BUTTON_Y, KeyR, 'r'},
        {SDL_CONTROLLER_BUTTON_X, KeyTab, 9},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.key);
        PadButton(c.button, true);
        PumpEvents();
        EXPECT_TRUE(KeyDown(c.key));
        EXPECT_EQ(KeyHit(c.key), 1);
        EXPECT_EQ(GetChar(), c.character);
        PadButton(c.button, false);
        PumpEvents();
        EXPECT_FALSE(KeyDown(c.key));
        EXPECT_EQ(KeyHit(c.key), 0);
    }
    // A button the game has no use for presses nothing.
    PadButton(SDL_CONTROLLER_BUTTON_LEFTSTICK, true);
    PumpEvents();
    for (int code = 0; code < KeyCodeCount; ++code) {
        EXPECT_FALSE(KeyDown(code)) << code;
    }
}

TEST_F(GamepadEvents, TheLeftStickHoldsAnArrowWithoutChatteringNearItsEdge) {
    PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
    PumpEvents();
    EXPECT_TRUE(KeyDown(KeyRightArrow));
    EXPECT_EQ(KeyHit(KeyRightArrow), 1);
    // Wobbling between the two bounds neither lets go nor presses again.
    for (Sint16 v : {14000, 17000, 13000, 20000}) {
        PadAxis(SDL_CONTROLLER_AXIS_LEFTX, v);
    }
    PumpEvents();
    EXPECT_TRUE(KeyDown(KeyRightArrow));
    EXPECT_EQ(KeyHit(KeyRightArrow), 0);
    // Straight across to the other side: right is let go, left is pressed.
    PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    PumpEvents();
    EXPECT_FALSE(KeyDown(KeyRightArrow));
    EXPECT_TRUE(KeyDown(KeyLeftArrow));
    PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 1000);
    PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    PumpEvents();
    EXPECT_FALSE(KeyDown(KeyLeftArrow));
    EXPECT_TRUE(KeyDown(KeyUpArrow));
    // The right stick walks nobody.
    PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    PumpEvents();
    EXPECT_FALSE(KeyDown(KeyRightArrow));
}

TEST_F(GamepadEvents, AKeyHeldOnBothTheKeyboardAndThePadStaysDownUntilBothLetGo) {
    PressKey(KeyLeftArrow);
    PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    PumpEvents();
    PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    PumpEvents();
    EXPECT_TRUE(KeyDown(KeyLeftArrow));
    ReleaseKey(KeyLeftArrow);
    EXPECT_FALSE(KeyDown(KeyLeftArrow));
}

TEST_F(GamepadEvents, APadPluggedInWhilePlayingWorksAtOnceAndUnpluggingLetsGo) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    PumpEvents();
    ASSERT_EQ(ConnectedGamepads(), 1);

    // Its buttons count at once (fed as events: SDL's virtual pads report no button
    // presses without a device driver behind them).
    PadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    PumpEvents();
    EXPECT_TRUE(KeyDown(KeyRightArrow));

    SDL_JoystickDetachVirtual(index);
    PumpEvents();
    EXPECT_EQ(ConnectedGamepads(), 0);
    EXPECT_FALSE(KeyDown(KeyRightArrow));
}

class GamepadPlay : public app_fixture::TAppTest {};

TEST_F(GamepadPlay, TheDpadWalksWithTheArrowKeysTimingAndStartPauses) {
    WriteLevels({app_fixture::LevelBytes(
        "Room", {"##########", "#@.......#", "#........#", "#.......X#", "##########"})});
    ASSERT_TRUE(platform::InitPlatform());
    PumpEvents();
    ResetInput();
    Play();
    // Held through the event pump, as the arrow-key test holds Right: a tap at once, then a
    // repeat once more than 150 ms have passed from the frame after it.
    PadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    std::vector<int> columns;
    for (int i = 0; i < 12; ++i) {
        PumpEvents();
        Frame();
        columns.push_back(Player().GetColumn());
    }
    EXPECT_EQ(columns, (std::vector<int>{2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4}));
    PadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    PadButton(SDL_CONTROLLER_BUTTON_START, true);
    PumpEvents();
    Frame();
    EXPECT_EQ(Player().GetPaused(), 1);
}

}  // namespace
