#pragma once
// Every sound the game makes goes through here: effects (some only when their cell is in
// the visible window), the one music track with its fades, and the projector hum.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "rules/level_event.h"

class TAssets;
class TLevel;

class TSoundPlayer {
public:
    // Plays the catalogue's sounds; the cells heard are those in the window of the level in
    // `level` (the application's slot for the level on screen).
    TSoundPlayer(TAssets& assets, const std::shared_ptr<TLevel>& level)
        : assets(assets), level(level) {}
    void SetMusicOn(int flag) { musicOn = flag; }
    void SetSoundOn(int flag) { soundOn = flag; }
    int GetMusicOn() const { return musicOn; }
    int GetSoundOn() const { return soundOn; }

    // Tracks 1..6 gameplay, 7 opening, 8 closing; any other number is ignored.
    void PlayMusic(int track);
    void StartMusic(const platform::TSoundPtr& sound);
    void FadeToMusic(const platform::TSoundPtr& sound);
    void UpdateMusic();

    void StartProjector();
    void StopProjector();

    void PlayExit();
    void PlayPickupCommand();
    void PlayOpenDoor(int x, int y);
    void PlayCloseDoor(int x, int y);
    void PlaySwitchOn(int x, int y);
    void PlaySwitchOff(int x, int y);
    void PlayLaserOn(int x, int y);
    void PlayFallIntoWater(int x, int y);
    void PlayPushObject(int x, int y);
    void PlayRunOver();
    void PlayIceSlide(int x, int y);
    void PlayWaterFreezing(int x, int y);
    void PlayFireCrackle(int x, int y);
    void PlayWinner();
    void PlayDrill(int x, int y);
    void PlayDoorUnlock(int x, int y);
    void PlayHint();
    void PlaySavePoint();
    void PlayFootstep();
    // A step the player tried and the board refused.
    void PlayBump();
    void PlayDropCommand();
    void PlayRobotDies(int x, int y);
    void PlayKeyJingle();
    void PlayMorph(int x, int y);
    void PlayBrake(int x, int y);
    void PlayExplosion(int x, int y);
    void PlayBurnt();
    void PlaySpeedUp();
    void PlaySlowDown();
    // A refused command drop.
    void PlayError();

    // A cue the rules reported; inView says whether its cell was in the board window when
    // it happened (cues tied to no cell are heard anywhere).
    void PlayCue(TSoundCue cue, bool inView);

    // 1 when sound is on and the cell lies in the 16x16 visible window.
    int IsAudible(int x, int y) const;

    // Between these, each sound effect plays at most once: fast-forward runs several game
    // frames per frame shown, and their cues are heard as one.
    void BeginBurst();
    void EndBurst();
    // While set no sound effect plays (frames run again to reach a rewound moment).
    void SetSilent(bool value) { silent = value; }

    // For tests and the music fade.
    platform::TChannel GetMusicChannel() const { return musicChannel; }
    double GetMusicVolume() const { return musicVolume; }
    double GetFadeRate() const { return fadeRate; }

private:
    // The catalogue is asked at every play: an effect is only as present as its file.
    platform::TSoundPtr Effect(platform::TSoundPtr (TAssets::*getter)() const) const;

    TAssets& assets;
    const std::shared_ptr<TLevel>& level;
    // False when the sound already played in the current burst (and notes it otherwise).
    bool FirstInBurst(const platform::TSoundPtr& sound);
    void PlayAnywhere(const platform::TSoundPtr& sound);
    void PlayAt(const platform::TSoundPtr& sound, int x, int y);
    void PlayOneAtATime(const platform::TSoundPtr& sound, int x, int y,
                        platform::TChannel& held);

    platform::TChannel musicChannel = platform::NoChannel;
    int64_t lastFadeStep = 0;
    double musicVolume = 0;
    double fadeRate = 0;
    int fadePeriod = 25;
    platform::TSoundPtr pendingTrack;
    platform::TChannel projectorChannel = platform::NoChannel;
    platform::TChannel fireChannel = platform::NoChannel;
    platform::TChannel iceChannel = platform::NoChannel;
    bool inBurst = false;
    bool silent = false;
    std::vector<const void*> burstPlayed;
    int musicOn = 0;
    int soundOn = 0;
};
