#include "platform/gamepad.h"

#include <map>

#include "platform/gamepad_events.h"
#include "platform/input.h"

namespace platform {
namespace {

// Past this the stick counts as pushed; it must come back inside the smaller bound to
// count as let go, so a stick resting near the edge does not chatter.
constexpr int StickPress = 16000;
// Readings between the two bounds change nothing: at 13000 a held key stays held, and a free axis
// stays free.
constexpr int StickRelease = 12000;

struct TStickAxis {
    int key = 0;  // the d-pad button this axis holds now, 0 for none
};

// The triggers are axes; past the bound they count as a button held.
struct TTrigger {
    bool down = false;
};

struct TGamepads {
    bool started = false;
    std::map<SDL_JoystickID, SDL_GameController*> open;
    TStickAxis axisX;
    TStickAxis axisY;
    TTrigger left;
    TTrigger right;
};
TGamepads pads;

// The device key of an SDL button, 0 for a button the game has no code for.
int ButtonCode(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadKeyCode(PadA);
        case SDL_CONTROLLER_BUTTON_B:
            return PadKeyCode(PadB);
        case SDL_CONTROLLER_BUTTON_X:
            return PadKeyCode(PadX);
        case SDL_CONTROLLER_BUTTON_Y:
            return PadKeyCode(PadY);
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadKeyCode(PadBack);
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return PadKeyCode(PadGuide);
        case SDL_CONTROLLER_BUTTON_START:
            return PadKeyCode(PadStart);
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadKeyCode(PadLeftStick);
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return PadKeyCode(PadRightStick);
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadKeyCode(PadLeftShoulder);
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadKeyCode(PadRightShoulder);
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadKeyCode(PadUp);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadKeyCode(PadDown);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadKeyCode(PadLeft);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadKeyCode(PadRight);
        default:
            return 0;
    }
}

// The character a game key types when a button presses it, as the keyboard's would; the
// arrows type none.
int KeyCharacter(int key) {
    if (key >= 'A' && key <= 'Z') {
        return key - 'A' + 'a';
    }
    if ((key >= '0' && key <= '9') || key == KeySpace || key == KeyEnter || key == KeyEscape ||
        key == KeyTab || key == KeyBackspace) {
        return key;
    }
    return 0;
}

void PressButton(int code) {
    PressDeviceKey(code, TInputSource::Gamepad);
    if (const int c = KeyCharacter(GetKeyRemap(TInputSource::Gamepad).to[code])) {
        TypeChar(c);
    }
}

void MoveStick(TStickAxis& axis, int value, int negativeKey, int positiveKey) {
    int want = axis.key;
    if (value <= -StickPress) {
        want = negativeKey;
    } else if (value >= StickPress) {
        want = positiveKey;
    } else if (value > -StickRelease && value < StickRelease) {
        want = 0;
    }
    if (want == axis.key) {
        return;
    }
    if (axis.key != 0) {
        ReleaseDeviceKey(axis.key, TInputSource::Gamepad);
    }
    axis.key = want;
    if (want != 0) {
        PressDeviceKey(want, TInputSource::Gamepad);
    }
}

void MoveTrigger(TTrigger& trigger, int value, int code) {
    const bool want = trigger.down ? value > StickRelease : value >= StickPress;
    if (want == trigger.down) {
        return;
    }
    trigger.down = want;
    if (want) {
        PressButton(code);
    } else {
        ReleaseDeviceKey(code, TInputSource::Gamepad);
    }
}

void LetGoOfEverything() {
    ReleaseKeysFrom(TInputSource::Gamepad);
    pads.axisX.key = 0;
    pads.axisY.key = 0;
    pads.left.down = false;
    pads.right.down = false;
}

}  // namespace

int ConnectedGamepads() {
    return static_cast<int>(pads.open.size());
}

namespace detail {

void StartGamepads() {
    if (pads.started) {
        return;
    }
    // Without a game controller subsystem the game simply has no gamepad.
    pads.started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

// Controllers are closed before their subsystem is shut down. Keys are released even if it never
// started.
void StopGamepads() {
    for (auto& entry : pads.open) {
        SDL_GameControllerClose(entry.second);
    }
    pads.open.clear();
    LetGoOfEverything();
    if (pads.started) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        pads.started = false;
    }
}

bool HandleGamepadEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // The event names a device index; an index that no longer opens is ignored.
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
                const SDL_JoystickID id =
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                if (pads.open.count(id) != 0) {
                    SDL_GameControllerClose(pad);  // already open: SDL counts the second open
                } else {
                    pads.open[id] = pad;
                }
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto found = pads.open.find(event.cdevice.which);
            if (found != pads.open.end()) {
                SDL_GameControllerClose(found->second);
                pads.open.erase(found);
            }
            LetGoOfEverything();
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            if (const int code = ButtonCode(event.cbutton.button)) {
                PressButton(code);
            }
            return true;
        case SDL_CONTROLLERBUTTONUP:
            if (const int code = ButtonCode(event.cbutton.button)) {
                ReleaseDeviceKey(code, TInputSource::Gamepad);
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // The stick is the d-pad: it walks by whatever the d-pad is bound to.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                MoveStick(pads.axisX, event.caxis.value, PadKeyCode(PadLeft), PadKeyCode(PadRight));
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                MoveStick(pads.axisY, event.caxis.value, PadKeyCode(PadUp), PadKeyCode(PadDown));
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) {
                MoveTrigger(pads.left, event.caxis.value, PadKeyCode(PadLeftTrigger));
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                MoveTrigger(pads.right, event.caxis.value, PadKeyCode(PadRightTrigger));
            }
            return true;
        default:
            return false;
    }
}

}  // namespace detail
}  // namespace platform
