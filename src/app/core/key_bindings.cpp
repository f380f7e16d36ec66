/*
 * Holds the table of actions with their default keys and buttons, and lets the player move them.
 * SetKey and SetPad check one change against the bindings already held, so that within a context
 * no two actions share a key, or a button if they have one. The two remap methods turn the
 * bindings into tables by which a chosen key or button presses the action's default key. Encode
 * and Decode carry the bindings to and from bytes; Decode starts from the defaults and judges each
 * context as a whole once the bytes are read.
 */
#include "app/core/key_bindings.h"

#include "platform/language.h"

namespace {

using namespace platform;
using platform::Format;

constexpr int KeyDelete = 46;
constexpr int KeyF1 = 112;

// Kept in the order of TAction, since InfoOf finds a row by the action's number: WalkUp is 1 and
// stands at index 0, Hint is 25 and stands at index 24. A new action needs its row at the end and
// ActionCount raised to match. N_ only marks the name for translation; _() translates it when a
// message is made.
const std::vector<TActionInfo> actions = {
    {TAction::WalkUp, TKeyContext::Play, N_("Walk up"), KeyUpArrow, PadUp},
    {TAction::WalkDown, TKeyContext::Play, N_("Walk down"), KeyDownArrow, PadDown},
    {TAction::WalkLeft, TKeyContext::Play, N_("Walk left"), KeyLeftArrow, PadLeft},
    {TAction::WalkRight, TKeyContext::Play, N_("Walk right"), KeyRightArrow, PadRight},
    {TAction::Pause, TKeyContext::Play, N_("Pause, go on"), KeySpace, PadStart},
    {TAction::Restart, TKeyContext::Play, N_("Restart"), KeyR, PadY},
    {TAction::Fast, TKeyContext::Play, N_("Run fast (hold)"), KeyF, NoPadButton},
    {TAction::Rewind, TKeyContext::Play, N_("Run back, a frame back"), KeyBackspace, NoPadButton},
    {TAction::Step, TKeyContext::Play, N_("A frame on"), KeyTab, PadX},
    {TAction::Menu, TKeyContext::Play, N_("Leave the level"), KeyEscape, PadB},
    {TAction::EditBrush, TKeyContext::Editor, N_("Brush"), 'B', NoPadButton},
    {TAction::EditRectangle, TKeyContext::Editor, N_("Rectangle"), 'R', NoPadButton},
    {TAction::EditPick, TKeyContext::Editor, N_("Pick"), 'P', NoPadButton},
    {TAction::EditLink, TKeyContext::Editor, N_("Link"), 'L', NoPadButton},
    {TAction::EditProperties, TKeyContext::Editor, N_("Properties"), 'E', NoPadButton},
    {TAction::EditRename, TKeyContext::Editor, N_("Rename"), 'N', NoPadButton},
    {TAction::EditChecks, TKeyContext::Editor, N_("List the checks"), 'C', NoPadButton},
    {TAction::EditZoomOut, TKeyContext::Editor, N_("Zoom out"), 'Z', NoPadButton},
    {TAction::EditZoomIn, TKeyContext::Editor, N_("Zoom in"), 'X', NoPadButton},
    {TAction::EditErase, TKeyContext::Editor, N_("Erase the cell"), KeyDelete, NoPadButton},
    {TAction::EditPlayTest, TKeyContext::Editor, N_("Play-test"), KeyF1 + 4, NoPadButton},
    {TAction::EditKeep, TKeyContext::Editor, N_("Keep the run"), 'K', NoPadButton},
    {TAction::EditAddToSet, TKeyContext::Editor, N_("Add to the set"), KeyF1 + 7, NoPadButton},
    {TAction::EditKeyList, TKeyContext::Editor, N_("List of keys"), KeyF1, NoPadButton},
    {TAction::Hint, TKeyContext::Play, N_("A hint (paused)"), KeyH, PadRightShoulder},
};

bool Reserved(int code) {
    // Enter is no action's default, so the exception made for an action's own default key helps
    // only Escape (Menu) and Tab (Step).
    return code == KeyEnter || code == KeyEscape || code == KeyTab;
}

// A and B confirm and go back everywhere.
bool ReservedPad(int button) {
    return button == PadA || button == PadB;
}

}  // namespace

const std::vector<TActionInfo>& AllActions() {
    return actions;
}

const TActionInfo& InfoOf(TAction action) {
    // The number is not checked here: it must lie from 1 to ActionCount, which is why Decode tests
    // a stored byte before it asks.
    return actions[static_cast<size_t>(action) - 1];
}

