#include "app/files/set_revision.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "app/files/level_previews.h"
#include "app/files/level_records.h"
#include "app/files/player_files.h"
#include "app/files/progress_store.h"
#include "app/files/save_file.h"
#include "platform/files.h"

namespace set_revision {

namespace {

// What an earlier build wrote as the revision applied is its first byte; nothing more.
constexpr const char* RecordName = "ls1rev.dat";
// The planned files of a revision being applied (see Apply).
constexpr const char* JournalName = "ls1move.dat";

int AppliedRevision() {
    platform::TBinaryReader in;
    if (!in.Open(PlayerFilePath(RecordName))) {
        return 0;
    }
    return in.ReadByte();
}

bool Contains(const std::vector<int>& levels, int level) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

// Where a level's files go from the revision `applied` up to this one: its number now, 0 when
// what was recorded for it is of no level of the set any more.
int Carried(int level, int applied) {
    if (applied < 2 && Contains(ReplacedLevels(), level)) {
        return 0;
    }
    return NumberNow(level);
}

// The journal: the files to remove, then the files to write, by their names in the player's
// folder. "BFMV", version 1, count (4 bytes), then per entry: 0 (remove) or 1 (write), the
// name's length (2 bytes) and the name, and for a write the length (4 bytes) and the bytes;
// last the 32-bit FNV-1a checksum of everything before it.
struct TJournal {
    std::vector<std::string> removes;
    std::map<std::string, std::vector<uint8_t>> writes;
};

uint32_t Checksum(const std::vector<uint8_t>& bytes, size_t count) {
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < count; ++i) {
        hash = (hash ^ bytes[i]) * 16777619u;
    }
    return hash;
}

std::vector<uint8_t> Encode(const TJournal& journal) {
    platform::TBinaryWriter out;
    out.WriteString("BFMV");
    out.WriteByte(1);
    out.WriteI32(static_cast<int32_t>(journal.removes.size() + journal.writes.size()));
    for (const std::string& name : journal.removes) {
        out.WriteByte(0);
        out.WriteU16(static_cast<uint16_t>(name.size()));
        out.WriteString(name);
    }
    for (const auto& [name, bytes] : journal.writes) {
        out.WriteByte(1);
        out.WriteU16(static_cast<uint16_t>(name.size()));
        out.WriteString(name);
        out.WriteI32(static_cast<int32_t>(bytes.size()));
        out.WriteBytes(bytes.data(), bytes.size());
    }
    std::vector<uint8_t> bytes = out.GetBytes();
    const uint32_t sum = Checksum(bytes, bytes.size());
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<uint8_t>(sum >> shift));
    }
    return bytes;
}

// False for anything but a whole journal as Encode writes it.
bool Decode(const std::vector<uint8_t>& bytes, TJournal& journal) {
    if (bytes.size() < 13) {
        return false;
    }
    platform::TBinaryReader in;
    in.OpenBytes(bytes);
    in.Seek(bytes.size() - 4);
    const uint32_t sum = static_cast<uint32_t>(in.ReadI32());
    if (sum != Checksum(bytes, bytes.size() - 4)) {
        return false;
    }
    in.Seek(0);
    const std::vector<uint8_t> magic = in.ReadBlock(4);
    if (std::string(magic.begin(), magic.end()) != "BFMV" || in.ReadByte() != 1) {
        return false;
    }
    const size_t end = bytes.size() - 4;
    const uint32_t count = static_cast<uint32_t>(in.ReadI32());
    for (uint32_t i = 0; i < count; ++i) {
        if (in.GetPosition() + 3 > end) {
            return false;
        }
        const int kind = in.ReadByte();
        const size_t length = in.ReadU16();
        if (in.GetPosition() + length > end) {
            return false;
        }
        const std::vector<uint8_t> name = in.ReadBlock(length);
        const std::string text(name.begin(), name.end());
        if (kind == 0) {
            journal.removes.push_back(text);
            continue;
        }
        if (kind != 1 || in.GetPosition() + 4 > end) {
            return false;
        }
        const size_t size = static_cast<uint32_t>(in.ReadI32());
        if (in.GetPosition() + size > end) {
            return false;
        }
        journal.writes[text] = in.ReadBlock(size);
    }
    return in.GetPosition() == end;
}

