/*
 * Plays effects and runs the music as two separate paths. An effect is fetched from the catalogue
 * when it is wanted, filtered by the sound switch and by where or how often it may be heard, and
 * then started by PlayEffect at the player's volume. Music is a fade driven by time: PlayMusic
 * only starts a track or asks for a change, and UpdateMusic has to be called regularly to move the
 * volume and swap tracks. PlayCue takes the same kinds of decision from a table, with the view
 * test already made by its caller.
 */
#include "app/widgets/sound_player.h"

#include "assets/assets.h"
#include "platform/clock.h"
#include "rules/level.h"

namespace {
// The music never plays louder than this share of full volume, so effects stay on top.
constexpr double MusicCeiling = 0.8;
// The visible board window is 16 x 16 cells.
constexpr int VisibleCells = 16;
}  // namespace

// Returns the channel so that callers can hold on to it; it is NoChannel when nothing was started,
// and then no volume is set.
platform::TChannel TSoundPlayer::PlayEffect(const platform::TSoundPtr& sound) const {
    const platform::TChannel channel = platform::PlaySound(sound);
    if (channel != platform::NoChannel && soundLevel < MaxLevel) {
        // The cast matters: level 4 gives 0.4, while an integer division would give 0. At MaxLevel
        // the channel is left at the volume it started with.
        platform::SetChannelVolume(channel, static_cast<double>(soundLevel) / MaxLevel);
    }
    return channel;
}

// Takes only const getters without arguments. The music getters are not const, because they may
// open a file, and so cannot be passed here.
platform::TSoundPtr TSoundPlayer::Effect(platform::TSoundPtr (TAssets::*getter)() const) const {
    return (assets.*getter)();
}

void TSoundPlayer::PlayMusic(int track) {
    // Tested before anything is touched, so an unknown number leaves the current music playing.
    if (track < 1 || track > 8) {
        return;
    }
    platform::TSoundPtr sound;
    if (track >= 1 && track <= 6) {
        sound = assets.GetGameMusic(track);
    } else if (track == 7) {
        sound = assets.GetOpeningMusic();
    } else if (track == 8) {
        sound = assets.GetClosingMusic();
    }
    // With no music channel there is nothing to fade out, so the track begins at once; otherwise
    // the old one is faded down first.
    if (musicChannel == platform::NoChannel) {
        StartMusic(sound);
    } else {
        FadeToMusic(sound);
    }
}

// The old channel is stopped before its number is overwritten, since nothing else would remember
// it. If the new sound gets no channel, musicChannel becomes NoChannel and the next PlayMusic
// starts directly instead of fading.
void TSoundPlayer::StartMusic(const platform::TSoundPtr& sound) {
    if (musicChannel != platform::NoChannel) {
        platform::StopChannel(musicChannel);
    }
    musicVolume = 0;
    fadeRate = +1;
    // Started paused and silent so the first audible sample is already at the fade's volume.
    musicChannel = platform::PrepareSound(sound);
    if (musicChannel != platform::NoChannel) {
        platform::SetChannelVolume(musicChannel, 0);
        platform::ResumeChannel(musicChannel);
    }
}

// Only notes the request; UpdateMusic makes the swap when the volume falls below 0. Another
// request before that replaces the pending track and begins the fade again from 100.
void TSoundPlayer::FadeToMusic(const platform::TSoundPtr& sound) {
    musicVolume = 100;
    fadeRate = -1;
    pendingTrack = sound;
}

