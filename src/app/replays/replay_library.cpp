#include "app/replays/replay_library.h"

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
    return read.IsOk() && read.replay.levelNumber == level && read.replay.levelHash == levelHash;
}

void KeepWin(const TSetPlace& set, const TReplay& replay) {
    // The player's folder is made when missing, but the data folder's subfolders are not:
    // a game run from its build folder has no replays folder until its first win.
    const std::string lastPath = PlayerReplayPath(set, replay.levelNumber, TWhich::Last);
    const std::string folder = lastPath.substr(0, lastPath.find_last_of('/'));
    if (!platform::IsDirectory(folder)) {
        platform::MakeDirectories(folder);
    }
    Save(lastPath, replay);
    const std::string bestPath = PlayerReplayPath(set, replay.levelNumber, TWhich::Best);
    const TReplayReadResult best = Load(bestPath);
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
    if (improved.time || improved.commands) {
        records.Write();
    }
    if (improved.commands) {
        Save(PlayerReplayPath(set, replay.levelNumber, TWhich::Fewest), replay);
    }
}

void KeepPar(const TSetPlace& set, const TReplay& replay, int commands) {
    const TReplayReadResult solution = Load(SolutionPath(set, replay.levelNumber));
    if (commands < 0 || !solution.IsOk() || !(solution.replay.frames == replay.frames)) {
        return;
    }
    TLevelRecords records(set);
    const std::optional<TLevelRecord> known = records.Find(replay.levelNumber);
    if (!known || known->parCommands != commands) {
        records.SetParCommands(replay.levelNumber, commands);
        records.Write();
    }
}

TLevelRecords ReadRecords(const TSetPlace& set, int levelCount) {
    TLevelRecords records(set);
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
    if (seeded) {
        records.Write();
    }
    return records;
}

}  // namespace replay_library
