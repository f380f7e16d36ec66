#include "app/files/save_file.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "platform/language.h"

using platform::Format;

namespace {
bool warned = false;
}  // namespace

bool TSaveFile::WriteWindowSettings(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (platform::WriteFileReplacing(path, bytes)) {
        return true;
    }
    // Saved once, as the game ends: nothing of the player's progress is at stake, so the
    // line says what is lost instead of the progress warning.
    const std::string where = platform::ResolvePath(path);
    platform::PrintError(Format(platform::IsDirectory(where)
                                    ? _("The window settings cannot be saved: %s is a folder. The "
                                        "next run opens the window as this one did.")
                                    : _("The window settings cannot be saved: %s cannot be written. "
                                        "The next run opens the window as this one did."),
                                where));
    return false;
}

bool TSaveFile::Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (platform::WriteFileReplacing(path, bytes)) {
        return true;
    }
    // One line is enough: repeating it at every save point would only bury the message.
    if (!warned) {
        warned = true;
        platform::PrintError(Format(_("Progress cannot be saved: %s cannot be written. Play goes "
                                      "on, but progress will be lost when the game ends."),
                                    platform::ResolvePath(path)));
    }
    return false;
}

std::string TSaveFile::Folder() {
    return "data";
}

int TSaveFile::RemoveStale(const std::string& folder) {
    return platform::RemoveStaleTemporaries(folder);
}

bool TSaveFile::HasWarned() {
    return warned;
}

void TSaveFile::ResetWarning() {
    warned = false;
}
