#include "app/settings.h"

#include <cstdint>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/globals.h"
#include "app/sound_player.h"
#include "app/player_files.h"
#include "app/save_file.h"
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
    // The settings are also used on their own (tests, tools) with no application around.
    if (App != nullptr) {
        App->GetSoundPlayer().SetMusicOn(flag);
    }
}

void TSettings::SetSound(int flag) {
    soundOn = flag;
    Save();
    if (App != nullptr) {
        App->GetSoundPlayer().SetSoundOn(flag);
    }
}

void TSettings::Load() {
    platform::TBinaryReader in;
    // The file is three bytes; whatever follows them was never read.
    if (!in.Open(SettingsPath(), 3, true)) {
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
}

void TSettings::Save() {
    const std::vector<uint8_t> bytes = {static_cast<uint8_t>(musicOn & 0xFF),
                                        static_cast<uint8_t>(soundOn & 0xFF),
                                        static_cast<uint8_t>(previewsDone & 0xFF)};
    TSaveFile::Write(SettingsPath(), bytes);
}
