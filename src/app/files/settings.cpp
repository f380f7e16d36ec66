#include "app/files/settings.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/files/player_files.h"
#include "app/files/save_file.h"
#include "platform/files.h"
#include "platform/program.h"
#include "platform/language.h"

using platform::Format;

namespace {
std::string SettingsPath() {
    return PlayerFilePath("cf.dat");
}
}  // namespace

TSettings::TSettings() {
    Load();
}

// The file: the four bytes every build has read, then a tail that the earlier builds never
// read (they read four bytes and stop):
//
//   0  music on (1) or off (0)        4  tail version (1; 0 or missing: no tail)
//   1  sound on (1) or off (0)        5  music volume 0..10
//   2  previews made                  6  sound volume 0..10
//   3  flyovers hidden                7  comfort: bit 0 reduce motion, bit 1 larger text
//                                     8  N, the number of key bindings that follow
//                                     9  N times: action, key code, gamepad button (255 none)
//   from tail version 2, after the bindings:
//                                        L, the length of the language's code (0: follow the
//                                        environment), then its L letters ("de")
//
// A later version may only append; this build reads the fields it knows of any version.
// The on/off bytes stay true to the volumes, so an earlier build hears what this one set.
// Without a tail (a file of an earlier build, or every choice at its default) the file is
// what the earlier builds wrote, and "on" is the full volume.
namespace {
// The tail is written in the lowest version that holds what is set: a player who never
// chose a language keeps the very file the builds before languages wrote.
constexpr uint8_t TailVersion = 2;
// A language code is a few letters ("de", "pt_BR"); anything longer is not one.
constexpr size_t MaxLanguageCode = 16;
constexpr size_t MaxSettingsBytes = 4096;
}  // namespace

void TSettings::SetMusic(int flag) {
    // Switched off and on again, the music comes back as loud as the player had it.
    if (musicVolume > 0) {
        musicVolumeWhenOn = musicVolume;
    }
    musicOn = flag;
    musicVolume = flag != 0 ? musicVolumeWhenOn : 0;
    Save();
    if (listeners.music) {
        listeners.music(flag);
    }
    if (listeners.musicVolume) {
        listeners.musicVolume(musicVolume);
    }
}

void TSettings::SetSound(int flag) {
    if (soundVolume > 0) {
        soundVolumeWhenOn = soundVolume;
    }
    soundOn = flag;
    soundVolume = flag != 0 ? soundVolumeWhenOn : 0;
    Save();
    if (listeners.sound) {
        listeners.sound(flag);
    }
    if (listeners.soundVolume) {
        listeners.soundVolume(soundVolume);
    }
}

void TSettings::SetMusicVolume(int volume) {
    volume = std::clamp(volume, 0, MaxVolume);
    musicVolume = volume;
    musicOn = volume > 0 ? 1 : 0;
    Save();
    if (listeners.music) {
        listeners.music(musicOn);
    }
    if (listeners.musicVolume) {
        listeners.musicVolume(volume);
    }
}

void TSettings::SetSoundVolume(int volume) {
    volume = std::clamp(volume, 0, MaxVolume);
    soundVolume = volume;
    soundOn = volume > 0 ? 1 : 0;
    Save();
    if (listeners.sound) {
        listeners.sound(soundOn);
    }
    if (listeners.soundVolume) {
        listeners.soundVolume(volume);
    }
}

void TSettings::SetReduceMotion(bool on) {
    reduceMotion = on;
    Save();
    if (listeners.reduceMotion) {
        listeners.reduceMotion(on);
    }
}

void TSettings::SetLargeText(bool on) {
    largeText = on;
    Save();
    if (listeners.largeText) {
        listeners.largeText(on);
    }
}

void TSettings::SetKeys(const TKeyBindings& bindings) {
    keys = bindings;
    Save();
    if (listeners.keys) {
        listeners.keys(keys);
    }
}

