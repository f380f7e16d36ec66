/*
 * Checks which sound each player call starts, when it must stay silent, and how music fades
 * between tracks. Effects are judged by the platform's play count and last played sound, music by
 * its channel's sound and volume. Time is a manual clock, so sounds end and fades move only when a
 * test advances it, and a fade also needs UpdateMusic to be called. Each test gets its own
 * catalogue, player and wide level from the fixture, with sound and music switched on.
 */
#include "app/widgets/sound_player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "scoped_data_dir.h"
#include "view/board_view.h"
#include "rules/level.h"

namespace {

// Every sound name gets a copy of this one recording, so tests tell sounds apart by the
// catalogue's pointers and not by content or length.
const std::string SoundFixture = BOTFIELD_FIXTURE_DIR "/sounds/beep200ms.ogg";

// A 40 x 40 level, so the view can stand away from the top-left corner.
std::shared_ptr<TLevel> WideLevel() {
    // Eight leading bytes, then 40 * 40 * 3 + 64 = 4864 zeros, give 4872 bytes in all. The 3 in
    // the leading bytes and the 3 in the product have to change together, as do the two 40s.
    std::vector<uint8_t> bytes = {'w', 'i', 'd', 'e', '\n', 40, 40, 3};
    bytes.resize(bytes.size() + 40 * 40 * 3 + 64, 0);
    auto level = std::make_shared<TLevel>();
    level->LoadBytes(bytes);
    return level;
}

// The player is built on a reference to the catalogue, so it is declared after it and goes first,
// both here and in TearDown.
class SoundPlayerTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(platform::InitPlatform());
        platform::StopAllChannels();
        // Set before any sound starts, so that starts and ends are measured on the same clock.
        // TearDown gives the real clock back for the tests that follow.
        platform::SetManualClock(10000);
        std::filesystem::create_directories("data/sounds");
        // The names are the file names the catalogue looks for. A sound left out here would have
        // no file behind it, and its test would find nothing played.
        for (const char* name :
             {"speedUp",       "slowDown",      "error",      "projector",   "exit",
              "pickupcommand", "opendoor",      "closedoor",  "switchon",    "switchoff",
              "laseron",       "fallintowater", "pushObject", "runOver",     "iceslide",
              "waterfreezing", "firecrackle",   "winner",     "drill",       "doorunlock",
              "hint",          "footstep",      "savePoint",  "dropCommand", "robotdies", "bump",
              "keyjingle",     "brake",         "morph",      "burnt",       "explosion",
              "gameplay1",     "opening",       "closing"}) {
            // Without an overwrite option copy_file throws when the target exists, so a name
            // listed twice, or files left from an earlier test, would fail the setup.
            std::filesystem::copy_file(SoundFixture, std::string("data/sounds/") + name + ".ogg");
        }
        // The catalogue reads the directory when it is made, so the player comes after the files.
        level = WideLevel();
        MakePlayer();
    }
    void TearDown() override {
        platform::StopAllChannels();
        player.reset();
        assets.reset();
        level.reset();
        platform::UseRealClock();
    }

    // Runs op and tells which sound it started (nullptr when none).
    static platform::TSoundPtr Played(const std::function<void()>& op) {
        // Only the difference counts, since the platform's counter is not reset between calls.
        const int64_t before = platform::GetPlayCount();
        op();
        const int64_t started = platform::GetPlayCount() - before;
        EXPECT_LE(started, 1);
        // The last played sound belongs to op only if op started exactly one. With none started it
        // would be a leftover from earlier, and with more than one the check above has already
        // failed.
        return started == 1 ? platform::GetLastPlayedSound() : nullptr;
    }

    // Steps the music as the main loop does, 30 times a second, for ms milliseconds.
    void RunMusic(int64_t ms) {
        // Whole steps only, so the time is rounded up to a multiple of 33: RunMusic(100) makes 4
        // steps and advances 132 ms, RunMusic(2400) makes 73 and advances 2409 ms. The bounds in
        // the music tests allow for this.
        for (int64_t t = 0; t < ms; t += 33) {
            platform::AdvanceManualClock(33);
            player->UpdateMusic();
        }
    }

    // A catalogue read from the sounds there are now, and a player hearing through it.
    void MakePlayer() {
        // The old player goes before the catalogue it refers to is replaced.
        player.reset();
        assets = std::make_unique<TAssets>();
        player = std::make_unique<TSoundPlayer>(*assets);
        player->SetSoundOn(1);
        player->SetMusicOn(1);
    }

    TScopedDataDir dir;
    std::shared_ptr<TLevel> level;
    std::unique_ptr<TAssets> assets;
    std::unique_ptr<TSoundPlayer> player;
};

