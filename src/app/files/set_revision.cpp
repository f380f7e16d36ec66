#include "app/files/set_revision.h"

#include <cstdint>

#include "app/files/level_previews.h"
#include "app/files/player_files.h"
#include "app/files/progress_store.h"
#include "app/files/save_file.h"
#include "platform/files.h"

namespace set_revision {

namespace {

std::string RecordPath() {
    return PlayerFilePath("ls1rev.dat");
}

int AppliedRevision() {
    platform::TBinaryReader in;
    if (!in.Open(RecordPath())) {
        return 0;
    }
    return in.ReadByte();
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

bool Apply(TProgressStore& progress) {
    if (AppliedRevision() >= Current ||
        !TSaveFile::Write(RecordPath(), {static_cast<uint8_t>(Current)})) {
        return false;
    }
    for (int level : ReplacedLevels()) {
        if (progress.FindCompletion(level)) {
            progress.RemoveCompletion(level);
        }
        if (progress.FindSavePoint(level)) {
            progress.RemoveSavePoint(level);
        }
    }
    for (int level : ChangedLevels()) {
        platform::RemoveFile(TLevelPreviews::ColourPath(TSetPlace::Shipped(1), level));
        platform::RemoveFile(TLevelPreviews::GreyPath(TSetPlace::Shipped(1), level));
    }
    return true;
}

}  // namespace set_revision
