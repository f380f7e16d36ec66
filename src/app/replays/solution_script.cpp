#include "app/replays/solution_script.h"

#include <sstream>
#include <vector>

#include "platform/input.h"

namespace {

// The script's name of a key and the character the runner types with it; false for a key
// the script language has no name for. These are the names botfield-sim reads.
bool KeyName(int code, std::string& name, int& character) {
    struct TNamed {
        int code;
        const char* name;
        int character;
    };
    static const TNamed named[] = {
        {platform::KeyLeftArrow, "left", 0}, {platform::KeyRightArrow, "right", 0},
        {platform::KeyUpArrow, "up", 0},     {platform::KeyDownArrow, "down", 0},
        {platform::KeySpace, "space", ' '},  {platform::KeyEscape, "escape", 27},
    };
    for (const TNamed& n : named) {
        if (code == n.code) {
            name = n.name;
            character = n.character;
            return true;
        }
    }
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) {
        character = code >= 'A' ? code - 'A' + 'a' : code;
        name = std::string(1, static_cast<char>(character));
        return true;
    }
    return false;
}

using TEvents = std::vector<TReplayEvent>;

class TWriter {
  public:
    explicit TWriter(const TReplay& replay) {
        for (const TReplayFrame& frame : replay.frames) {
            frames.push_back(frame.events);
        }
    }

    TSolutionScript Write(const std::string& title) {
        TSolutionScript result;
        out << "# " << title << "\n";
        out << "# Kept from a play-test won in the level editor.\n";
        for (size_t i = 0; i < frames.size(); ++i) {
            const TEvents rest = TakeMoves(i);
            if (rest.empty()) {
                ++idle;
                continue;
            }
            size_t next = i + 1;
            if (!Step(i, rest, next)) {
                result.why = "frame " + std::to_string(i) + ": " + why;
                return result;
            }
            i = next - 1;
        }
        if (idle > 0) {
            out << "until won " << idle << "\n";
        }
        out << "expect won\n";
        result.ok = true;
        result.text = out.str();
        return result;
    }

  private:
    // Takes the pointer's moves out of a frame (the game only sees where a click lands), and
    // the let-go of a button (the game counts clicks, not how long the button stays down),
    // and gives what is left.
    TEvents TakeMoves(size_t i) {
        TEvents rest;
        for (const TReplayEvent& e : frames[i]) {
            if (e.kind == TReplayEvent::MouseMove) {
                mouseX = e.a;
                mouseY = e.b;
            } else if (e.kind != TReplayEvent::MouseRelease) {
                rest.push_back(e);
            }
        }
        frames[i] = rest;
        return rest;
    }

    // The frame in which `release` comes, with nothing else happening in between; it is
    // taken out of that frame. frames.size() when nothing else ever happens. False when
    // something else comes first.
    bool FindRelease(size_t from, const TReplayEvent& release, size_t& at) {
        for (size_t j = from + 1; j < frames.size(); ++j) {
            TEvents rest = TakeMoves(j);
            for (size_t k = 0; k < rest.size(); ++k) {
                if (rest[k] == release) {
                    rest.erase(rest.begin() + static_cast<long>(k));
                    frames[j] = rest;
                    at = j;
                    return true;
                }
            }
            if (!rest.empty()) {
                return false;
            }
        }
        at = frames.size();
        return true;
    }

    void Wait() {
        if (idle > 0) {
            out << "wait " << idle << "\n";
            idle = 0;
        }
    }

    bool Named(int code, std::string& name, int& character) {
        if (!KeyName(code, name, character)) {
            why = "key " + std::to_string(code) + " has no name in the script language";
            return false;
        }
        return true;
    }

    bool Step(size_t i, const TEvents& rest, size_t& next) {
        const TReplayEvent& first = rest.front();
        next = i + 1;
        if (first.kind == TReplayEvent::KeyPress && rest.size() <= 2) {
            std::string name;
            int character = 0;
            if (!Named(first.a, name, character)) {
                return false;
            }
            const bool typed = rest.size() == 2 && rest[1].kind == TReplayEvent::Char &&
                               static_cast<int>(rest[1].a) == character;
            TReplayEvent release;
            release.kind = TReplayEvent::KeyRelease;
            release.a = first.a;
            size_t at = 0;
            if (rest.size() == (character != 0 ? 2u : 1u) && (character == 0 || typed) &&
                FindRelease(i, release, at)) {
                Wait();
                if (at == i + 1) {
                    out << "press " << name << "\n";
                } else {
                    out << "hold " << name << " " << at - i << "\n";
                }
                next = at;
                return true;
            }
        }
        if (first.kind == TReplayEvent::MousePress && first.a == 1 && rest.size() == 1) {
            if (mouseX < 0 || mouseY < 0) {
                why = "a click before the pointer was anywhere";
                return false;
            }
            Wait();
            out << "click " << mouseX << " " << mouseY << "\n";
            return true;
        }
        if (first.kind == TReplayEvent::Char && rest.size() == 1 && first.a > ' ' &&
            first.a < 127) {
            Wait();
            out << "type " << static_cast<char>(first.a) << "\n";
            return true;
        }
        return Literally(rest);
    }

    // Keys pressed and let go one by one before the frame runs: a key the game let go of
    // itself (it flushes its input when it pauses, say) never shows its let-go in a replay.
    bool Literally(const TEvents& rest) {
        Wait();
        for (size_t k = 0; k < rest.size(); ++k) {
            const TReplayEvent& e = rest[k];
            std::string name;
            int character = 0;
            if (e.kind == TReplayEvent::KeyPress || e.kind == TReplayEvent::KeyRelease) {
                if (!Named(e.a, name, character)) {
                    return false;
                }
            }
            if (e.kind == TReplayEvent::KeyPress) {
                const bool typed = k + 1 < rest.size() && rest[k + 1].kind == TReplayEvent::Char &&
                                   static_cast<int>(rest[k + 1].a) == character;
                if (character != 0 && !typed) {
                    why = "the key " + name + " comes with other input than the runner gives it";
                    return false;
                }
                k += character != 0 ? 1 : 0;
                out << "down " << name << "\n";
            } else if (e.kind == TReplayEvent::KeyRelease) {
                out << "up " << name << "\n";
            } else {
                why = e.kind == TReplayEvent::FocusLost
                          ? "the window lost the focus"
                          : "more happens in one frame than the script language can say";
                return false;
            }
        }
        idle = 1;
        return true;
    }

    std::vector<TEvents> frames;
    std::ostringstream out;
    std::string why;
    int idle = 0;
    int mouseX = -1;
    int mouseY = -1;
};

}  // namespace

TSolutionScript ReplayToScript(const TReplay& replay, const std::string& title) {
    return TWriter(replay).Write(title);
}
