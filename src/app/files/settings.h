#pragma once
// The player's settings, kept in "cf.dat" of the player's folder (levels/player_files.h):
// music on, sound on, previews generated, flyovers hidden.
#include <functional>
#include <utility>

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
};
