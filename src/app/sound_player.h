#pragma once
// Every sound the game makes goes through here: effects (some only when their cell is in
// the visible window), the one music track with its fades, and the projector hum.
#include <cstdint>

#include "platform/audio.h"
#include "rules/level_event.h"

class TSoundPlayer {
public:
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

    // A cue the rules reported; inView says whether its cell was in the board window when
    // it happened (cues tied to no cell are heard anywhere).
    void PlayCue(TSoundCue cue, bool inView);

    // 1 when sound is on and the cell lies in the 16x16 visible window.
    int IsAudible(int x, int y) const;

    // For tests and the music fade.
    platform::TChannel GetMusicChannel() const { return musicChannel; }
    double GetMusicVolume() const { return musicVolume; }
    double GetFadeRate() const { return fadeRate; }

private:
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
    int musicOn = 0;
    int soundOn = 0;
};
