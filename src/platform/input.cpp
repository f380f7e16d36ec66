#include "platform/input.h"

#include <deque>

namespace platform {
namespace {
TInputState state;

bool ValidKey(int code) { return code >= 0 && code < KeyCodeCount; }
bool ValidButton(int b) { return b >= 1 && b <= 3; }
}  // namespace

int KeyHit(int code) {
    if (!ValidKey(code)) {
        return 0;
    }
    const int n = state.hits[code];
    state.hits[code] = 0;
    return n;
}

bool KeyDown(int code) { return ValidKey(code) && state.down[code]; }

int GetChar() {
    if (state.chars.empty()) {
        return 0;
    }
    const int c = state.chars.front();
    state.chars.pop_front();
    return c;
}

bool CharWaiting() { return !state.chars.empty(); }

void FlushKeys() {
    for (int i = 0; i < KeyCodeCount; ++i) {
        state.hits[i] = 0;
        state.down[i] = false;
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

void FlushMouse() {
    for (int b = 0; b < 4; ++b) {
        state.mouseHits[b] = 0;
    }
}

void PressKey(int code) {
    if (ValidKey(code)) {
        ++state.hits[code];
        state.down[code] = true;
    }
}

void ReleaseKey(int code) {
    if (ValidKey(code)) {
        state.down[code] = false;
    }
}

void TypeChar(int ch) {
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

TInputState SaveInput() { return state; }

void RestoreInput(const TInputState& saved) { state = saved; }

}  // namespace platform