using Getter = platform::TSoundPtr (TAssets::*)() const;

TEST_F(SoundPlayerTest, EffectsWithoutAPlacePlayWhenSoundIsOn) {
    const std::vector<std::pair<std::function<void(TSoundPlayer&)>, Getter>> cases = {
        {&TSoundPlayer::PlayExit, &TAssets::GetExitSound},
        {&TSoundPlayer::PlayPickupCommand, &TAssets::GetPickupCommandSound},
        {&TSoundPlayer::PlayRunOver, &TAssets::GetRunOverSound},
        {&TSoundPlayer::PlayWinner, &TAssets::GetWinnerSound},
        {&TSoundPlayer::PlayHint, &TAssets::GetHintSound},
        {&TSoundPlayer::PlaySavePoint, &TAssets::GetSavePointSound},
        {&TSoundPlayer::PlayFootstep, &TAssets::GetFootstepSound},
        {&TSoundPlayer::PlayBump, &TAssets::GetBumpSound},
        {&TSoundPlayer::PlayDropCommand, &TAssets::GetDropCommandSound},
        {&TSoundPlayer::PlayKeyJingle, &TAssets::GetKeyJingleSound},
        {&TSoundPlayer::PlayBurnt, &TAssets::GetBurntSound},
        {&TSoundPlayer::PlaySpeedUp, &TAssets::GetSpeedUpSound},
        {&TSoundPlayer::PlaySlowDown, &TAssets::GetSlowDownSound},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& [op, getter] = cases[i];
        player->SetSoundOn(1);
        // Comparing with the getter's sound catches a method wired to the wrong effect, which a
        // mere count would miss. Sound is switched on again in each round because the round before
        // ended with it off.
        EXPECT_EQ(Played([&] { op(*player); }), ((*assets).*getter)()) << "case " << i;
        player->SetSoundOn(0);
        EXPECT_EQ(Played([&] { op(*player); }), nullptr) << "case " << i;
    }
}

