#pragma once
// Where the player's own files live: progress, settings, window settings, level previews
// and replays. Every reader and writer of those files asks PlayerFilePath for the path, so
// the choice of folder is made in one place.
//
// When the game's data folder can be written (the game run from its build folder), the
// player's files stay beside the data, as they always have. An installed game's data folder
// is read-only, and it holds InstalledDataMark even where it could be written (root's run);
// then they go to $XDG_DATA_HOME/botfield/ (~/.local/share/botfield/ when that is unset),
// under the same names and in the same formats.
#include <string>

// The file an installed data tree carries (the install puts it there): the game never writes
// into a data folder that holds it.
constexpr const char* InstalledDataMark = "data/installed";

// The player's folder for a data folder that can (or cannot) be written, from the values of
// XDG_DATA_HOME and HOME. "data" stands for the data folder itself. A relative
// XDG_DATA_HOME is ignored, as the desktop conventions ask; with neither variable usable the
// data folder is the only choice left.
std::string ChoosePlayerFolder(bool dataWritable, const std::string& xdgDataHome,
                               const std::string& home);

// The path of one of the player's files ("s.dat", "graphics/levelpreview3.png"). The folder
// is chosen on the first call of a run, and the folder the file goes into is created when
// it is missing.
std::string PlayerFilePath(const std::string& name);

// The folder chosen for this run (chosen now if it was not yet).
std::string PlayerFolder();
// Forgets the choice, so that the next call chooses again (tests, and a changed data folder).
void ResetPlayerFolder();
