/*
 * Builds an ordered list of places where the game's data may lie and picks the first that has a
 * newlevels folder, asking the caller's isDirectory function instead of the disk itself.
 */
#include "app/data_folder.h"

std::vector<std::string> DataFolderCandidates(const std::string& programFolder,
                                              const std::string& installedFromProgram) {
    std::vector<std::string> candidates;
    if (!programFolder.empty()) {
        // The slash is added only if absent, so "/opt/bin" and "/opt/bin/" both give
        // "/opt/bin/data".
        const std::string base = programFolder.back() == '/' ? programFolder : programFolder + "/";
        candidates.push_back(base + "data");
        if (!installedFromProgram.empty()) {
            candidates.push_back(base + installedFromProgram);
        }
    }
    candidates.push_back("data");
    return candidates;
}

std::string FindDataFolder(const std::vector<std::string>& candidates,
                           const std::function<bool(const std::string&)>& isDirectory) {
    for (const std::string& folder : candidates) {
        if (isDirectory(folder + "/newlevels")) {
            return folder;
        }
    }
    return "";
}
