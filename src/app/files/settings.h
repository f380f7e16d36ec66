#pragma once
// The player's settings, kept in "cf.dat" of the player's folder (levels/player_files.h):
// music on, sound on, previews generated, flyovers hidden; then a versioned tail that
// earlier builds never read: the volumes, the comfort choices, the key bindings and the
// language.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/key_bindings.h"

class TSettings {
public:
    // Defaults 1, 1, 0, then the file (written with the defaults when missing).
    TSettings();

    // What a change is passed on to (the game's sound player and flyovers). The settings are
    // also used on their own (tests, tools), with nothing to pass it on to.
    struct TListeners {
        std::function<void(int)> music;
        std::function<void(int)> sound;
        std::function<void(bool)> flyovers;
        // 0..MaxVolume; called beside music and sound, which hear only on or off.
        std::function<void(int)> musicVolume;
        std::function<void(int)> soundVolume;
        std::function<void(const TKeyBindings&)> keys;
        std::function<void(bool)> reduceMotion;
        std::function<void(bool)> largeText;
        std::function<void(const std::string&)> language;
    };
    void SetListeners(TListeners newListeners) { listeners = std::move(newListeners); }

    int GetMusic() const { return musicOn; }
    // Stores, saves at once and passes the flag on to the sound player.
    void SetMusic(int flag);
    int GetSound() const { return soundOn; }
    void SetSound(int flag);
    // Clouds and aircraft over the board, on unless the player turned them off.
    bool GetFlyovers() const { return !flyoversHidden; }
    // Stores, saves at once and passes the choice on to the flyovers.
    void SetFlyovers(bool on);
    // Volumes in steps of a tenth; 0 is off, as the on/off switch always was.
    static constexpr int MaxVolume = 10;
    int GetMusicVolume() const { return musicVolume; }
    int GetSoundVolume() const { return soundVolume; }
    // Stores (clamped to 0..MaxVolume), saves, and passes on the volume and on or off.
    void SetMusicVolume(int volume);
    void SetSoundVolume(int volume);
    // Stills the selector's film, the death screen's static, the flyovers and the shakes.
    bool GetReduceMotion() const { return reduceMotion; }
    void SetReduceMotion(bool on);
    // Larger writing in the side panel and on the help pages.
    bool GetLargeText() const { return largeText; }
    void SetLargeText(bool on);
    // The language chosen in the options ("de"), or "" to follow the environment.
    const std::string& GetLanguage() const { return language; }
    // Stores, saves and passes the choice on (the game then speaks it at once).
    void SetLanguage(const std::string& code);
    const TKeyBindings& GetKeys() const { return keys; }
    // Stores, saves and passes the bindings on (to the remaps of play and the editor).
    void SetKeys(const TKeyBindings& bindings);

    int GetPreviewsDone() const { return previewsDone; }
    void SetPreviewsDone(int flag) { previewsDone = flag; }
    void Load();
    void Save();

private:
    TListeners listeners;
    int musicOn = 1;
    int soundOn = 1;
    int previewsDone = 0;
    int flyoversHidden = 0;
    int musicVolume = MaxVolume;
    int soundVolume = MaxVolume;
    // What the on/off switches of the first options page bring back.
    int musicVolumeWhenOn = MaxVolume;
    int soundVolumeWhenOn = MaxVolume;
    bool reduceMotion = false;
    bool largeText = false;
    TKeyBindings keys;
    std::string language;
};