uint8_t LowByte(int value) {
    return static_cast<uint8_t>(value & 0xFF);
}

std::vector<uint8_t> ReadAll(const std::string& path) {
    platform::TBinaryReader in;
    if (!in.Open(path)) {
        return {};
    }
    return in.ReadBlock(in.GetSize());
}

// A name in the player's folder of one of set 1's files, from its path.
std::string NameOf(const std::string& path) {
    const std::string folder = PlayerFolder() + "/";
    return path.compare(0, folder.size(), folder) == 0 ? path.substr(folder.size()) : path;
}

// Kept runs of set 1's level N are replays/ls1L<N>-best.rpl, -last.rpl and -fewest.rpl.
std::string ReplayName(int level, const char* which) {
    return "replays/ls1L" + std::to_string(level) + "-" + which + ".rpl";
}

// Plans set 1's files as they are to be once the revisions after `applied` are: its progress,
// its records and its kept runs under the numbers of now.
TJournal Plan(int applied) {
    const TSetPlace set1 = TSetPlace::Shipped(1);
    const TProgressStore progress;
    TJournal journal;
    std::vector<uint8_t> completions;
    for (const TLevelCompletion& c : progress.GetCompletions()) {
        if (const int now = Carried(c.level, applied)) {
            completions.push_back(LowByte(now));
            completions.push_back(LowByte(c.value));
        }
    }
    journal.writes["c.dat"] = completions;
    std::vector<uint8_t> savePoints;
    for (const TSavePoint& p : progress.GetSavePoints()) {
        if (const int now = Carried(p.level, applied)) {
            savePoints.insert(savePoints.end(), {LowByte(now), LowByte(p.x), LowByte(p.y)});
        }
    }
    journal.writes["s.dat"] = savePoints;
    // Marks are bytes, so every number one may hold is looked at.
    std::vector<uint8_t> marks;
    bool marked = false;
    for (int level = 0; level < 256; ++level) {
        if (progress.IsWonWithHint(level)) {
            marked = true;
            if (const int now = Carried(level, applied)) {
                marks.push_back(LowByte(now));
            }
        }
    }
    if (marked) {
        journal.writes["h.dat"] = marks;
    }
    const std::string recordsPath = set1.PlayerFile("r.dat");
    const std::vector<uint8_t> recordBytes = ReadAll(recordsPath);
    std::string error;
    bool newer = false;
    const std::vector<TLevelRecord> records =
        TLevelRecords::Decode(recordBytes, recordsPath, error, newer);
    // A damaged file starts afresh as it would have anyway; a newer build's is left to it.
    if (!recordBytes.empty() && !newer) {
        std::vector<TLevelRecord> carried;
        for (TLevelRecord r : records) {
            if ((r.level = Carried(r.level, applied))) {
                carried.push_back(r);
            }
        }
        journal.writes["r.dat"] = TLevelRecords::Encode(carried);
    }

    // A kept run keeps its level's number at bytes 6 and 7 of its file, outside what its
    // checksum covers (src/app/replays/replays.md): the run of a level moved unchanged fits
    // it under its new number with only those two bytes written anew.
    std::set<std::string> found;
    for (int level = 1; level < 256; ++level) {
        for (const char* which : {"best", "last", "fewest"}) {
            const std::string name = ReplayName(level, which);
            const std::string path = PlayerFilePath(name);
            if (!platform::FileExists(path)) {
                continue;
            }
            found.insert(name);
            // A run of a replaced puzzle stays: the selector says its level has changed.
            const int now = NumberNow(level);
            if (now == 0 || now == level) {
                continue;
            }
            std::vector<uint8_t> bytes = ReadAll(path);
            if (bytes.size() >= 8 && std::string(bytes.begin(), bytes.begin() + 4) == "BFRP") {
                bytes[6] = LowByte(now);
                bytes[7] = LowByte(now >> 8);
            }
            journal.writes[ReplayName(now, which)] = bytes;
        }
    }
    for (int level = 1; level < 256; ++level) {
        for (const char* which : {"best", "last", "fewest"}) {
            const std::string name = ReplayName(level, which);
            if (found.count(name) && !journal.writes.count(name) && NumberNow(level) != level) {
                journal.removes.push_back(name);
            }
        }
    }

    std::set<int> redrawn;
    for (int level = 1; level < 256; ++level) {
        const int now = NumberNow(level);
        if (now != level) {
            redrawn.insert(level);
            redrawn.insert(now);
        }
    }
    redrawn.insert(ChangedByReorder().begin(), ChangedByReorder().end());
    if (applied < 2) {
        redrawn.insert(ChangedLevels().begin(), ChangedLevels().end());
    }
    redrawn.erase(0);
    for (int level : redrawn) {
        journal.removes.push_back(NameOf(TLevelPreviews::ColourPath(set1, level)));
        journal.removes.push_back(NameOf(TLevelPreviews::GreyPath(set1, level)));
    }
    return journal;
}

