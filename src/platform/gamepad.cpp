#include "platform/gamepad.h"

#include <map>

#include "platform/gamepad_events.h"
#include "platform/input.h"

namespace platform {
namespace {

// Past this the stick counts as pushed; it must come back inside the smaller bound to
// count as let go, so a stick resting near the edge does not chatter.
constexpr int StickPress = 16000;
constexpr int StickRelease = 12000;

struct TStickAxis {
    int key = 0;  // the arrow key this axis holds now, 0 for none
};

struct TGamepads {
    bool started = false;
    std::map<SDL_JoystickID, SDL_GameController*> open;
    TStickAxis axisX;
    TStickAxis axisY;
};
TGamepads pads;

struct TButtonKey {
    int key;
    int character;
};

TButtonKey ButtonKey(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return {KeyUpArrow, 0};
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return {KeyDownArrow, 0};
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return {KeyLeftArrow, 0};
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return {KeyRightArrow, 0};
        case SDL_CONTROLLER_BUTTON_A:
            return {KeyEnter, 13};
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            return {KeyEscape, 27};
        case SDL_CONTROLLER_BUTTON_START:
            return {KeySpace, ' '};
        case SDL_CONTROLLER_BUTTON_Y:
            return {KeyR, 'r'};
        case SDL_CONTROLLER_BUTTON_X:
            return {KeyTab, 9};
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return {KeyH, 'h'};
        default:
            return {0, 0};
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
        ReleaseKey(axis.key, TInputSource::Gamepad);
    }
    axis.key = want;
    if (want != 0) {
        PressKey(want, TInputSource::Gamepad);
    }
}

void LetGoOfEverything() {
    ReleaseKeysFrom(TInputSource::Gamepad);
    pads.axisX.key = 0;
    pads.axisY.key = 0;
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
        case SDL_CONTROLLERBUTTONDOWN: {
            const TButtonKey mapped = ButtonKey(event.cbutton.button);
            if (mapped.key != 0) {
                PressKey(mapped.key, TInputSource::Gamepad);
                if (mapped.character != 0) {
                    TypeChar(mapped.character);
                }
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONUP: {
            const TButtonKey mapped = ButtonKey(event.cbutton.button);
            if (mapped.key != 0) {
                ReleaseKey(mapped.key, TInputSource::Gamepad);
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                MoveStick(pads.axisX, event.caxis.value, KeyLeftArrow, KeyRightArrow);
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                MoveStick(pads.axisY, event.caxis.value, KeyUpArrow, KeyDownArrow);
            }
            return true;
        default:
            return false;
    }
}

}  // namespace detail
}  // namespace platform