TEST_F(SoundPlayerTest, PlaceBoundEffectsPlayOnlyInTheVisibleWindow) {
    // Possible only because the level is wider than the view. The position is asserted, as all the
    // cases below are reckoned from it.
    level->GetWindow().SetFirstColumn(2, level->GetMap());
    ASSERT_EQ(level->GetWindow().GetFirstColumn(), 2);
    struct Case {
        int x, y;
        bool audible;
    };
    // The cases sit on both sides of the edges: with first column 2, columns 2 to 17 are heard and
    // 1 and 18 are not; row 15 is heard, rows 16 and -1 are not.
    for (const Case& c : {Case{1, 5, false}, Case{2, 5, true}, Case{17, 15, true},
                          Case{18, 5, false}, Case{2, 16, false}, Case{2, -1, false}}) {
        EXPECT_EQ(player->IsAudible(*level, c.x, c.y), c.audible ? 1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(Played([&] { player->PlayOpenDoor(*level, c.x, c.y); }),
                  c.audible ? assets->GetOpenDoorSound() : nullptr)
            << c.x << "," << c.y;
    }
    player->SetSoundOn(0);
    // The cell is in view, so the 0 comes from the switch alone: IsAudible answers for both the
    // place and the sound setting.
    EXPECT_EQ(player->IsAudible(*level, 5, 5), 0);
    EXPECT_EQ(Played([&] { player->PlayOpenDoor(*level, 5, 5); }), nullptr);
}

// Fast-forward runs four game frames per frame shown: the same cue from several of them is
// heard once, different cues each once, and after the burst everything plays again.
TEST_F(SoundPlayerTest, InABurstEachSoundPlaysOnce) {
    player->SetSoundOn(1);
    player->BeginBurst();
    EXPECT_EQ(Played([&] { player->PlayFootstep(); }), assets->GetFootstepSound());
    EXPECT_EQ(Played([&] { player->PlayFootstep(); }), nullptr);
    EXPECT_EQ(Played([&] { player->PlayOpenDoor(*level, 5, 5); }), assets->GetOpenDoorSound());
    // Another cell, yet still silent: within a burst a sound is known by what it is, not by where
    // it happens.
    EXPECT_EQ(Played([&] { player->PlayOpenDoor(*level, 6, 5); }), nullptr);
    player->EndBurst();
    EXPECT_EQ(Played([&] { player->PlayFootstep(); }), assets->GetFootstepSound());
    // Two in a row with no time between them both play, so outside a burst a footstep has no limit
    // of its own.
    EXPECT_EQ(Played([&] { player->PlayFootstep(); }), assets->GetFootstepSound());
}

TEST_F(SoundPlayerTest, EachPlaceBoundEffectPlaysItsOwnSound) {
    const std::vector<std::pair<std::function<void(TSoundPlayer&, const TLevel&, int, int)>, Getter>> cases = {
        {&TSoundPlayer::PlayOpenDoor, &TAssets::GetOpenDoorSound},
        {&TSoundPlayer::PlayCloseDoor, &TAssets::GetCloseDoorSound},
        {&TSoundPlayer::PlaySwitchOn, &TAssets::GetSwitchOnSound},
        {&TSoundPlayer::PlaySwitchOff, &TAssets::GetSwitchOffSound},
        {&TSoundPlayer::PlayLaserOn, &TAssets::GetLaserOnSound},
        {&TSoundPlayer::PlayFallIntoWater, &TAssets::GetFallIntoWaterSound},
        {&TSoundPlayer::PlayPushObject, &TAssets::GetPushObjectSound},
        {&TSoundPlayer::PlayIceSlide, &TAssets::GetIceSlideSound},
        {&TSoundPlayer::PlayWaterFreezing, &TAssets::GetWaterFreezingSound},
        {&TSoundPlayer::PlayFireCrackle, &TAssets::GetFireCrackleSound},
        {&TSoundPlayer::PlayDrill, &TAssets::GetDrillSound},
        {&TSoundPlayer::PlayDoorUnlock, &TAssets::GetDoorUnlockSound},
        {&TSoundPlayer::PlayRobotDies, &TAssets::GetRobotDiesSound},
        {&TSoundPlayer::PlayMorph, &TAssets::GetMorphSound},
        {&TSoundPlayer::PlayBrake, &TAssets::GetBrakeSound},
        {&TSoundPlayer::PlayExplosion, &TAssets::GetExplosionSound},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& [op, getter] = cases[i];
        EXPECT_EQ(Played([&] { op(*player, *level, 3, 3); }), ((*assets).*getter)()) << "case " << i;
        // Column 30 lies beyond the view of a level that has not been scrolled, while 3,3 lies
        // inside it.
        EXPECT_EQ(Played([&] { op(*player, *level, 30, 3); }), nullptr) << "case " << i;
    }
}

TEST_F(SoundPlayerTest, CrackleAndSlideNeverOverlapThemselves) {
    ASSERT_TRUE(Played([&] { player->PlayFireCrackle(*level, 1, 1); }));
    // Five steps make 165 ms, which must stay shorter than the recording, or the crackle would end
    // inside the loop and a new one would rightly start. The second cell differs from the first to
    // show that the limit is on the sound and not on the place.
    for (int i = 0; i < 5; ++i) {
        platform::AdvanceManualClock(33);
        EXPECT_EQ(Played([&] { player->PlayFireCrackle(*level, 2, 2); }), nullptr);
    }
    // The ice slide has its own channel.
    EXPECT_EQ(Played([&] { player->PlayIceSlide(*level, 1, 1); }), assets->GetIceSlideSound());
    EXPECT_EQ(Played([&] { player->PlayIceSlide(*level, 1, 1); }), nullptr);
    // Once the crackle has ended, the next one plays.
    platform::AdvanceManualClock(assets->GetFireCrackleSound()->GetLengthMs() + 1);
    EXPECT_EQ(Played([&] { player->PlayFireCrackle(*level, 2, 2); }), assets->GetFireCrackleSound());
    // An inaudible cell neither plays nor takes the channel.
    platform::AdvanceManualClock(assets->GetIceSlideSound()->GetLengthMs() + 1);
    // The slide's channel is free by now, so this silence is due to the place only. The next call,
    // with no time passed, shows the channel was left free.
    EXPECT_EQ(Played([&] { player->PlayIceSlide(*level, 25, 1); }), nullptr);
    EXPECT_EQ(Played([&] { player->PlayIceSlide(*level, 1, 1); }), assets->GetIceSlideSound());
}

TEST_F(SoundPlayerTest, ProjectorHumRunsOnceAndStopsWhenSoundGoesOff) {
    EXPECT_EQ(Played([&] { player->StartProjector(); }), assets->GetProjectorSound());
    platform::AdvanceManualClock(60000);  // it loops, so it is still playing
    EXPECT_EQ(Played([&] { player->StartProjector(); }), nullptr);
    // Counted by hand because the span covers the switch as well as the call: neither may start a
    // sound.
    const int64_t count = platform::GetPlayCount();
    player->SetSoundOn(0);
    player->StartProjector();
    EXPECT_EQ(platform::GetPlayCount(), count);
    player->SetSoundOn(1);
    // It was stopped, so asking again starts it anew.
    EXPECT_EQ(Played([&] { player->StartProjector(); }), assets->GetProjectorSound());
    player->StopProjector();
    // A second stop with nothing humming must do no harm and must not keep the next start from
    // working.
    player->StopProjector();
    EXPECT_EQ(Played([&] { player->StartProjector(); }), assets->GetProjectorSound());
}

TEST_F(SoundPlayerTest, AMissingSoundPlaysNothing) {
    std::filesystem::remove("data/sounds/exit.ogg");
    std::filesystem::remove("data/sounds/firecrackle.ogg");
    std::filesystem::remove("data/sounds/projector.ogg");
    // The catalogue made in SetUp had already found these files, so removing them matters only to
    // a new one.
    MakePlayer();
    EXPECT_EQ(Played([&] { player->PlayExit(); }), nullptr);
    EXPECT_EQ(Played([&] { player->PlayFireCrackle(*level, 1, 1); }), nullptr);
    EXPECT_EQ(Played([&] { player->StartProjector(); }), nullptr);
    // Nor does any sound of a catalogue that found none.
    std::filesystem::remove_all("data/sounds");
    MakePlayer();
    EXPECT_EQ(Played([&] { player->PlayHint(); }), nullptr);
    // There is nothing to compare here: the calls pass by returning normally with no track to
    // start and no channel to fade.
    player->PlayMusic(7);
    player->UpdateMusic();
}

TEST_F(SoundPlayerTest, MusicFadesInFromSilenceToEightTenths) {
    // With no music playing there is nothing to fade out, so the track starts at once, at volume 0
    // and with the rate rising.
    player->PlayMusic(7);
    const platform::TChannel channel = player->GetMusicChannel();
    ASSERT_NE(channel, platform::NoChannel);
    EXPECT_EQ(platform::GetChannelSound(channel), assets->GetOpeningMusic());
    EXPECT_TRUE(platform::IsChannelPlaying(channel));
    EXPECT_DOUBLE_EQ(platform::GetChannelVolume(channel), 0);
    EXPECT_DOUBLE_EQ(player->GetFadeRate(), 1);

    player->UpdateMusic();  // the first step only starts the fade clock
    EXPECT_DOUBLE_EQ(player->GetMusicVolume(), 0);
    platform::AdvanceManualClock(25);
    player->UpdateMusic();  // 25 ms is not more than the period
    EXPECT_DOUBLE_EQ(player->GetMusicVolume(), 0);
    platform::AdvanceManualClock(1);
    player->UpdateMusic();
    // The volume runs from 0 to 100 and moves by rate * elapsed / 25, so 26 ms give 1.04 and not a
    // whole step. The channel gets a hundredth of that times 0.8, about 0.0083.
    EXPECT_NEAR(player->GetMusicVolume(), 26.0 / 25, 1e-6);
    EXPECT_NEAR(platform::GetChannelVolume(channel), 26.0 / 25 / 100 * 0.8, 1e-6);

    // A full fade takes 100 * 25 = 2500 ms. After 26 + 2409 = 2435 ms the volume is near 97.4; the
    // next 132 ms pass the end, where it is held at 100 and the rate drops to 0.
    RunMusic(2400);
    EXPECT_LT(player->GetMusicVolume(), 100);
    RunMusic(100);
    EXPECT_DOUBLE_EQ(player->GetMusicVolume(), 100);
    EXPECT_DOUBLE_EQ(player->GetFadeRate(), 0);
    EXPECT_NEAR(platform::GetChannelVolume(channel), 0.8, 1e-9);
    RunMusic(1000);
    EXPECT_NEAR(platform::GetChannelVolume(channel), 0.8, 1e-9);
}

TEST_F(SoundPlayerTest, ChangingTrackFadesOutThenStartsTheNewOneFromSilence) {
    player->PlayMusic(7);
    player->UpdateMusic();
    RunMusic(3000);
    const platform::TChannel opening = player->GetMusicChannel();

    // The request only turns the fade downward. The old track keeps its channel and its volume
    // until the coming updates lower it.
    player->PlayMusic(3);
    EXPECT_DOUBLE_EQ(player->GetMusicVolume(), 100);
    EXPECT_DOUBLE_EQ(player->GetFadeRate(), -1);
    // Taken after the request, so the equal count further down shows that nothing starts while the
    // old track can still be heard.
    const int64_t started = platform::GetPlayCount();
    // About 2400 of the 2500 ms needed, which leaves the channel at a few hundredths: quiet, but
    // not yet stopped.
    RunMusic(2400);
    EXPECT_EQ(platform::GetChannelSound(opening), assets->GetOpeningMusic());
    EXPECT_GT(platform::GetChannelVolume(opening), 0);
    EXPECT_LT(platform::GetChannelVolume(opening), 0.1);
    EXPECT_EQ(platform::GetPlayCount(), started);
    // Silence reached: the opening track stops and the game track starts on a new channel
    // (the platform may hand out the freed channel number again).
    RunMusic(150);
    const platform::TChannel game = player->GetMusicChannel();
    EXPECT_EQ(platform::GetPlayCount(), started + 1);
    // SetUp supplies one gameplay file, so both track 3 here and track 5 below lead to
    // GetGameMusic(1).
    EXPECT_EQ(platform::GetChannelSound(game), assets->GetGameMusic(1));
    EXPECT_TRUE(platform::IsChannelPlaying(game));
    EXPECT_DOUBLE_EQ(player->GetFadeRate(), 1);
    EXPECT_LT(platform::GetChannelVolume(game), 0.05);

    // The same track again is not compared with what plays: it fades out and restarts.
    RunMusic(3000);
    player->PlayMusic(5);
    // 79 steps make 2607 ms: 2500 to fade out, and the roughly 100 left bring the new start to a
    // volume of about 4, hence the bound of 10.
    RunMusic(2600);
    EXPECT_EQ(platform::GetPlayCount(), started + 2);
    EXPECT_EQ(platform::GetLastPlayedSound(), assets->GetGameMusic(1));
    EXPECT_EQ(platform::GetChannelSound(player->GetMusicChannel()), assets->GetGameMusic(1));
    EXPECT_LT(player->GetMusicVolume(), 10);

    // Track numbers outside 1..8 change nothing.
    const double rate = player->GetFadeRate();
    // The restarted track is still fading in, so a number wrongly accepted would show as a rate
    // turned downward.
    player->PlayMusic(9);
    player->PlayMusic(0);
    EXPECT_EQ(platform::GetPlayCount(), started + 2);
    EXPECT_DOUBLE_EQ(player->GetFadeRate(), rate);
}

TEST_F(SoundPlayerTest, MusicOffKeepsTheTrackRunningSilently) {
    player->SetMusicOn(0);
    player->PlayMusic(8);
    const platform::TChannel channel = player->GetMusicChannel();
    EXPECT_EQ(platform::GetChannelSound(channel), assets->GetClosingMusic());
    player->UpdateMusic();
    RunMusic(1000);
    // The fade goes on while music is off: 31 steps make 1023 ms, or about 41. Only what reaches
    // the channel is held at 0.
    EXPECT_GT(player->GetMusicVolume(), 30);
    EXPECT_DOUBLE_EQ(platform::GetChannelVolume(channel), 0);
    EXPECT_TRUE(platform::IsChannelPlaying(channel));
    player->SetMusicOn(1);
    RunMusic(33);
    EXPECT_NEAR(platform::GetChannelVolume(channel), player->GetMusicVolume() / 100 * 0.8, 1e-9);
    // One more step brings the volume to about 42, so the channel is near 0.34. The music comes
    // back at the level the fade has reached and does not start again from silence.
    EXPECT_GT(platform::GetChannelVolume(channel), 0.25);
}

}  // namespace

