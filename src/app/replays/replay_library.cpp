/*
 * Finds, loads and saves the replay files of a set's levels, and keeps the records and par counts
 * that go with them. A stored replay is matched to a level through Fits, by level number and by
 * the hash of the level file, so a replay made on a level that was edited since drops out by
 * itself. KeepWin looks after the replays of a win and KeepRecords after its numbers. Pars take
 * their own path: ParOf uses a par file bound to the solution file's hash, or else has the
 * solution counted by the function it is given.
 */
#include "app/replays/replay_library.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "app/files/save_file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/language.h"

using platform::Format;

namespace replay_library {

std::string PlayerReplayPath(const TSetPlace& set, int level, TWhich which) {
    // Beside the set's progress, which is in the player's own folder when the game's data
    // folder is read-only.
    const std::string file = set.LevelFileName(level);
    // The last four characters of the level's file name are cut off, so the name must have at
    // least four: "07.lvl" with Best gives "replays/07-best.rpl".
    return set.PlayerFile("replays/" + file.substr(0, file.size() - 4) +
                          (which == TWhich::Best   ? "-best.rpl"
                           : which == TWhich::Last ? "-last.rpl"
                                                   : "-fewest.rpl"));
}

std::string SolutionPath(const TSetPlace& set, int level) {
    return set.SolutionPath(level);
}

TReplayReadResult Load(const std::string& path) {
    platform::TBinaryReader in;
    if (!in.Open(path)) {
        TReplayReadResult result;
        result.status = TReplayReadResult::Damaged;
        result.error = Format(_("%s: cannot be read"), path);
        return result;
    }
    return DecodeReplay(in.ReadBlock(in.GetSize()), path);
}

bool Save(const std::string& path, const TReplay& replay) {
    return TSaveFile::Write(path, EncodeReplay(replay));
}

uint64_t HashLevelFile(const std::string& path) {
    platform::TBinaryReader in;
    if (!in.Open(path)) {
        return 0;
    }
    return HashLevelBytes(in.ReadBlock(in.GetSize()));
}

bool Fits(const TReplayReadResult& read, int level, uint64_t levelHash) {
    // IsOk is tested first, so the number and hash of a failed read are not looked at.
    return read.IsOk() && read.replay.levelNumber == level && read.replay.levelHash == levelHash;
}

void KeepWin(const TSetPlace& set, const TReplay& replay) {
    // The player's folder is made when missing, but the data folder's subfolders are not:
    // a game run from its build folder has no replays folder until its first win.
    const std::string lastPath = PlayerReplayPath(set, replay.levelNumber, TWhich::Last);
    const std::string folder = lastPath.substr(0, lastPath.find_last_of('/'));
    // The last and the best replay share this folder, so it has to exist before the first of the
    // two saves.
    if (!platform::IsDirectory(folder)) {
        platform::MakeDirectories(folder);
    }
    Save(lastPath, replay);
    const std::string bestPath = PlayerReplayPath(set, replay.levelNumber, TWhich::Best);
    const TReplayReadResult best = Load(bestPath);
    // An equally long win leaves the earlier best in place: with 300 frames kept, a run of 300
    // returns here and one of 299 replaces it. A best that is unreadable or made on other level
    // bytes fails Fits and is replaced whatever its length.
    if (Fits(best, replay.levelNumber, replay.levelHash) &&
        best.replay.frames.size() <= replay.frames.size()) {
        return;
    }
    Save(bestPath, replay);
}

void KeepRecords(const TSetPlace& set, const TReplay& replay, int commands) {
    TLevelRecords records(set);
    const TLevelRecords::TImproved improved =
        records.Win(replay.levelNumber, static_cast<int>(replay.frames.size()), commands);
    // Time and commands are judged apart: a faster win that took more commands updates the records
    // file but leaves the fewest-commands replay as it is.
    if (improved.time || improved.commands) {
        records.Write();
    }
    if (improved.commands) {
        Save(PlayerReplayPath(set, replay.levelNumber, TWhich::Fewest), replay);
    }
}

void KeepPar(const TSetPlace& set, const TReplay& replay, int commands) {
    const TReplayReadResult solution = Load(SolutionPath(set, replay.levelNumber));
    // Equal frames are what shows that the watched run was the solution; an equal length would not
    // be enough. A negative count is no par and is dropped.
    if (commands < 0 || !solution.IsOk() || !(solution.replay.frames == replay.frames)) {
        return;
    }
    TLevelRecords records(set);
    const std::optional<TLevelRecord> known = records.Find(replay.levelNumber);
    // Watching the same solution again finds the same par and costs no write.
    if (!known || known->parCommands != commands) {
        records.SetParCommands(replay.levelNumber, commands);
        records.Write();
    }
}

TLevelRecords ReadRecords(const TSetPlace& set, int levelCount) {
    TLevelRecords records(set);
    // Records that were read are returned untouched, so the seeding below cannot override them.
    if (records.WasRead()) {
        return records;
    }
    bool seeded = false;
    for (int level = 1; level <= levelCount; ++level) {
        const std::string path = PlayerReplayPath(set, level, TWhich::Best);
        if (!platform::FileExists(path)) {
            continue;
        }
        const TReplayReadResult best = Load(path);
        if (Fits(best, level, HashLevelFile(set.LevelPath(level)))) {
            records.SeedTime(level, static_cast<int>(best.replay.frames.size()));
            seeded = true;
        }
    }
    // With nothing seeded, no records file is made for the set.
    if (seeded) {
        records.Write();
    }
    return records;
}

namespace {
const char* const ParFirstLine = "botfield-par 1";
// The largest count a par file may hold. WritePar refuses more and ReadParFile rejects it, so both
// ends must keep using the same limit.
constexpr int MostPar = 0xFFFE;

// The hash of a file's bytes and whether it could be read.
bool HashFile(const std::string& path, uint64_t& hash) {
    platform::TBinaryReader in;
    if (!in.Open(path)) {
        return false;
    }
    hash = HashLevelBytes(in.ReadBlock(in.GetSize()));
    return true;
}
}  // namespace

std::string ParPath(const std::string& solutionPath) {
    const size_t dot = solutionPath.find_last_of('.');
    const size_t slash = solutionPath.find_last_of('/');
    // A dot starts an extension only after the last slash: "sets/07.rpl" gives "sets/07.par",
    // while "my.sets/07" keeps its folder's dot and gives "my.sets/07.par".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? solutionPath.substr(0, dot) : solutionPath) + ".par";
}

// The par file's count (-1: "none", the solution was counted and does not win), and whether
// the file is there and names the solution file as it is.
int ReadParFile(const std::string& solutionPath, bool& fits) {
    // Cleared first, so that each early return leaves it false. The caller needs it because -1
    // alone could mean "none" as well as no fitting file.
    fits = false;
    platform::TBinaryReader in;
    uint64_t solution = 0;
    if (!in.Open(ParPath(solutionPath), 4096) || !HashFile(solutionPath, solution) ||
        in.ReadLine() != ParFirstLine) {
        return -1;
    }
    bool named = false;
    bool counted = false;
    int commands = -1;
    while (!in.AtEnd()) {
        const std::string line = in.ReadLine();
        const size_t colon = line.find(": ");
        if (colon == std::string::npos) {
            continue;
        }
        const std::string key = line.substr(0, colon);
        const std::string value = line.substr(colon + 2);
        char* end = nullptr;
        if (key == "solution") {
            const unsigned long long hash = std::strtoull(value.c_str(), &end, 16);
            // All 16 characters must be taken as hex and equal the hash of the solution file as it
            // is now, so a par left over from a replaced solution is refused.
            named = value.size() == 16 && *end == '\0' && hash == solution;
        } else if (key == "commands") {
            const long number = std::strtol(value.c_str(), &end, 10);
            // strtol stops at the first character that does not belong to the number, so "12" is
            // accepted while "12x" leaves end on the x and is refused. "none" passes as counted
            // but leaves commands at -1.
            counted = value == "none" ||
                      (!value.empty() && *end == '\0' && number >= 0 && number <= MostPar);
            commands = counted && value != "none" ? static_cast<int>(number) : -1;
        }
    }
    // Decided after the whole file is read, so the two lines may come in either order, and the
    // last one of a repeated key counts.
    fits = named && counted;
    return fits ? commands : -1;
}

int ReadPar(const std::string& solutionPath) {
    bool fits = false;
    return ReadParFile(solutionPath, fits);
}

bool WritePar(const std::string& solutionPath, int commands) {
    uint64_t solution = 0;
    // The count is bound to the solution's bytes on disk, so when they cannot be read nothing is
    // written.
    if (commands > MostPar || !HashFile(solutionPath, solution)) {
        return false;
    }
    const std::string count = commands < 0 ? "none" : std::to_string(commands);
    char text[96];
    // The longest text has 15 + 27 + 16 = 58 characters, with a five-digit count such as 65534, so
    // it fits the buffer with its terminator.
    std::snprintf(text, sizeof text, "%s\nsolution: %016" PRIx64 "\ncommands: %s\n", ParFirstLine,
                  solution, count.c_str());
    const std::string bytes = text;
    return TSaveFile::Write(ParPath(solutionPath), std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

int ParOf(const TSetPlace& set, int level, const TParCounter& count) {
    const std::string solutionPath = SolutionPath(set, level);
    bool known = false;
    const int kept = ReadParFile(solutionPath, known);
    // known is true for "none" as well, so a solution noted as not winning gives its -1 here
    // without being played again. An empty count must also stop here, since calling an empty
    // std::function throws.
    if (known || !count) {
        return kept;
    }
    platform::TBinaryReader in;
    if (!in.Open(set.LevelPath(level), size_t{1} << 20)) {
        return -1;
    }
    // Read once, so that the bytes whose hash is checked are the very bytes the solution is played
    // on.
    const std::vector<uint8_t> levelBytes = in.ReadBlock(in.GetSize());
    const TReplayReadResult solution = Load(solutionPath);
    if (!Fits(solution, level, HashLevelBytes(levelBytes))) {
        return -1;
    }
    const int counted = count(levelBytes, solution.replay);
    // A shipped set's folder is the game's (its par is counted when the game is built); a
    // pack's and My levels' are the player's. A solution that does not win is noted too, so
    // that it is not played through again at every look.
    if (set.IsPlayers()) {
        // The result is not checked: the count is returned even when it could not be kept.
        WritePar(solutionPath, counted);
    }
    return counted;
}

}  // namespace replay_library
