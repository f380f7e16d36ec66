/*
 * Maps the game's "data" names to the chosen folder and answers questions about folders on disk.
 * The folder checks and MakeDirectories pass their path through ResolvePath first, so callers give
 * the game's names, not resolved ones. SetDataFolder changes the meaning of those names for all
 * later calls.
 */
#include "platform/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {
std::string dataFolder = "data";

bool IsDirectoryAt(const std::string& resolved) {
    struct stat st;
    return stat(resolved.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

void SetDataFolder(const std::string& folder) {
    dataFolder = folder.empty() ? std::string("data") : folder;
    // ResolvePath adds a rest that starts with a slash, so trailing ones are dropped; a lone "/"
    // stays.
    while (dataFolder.size() > 1 && dataFolder.back() == '/') {
        dataFolder.pop_back();
    }
}

const std::string& GetDataFolder() {
    return dataFolder;
}

std::string ResolvePath(const std::string& path) {
    if (dataFolder == "data") {
        return path;
    }
    if (path == "data") {
        return dataFolder;
    }
    if (path.compare(0, 5, "data/") == 0) {
        // Position 4 keeps the slash: with the folder "/opt/game", "data/a.png" becomes
        // "/opt/game/a.png". A name such as "database" does not match and is left alone.
        return dataFolder + path.substr(4);
    }
    return path;
}

std::string ExecutableFolder() {
    std::vector<char> buffer(4096);
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) {
        return "";
    }
    // readlink adds no closing zero, so the length it returned sets the end of the text.
    std::string path(buffer.data(), static_cast<size_t>(n));
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return "";
    }
    // A program directly in the root would otherwise give an empty text, which means unknown.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string HomeFolder() {
    std::string home = EnvironmentValue("HOME");
    if (!home.empty()) {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid())) {
        if (entry->pw_dir != nullptr) {
            return entry->pw_dir;
        }
    }
    return "";
}

bool IsDirectory(const std::string& path) {
    return IsDirectoryAt(ResolvePath(path));
}

bool IsWritableDirectory(const std::string& path) {
    // access() also answers for read-only mounts, not only for the permission bits.
    const std::string full = ResolvePath(path);
    return IsDirectoryAt(full) && access(full.c_str(), W_OK | X_OK) == 0;
}

bool MakeDirectories(const std::string& path) {
    const std::string full = ResolvePath(path);
    if (full.empty()) {
        return false;
    }
    // Makes each parent before its child: "/a/b" tries "/a", then "/a/b". Starting at 1 skips a
    // leading slash, and running up to the full length includes the last part.
    for (size_t i = 1; i <= full.size(); ++i) {
        if (i < full.size() && full[i] != '/') {
            continue;
        }
        const std::string part = full.substr(0, i);
        // EEXIST is accepted for a plain file too, so the check after the loop decides whether the
        // result is a folder.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return IsDirectoryAt(full);
}

}  // namespace platform