void TSoundPlayer::UpdateMusic() {
    const int64_t now = platform::Millis();
    // The first call only sets the reference time, so the fade does not leap by the whole clock
    // value.
    if (lastFadeStep == 0) {
        lastFadeStep = now;
        return;
    }
    const int64_t elapsed = now - lastFadeStep;
    if (elapsed <= fadePeriod) {
        return;
    }
    // One point per 25 ms, fractions included: 30 ms moves the volume by 1.2, and a full fade of
    // 100 points takes about 2.5 seconds.
    musicVolume += static_cast<float>(fadeRate * static_cast<double>(elapsed)) / fadePeriod;
    if (musicVolume > 100) {
        musicVolume = 100;
        fadeRate = 0;
    }
    // The silent end of a fade-out. The zeros must be set before StartMusic, which sets the rate
    // to +1 so that the new track fades in; set afterwards, they would leave it silent.
    if (musicVolume < 0) {
        musicVolume = 0;
        fadeRate = 0;
        StartMusic(pendingTrack);
    }
    // Written at each step, so changes to the switch or the level are heard without restarting the
    // track. With musicVolume 50 and musicLevel 5 the channel gets 0.5 * 0.8 * 5 / 10 = 0.2.
    if (musicChannel != platform::NoChannel) {
        // Music off keeps the track running silently, so switching it on resumes in place.
        platform::SetChannelVolume(
            musicChannel,
            musicOn != 0 ? musicVolume / 100 * MusicCeiling * musicLevel / MaxLevel : 0.0);
    }
    lastFadeStep = now;
}

// Can be called repeatedly: a hum still playing is left alone, one that has ended is started
// again, and with sound off a running hum is stopped. It does not consult the burst or silent
// flags.
void TSoundPlayer::StartProjector() {
    if (soundOn == 0) {
        StopProjector();
        return;
    }
    if (projectorChannel != platform::NoChannel && platform::IsChannelPlaying(projectorChannel)) {
        return;
    }
    const platform::TSoundPtr sound = Effect(&TAssets::GetProjectorSound);
    if (sound) {
        projectorChannel = PlayEffect(sound);
    }
}

void TSoundPlayer::StopProjector() {
    if (projectorChannel != platform::NoChannel) {
        platform::StopChannel(projectorChannel);
        // Forgetting the channel makes a second stop harmless and keeps a stale number from being
        // stopped later.
        projectorChannel = platform::NoChannel;
    }
}

// The window is half open: with a first column of 10, columns 10 to 25 are heard and 26 is not.
// The same holds for rows.
int TSoundPlayer::IsAudible(const TLevel& level, int x, int y) const {
    if (soundOn == 0) {
        return 0;
    }
    const int left = level.GetWindow().GetFirstColumn();
    const int top = level.GetWindow().GetFirstRow();
    const int dx = x - left;
    const int dy = y - top;
    return (dx >= 0 && dx < VisibleCells && dy >= 0 && dy < VisibleCells) ? 1 : 0;
}

// Bursts do not nest: a second call forgets what was already played, and one EndBurst closes them
// all.
void TSoundPlayer::BeginBurst() {
    inBurst = true;
    burstPlayed.clear();
}

void TSoundPlayer::EndBurst() {
    inBurst = false;
    burstPlayed.clear();
}

// Answering true inside a burst also uses up the sound's turn, so callers must ask this last, once
// they know that the sound would be heard.
bool TSoundPlayer::FirstInBurst(const platform::TSoundPtr& sound) {
    if (silent) {
        return false;
    }
    if (!inBurst) {
        return true;
    }
    for (const void* played : burstPlayed) {
        // Sounds are told apart by address, which works because the catalogue gives the same
        // object each time. The stored pointers are only compared, never followed.
        if (played == sound.get()) {
            return false;
        }
    }
    burstPlayed.push_back(sound.get());
    return true;
}

void TSoundPlayer::PlayAnywhere(const platform::TSoundPtr& sound) {
    // A sound whose file was missing plays nothing rather than failing.
    if (soundOn != 0 && sound && FirstInBurst(sound)) {
        PlayEffect(sound);
    }
}

void TSoundPlayer::PlayAt(const platform::TSoundPtr& sound, const TLevel& level, int x, int y) {
    // The view test comes first: an explosion out of view must not use up the turn of one in view
    // later in the same burst.
    if (IsAudible(level, x, y) != 0 && sound && FirstInBurst(sound)) {
        PlayEffect(sound);
    }
}

// Tests silent itself because it does not go through FirstInBurst; the held channel is what limits
// repeats here. The channel is passed by reference so that the new one is remembered for the next
// call.
void TSoundPlayer::PlayOneAtATime(const platform::TSoundPtr& sound, const TLevel& level, int x, int y,
                                  platform::TChannel& held) {
    if (IsAudible(level, x, y) == 0 || !sound || silent) {
        return;
    }
    // A new crackle or slide is dropped rather than piled on the one still sounding.
    if (held != platform::NoChannel && platform::IsChannelPlaying(held)) {
        return;
    }
    held = PlayEffect(sound);
}

