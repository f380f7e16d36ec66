/*
 * Keeps a single input state that feeders write and the game's queries read. Device keys enter
 * through PressDeviceKey and ReleaseDeviceKey, go through their source's remap and end as game
 * keys in PressKey and ReleaseKey, which can also be called directly. Hits, clicks, focus losses
 * and characters pile up until a query takes them, while held flags follow presses and releases.
 * The remaps and the record of what each device key pressed live outside that state, so saving or
 * restoring it leaves them alone.
 */
#include "platform/input.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <iterator>

namespace platform {

TKeyRemap::TKeyRemap() {
    for (int i = 0; i < KeyCodeCount; ++i) {
        to[i] = static_cast<uint8_t>(i);
    }
}

TKeyRemap TKeyRemap::GamepadDefault() {
    TKeyRemap remap;
    // The constructor mapped each code to itself; zeroing the pad codes first leaves buttons
    // missing from the table below, such as PadGuide, pressing nothing.
    for (int button = 0; button < PadButtonCount; ++button) {
        remap.to[PadKeyCode(button)] = 0;
    }
    const struct {
        int button, key;
    } keys[] = {{PadUp, KeyUpArrow},
                {PadDown, KeyDownArrow},
                {PadLeft, KeyLeftArrow},
                {PadRight, KeyRightArrow},
                {PadA, KeyEnter},
                {PadB, KeyEscape},
                {PadBack, KeyEscape},
                {PadStart, KeySpace},
                {PadY, KeyR},
                {PadX, KeyTab},
                {PadRightShoulder, KeyH}};
    for (const auto& k : keys) {
        remap.to[PadKeyCode(k.button)] = static_cast<uint8_t>(k.key);
    }
    return remap;
}

namespace {
TInputState state;

constexpr int KeyCtrl = 17;

struct TDeviceKeys {
    TKeyRemap remap;
    // The game key each held device key pressed, 0 when it is not held.
    uint8_t pressedAs[KeyCodeCount] = {};
};
// Same order as the indices in Device: keyboard first, gamepad second.
TDeviceKeys devices[2] = {TDeviceKeys{}, TDeviceKeys{TKeyRemap::GamepadDefault()}};

TDeviceKeys& Device(TInputSource source) {
    return devices[source == TInputSource::Keyboard ? 0 : 1];
}

bool ValidKey(int code) { return code >= 0 && code < KeyCodeCount; }
bool ValidButton(int b) { return b >= 1 && b <= 3; }
// Separate bits let two sources share a key: held by both, down is 3; when the gamepad lets go it
// is 1, so KeyDown stays true.
uint8_t SourceBit(TInputSource source) { return source == TInputSource::Keyboard ? 1 : 2; }
}  // namespace

int KeyHit(int code) {
    if (!ValidKey(code)) {
        return 0;
    }
    const int n = state.hits[code];
    state.hits[code] = 0;
    return n;
}

bool KeyDown(int code) { return ValidKey(code) && state.down[code] != 0; }

int GetChar() {
    if (state.chars.empty()) {
        return 0;
    }
    const int c = state.chars.front();
    state.chars.pop_front();
    return c;
}

bool CharWaiting() { return !state.chars.empty(); }

// Leaves pressedAs alone. A key still physically held reads as up until its next press.
void FlushKeys() {
    for (int i = 0; i < KeyCodeCount; ++i) {
        state.hits[i] = 0;
        state.down[i] = 0;
    }
    state.chars.clear();
}

int MouseX() {
    state.mouseRead = true;
    return state.mouseX;
}
int MouseY() {
    state.mouseRead = true;
    return state.mouseY;
}

int MouseHit(int button) {
    if (!ValidButton(button)) {
        return 0;
    }
    const int n = state.mouseHits[button];
    state.mouseHits[button] = 0;
    return n;
}

bool MouseDown(int button) { return ValidButton(button) && state.mouseDown[button]; }

// Drops clicks only; held buttons stay held. Index 0 is unused, as buttons run from 1 to 3.
void FlushMouse() {
    for (int b = 0; b < 4; ++b) {
        state.mouseHits[b] = 0;
    }
}

void PressKey(int code, TInputSource source) {
    if (ValidKey(code)) {
        ++state.hits[code];
        state.down[code] |= SourceBit(source);
    }
}

void ReleaseKey(int code, TInputSource source) {
    if (ValidKey(code)) {
        state.down[code] &= static_cast<uint8_t>(~SourceBit(source));
    }
}

void ReleaseKeysFrom(TInputSource source) {
    for (int i = 0; i < KeyCodeCount; ++i) {
        state.down[i] &= static_cast<uint8_t>(~SourceBit(source));
        Device(source).pressedAs[i] = 0;
    }
}

// Gamepad keys stay held, and hits and clicks already counted remain to be read.
void LoseFocus() {
    ++state.focusLost;
    ReleaseKeysFrom(TInputSource::Keyboard);
    for (int b = 0; b < 4; ++b) {
        state.mouseDown[b] = false;
    }
}

int FocusLost() {
    const int n = state.focusLost;
    state.focusLost = 0;
    return n;
}

void TypeChar(int ch) {
    // 0 is kept out because GetChar returns it for an empty queue.
    if (ch > 0 && ch < 256) {
        state.chars.push_back(ch);
    }
}

void MoveMouse(int x, int y) {
    state.mouseX = x;
    state.mouseY = y;
}

void PressMouse(int button) {
    if (ValidButton(button)) {
        ++state.mouseHits[button];
        state.mouseDown[button] = true;
    }
}

void ReleaseMouse(int button) {
    if (ValidButton(button)) {
        state.mouseDown[button] = false;
    }
}

void SetKeyRemap(TInputSource source, const TKeyRemap& remap) {
    Device(source).remap = remap;
}

const TKeyRemap& GetKeyRemap(TInputSource source) {
    return Device(source).remap;
}

void PressDeviceKey(int code, TInputSource source) {
    if (!ValidKey(code)) {
        return;
    }
    TDeviceKeys& device = Device(source);
    // Tests the game key 17, after remapping. Ctrl itself is excluded so that a repeated press of
    // it still goes through the remap.
    const bool ctrl = source == TInputSource::Keyboard && code != KeyCtrl && KeyDown(KeyCtrl);
    const int to = ctrl ? code : device.remap.to[code];
    // A repeated press may map differently. With 65 remapped to 37, holding it and then adding
    // Ctrl turns the next press into 65; 37 must be released here, since pressedAs remembers one
    // key and would lose it.
    if (device.pressedAs[code] != 0 && device.pressedAs[code] != to) {
        ReleaseKey(device.pressedAs[code], source);
    }
    device.pressedAs[code] = static_cast<uint8_t>(to);
    // Code 0 is no key: a device key mapped to it does nothing.
    if (to != 0) {
        PressKey(to, source);
    }
}

void ReleaseDeviceKey(int code, TInputSource source) {
    if (!ValidKey(code)) {
        return;
    }
    TDeviceKeys& device = Device(source);
    // With no press on record, the current remap decides; clearing a bit that is not set changes
    // nothing.
    const int as = device.pressedAs[code] != 0 ? device.pressedAs[code] : device.remap.to[code];
    device.pressedAs[code] = 0;
    if (as != 0) {
        ReleaseKey(as, source);
    }
}

void ResetInput() {
    state = TInputState();
    for (TDeviceKeys& device : devices) {
        std::fill(std::begin(device.pressedAs), std::end(device.pressedAs), 0);
    }
}

TInputState SaveInput() { return state; }

void RestoreInput(const TInputState& saved) { state = saved; }

}  // namespace platform
