/*
 * Keeps one shared input state that the feeding calls change and the game's queries read. Presses
 * are counted apart from what is held, so a key pressed and let go between two queries is still
 * seen. Hit, character and focus queries take what they return; the held and position queries
 * leave the state alone.
 */
#include "platform/input.h"

#include <cstdint>
#include <deque>

namespace platform {
namespace {
struct TInputState {
    int hits[KeyCodeCount] = {};
    uint8_t down[KeyCodeCount] = {};  // one bit per source
    int focusLost = 0;
    std::deque<int> chars;
    int mouseX = 0;
    int mouseY = 0;
    int mouseHits[4] = {};
    bool mouseDown[4] = {};
};
TInputState state;

bool ValidKey(int code) { return code >= 0 && code < KeyCodeCount; }
bool ValidButton(int b) { return b >= 1 && b <= 3; }
// Each source has its own bit in down. With both holding a key the value is 3; the keyboard
// letting go leaves 2, so KeyDown stays true.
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

// A key still physically held reads as up until its next PressKey. Mouse state and the focus count
// are kept.
void FlushKeys() {
    for (int i = 0; i < KeyCodeCount; ++i) {
        state.hits[i] = 0;
        state.down[i] = 0;
    }
    state.chars.clear();
}

int MouseX() { return state.mouseX; }
int MouseY() { return state.mouseY; }

int MouseHit(int button) {
    if (!ValidButton(button)) {
        return 0;
    }
    const int n = state.mouseHits[button];
    state.mouseHits[button] = 0;
    return n;
}

bool MouseDown(int button) { return ValidButton(button) && state.mouseDown[button]; }

// Only the click counts go; a button that is held stays held.
void FlushMouse() {
    for (int b = 0; b < 4; ++b) {
        state.mouseHits[b] = 0;
    }
}

void PressKey(int code, TInputSource source) {
    if (ValidKey(code)) {
        // Counts every call, even for a key already down, so repeated presses fed in add up.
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
    }
}

// Keys held by the gamepad stay down, and hits and typed characters not yet read are kept.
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
    // Zero is kept out because GetChar returns it for an empty queue.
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

void ResetInput() { state = TInputState(); }

}  // namespace platform
