#include "app/files/settings.h"

#include <cstdint>
#include <string>
#include <vector>

#include "app/files/player_files.h"
#include "app/files/save_file.h"
#include "platform/files.h"
#include "platform/program.h"

namespace {
std::string SettingsPath() {
    return PlayerFilePath("cf.dat");
}
}  // namespace

TSettings::TSettings() {
    Load();
}

void TSettings::SetMusic(int flag) {
    musicOn = flag;
    Save();
    if (listeners.music) {
        listeners.music(flag);
    }
}

void TSettings::SetSound(int flag) {
    soundOn = flag;
    Save();
    if (listeners.sound) {
        listeners.sound(flag);
    }
}

void TSettings::SetFlyovers(bool on) {
    flyoversHidden = on ? 0 : 1;
    Save();
    if (listeners.flyovers) {
        listeners.flyovers(on);
    }
}

void TSettings::Load() {
    platform::TBinaryReader in;
    // The file is four bytes; whatever follows them was never read. Earlier builds wrote
    // three and read only those: the fourth says "hidden", so their files, read as zeros past
    // the end, keep the flyovers on.
    if (!in.Open(SettingsPath(), 4, true)) {
        if (in.GetError().empty()) {
            Save();
        } else {
            platform::PrintError(in.GetError() + "; the default settings are used.");
        }
        return;
    }
    // A short file reads as zeros past its end, like every other data file.
    musicOn = in.ReadByte();
    soundOn = in.ReadByte();
    previewsDone = in.ReadByte();
    flyoversHidden = in.ReadByte() != 0 ? 1 : 0;
}

void TSettings::Save() {
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(musicOn & 0xFF),
                                  static_cast<uint8_t>(soundOn & 0xFF),
                                  static_cast<uint8_t>(previewsDone & 0xFF)};
    // With the flyovers on the file stays the three bytes every build has written.
    if (flyoversHidden != 0) {
        bytes.push_back(1);
    }
    TSaveFile::Write(SettingsPath(), bytes);
}
