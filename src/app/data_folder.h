#pragma once
// Finding the game's data folder, so that the program can be started from any folder.
#include <functional>
#include <string>
#include <vector>

// The folders tried, in order: "data" beside the program (the staged build folder), the
// installed data folder relative to the program (share/botfield beside bin/), and "data" in
// the working folder (how the game was always started).
std::vector<std::string> DataFolderCandidates(const std::string& programFolder,
                                              const std::string& installedFromProgram);

// The first candidate that holds a level folder ("newlevels"), or "" when none does.
std::string FindDataFolder(const std::vector<std::string>& candidates,
                           const std::function<bool(const std::string&)>& isDirectory);
