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
    // Plays the catalogue's sounds; a sound tied to a cell is heard when the cell lies in
    // the window of the level it is played for.
    explicit TSoundPlayer(TAssets& assets) : assets(assets) {}
    void SetMusicOn(int flag) { musicOn = flag; }
    void SetSoundOn(int flag) { soundOn = flag; }
    int GetMusicOn() const { return musicOn; }
    int GetSoundOn() const { return soundOn; }
    // The player's volumes, 0..MaxLevel; on and off stay the switches above.
    static constexpr int MaxLevel = 10;
    void SetMusicLevel(int level) { musicLevel = level; }
    void SetSoundLevel(int level) { soundLevel = level; }
    int GetMusicLevel() const { return musicLevel; }
    int GetSoundLevel() const { return soundLevel; }

    // Tracks 1..6 gameplay, 7 opening, 8 closing; any other number is ignored.
    void PlayMusic(int track);
    void StartMusic(const platform::TSoundPtr& sound);
    void FadeToMusic(const platform::TSoundPtr& sound);
    void UpdateMusic();

    void StartProjector();
    void StopProjector();

    void PlayExit();
    void PlayPickupCommand();
    void PlayOpenDoor(const TLevel& level, int x, int y);
    void PlayCloseDoor(const TLevel& level, int x, int y);
    void PlaySwitchOn(const TLevel& level, int x, int y);
    void PlaySwitchOff(const TLevel& level, int x, int y);
    void PlayLaserOn(const TLevel& level, int x, int y);
    void PlayFallIntoWater(const TLevel& level, int x, int y);
    void PlayPushObject(const TLevel& level, int x, int y);
    void PlayRunOver();
    void PlayIceSlide(const TLevel& level, int x, int y);
    void PlayWaterFreezing(const TLevel& level, int x, int y);
    void PlayFireCrackle(const TLevel& level, int x, int y);
    void PlayWinner();
    void PlayDrill(const TLevel& level, int x, int y);
    void PlayDoorUnlock(const TLevel& level, int x, int y);
    void PlayHint();
    void PlaySavePoint();
    void PlayFootstep();
    // A step the player tried and the board refused.
    void PlayBump();
    void PlayDropCommand();
    void PlayRobotDies(const TLevel& level, int x, int y);
    void PlayKeyJingle();
    void PlayMorph(const TLevel& level, int x, int y);
    void PlayBrake(const TLevel& level, int x, int y);
    void PlayExplosion(const TLevel& level, int x, int y);
    void PlayBurnt();
    void PlaySpeedUp();
    void PlaySlowDown();
    // A refused command drop.
    void PlayError();

    // A cue the rules reported; inView says whether its cell was in the board window when
    // it happened (cues tied to no cell are heard anywhere).
    void PlayCue(TSoundCue cue, bool inView);

    // 1 when sound is on and the cell lies in the 16x16 visible window of `level`.
    int IsAudible(const TLevel& level, int x, int y) const;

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
    // Plays an effect at the player's volume.
    platform::TChannel PlayEffect(const platform::TSoundPtr& sound) const;
    // False when the sound already played in the current burst (and notes it otherwise).
    bool FirstInBurst(const platform::TSoundPtr& sound);
    void PlayAnywhere(const platform::TSoundPtr& sound);
    void PlayAt(const platform::TSoundPtr& sound, const TLevel& level, int x, int y);
    void PlayOneAtATime(const platform::TSoundPtr& sound, const TLevel& level, int x, int y,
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
    int musicLevel = MaxLevel;
    int soundLevel = MaxLevel;
};