// Removes first: no name removed is one written.
bool Carry(const TJournal& journal) {
    for (const std::string& name : journal.removes) {
        platform::RemoveFile(PlayerFilePath(name));
    }
    bool written = true;
    for (const auto& [name, bytes] : journal.writes) {
        written = TSaveFile::Write(PlayerFilePath(name), bytes) && written;
    }
    return written;
}

void Reread(TProgressStore& progress) {
    if (progress.GetPlace() == TSetPlace::Shipped(1)) {
        progress.SwitchTo(TSetPlace::Shipped(1));
    }
}

}  // namespace

const std::vector<int>& ReplacedLevels() {
    static const std::vector<int> levels = {27, 30};
    return levels;
}

const std::vector<int>& ChangedLevels() {
    static const std::vector<int> levels = {8, 11, 12, 15, 16, 18, 19, 21, 25, 26, 27, 29, 30, 31, 34, 36, 37, 38, 40};
    return levels;
}

int NumberNow(int before) {
    // Revision 3 put a new level at 3 (pushing a block, before sinking one), so 3 to 11 move
    // one on; Wildfire (18) teaches spreading fire before the fire robot's level (12) uses
    // it; the third small rink (21) repeated the first and left; the easier rink (29) comes
    // before the harder one (26).
    static const int now[] = {0,  1,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15,
                              16, 17, 18, 19, 13, 20, 21, 0,  22, 23, 24, 25, 29, 27,
                              28, 26, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40};
    if (before >= 1 && before < static_cast<int>(sizeof(now) / sizeof(now[0]))) {
        return now[before];
    }
    return before;
}

const std::vector<int>& ChangedByReorder() {
    // 3 is new; 9 and 12, 14, 17, 18 and 24 were changed (9's turn is to the left, the
    // others' hints speak of F).
    static const std::vector<int> levels = {3, 9, 12, 14, 17, 18, 24};
    return levels;
}

bool Apply(TProgressStore& progress) {
    const std::string journalPath = PlayerFilePath(JournalName);
    const int applied = AppliedRevision();
    if (applied >= Current) {
        // A start cut short after the revision was recorded: what the journal holds is
        // written now.
        TJournal journal;
        if (!platform::FileExists(journalPath)) {
            return false;
        }
        // A damaged journal cannot be finished; it is not tried again at every start.
        if (!Decode(ReadAll(journalPath), journal) || Carry(journal)) {
            platform::RemoveFile(journalPath);
        }
        Reread(progress);
        return false;
    }
    // A journal with no record of the revision was never begun on: it is planned afresh.
    const TJournal journal = Plan(applied);
    if (!TSaveFile::Write(journalPath, Encode(journal))) {
        return false;
    }
    if (!TSaveFile::Write(PlayerFilePath(RecordName), {static_cast<uint8_t>(Current)})) {
        platform::RemoveFile(journalPath);
        return false;
    }
    if (Carry(journal)) {
        platform::RemoveFile(journalPath);
    }
    Reread(progress);
    return true;
}

}  // namespace set_revision