// The wrappers from here on differ only in their getter and route: sounds with no cell go through
// PlayAnywhere, the others take the level and cell for the view test.
void TSoundPlayer::PlayExit() {
    PlayAnywhere(Effect(&TAssets::GetExitSound));
}
void TSoundPlayer::PlayPickupCommand() {
    PlayAnywhere(Effect(&TAssets::GetPickupCommandSound));
}
void TSoundPlayer::PlayOpenDoor(const TLevel& level, int x, int y) {
    PlayAt(Effect(&TAssets::GetOpenDoorSound), level, x, y);
}
void TSoundPlayer::PlayCloseDoor(const TLevel& level, int x, int y) {
    PlayAt(Effect(&TAssets::GetCloseDoorSound), level, x, y);
}
void TSoundPlayer::PlaySwitchOn(const TLevel& level, int x, int y) {
    PlayAt(Effect(&TAssets::GetSwitchOnSound), level, x, y);
}
void TSoundPlayer::PlaySwitchOff(const TLevel& level, int x, int y) {
    PlayAt(Effect(&TAssets::GetSwitchOffSound), level, x, y);
}
void TSoundPlayer::PlayLaserOn(const TLevel& level, int x, int y) {
    PlayAt(Effect(&TAssets::GetLaserOnSound), level, x, y);
}
void TSoundPlayer::PlayFallIntoWater(const TLevel& level, int x, int y) {
    PlayAt(Effect(&TAssets::GetFallIntoWaterSound), level, x, y);
}
void TSoundPlayer::PlayPushObject(const TLevel& level, int x, int y) {
    PlayAt(Effect(&TAssets::GetPushObjectSound), level, x, y);
}
void TSoundPlayer::PlayRunOver() {
    PlayAnywhere(Effect(&TAssets::GetRunOverSound));
}
// Ice and fire hold separate channels, so a crackle still sounding does not suppress a slide.
void TSoundPlayer::PlayIceSlide(const TLevel& level, int x, int y) {
    PlayOneAtATime(Effect(&TAssets::GetIceSlideSound), level, x, y, iceChannel);
}
void TSoundPlayer::PlayWaterFreezing(const TLevel& level, int x, int y) {
    PlayAt(Effect(&TAssets::GetWaterFreezingSound), level, x, y);
}
void TSoundPlayer::PlayFireCrackle(const TLevel& level, int x, int y) {
    PlayOneAtATime(Effect(&TAssets::GetFireCrackleSound), level, x, y, fireChannel);
}
void TSoundPlayer::PlayWinner() {
    PlayAnywhere(Effect(&TAssets::GetWinnerSound));
}
void TSoundPlayer::PlayDrill(const TLevel& level, int x, int y) {
    PlayAt(Effect(&TAssets::GetDrillSound), level, x, y);
}
void TSoundPlayer::PlayDoorUnlock(const TLevel& level, int x, int y) {
    PlayAt(Effect(&TAssets::GetDoorUnlockSound), level, x, y);
}
void TSoundPlayer::PlayHint() {
    PlayAnywhere(Effect(&TAssets::GetHintSound));
}
void TSoundPlayer::PlaySavePoint() {
    PlayAnywhere(Effect(&TAssets::GetSavePointSound));
}
void TSoundPlayer::PlayFootstep() {
    PlayAnywhere(Effect(&TAssets::GetFootstepSound));
}
void TSoundPlayer::PlayBump() {
    PlayAnywhere(Effect(&TAssets::GetBumpSound));
}
void TSoundPlayer::PlayDropCommand() {
    PlayAnywhere(Effect(&TAssets::GetDropCommandSound));
}
void TSoundPlayer::PlayRobotDies(const TLevel& level, int x, int y) {
    PlayAt(Effect(&TAssets::GetRobotDiesSound), level, x, y);
}
void TSoundPlayer::PlayKeyJingle() {
    PlayAnywhere(Effect(&TAssets::GetKeyJingleSound));
}
void TSoundPlayer::PlayMorph(const TLevel& level, int x, int y) {
    PlayAt(Effect(&TAssets::GetMorphSound), level, x, y);
}
void TSoundPlayer::PlayBrake(const TLevel& level, int x, int y) {
    PlayAt(Effect(&TAssets::GetBrakeSound), level, x, y);
}
void TSoundPlayer::PlayExplosion(const TLevel& level, int x, int y) {
    PlayAt(Effect(&TAssets::GetExplosionSound), level, x, y);
}
void TSoundPlayer::PlayBurnt() {
    PlayAnywhere(Effect(&TAssets::GetBurntSound));
}
// Like the slow-down and error sounds, this one has no entry in PlayCue's table and is played by a
// direct call.
void TSoundPlayer::PlaySpeedUp() {
    PlayAnywhere(Effect(&TAssets::GetSpeedUpSound));
}
void TSoundPlayer::PlaySlowDown() {
    PlayAnywhere(Effect(&TAssets::GetSlowDownSound));
}
void TSoundPlayer::PlayError() {
    PlayAnywhere(Effect(&TAssets::GetErrorSound));
}

