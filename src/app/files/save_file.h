#pragma once
// Writing the player's small progress and settings files. A file that cannot be written
// (a read-only or missing data folder) must not stop the game: play goes on with what is
// held in memory, and the player is told once per run that progress is not being kept.
#include <cstdint>
#include <string>
#include <vector>

class TSaveFile {
  public:
    // Replaces the file through a new file and a rename, so a crash or power cut during the
    // write leaves the old content intact. False when it could not be written.
    static bool Write(const std::string& path, const std::vector<uint8_t>& bytes);
    // The same for the window settings, whose failure is told as theirs, not the progress's.
    static bool WriteWindowSettings(const std::string& path, const std::vector<uint8_t>& bytes);
    // The folder that holds the player's own files (progress, settings, replays). Everything
    // the player makes is placed through this one function, so that moving it is one change.
    static std::string Folder();
    // Removes what interrupted writes of earlier runs left in a folder of such files.
    static int RemoveStale(const std::string& folder);
    // Whether the "cannot be saved" line has been printed in this run.
    static bool HasWarned();
    // Forgets that the line was printed (tests start every case afresh).
    static void ResetWarning();
};