void TSettings::SetLanguage(const std::string& code) {
    language = code.size() <= MaxLanguageCode ? code : "";
    Save();
    if (listeners.language) {
        listeners.language(language);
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
    // Earlier builds wrote three bytes and read only those: the fourth says "hidden", so
    // their files, read as zeros past the end, keep the flyovers on. A file longer than any
    // this build writes is read as far as that.
    if (!in.Open(SettingsPath(), MaxSettingsBytes, true)) {
        if (in.GetError().empty()) {
            Save();
        } else {
            platform::PrintError(Format(_("%s; the default settings are used."), in.GetError()));
        }
        return;
    }
    // A short file reads as zeros past its end, like every other data file.
    musicOn = in.ReadByte();
    soundOn = in.ReadByte();
    previewsDone = in.ReadByte();
    flyoversHidden = in.ReadByte() != 0 ? 1 : 0;
    musicVolume = musicOn != 0 ? MaxVolume : 0;
    soundVolume = soundOn != 0 ? MaxVolume : 0;
    reduceMotion = false;
    largeText = false;
    keys = TKeyBindings();
    language.clear();
    const uint8_t version = in.ReadByte();
    if (version == 0) {
        return;
    }
    // The on/off bytes have the last word: a volume never turns on what they say is off.
    const int music = std::clamp<int>(in.ReadByte(), 0, MaxVolume);
    const int sound = std::clamp<int>(in.ReadByte(), 0, MaxVolume);
    musicVolume = musicOn != 0 ? std::max(music, 1) : 0;
    soundVolume = soundOn != 0 ? std::max(sound, 1) : 0;
    const uint8_t comfort = in.ReadByte();
    reduceMotion = (comfort & 1) != 0;
    largeText = (comfort & 2) != 0;
    const int count = in.ReadByte();
    std::vector<uint8_t> triples;
    for (int i = 0; i < count * 3; ++i) {
        triples.push_back(in.ReadByte());
    }
    keys.Decode(triples);
    if (version < 2) {
        return;
    }
    const size_t length = in.ReadByte();
    std::string code;
    for (size_t i = 0; i < length; ++i) {
        code += static_cast<char>(in.ReadByte());
    }
    // Only letters and '_' make a code; anything else (a damaged byte) follows the
    // environment rather than asking gettext for a strange folder.
    const bool letters = length <= MaxLanguageCode && std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    });
    language = letters ? code : "";
}

void TSettings::Save() {
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(musicOn & 0xFF),
                                  static_cast<uint8_t>(soundOn & 0xFF),
                                  static_cast<uint8_t>(previewsDone & 0xFF)};
    const bool tail = musicVolume != (musicOn != 0 ? MaxVolume : 0) ||
                      soundVolume != (soundOn != 0 ? MaxVolume : 0) || reduceMotion || largeText ||
                      !keys.IsDefault() || !language.empty();
    // With the flyovers on and nothing for the tail, the file stays the three bytes every
    // build has written.
    if (flyoversHidden != 0 || tail) {
        bytes.push_back(flyoversHidden != 0 ? 1 : 0);
    }
    if (tail) {
        const std::vector<uint8_t> bindings = keys.Encode();
        bytes.push_back(language.empty() ? 1 : TailVersion);
        bytes.push_back(static_cast<uint8_t>(musicVolume));
        bytes.push_back(static_cast<uint8_t>(soundVolume));
        bytes.push_back(static_cast<uint8_t>((reduceMotion ? 1 : 0) | (largeText ? 2 : 0)));
        bytes.push_back(static_cast<uint8_t>(bindings.size() / 3));
        bytes.insert(bytes.end(), bindings.begin(), bindings.end());
        if (!language.empty()) {
            bytes.push_back(static_cast<uint8_t>(language.size()));
            bytes.insert(bytes.end(), language.begin(), language.end());
        }
    }
    TSaveFile::Write(SettingsPath(), bytes);
}