void TSoundPlayer::PlayCue(TSoundCue cue, bool inView) {
    using A = TAssets;
    // How each cue is heard: anywhere, only when its cell is in view, or in view and never
    // piled on the same cue still sounding.
    enum Mode { Anywhere, InView, OneAtATime };
    struct TCue {
        platform::TSoundPtr (TAssets::*getter)() const;
        Mode mode;
    };
    // The cue's numeric value is the index here. The assertion below checks only the number of
    // entries, so two swapped rows would still compile and play each other's sounds.
    static const TCue cues[] = {
        {&A::GetFootstepSound, Anywhere},       {&A::GetKeyJingleSound, Anywhere},
        {&A::GetDoorUnlockSound, InView},       {&A::GetOpenDoorSound, InView},
        {&A::GetCloseDoorSound, InView},        {&A::GetSwitchOnSound, InView},
        {&A::GetSwitchOffSound, InView},        {&A::GetLaserOnSound, InView},
        {&A::GetFallIntoWaterSound, InView},    {&A::GetPushObjectSound, InView},
        {&A::GetRunOverSound, Anywhere},        {&A::GetIceSlideSound, OneAtATime},
        {&A::GetWaterFreezingSound, InView},    {&A::GetFireCrackleSound, OneAtATime},
        {&A::GetWinnerSound, Anywhere},         {&A::GetDrillSound, InView},
        {&A::GetHintSound, Anywhere},           {&A::GetSavePointSound, Anywhere},
        {&A::GetRobotDiesSound, InView},        {&A::GetMorphSound, InView},
        {&A::GetBrakeSound, InView},            {&A::GetExplosionSound, InView},
        {&A::GetBurntSound, Anywhere},          {&A::GetBumpSound, Anywhere},
    };
    static_assert(sizeof cues / sizeof cues[0] == static_cast<size_t>(TSoundCue::Bump) + 1,
                  "one entry per cue, in the order of TSoundCue");
    const size_t index = static_cast<size_t>(cue);
    // The index is unsigned, so this one test also catches a negative value, which would wrap to a
    // huge number.
    if (index >= sizeof cues / sizeof cues[0]) {
        return;
    }
    const TCue& c = cues[index];
    const platform::TSoundPtr sound = Effect(c.getter);
    // The view flag is ignored for these cues, and PlayAnywhere does the remaining checks.
    if (c.mode == Anywhere) {
        PlayAnywhere(sound);
        return;
    }
    if (soundOn == 0 || !inView || !sound) {
        return;
    }
    if (c.mode == InView) {
        PlayEffect(sound);
        return;
    }
    // Works because the slide and the crackle are the only one-at-a-time entries; a third would
    // share the fire's channel. PlayIceSlide and PlayFireCrackle use the same two channels, so a
    // cue and a direct call do not pile up either.
    platform::TChannel& held = cue == TSoundCue::IceSlide ? iceChannel : fireChannel;
    // A new crackle or slide is dropped rather than piled on the one still sounding.
    if (held != platform::NoChannel && platform::IsChannelPlaying(held)) {
        return;
    }
    held = PlayEffect(sound);
}
