#pragma once
// The keys and gamepad buttons the player chose for play and for the editor. Every action
// has a default key (the one the game always had); the game reads that default key, and
// a remap (platform/input.h) makes the chosen key press it. So the code of play and the
// editor, the replays and the scripts all speak of the default keys, whatever the player
// chose. The menus read their keys unmapped: Enter, Escape, Tab and the arrows always work
// there, and Enter, Escape and Tab keep their meaning in play too (they answer questions and
// work the command drawer).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input.h"

enum class TKeyContext { Play, Editor };

// The numbers are stored in the settings file: new actions go at the end.
enum class TAction : uint8_t {
    WalkUp = 1,
    WalkDown,
    WalkLeft,
    WalkRight,
    Pause,
    Restart,
    Fast,
    Rewind,
    Step,
    Menu,
    EditBrush,
    EditRectangle,
    EditPick,
    EditLink,
    EditProperties,
    EditRename,
    EditChecks,
    EditZoomOut,
    EditZoomIn,
    EditErase,
    EditPlayTest,
    EditKeep,
    EditAddToSet,
    EditKeyList,
    Hint,
};
constexpr int ActionCount = 25;
// No gamepad button (the shoulders and triggers are free by default).
constexpr int NoPadButton = 255;

struct TActionInfo {
    TAction action;
    TKeyContext context;
    const char* name;  // as the options page shows it
    int defaultKey;
    int defaultPad;  // a platform::TPadButton, or NoPadButton
};
// Every action, in the order the options page lists them.
const std::vector<TActionInfo>& AllActions();
const TActionInfo& InfoOf(TAction action);

// A key's name as the rims, the help and the options page write it ("SPACE", "W", "F5").
std::string KeyName(int code);
std::string PadButtonName(int button);
// True when a key can be bound at all (a key the keyboard sends, not Shift, Ctrl or Alt).
bool BindableKey(int code);

class TKeyBindings {
  public:
    // Every action on its default key and button.
    TKeyBindings();

    int GetKey(TAction action) const { return keys[Index(action)]; }
    int GetPad(TAction action) const { return pads[Index(action)]; }
    bool IsDefault() const;

    // Binds the key, or says why not: "" when done. A key already bound to another action
    // of the same context is refused, and so are Enter, Escape and Tab for anything but the
    // action they stand for.
    std::string SetKey(TAction action, int code);
    std::string SetPad(TAction action, int button);
    void ResetToDefaults() { *this = TKeyBindings(); }

    // What the devices press in a context: the chosen key presses the action's default key,
    // and a default key now bound elsewhere presses nothing (Enter, Escape and Tab always
    // press themselves).
    platform::TKeyRemap KeyboardRemap(TKeyContext context) const;
    platform::TKeyRemap GamepadRemap(TKeyContext context) const;

    // The stored form: (action, key, pad) for each action that differs from its default.
    // Bytes that make no sense (an unknown action, a key that cannot be bound) are ignored;
    // a list (play's or the editor's) whose keys clash, or that gives a menu key away, keeps
    // its defaults.
    std::vector<uint8_t> Encode() const;
    void Decode(const std::vector<uint8_t>& triples);

  private:
    static int Index(TAction action) { return static_cast<int>(action) - 1; }
    int keys[ActionCount] = {};
    int pads[ActionCount] = {};
};
