/*
 * Keeps one record per level in memory and moves the list to and from its binary file. The
 * constructor reads the file through Decode; Win, SeedTime and SetParCommands then change only the
 * list in memory, and nothing is kept until Write encodes all of it again. When Decode meets a
 * newer version it sets a flag that makes Write refuse, so that file survives. A missing command
 * count is -1 in memory and 0xFFFF in the file, and the two are converted on the way in and out.
 */
#include "app/files/level_records.h"

#include <cstdio>

#include "app/files/save_file.h"
#include "platform/files.h"
#include "platform/program.h"
#include "platform/language.h"

using platform::Format;

namespace {
const char* const FileName = "r.dat";
constexpr int None16 = 0xFFFF;
// 1 + 4 + 2 + 2 bytes, as Encode writes them; Decode's length check relies on this matching the
// fields.
constexpr size_t RecordBytes = 9;
constexpr size_t MostRecords = 256;

// A count too large for the field becomes "none" instead of wrapping: 70000 would otherwise be
// stored as 4464.
int Or16(int value) {
    return value < 0 || value >= None16 ? None16 : value;
}
}  // namespace

TLevelRecords::TLevelRecords(const TSetPlace& where) : set(where) {
    platform::TBinaryReader in;
    const std::string path = set.PlayerFile(FileName);
    // The 7 is the header: four letters, the version byte and the two-byte count. With 256 records
    // of 9 bytes the limit comes to 2311 bytes.
    if (!in.Open(path, 7 + MostRecords * RecordBytes)) {
        if (!in.GetError().empty()) {
            platform::PrintError(Format(_("%s; the level records start afresh."), in.GetError()));
        }
        return;
    }
    // Set before decoding, so a damaged file still counts as read although it yields no records.
    read = true;
    std::string error;
    records = Decode(in.ReadBlock(in.GetSize()), path, error, newer);
    if (!error.empty()) {
        platform::PrintError(error);
    }
}

std::vector<uint8_t> TLevelRecords::Encode(const std::vector<TLevelRecord>& records) {
    platform::TBinaryWriter out;
    out.WriteString("BFRD");
    out.WriteByte(Version);
    out.WriteU16(static_cast<uint16_t>(records.size()));
    for (const TLevelRecord& r : records) {
        out.WriteByte(static_cast<uint8_t>(r.level));
        out.WriteI32(r.frames);
        out.WriteU16(static_cast<uint16_t>(Or16(r.commands)));
        out.WriteU16(static_cast<uint16_t>(Or16(r.parCommands)));
    }
    return out.GetBytes();
}

std::vector<TLevelRecord> TLevelRecords::Decode(const std::vector<uint8_t>& bytes,
                                                const std::string& name, std::string& error,
                                                bool& newer) {
    std::vector<TLevelRecord> found;
    error.clear();
    newer = false;
    if (bytes.empty()) {
        return found;
    }
    platform::TBinaryReader in;
    in.OpenBytes(bytes);
    const std::vector<uint8_t> magic = in.ReadBlock(4);
    if (std::string(magic.begin(), magic.end()) != "BFRD") {
        error = Format(_("%s is not a file of level records; they start afresh."), name);
        return found;
    }
    const int version = in.ReadByte();
    // Checked before anything after the version byte is read, since a newer version may lay out
    // the rest differently.
    if (version > Version) {
        newer = true;
        error = Format(_("%s was written by a newer build of the game; its records are left as they are."), name);
        return found;
    }
    const size_t count = in.ReadU16();
    // Checking the whole length here means the loop cannot run out of bytes: 3 records need 27.
    // Bytes beyond the last record are ignored.
    if (count > MostRecords || in.Remaining() < count * RecordBytes) {
        error = Format(_("%s is damaged or cut short; the level records start afresh."), name);
        return found;
    }
    for (size_t i = 0; i < count; ++i) {
        TLevelRecord r;
        r.level = in.ReadByte();
        r.frames = in.ReadI32();
        const int commands = in.ReadU16();
        const int par = in.ReadU16();
        r.commands = commands == None16 ? -1 : commands;
        r.parCommands = par == None16 ? -1 : par;
        // One bad record drops the whole list, including the good ones already read.
        if (r.level < 1 || r.frames < 0) {
            error = Format(_("%s holds a record that no build writes; the level records start afresh."), name);
            return {};
        }
        bool twice = false;
        for (const TLevelRecord& other : found) {
            twice = twice || other.level == r.level;
        }
        // The first record of a level wins, which keeps the rule that a level appears once; Find
        // and At stop at the first match.
        if (!twice) {
            found.push_back(r);
        }
    }
    return found;
}

std::optional<TLevelRecord> TLevelRecords::Find(int level) const {
    for (const TLevelRecord& r : records) {
        if (r.level == level) {
            return r;
        }
    }
    return std::nullopt;
}

// Adds a blank record when the level has none, so callers check their input first. The reference
// holds only until another record is added, as the vector may then move.
TLevelRecord& TLevelRecords::At(int level) {
    for (TLevelRecord& r : records) {
        if (r.level == level) {
            return r;
        }
    }
    records.push_back(TLevelRecord{level, 0, -1, -1});
    return records.back();
}

TLevelRecords::TImproved TLevelRecords::Win(int level, int frames, int commands) {
    TImproved improved;
    if (level < 1 || level > 255 || frames <= 0) {
        return improved;
    }
    TLevelRecord& r = At(level);
    // Here 0 means "no time yet", while for commands 0 is a real result and only a negative number
    // means none. Equalling a record does not count as bettering it.
    if (r.frames == 0 || frames < r.frames) {
        r.frames = frames;
        improved.time = true;
    }
    if (commands >= 0 && (r.commands < 0 || commands < r.commands)) {
        r.commands = commands;
        improved.commands = true;
    }
    return improved;
}

void TLevelRecords::SeedTime(int level, int frames) {
    // At comes last in the condition, so a bad level or time adds no blank record.
    if (level >= 1 && level <= 255 && frames > 0 && At(level).frames == 0) {
        At(level).frames = frames;
    }
}

void TLevelRecords::SetParCommands(int level, int commands) {
    if (level >= 1 && level <= 255 && commands >= 0) {
        // Replaces an earlier par even when the new one is higher, unlike the player's own bests.
        At(level).parCommands = commands;
    }
}

bool TLevelRecords::Write() const {
    if (newer) {
        return false;
    }
    return TSaveFile::Write(set.PlayerFile(FileName), Encode(records));
}

// Adding 15 before dividing by 30 rounds to the nearest tenth: 100 frames give 1015 / 30 = 33,
// shown as "3.3 s". The form is chosen after rounding, so 1799 frames give 600 tenths and read
// "1:00.0", not "60.0 s".
std::string FramesAsTime(int frames) {
    // The game runs 30 frames a second.
    const int tenths = (frames * 10 + 15) / 30;
    char text[32];
    if (tenths >= 600) {
        std::snprintf(text, sizeof text, "%d:%02d.%d", tenths / 600, (tenths / 10) % 60, tenths % 10);
    } else {
        std::snprintf(text, sizeof text, "%d.%d", tenths / 10, tenths % 10);
        return Format(_("%s s"), text);
    }
    return text;
}
