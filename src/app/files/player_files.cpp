#include "app/files/player_files.h"

#include <optional>

#include "platform/files.h"
#include "platform/paths.h"

namespace {
std::optional<std::string> chosen;

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') {
        return folder + name;
    }
    return folder + "/" + name;
}
}  // namespace

std::string ChoosePlayerFolder(bool dataWritable, const std::string& xdgDataHome,
                               const std::string& home) {
    if (dataWritable) {
        return "data";
    }
    if (!xdgDataHome.empty() && xdgDataHome.front() == '/') {
        return Join(xdgDataHome, "botfield");
    }
    if (!home.empty() && home.front() == '/') {
        return Join(home, ".local/share/botfield");
    }
    return "data";
}

std::string PlayerFolder() {
    if (!chosen) {
        // An installed copy of the data is never written into, even by someone who may write
        // there (root): only the build folder's own data keeps the player's files.
        const bool besideData = platform::IsWritableDirectory("data") &&
                                !platform::FileExists(InstalledDataMark);
        chosen = ChoosePlayerFolder(besideData,
                                    platform::EnvironmentValue("XDG_DATA_HOME"),
                                    platform::HomeFolder());
    }
    return *chosen;
}

std::string PlayerFilePath(const std::string& name) {
    const std::string folder = PlayerFolder();
    const std::string path = Join(folder, name);
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        const std::string parent = path.substr(0, slash);
        // The data folder's own subfolders come with the game; only the player's folder
        // is made here.
        if (folder != "data" && !platform::IsDirectory(parent)) {
            platform::MakeDirectories(parent);
        }
    }
    return path;
}

void ResetPlayerFolder() {
    chosen.reset();
}
