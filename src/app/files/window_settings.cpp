/*
 * Keeps the window mode and size between runs as "name=value" text: Load reads the file and hands
 * its text to Parse, and Save writes what Format builds. Sizes from the file and from callers both
 * go through SetSize, so width and height stay within MinimumSize..MaximumSize. When nothing can
 * be read, the fields stay as they were.
 */
#include "app/files/window_settings.h"

#include <cstdint>
#include <vector>

#include "app/files/player_files.h"
#include "app/files/save_file.h"
#include "platform/files.h"
#include "platform/program.h"
#include "platform/language.h"

using platform::Format;

namespace {
const char* const FileName = "window.cfg";

// A whole decimal number and nothing else; false for anything else, however long.
bool ParseNumber(const std::string& text, int& value) {
    // Six digits keep the result at 999999 or less, so the int cannot overflow; "0064" gives 64,
    // while "-5" and "" fail.
    if (text.empty() || text.size() > 6) {
        return false;
    }
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}
}  // namespace

// Both sides change or neither does: 1024 by 20 leaves the old width too.
void TWindowSettings::SetSize(int newWidth, int newHeight) {
    if (newWidth < MinimumSize || newWidth > MaximumSize || newHeight < MinimumSize ||
        newHeight > MaximumSize) {
        return;
    }
    width = newWidth;
    height = newHeight;
}

void TWindowSettings::Parse(const std::string& text) {
    // Starting from the present size lets a text that names only one side keep the other.
    int newWidth = width;
    int newHeight = height;
    size_t start = 0;
    // A text ending in '\n' gives one last empty line, which has no '=' and is skipped; start then
    // passes the size and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const size_t equals = line.find('=');
        if (equals != std::string::npos) {
            const std::string name = line.substr(0, equals);
            const std::string value = line.substr(equals + 1);
            int number = 0;
            if (name == "fullscreen" && (value == "0" || value == "1")) {
                fullscreen = value == "1";
            } else if (name == "width" && ParseNumber(value, number)) {
                newWidth = number;
            } else if (name == "height" && ParseNumber(value, number)) {
                newHeight = number;
            }
        }
        start = end + 1;
    }
    // Checked only once all lines are read, so their order does not matter and the last duplicate
    // wins; a refused size does not undo "fullscreen".
    SetSize(newWidth, newHeight);
}

std::string TWindowSettings::Format() const {
    return "fullscreen=" + std::string(fullscreen ? "1" : "0") + "\nwidth=" +
           std::to_string(width) + "\nheight=" + std::to_string(height) + "\n";
}

void TWindowSettings::Load() {
    platform::TBinaryReader in;
    if (!in.Open(PlayerFilePath(FileName))) {
        if (!in.GetError().empty()) {
            // The namespace is spelled out because inside this class plain Format is the member.
            platform::PrintError(platform::Format(_("The window settings are not read: %s; the window opens at "
                                          "its usual size."),
                                        in.GetError()));
        }
        return;
    }
    // Nothing sensible is this long; a huge file is not read into a string.
    if (in.GetSize() > 4096) {
        return;
    }
    const std::vector<uint8_t> bytes = in.ReadBlock(in.GetSize());
    Parse(std::string(bytes.begin(), bytes.end()));
}

bool TWindowSettings::Save() const {
    const std::string text = Format();
    return TSaveFile::WriteWindowSettings(PlayerFilePath(FileName),
                                          std::vector<uint8_t>(text.begin(), text.end()));
}
