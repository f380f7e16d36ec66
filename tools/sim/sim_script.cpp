/*
 * Turns script text into a list of steps, going line by line and stopping at the first line it
 * cannot read. Each line is cut at '#', its first word picks the kind of step, and the words after
 * it fill the fields that kind uses; key names go through SimKeyFromName and frame counts through
 * ReadCount. After a bad line the steps read so far come back together with the error, so an empty
 * error is the only sign of a complete script.
 */
#include "sim_script.h"

#include <cctype>
#include <sstream>

#include "platform/input.h"

// The table is searched before the single-character rule, so "r" gets platform::KeyR. Matching is
// case-sensitive, and both outputs are left untouched on failure.
bool SimKeyFromName(const std::string& name, int& code, int& character) {
    struct TNamed {
        const char* name;
        int code;
        int character;
    };
    static const TNamed named[] = {
        {"left", platform::KeyLeftArrow, 0}, {"right", platform::KeyRightArrow, 0},
        {"up", platform::KeyUpArrow, 0},     {"down", platform::KeyDownArrow, 0},
        {"space", platform::KeySpace, ' '},  {"escape", platform::KeyEscape, 27},
        {"r", platform::KeyR, 'r'},
    };
    for (const TNamed& n : named) {
        if (name == n.name) {
            code = n.code;
            character = n.character;
            return true;
        }
    }
    // The cast keeps isalnum defined for bytes above 127. For example "a" gives code 65 and
    // character 97, while "7" gives 55 for both.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        // A letter key has the code of its capital; it types the letter as written.
        code = std::toupper(static_cast<unsigned char>(name[0]));
        character = static_cast<unsigned char>(name[0]);
        return true;
    }
    return false;
}

namespace {

// Reads into a long long so the range is checked before narrowing to int. On "12abc" it takes 12
// and leaves "abc", which the caller's check for leftover words then rejects.
bool ReadCount(std::istringstream& in, int& value, int minimum) {
    long long v = 0;
    if (!(in >> v) || v < minimum || v > 100000000) {
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

}  // namespace

TSimScript ParseSimScript(const std::string& text) {
    TSimScript script;
    std::istringstream lines(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(lines, raw)) {
        ++lineNumber;
        const size_t hash = raw.find('#');
        const std::string line = hash == std::string::npos ? raw : raw.substr(0, hash);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word)) {
            // Blank and comment-only lines add no step but have been counted, so error messages
            // keep the numbering of the text.
            continue;
        }
        TSimStep step;
        step.line = lineNumber;
        bool ok = true;
        std::string arg;
        if (word == "wait") {
            step.kind = TSimStep::Wait;
            ok = ReadCount(in, step.count, 0);
        } else if (word == "rewind") {
            step.kind = TSimStep::Rewind;
            ok = ReadCount(in, step.count, 0);
        } else if (word == "press" || word == "hold") {
            step.kind = word == "press" ? TSimStep::Press : TSimStep::Hold;
            ok = (in >> arg) && SimKeyFromName(arg, step.key, step.character);
            if (ok && step.kind == TSimStep::Hold) {
                ok = ReadCount(in, step.count, 1);
            }
        } else if (word == "down" || word == "up") {
            // A key pressed, or let go, before the next frame, without running one: for input
            // that press and hold cannot say (a key the game let go of itself by flushing).
            step.kind = word == "down" ? TSimStep::Down : TSimStep::Up;
            ok = (in >> arg) && SimKeyFromName(arg, step.key, step.character);
        } else if (word == "type") {
            step.kind = TSimStep::Type;
            ok = (in >> arg) && arg.size() == 1;
            if (ok) {
                step.character = static_cast<unsigned char>(arg[0]);
            }
        } else if (word == "click") {
            step.kind = TSimStep::Click;
            ok = static_cast<bool>(in >> step.x >> step.y);
        } else if (word == "point") {
            // Moves the pointer without clicking (a carried command follows it).
            step.kind = TSimStep::Point;
            ok = static_cast<bool>(in >> step.x >> step.y);
        } else if (word == "place") {
            step.kind = TSimStep::Place;
            // Only the command kind is range-checked here; column and row are taken as given.
            ok = static_cast<bool>(in >> step.command >> step.x >> step.y) && step.command >= 1 &&
                 step.command <= 11;
        } else if (word == "until") {
            step.kind = TSimStep::Until;
            ok = (in >> step.state) && (step.state == "won" || step.state == "dead") &&
                 ReadCount(in, step.count, 0);
        } else if (word == "expect") {
            step.kind = TSimStep::Expect;
            ok = (in >> step.state) &&
                 (step.state == "won" || step.state == "dead" || step.state == "alive");
        } else {
            ok = false;
        }
        std::string extra;
        // A word left over makes the line an error, so "wait 5 6" is refused instead of running as
        // "wait 5".
        if (ok && (in >> extra)) {
            ok = false;
        }
        if (!ok) {
            script.error = "line " + std::to_string(lineNumber) + ": cannot read \"" + raw + "\"";
            return script;
        }
        script.steps.push_back(step);
    }
    return script;
}
