#pragma once
// Where replays live and how they are read and kept: the player's own replays of the levels
// they won, beside their progress, and the designer's solutions shipped with the game.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/files/level_records.h"
#include "app/files/set_place.h"
#include "app/replays/replay.h"

namespace replay_library {

enum class TWhich { Best, Last, Fewest };

// The player's replay of level `level` of `set`: the shortest win (Best), the latest
// (Last), or the win with the fewest commands (Fewest).
std::string PlayerReplayPath(const TSetPlace& set, int level, TWhich which);
// The designer's solution of level `level` of `set` (a shipped set's is made from its
// solution script when the game is built; a pack's came with it).
std::string SolutionPath(const TSetPlace& set, int level);

// Reads a replay file. A missing file is reported like a damaged one, naming the file.
TReplayReadResult Load(const std::string& path);
// Writes a replay; false when the file could not be written (the game plays on).
bool Save(const std::string& path, const TReplay& replay);

// The hash of a level file's bytes, 0 when it cannot be read.
uint64_t HashLevelFile(const std::string& path);

// Keeps a winning replay as the level's last win, and as its best when it is shorter than
// the best kept so far (or that one no longer fits the level).
void KeepWin(const TSetPlace& set, const TReplay& replay);

// Betters the level's records with a win that took `commands` commands (see
// files/level_records.h), and keeps the run when it set the record for fewest commands.
void KeepRecords(const TSetPlace& set, const TReplay& replay, int commands);
// A watched run that won: when it is the level's solution, `commands` is its par.
void KeepPar(const TSetPlace& set, const TReplay& replay, int commands);
// The set's records; a set without a records file (a folder of an earlier build) takes the
// times of the best runs kept that fit the levels as they are.
TLevelRecords ReadRecords(const TSetPlace& set, int levelCount);

// The designer's par in commands of a solution: how many commands it drops on its way to the
// exit, counted by playing it (the application can: see app/par_counter.h; the build does
// it for the shipped solutions). Kept in a small text file beside the solution, ".par" for
// ".rpl", which names the solution file it was counted on by a hash of its bytes:
//
//   botfield-par 1
//   solution: <16 hex digits>
//   commands: <N>          ("none": counted, and it does not reach the exit)
//
// so that a solution replaced since (a level of My levels saved again) has no par until
// counted again. The count, given the level file's bytes and a solution: -1 when it does not
// win.
using TParCounter =
    std::function<int(const std::vector<uint8_t>& levelBytes, const TReplay& solution)>;
std::string ParPath(const std::string& solutionPath);
// The par kept beside the solution file, or -1 when there is none that fits it (or it
// says "none").
int ReadPar(const std::string& solutionPath);
// Keeps `commands` as the par of the solution file as it is now (-1: "none"); false when it
// cannot.
bool WritePar(const std::string& solutionPath, int commands);
// The par of level `level` of `set`: kept beside its solution, or else counted now with
// `count` (when one is given) and kept, where the set's folder can be written; a solution
// noted as not winning is not counted again. -1 when the level has no solution that fits
// it, it does not win, or no par is known.
int ParOf(const TSetPlace& set, int level, const TParCounter& count);

// A replay that can be watched on level `level` whose file hashes to `levelHash`: a readable
// file made on that very level file. Anything else is passed over as if there were none.
bool Fits(const TReplayReadResult& read, int level, uint64_t levelHash);

}  // namespace replay_library
