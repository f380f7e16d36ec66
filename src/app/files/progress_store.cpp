#include "app/files/progress_store.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/files/player_files.h"
#include "app/files/save_file.h"
#include "platform/files.h"
#include "platform/program.h"
#include "platform/language.h"

using platform::Format;

namespace {
std::string HintMarksPath(const TSetPlace& place) {
    return place.PlayerFile("h.dat");
}

// Records hold single bytes; numbers above 255 keep their low 8 bits.
uint8_t LowByte(int value) {
    return static_cast<uint8_t>(value & 0xFF);
}
}  // namespace

// Reading creates a missing file empty, so the first start leaves both files behind.
TProgressStore::TProgressStore() {
    ReadSavePoints();
    ReadCompletions();
    ReadHintMarks();
}

void TProgressStore::SwitchTo(const TSetPlace& set) {
    place = set;
    savePoints.clear();
    completions.clear();
    ReadSavePoints();
    ReadCompletions();
    ReadHintMarks();
}

void TProgressStore::NoteWin(int level, bool withHint) {
    const bool marked = IsWonWithHint(level);
    // Completed before without a hint (or by an older build, which knew none): it stays so.
    const bool wonBefore = FindCompletion(level).has_value();
    wonWithHint.erase(std::remove(wonWithHint.begin(), wonWithHint.end(), level),
                      wonWithHint.end());
    if (withHint && (marked || !wonBefore)) {
        wonWithHint.push_back(level);
    }
}

bool TProgressStore::IsWonWithHint(int level) const {
    return std::find(wonWithHint.begin(), wonWithHint.end(), level) != wonWithHint.end();
}

void TProgressStore::WriteHintMarks() {
    std::vector<uint8_t> bytes;
    for (const int level : wonWithHint) {
        bytes.push_back(LowByte(level));
    }
    TSaveFile::Write(HintMarksPath(place), bytes);
}


void TProgressStore::RemoveSavePoint(int level) {
    savePoints.erase(std::remove_if(savePoints.begin(), savePoints.end(),
                                    [level](const TSavePoint& p) { return p.level == level; }),
                     savePoints.end());
    WriteSavePoints();
}

void TProgressStore::RemoveCompletion(int level) {
    completions.erase(
        std::remove_if(completions.begin(), completions.end(),
                       [level](const TLevelCompletion& c) { return c.level == level; }),
        completions.end());
    WriteCompletions();
}

std::optional<TSavePoint> TProgressStore::FindSavePoint(int level) const {
    for (const TSavePoint& p : savePoints) {
        if (p.level == level) {
            return p;
        }
    }
    return std::nullopt;
}

std::optional<TLevelCompletion> TProgressStore::FindCompletion(int level) const {
    for (const TLevelCompletion& c : completions) {
        if (c.level == level) {
            return c;
        }
    }
    return std::nullopt;
}

void TProgressStore::SetSavePoint(int level, int x, int y) {
    for (TSavePoint& p : savePoints) {
        if (p.level == level) {
            p.x = x;
            p.y = y;
            return;
        }
    }
    savePoints.push_back({level, x, y});
}

void TProgressStore::SetCompletion(int level, int value) {
    platform::PrintLine("levelNumber" + std::to_string(level));
    for (TLevelCompletion& c : completions) {
        if (c.level == level) {
            c.value = value;
            return;
        }
    }
    completions.push_back({level, value});
}

void TProgressStore::WriteSavePoints() {
    std::vector<uint8_t> bytes;
    for (const TSavePoint& p : savePoints) {
        bytes.push_back(LowByte(p.level));
        bytes.push_back(LowByte(p.x));
        bytes.push_back(LowByte(p.y));
    }
    TSaveFile::Write(place.PlayerFile("s.dat"), bytes);
}

void TProgressStore::WriteCompletions() {
    std::vector<uint8_t> bytes;
    for (const TLevelCompletion& c : completions) {
        bytes.push_back(LowByte(c.level));
        bytes.push_back(LowByte(c.value));
    }
    TSaveFile::Write(place.PlayerFile("c.dat"), bytes);
}

namespace {
// A file the game wrote holds at most one record per level number (a byte); anything past
// that many records is not the game's, and a huge file would take ages to read.
constexpr size_t MaxRecords = 256;

// Opens a progress file, creating it empty when it does not exist. A file that is there
// but cannot be read (a folder, a pipe, no permission) is reported and left alone.
bool OpenProgressFile(platform::TBinaryReader& in, const std::string& path, size_t recordSize) {
    if (!in.Open(path, MaxRecords * recordSize, true)) {
        if (in.GetError().empty()) {
            TSaveFile::Write(path, {});
        } else {
            platform::PrintError(Format(_("%s; progress is not read from it."), in.GetError()));
        }
        return false;
    }
    if (in.IsCut()) {
        platform::PrintError(Format(_("%1$s is longer than the game ever writes it; only its first "
                                      "%2$d records are read."),
                                    path, MaxRecords));
    }
    return true;
}
}  // namespace

void TProgressStore::ReadSavePoints() {
    platform::TBinaryReader in;
    if (!OpenProgressFile(in, place.PlayerFile("s.dat"), 3)) {
        return;
    }
    while (!in.AtEnd()) {
        const int level = in.ReadByte();
        const int x = in.ReadByte();
        const int y = in.ReadByte();
        SetSavePoint(level, x, y);
    }
}

void TProgressStore::ReadCompletions() {
    platform::TBinaryReader in;
    if (!OpenProgressFile(in, place.PlayerFile("c.dat"), 2)) {
        return;
    }
    while (!in.AtEnd()) {
        const int level = in.ReadByte();
        const int value = in.ReadByte();
        SetCompletion(level, value);
    }
}

std::vector<TLevelCompletion> TProgressStore::ReadCompletionsOf(const TSetPlace& set) {
    std::vector<TLevelCompletion> found;
    platform::TBinaryReader in;
    if (!in.Open(PlayerFilePath(set.PlayerPrefix() + "c.dat"), MaxRecords * 2, true)) {
        return found;
    }
    while (!in.AtEnd()) {
        const int level = in.ReadByte();
        const int value = in.ReadByte();
        if (std::none_of(found.begin(), found.end(),
                         [level](const TLevelCompletion& c) { return c.level == level; })) {
            found.push_back({level, value});
        }
    }
    return found;
}

void TProgressStore::ReadHintMarks() {
    wonWithHint.clear();
    const std::string path = HintMarksPath(place);
    // No file is no mark: it is not made until a level is won with a hint.
    if (!platform::FileExists(path)) {
        return;
    }
    platform::TBinaryReader in;
    if (!OpenProgressFile(in, path, 1)) {
        return;
    }
    while (!in.AtEnd()) {
        const int level = in.ReadByte();
        if (!IsWonWithHint(level)) {
            wonWithHint.push_back(level);
        }
    }
}