// Sound off means silence from every effect, wherever it happens, the refusal of a command
// drop included; only the music keeps its own switch.
TEST_F(SoundPlayerTest, SoundOffSilencesEveryEffect) {
    // The effects bound to a place are wrapped with a cell in view, so that their silence can come
    // only from the switch.
    const std::vector<std::function<void(TSoundPlayer&)>> effects = {
        &TSoundPlayer::PlayExit,          &TSoundPlayer::PlayPickupCommand,
        &TSoundPlayer::PlayRunOver,       &TSoundPlayer::PlayWinner,
        &TSoundPlayer::PlayHint,          &TSoundPlayer::PlaySavePoint,
        &TSoundPlayer::PlayFootstep,      &TSoundPlayer::PlayDropCommand,
        &TSoundPlayer::PlayKeyJingle,     &TSoundPlayer::PlayBurnt,
        &TSoundPlayer::PlaySpeedUp,       &TSoundPlayer::PlaySlowDown,
        &TSoundPlayer::PlayError,         &TSoundPlayer::StartProjector,
        [this](TSoundPlayer& p) { p.PlayOpenDoor(*level, 3, 3); },
        [this](TSoundPlayer& p) { p.PlayCloseDoor(*level, 3, 3); },
        [this](TSoundPlayer& p) { p.PlaySwitchOn(*level, 3, 3); },
        [this](TSoundPlayer& p) { p.PlaySwitchOff(*level, 3, 3); },
        [this](TSoundPlayer& p) { p.PlayLaserOn(*level, 3, 3); },
        [this](TSoundPlayer& p) { p.PlayFallIntoWater(*level, 3, 3); },
        [this](TSoundPlayer& p) { p.PlayPushObject(*level, 3, 3); },
        [this](TSoundPlayer& p) { p.PlayIceSlide(*level, 3, 3); },
        [this](TSoundPlayer& p) { p.PlayWaterFreezing(*level, 3, 3); },
        [this](TSoundPlayer& p) { p.PlayFireCrackle(*level, 3, 3); },
        [this](TSoundPlayer& p) { p.PlayDrill(*level, 3, 3); },
        [this](TSoundPlayer& p) { p.PlayDoorUnlock(*level, 3, 3); },
        [this](TSoundPlayer& p) { p.PlayRobotDies(*level, 3, 3); },
        [this](TSoundPlayer& p) { p.PlayMorph(*level, 3, 3); },
        [this](TSoundPlayer& p) { p.PlayBrake(*level, 3, 3); },
        [this](TSoundPlayer& p) { p.PlayExplosion(*level, 3, 3); },
    };
    for (size_t i = 0; i < effects.size(); ++i) {
        player->SetSoundOn(1);
        // Each effect must first be heard with sound on, or the silence checked afterwards would
        // prove nothing.
        EXPECT_NE(Played([&] { effects[i](*player); }), nullptr) << "effect " << i;
        // The hum, the crackle and the slide refuse to start while they are already playing.
        // Everything is stopped here so that the second call is silent because of the switch and
        // not because of a busy channel.
        player->StopProjector();
        platform::StopAllChannels();
        player->SetSoundOn(0);
        EXPECT_EQ(Played([&] { effects[i](*player); }), nullptr) << "effect " << i;
    }
}