std::string KeyName(int code) {
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) {
        return std::string(1, static_cast<char>(code));
    }
    // Code 116 gives 116 - 112 + 1, so "F5".
    if (code >= KeyF1 && code < KeyF1 + 12) {
        return "F" + std::to_string(code - KeyF1 + 1);
    }
    if (code >= 96 && code <= 105) {
        return "PAD " + std::to_string(code - 96);
    }
    switch (code) {
        case KeyBackspace:
            return "BACKSPACE";
        case KeyTab:
            return "TAB";
        case KeyEnter:
            return "ENTER";
        case KeyEscape:
            return "ESC";
        case KeySpace:
            return "SPACE";
        case KeyPageUp:
            return "PAGE UP";
        case KeyPageDown:
            return "PAGE DOWN";
        case KeyEnd:
            return "END";
        case KeyHome:
            return "HOME";
        case KeyLeftArrow:
            return "LEFT";
        case KeyUpArrow:
            return "UP";
        case KeyRightArrow:
            return "RIGHT";
        case KeyDownArrow:
            return "DOWN";
        case KeyDelete:
            return "DELETE";
        case 186:
            return ";";
        case 187:
            return "=";
        case 188:
            return ",";
        case 189:
            return "-";
        case 190:
            return ".";
        case 191:
            return "/";
        case 192:
            return "`";
        case 219:
            return "[";
        case 220:
            return "\\";
        case 221:
            return "]";
        case 222:
            return "'";
        default:
            return "KEY " + std::to_string(code);
    }
}

std::string PadButtonName(int button) {
    static const char* names[PadButtonCount] = {
        "A",          "B",          "X",           "Y",  "BACK", "GUIDE",
        "START",      "LEFT STICK", "RIGHT STICK", "LB", "RB",   "D-PAD UP",
        "D-PAD DOWN", "D-PAD LEFT", "D-PAD RIGHT", "LT", "RT"};
    if (button >= 0 && button < PadButtonCount) {
        return names[button];
    }
    return "-";
}

