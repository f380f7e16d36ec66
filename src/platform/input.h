#pragma once
// Keyboard and mouse as the game sees them. Key codes are the game's virtual key codes:
// 27 Escape, 32 Space, 37 Left, 38 Up, 39 Right, 40 Down, 13 Enter, 8 Backspace, 9 Tab,
// 16 Shift, 33..36 Page Up, Page Down, End, Home, 48..57 digits and 65..90 letters (upper-case code for either case).
// The display's event pump feeds this state; tests and the headless runner feed it directly.
// A gamepad feeds the same keys (platform/gamepad.h), so every screen that answers the
// keyboard answers the gamepad too.
#include <cstdint>
#include <deque>

namespace platform {

enum TKeyCode : int {
    KeyBackspace = 8,
    KeyTab = 9,
    KeyEnter = 13,
    KeyShift = 16,
    KeyEscape = 27,
    KeySpace = 32,
    KeyPageUp = 33,
    KeyPageDown = 34,
    KeyEnd = 35,
    KeyHome = 36,
    KeyLeftArrow = 37,
    KeyUpArrow = 38,
    KeyRightArrow = 39,
    KeyDownArrow = 40,
    KeyF = 70,
    KeyH = 72,
    KeyR = 82,
    // Shift+Tab, told apart when it is pressed: by the time a frame reads the keys, a quick
    // Shift+Tab has often let go of Shift already.
    KeyBackTab = 254,
    // The mouse wheel turned a notch away from the player (up) or towards them (down): a
    // hit each, so that a screen reads the wheel as it reads a key.
    KeyWheelUp = 252,
    KeyWheelDown = 253,
};
constexpr int KeyCodeCount = 256;

// The gamepad's buttons as device keys (platform/gamepad.h): codes of their own, which the
// gamepad's remap turns into the game's keys (by default the ones gamepad.h lists).
enum TPadButton : int {
    PadA,
    PadB,
    PadX,
    PadY,
    PadBack,
    PadGuide,
    PadStart,
    PadLeftStick,
    PadRightStick,
    PadLeftShoulder,
    PadRightShoulder,
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
    PadLeftTrigger,
    PadRightTrigger,
    PadButtonCount
};
constexpr int KeyPadFirst = 224;
constexpr int PadKeyCode(int button) {
    return KeyPadFirst + button;
}

// Hits of the key since the last query of this key; the query resets the count.
int KeyHit(int code);
// True while the key is held.
bool KeyDown(int code);
// The next typed character (Latin-1, 1..255), or 0 when none is waiting. Arrow keys
// never feed this queue.
int GetChar();
// True when a typed character is waiting (does not take it).
bool CharWaiting();
// Forgets every key hit, held key and typed character.
void FlushKeys();

// Mouse position in game coordinates (0..1023, 0..767).
int MouseX();
int MouseY();
// Clicks of a mouse button (1 left, 2 right, 3 middle) since the last query of it.
int MouseHit(int button);
bool MouseDown(int button);
void FlushMouse();

// Who holds a key: a key held on the keyboard and on the gamepad at once stays down until
// both let go.
enum class TInputSource { Keyboard, Gamepad };

// Feeding the state (event pump, tests, headless runner).
void PressKey(int code, TInputSource source = TInputSource::Keyboard);  // a hit, and held
void ReleaseKey(int code, TInputSource source = TInputSource::Keyboard);  // no longer held
// Lets go of every key that source holds (a gamepad unplugged, the window left).
void ReleaseKeysFrom(TInputSource source);
void TypeChar(int ch);
void MoveMouse(int x, int y);
void PressMouse(int button);  // a click, and the button is held
void ReleaseMouse(int button);
// The game's window lost the keyboard focus: counted like a key hit, and every held key
// is let go, since its release will go to another window.
void LoseFocus();
// Focus losses since the last query; the query resets the count.
int FocusLost();

// A device's keys as the game reads them. The keyboard and the gamepad press device keys
// (the gamepad's buttons have codes of their own, platform/gamepad.h); a remap, set for each
// source by the application, says which game key each device key presses. Without one a
// keyboard key presses itself. A key is let go as the key it pressed, even when the remap
// changed while it was held. While Ctrl is held the keyboard's keys press themselves, so
// that Ctrl combinations keep their letters whatever the letters were rebound to.
struct TKeyRemap {
    uint8_t to[KeyCodeCount];
    // Every key presses itself.
    TKeyRemap();
    // The gamepad's buttons press the keys gamepad.h lists, the others nothing the game reads.
    static TKeyRemap GamepadDefault();
};
void SetKeyRemap(TInputSource source, const TKeyRemap& remap);
const TKeyRemap& GetKeyRemap(TInputSource source);
void PressDeviceKey(int code, TInputSource source = TInputSource::Keyboard);
void ReleaseDeviceKey(int code, TInputSource source = TInputSource::Keyboard);

// Everything back to the state at start-up (the remaps are left as they are).
void ResetInput();

// The whole input state as a value: replays diff it to learn what one frame brought, and
// swap it out so that recorded input, not the devices, reaches the game while watching.
struct TInputState {
    int hits[KeyCodeCount] = {};
    uint8_t down[KeyCodeCount] = {};  // one bit per source
    int focusLost = 0;
    std::deque<int> chars;
    int mouseX = 0;
    int mouseY = 0;
    int mouseHits[4] = {};
    bool mouseDown[4] = {};
    // Set whenever the game asks where the mouse is; cleared by whoever wants to know.
    bool mouseRead = false;
};
TInputState SaveInput();
void RestoreInput(const TInputState& saved);

}  // namespace platform
