#pragma once
// Where the game's files are on this machine. The game names its data files "data/...";
// the data folder chosen at start-up stands in for that "data", so the same names work in
// the staged build folder, in an installed copy and in a folder given on the command line.
#include <string>

namespace platform {

// The folder that "data" means from now on. An empty text goes back to "data" in the
// working folder.
void SetDataFolder(const std::string& folder);
const std::string& GetDataFolder();
// The path to open for a name the game uses: "data" and "data/..." are moved into the data
// folder; every other path is left as it is.
std::string ResolvePath(const std::string& path);

// The folder holding the running program, or "" when the system does not say.
std::string ExecutableFolder();
// The value of an environment variable, or "" when it is unset.
std::string EnvironmentValue(const char* name);
// The user's home folder ($HOME, else the account's entry), or "" when there is none.
std::string HomeFolder();
bool IsDirectory(const std::string& path);
// True when new files can be made in the folder by this process.
bool IsWritableDirectory(const std::string& path);
// Makes the folder and any missing parents; new folders are private to the user.
// True when the folder exists afterwards.
bool MakeDirectories(const std::string& path);

}  // namespace platform