// Both SetKey and Decode ask this, so a key added here can be chosen and also read back. Give it a
// name in KeyName too, or it shows as "KEY" and its number.
bool BindableKey(int code) {
    return (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') ||
           (code >= KeyF1 && code < KeyF1 + 12) || (code >= 96 && code <= 105) ||
           (code >= 186 && code <= 192) || (code >= 219 && code <= 222) ||
           (code >= KeyPageUp && code <= KeyDownArrow) || code == KeyBackspace || code == KeyTab ||
           code == KeyEnter || code == KeyEscape || code == KeySpace || code == KeyDelete;
}

TKeyBindings::TKeyBindings() {
    for (const TActionInfo& info : actions) {
        keys[Index(info.action)] = info.defaultKey;
        pads[Index(info.action)] = info.defaultPad;
    }
}

// True exactly when Encode has nothing to write.
bool TKeyBindings::IsDefault() const {
    for (const TActionInfo& info : actions) {
        if (GetKey(info.action) != info.defaultKey || GetPad(info.action) != info.defaultPad) {
            return false;
        }
    }
    return true;
}

std::string TKeyBindings::SetKey(TAction action, int code) {
    const TActionInfo& info = InfoOf(action);
    if (!BindableKey(code)) {
        return _("That key cannot be bound.");
    }
    if (Reserved(code) && code != info.defaultKey) {
        return Format(_("%s stays the key of menus and questions."), KeyName(code));
    }
    for (const TActionInfo& other : actions) {
        // The action itself is passed over, so giving it the key it already has succeeds. Two
        // actions of one context cannot trade keys directly: one must first move to a free key.
        if (other.action != action && other.context == info.context &&
            GetKey(other.action) == code) {
            // The numbered places let a translation put the key and the action in another order.
            return Format(_("%1$s is in use: %2$s."), KeyName(code), _(other.name));
        }
    }
    keys[Index(action)] = code;
    return "";
}

std::string TKeyBindings::SetPad(TAction action, int button) {
    const TActionInfo& info = InfoOf(action);
    if (info.context != TKeyContext::Play) {
        return _("The editor is worked by keyboard and mouse.");
    }
    if (button < 0 || button >= PadButtonCount) {
        return _("That button cannot be bound.");
    }
    // B passes for Menu alone, whose default it is; A is no action's default and is refused for
    // all.
    if (ReservedPad(button) && button != info.defaultPad) {
        return Format(_("%s stays the button of menus and questions."), PadButtonName(button));
    }
    for (const TActionInfo& other : actions) {
        if (other.action != action && other.context == info.context &&
            GetPad(other.action) == button) {
            return Format(_("%1$s is in use: %2$s."), PadButtonName(button), _(other.name));
        }
    }
    pads[Index(action)] = button;
    return "";
}

platform::TKeyRemap TKeyBindings::KeyboardRemap(TKeyContext context) const {
    TKeyRemap remap;
    // All default keys are cleared before any chosen key is set. With Restart on F and Fast on R,
    // this pass clears both and the next maps F to R and R to F. In a single pass, clearing F for
    // Fast would wipe the entry just made for Restart.
    for (const TActionInfo& info : actions) {
        // A reserved default is left standing: with Step moved from Tab to T, both T and Tab press
        // Tab.
        if (info.context == context && !Reserved(info.defaultKey)) {
            remap.to[info.defaultKey] = 0;
        }
    }
    for (const TActionInfo& info : actions) {
        if (info.context == context) {
            remap.to[GetKey(info.action)] = static_cast<uint8_t>(info.defaultKey);
        }
    }
    return remap;
}

platform::TKeyRemap TKeyBindings::GamepadRemap(TKeyContext context) const {
    TKeyRemap remap = TKeyRemap::GamepadDefault();
    if (context != TKeyContext::Play) {
        return remap;
    }
    for (const TActionInfo& info : actions) {
        // NoPadButton is no real button, so it is kept away from PadKeyCode in both passes.
        if (info.context == context && info.defaultPad != NoPadButton &&
            !ReservedPad(info.defaultPad)) {
            remap.to[PadKeyCode(info.defaultPad)] = 0;
        }
    }
    for (const TActionInfo& info : actions) {
        if (info.context == context && GetPad(info.action) != NoPadButton) {
            // The target is the action's default key, not the chosen one, as play reads default
            // keys whichever device was pressed.
            remap.to[PadKeyCode(GetPad(info.action))] = static_cast<uint8_t>(info.defaultKey);
        }
    }
    return remap;
}

std::vector<uint8_t> TKeyBindings::Encode() const {
    std::vector<uint8_t> bytes;
    for (const TActionInfo& info : actions) {
        const int key = GetKey(info.action);
        const int pad = GetPad(info.action);
        // Key and button are written together even when only one has changed. Fast moved to T
        // gives 7, 84, 255, the last being NoPadButton.
        if (key != info.defaultKey || pad != info.defaultPad) {
            bytes.push_back(static_cast<uint8_t>(info.action));
            bytes.push_back(static_cast<uint8_t>(key));
            bytes.push_back(static_cast<uint8_t>(pad));
        }
    }
    return bytes;
}

void TKeyBindings::Decode(const std::vector<uint8_t>& triples) {
    *this = TKeyBindings();
    // An incomplete triple at the end is dropped. If an action comes twice, the later valid values
    // win.
    for (size_t i = 0; i + 2 < triples.size(); i += 3) {
        const int action = triples[i];
        if (action < 1 || action > ActionCount) {
            continue;
        }
        const TAction a = static_cast<TAction>(action);
        // Key and button are judged apart, so a bad key leaves the action's key as it was while
        // its button may still be taken.
        if (BindableKey(triples[i + 1])) {
            keys[Index(a)] = triples[i + 1];
        }
        const int pad = triples[i + 2];
        if (InfoOf(a).context == TKeyContext::Play &&
            (pad == NoPadButton || pad < PadButtonCount)) {
            pads[Index(a)] = pad;
        }
    }
    // The whole set is judged at once, since a swap is only sound as a whole. A context
    // whose keys clash, or that gives away a key of the menus, gets its defaults back.
    for (TKeyContext context : {TKeyContext::Play, TKeyContext::Editor}) {
        bool sound = true;
        for (const TActionInfo& info : actions) {
            if (info.context != context) {
                continue;
            }
            const int key = GetKey(info.action);
            const int pad = GetPad(info.action);
            sound = sound && (!Reserved(key) || key == info.defaultKey) &&
                    (pad == NoPadButton || !ReservedPad(pad) || pad == info.defaultPad);
            for (const TActionInfo& other : actions) {
                // Comparing with lower-numbered actions only meets each pair once and never sets
                // an action against itself.
                if (other.context == context && other.action < info.action) {
                    sound = sound && GetKey(other.action) != key &&
                            (pad == NoPadButton || GetPad(other.action) != pad);
                }
            }
        }
        // One clash resets both keys and buttons of the context, and leaves the other context
        // alone. If the bytes put Restart on F while Fast is still there, all of play returns to
        // its defaults but the editor's keys stay as read.
        if (!sound) {
            for (const TActionInfo& info : actions) {
                if (info.context == context) {
                    keys[Index(info.action)] = info.defaultKey;
                    pads[Index(info.action)] = info.defaultPad;
                }
            }
        }
    }
}
