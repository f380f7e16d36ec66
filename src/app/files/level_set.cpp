#include "app/files/level_set.h"

#include <cstdlib>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "rules/level.h"
#include "platform/language.h"

using platform::Format;

namespace {

bool IsDigits(const std::string& s) {
    if (s.empty()) {
        return false;
    }
    for (char c : s) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}
}  // namespace

void TLevelSet::Load(int number) {
    Load(TSetPlace::Shipped(number));
}

void TLevelSet::Load(const TSetPlace& where) {
    place = where;
    platform::TBinaryReader in;
    const std::string setFile = place.SetFilePath();
    const bool shipped = !place.IsPlayers();
    const std::string fallback = shipped ? _("; the default set of 40 levels is used.")
                                         : _("; the set is taken as one of no levels.");
    // The set file is a name line and a count. One that is empty or ends before its count
    // would read as a set of no levels: it is taken as one that cannot be read.
    bool read = in.Open(setFile, 64 * 1024);
    if (read) {
        name = in.ReadLine();
        read = !in.AtEnd();
        levelCount = in.ReadByte();
        if (!read) {
            platform::PrintError(Format(_("%s holds no level count (it is empty or cut short)"),
                                        platform::ResolvePath(setFile)) +
                                 fallback);
        }
    } else if (!in.GetError().empty()) {
        platform::PrintError(in.GetError() + fallback);
    }
    if (!read) {
        name = shipped ? "Default Level Set"
                       : place.kind == TSetPlace::TKind::Mine ? "My levels" : place.id;
        levelCount = shipped ? 40 : 0;
    }
    levels.assign(levelCount, nullptr);
    errors.assign(levelCount, std::string());
    paths.clear();
    // A player's set has no folder until its first level; the game's own must be there.
    if (shipped || platform::IsDirectory(place.Folder())) {
        ScanDirectory(place.Folder());
    }
    current = 1;
}

void TLevelSet::ScanDirectory(const std::string& directory) {
    platform::TDirectoryListing listing;
    if (!listing.Open(directory)) {
        platform::FatalError("Failed to read level directory");
    }
    for (std::string entry = listing.Next(); !entry.empty(); entry = listing.Next()) {
        if (entry == "." || entry == "..") {
            continue;
        }
        LoadLevelFile(directory + entry);
    }
    listing.Close();
}

void TLevelSet::Reload(int number) {
    if (number < 1 || number > levelCount) {
        return;
    }
    levels[number - 1] = ReadLevel(GetLevelPath(number), errors[number - 1]);
}

std::string TLevelSet::GetLevelPath(int number) const {
    const bool ownPath =
        number >= 1 && number <= static_cast<int>(paths.size()) && !paths[number - 1].empty();
    return ownPath ? paths[number - 1] : place.LevelPath(number);
}

bool TLevelSet::LoadSingle(const std::string& path, int number) {
    if (number < 1) {
        return false;
    }
    place = TSetPlace::Shipped(1);
    name.clear();
    levelCount = number;
    levels.assign(number, nullptr);
    errors.assign(number, std::string());
    paths.assign(number, std::string());
    paths[number - 1] = path;
    levels[number - 1] = ReadLevel(path, errors[number - 1]);
    current = number;
    return levels[number - 1] != nullptr;
}

void TLevelSet::LoadLevelFile(const std::string& path) {
    // Only "ls<set>L<number>.dat" (in a player's set "L<number>.dat") is a level of this
    // set. Anything else in the folder (the set file, other sets' levels, backups such as
    // ls1L2.dat.old) is left alone, and so is a number outside the set, which has no place
    // in the level array.
    const size_t slash = path.find_last_of('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string example = place.LevelFileName(1);
    const std::string prefix = example.substr(0, example.size() - 5);
    const std::string suffix = ".dat";
    if (file.size() <= prefix.size() + suffix.size() ||
        file.compare(0, prefix.size(), prefix) != 0 ||
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return;
    }
    const std::string digits =
        file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
    if (!IsDigits(digits) || digits.size() > 6) {
        return;
    }
    const int number = std::atoi(digits.c_str());
    // A name that is not a file (a FIFO, a folder, a link to a device) is still read, so
    // that the reader's refusal says what is wrong with it.
    if (number < 1 || number > levelCount) {
        return;
    }
    levels[number - 1] = ReadLevel(path, errors[number - 1]);
}

void TLevelSet::Step(int delta) {
    const int next = current + delta;
    if (delta == 0 || next < 1 || next > levelCount) {
        return;
    }
    current = next;
}

std::shared_ptr<TLevel> TLevelSet::GetLevel(int number) const {
    if (number < 1 || number > static_cast<int>(levels.size())) {
        return nullptr;
    }
    return levels[number - 1];
}

std::shared_ptr<TLevel> TLevelSet::ReadLevel(const std::string& path, std::string& error) {
    auto level = std::make_shared<TLevel>();
    error.clear();
    if (!level->Load(path)) {
        // The set's place stays empty, as for a missing file; the designer learns which file and why.
        error = level->GetLoadError();
        if (!error.empty()) {
            platform::PrintError(Format(_("Level file %1$s is left out: %2$s"), path, error));
        }
        return nullptr;
    }
    return level;
}

std::string TLevelSet::GetLevelError(int number) const {
    if (number < 1 || number > static_cast<int>(errors.size())) {
        return "";
    }
    return errors[number - 1];
}

const TLevel& TLevelSet::GetCurrentLevel() const {
    static const TLevel empty;
    const std::shared_ptr<TLevel> level = GetLevel(current);
    return level ? *level : empty;
}

std::string ShownLevelText(const TSetPlace& place, const std::string& levelText) {
    if (place.kind != TSetPlace::TKind::Shipped) {
        return levelText;
    }
    // A level file's texts are Latin-1; the catalogue's msgids, as every text of the game,
    // are UTF-8.
    std::string utf8;
    for (unsigned char c : levelText) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return platform::TranslateIn(platform::LevelsDomain, utf8);
}
