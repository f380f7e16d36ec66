/*
 * Checks sound loading, music opening and channel playback against Ogg Vorbis files encoded on the
 * spot, so format and frame count are known in advance. The loading tests read such a file back
 * and compare its format, length and loudness. The playback tests share a fixture with a manual
 * clock: a sound ends because a test advances that clock, not because time passes. Channels and
 * clock outlive a test, so the fixture stops the channels before and after it and then returns to
 * the real clock.
 */
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/paths.h"
#include "test_support.h"

namespace {

// Encodes `frames` samples per channel of a quiet tone as Ogg Vorbis, the way the game's
// sound files are made, so decoding is checked against a length known exactly.
std::string WriteOgg(const std::string& name, int channels, int rate, int frames) {
    const std::string path = test_support::TempPath(name);
    FILE* out = std::fopen(path.c_str(), "wb");
    EXPECT_TRUE(out);
    vorbis_info info;
    vorbis_info_init(&info);
    EXPECT_EQ(vorbis_encode_init_vbr(&info, channels, rate, 0.1f), 0);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1234);
    ogg_page page;
    ogg_packet packet;
    // The page points into the stream's own buffers, so it has to be written before the next call
    // on the stream.
    auto writePage = [&] {
        std::fwrite(page.header, 1, page.header_len, out);
        std::fwrite(page.body, 1, page.body_len, out);
    };
    {
        // A Vorbis stream must begin with these three header packets in this order. Flushing,
        // where pageout might wait for more data, ends their last page here, so that audio starts
        // on a fresh page as the format requires.
        ogg_packet header, headerComment, headerCode;
        vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &headerComment);
        ogg_stream_packetin(&stream, &headerCode);
        while (ogg_stream_flush(&stream, &page) != 0) {
            writePage();
        }
    }
    int written = 0;
    bool done = false;
    while (!done) {
        // For 11025 frames this gives ten chunks of 1024, one of 785 and then 0. The final 0 is
        // needed: it becomes the end-of-input signal below.
        const int chunk = std::min(1024, frames - written);
        if (chunk > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, chunk);
            for (int i = 0; i < chunk; ++i) {
                for (int c = 0; c < channels; ++c) {
                    // The phase counts from the start of the file, so the wave runs on unbroken
                    // across chunks. The second channel has twice the pitch of the first.
                    buffer[c][i] = 0.25f * std::sin((written + i) * 0.05f * (c + 1));
                }
            }
            written += chunk;
        }
        // Writing 0 samples tells the encoder that the input is over. It then marks its last
        // packet as the end of the stream; without that mark no page would set done and the loop
        // would not end.
        vorbis_analysis_wrote(&dsp, chunk > 0 ? chunk : 0);
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage();
                    if (ogg_page_eos(&page)) {
                        done = true;
                    }
                }
            }
        }
    }
    // The info goes last because the encoder state refers to it, and the block is cleared before
    // the state it was set up from.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    std::fclose(out);
    return path;
}

TEST(SoundLoading, DecodesToTheEncodedLength) {
    struct Case {
        int channels, rate, frames;
    };
    // 777 frames is less than one chunk. The exact length survives because the last page records
    // where the sound ends, which lets a decoder cut off the padding of the final block.
    for (const Case& c : std::vector<Case>{{1, 22050, 22050}, {2, 44100, 11025}, {1, 8000, 777}}) {
        const std::string path = WriteOgg("len.ogg", c.channels, c.rate, c.frames);
        auto sound = platform::LoadSound(path, false);
        ASSERT_TRUE(sound) << c.channels << " ch " << c.frames;
        EXPECT_EQ(sound->GetChannels(), c.channels);
        EXPECT_EQ(sound->GetRate(), c.rate);
        EXPECT_EQ(sound->GetFrames(), c.frames);
        // The division drops the fraction: 777 frames at 8000 Hz are 97.125 ms and must give 97.
        EXPECT_EQ(sound->GetLengthMs(), int64_t{c.frames} * 1000 / c.rate);
        EXPECT_FALSE(sound->IsLooping());
        // The tone is really there, not silence of the right length.
        int peak = 0;
        for (int64_t i = 0; i < sound->GetFrames() * c.channels; ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(sound->GetSamples()[i])));
        }
        // An amplitude of 0.25 is about 8190 in 16-bit samples. The coding is lossy, so the bounds
        // leave room of roughly half that either way.
        EXPECT_GT(peak, 4000);
        EXPECT_LT(peak, 12000);
    }
    auto looping = platform::LoadSound(WriteOgg("loop.ogg", 1, 22050, 100), true);
    ASSERT_TRUE(looping);
    EXPECT_TRUE(looping->IsLooping());
}

TEST(SoundLoading, MissingOrUndecodableFilesGiveNullptr) {
    const std::string good = WriteOgg("good.ogg", 1, 22050, 5000);
    const auto bytes = test_support::ReadBytes(good);
    const std::string bad = test_support::TempPath("bad.ogg");
    // Three kinds of damage: no bytes, the Ogg page mark followed by junk, and a real file cut
    // inside its first page, which is longer than 40 bytes.
    for (const auto& content : std::vector<std::vector<uint8_t>>{
             {},
             {'O', 'g', 'g', 'S', 0, 1, 2, 3},
             std::vector<uint8_t>(bytes.begin(), bytes.begin() + 40)}) {
        test_support::WriteBytes(bad, content);
        EXPECT_EQ(platform::LoadSound(bad, false), nullptr) << content.size() << " bytes";
    }
    EXPECT_EQ(platform::LoadSound(test_support::TempPath("missing.ogg"), false), nullptr);
}

// Music is opened for streaming: its headers give the format and the length, no sample is
// decoded, and a damaged or missing file is refused as LoadSound refuses it.
TEST(SoundLoading, MusicIsOpenedForStreamingWithoutDecoding) {
    const std::string path = WriteOgg("music.ogg", 2, 44100, 30000);
    auto music = platform::OpenMusic(path, true);
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->IsStreamed());
    EXPECT_TRUE(music->IsLooping());
    EXPECT_EQ(music->GetChannels(), 2);
    EXPECT_EQ(music->GetRate(), 44100);
    EXPECT_EQ(music->GetFrames(), 30000);
    EXPECT_EQ(music->GetSamples(), nullptr);
    EXPECT_FALSE(platform::LoadSound(path, false)->IsStreamed());

    const auto bytes = test_support::ReadBytes(path);
    const std::string bad = test_support::TempPath("badmusic.ogg");
    test_support::WriteBytes(bad, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 40));
    EXPECT_EQ(platform::OpenMusic(bad, true), nullptr);
    EXPECT_EQ(platform::OpenMusic(test_support::TempPath("missing.ogg"), true), nullptr);
}

// The game names its tracks "data/sounds/...": an installed game, whose data folder is not
// "data" in the working folder, must find them where the other sounds are found.
TEST(SoundLoading, MusicIsFoundInTheDataFolder) {
    const std::string folder = test_support::TempPath("installed");
    ASSERT_TRUE(platform::MakeDirectories(folder + "/sounds"));
    const std::string track = WriteOgg("track.ogg", 1, 8000, 4000);
    test_support::WriteBytes(folder + "/sounds/track.ogg", test_support::ReadBytes(track));
    platform::SetDataFolder(folder);
    // Both answers are stored now and checked later, because a failing ASSERT_TRUE leaves the test
    // at once and would skip the second SetDataFolder call.
    const bool readable = platform::IsSoundReadable("data/sounds/track.ogg");
    auto music = platform::OpenMusic("data/sounds/track.ogg", true);
    platform::SetDataFolder("");
    EXPECT_TRUE(readable);
    ASSERT_TRUE(music);
    EXPECT_EQ(music->GetFrames(), 4000);
}

// The tests run with SDL_AUDIODRIVER=dummy: sound then runs silently on the game clock.
class SilentAudio : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::InitPlatform());
        platform::SetManualClock(10000);
        platform::StopAllChannels();
        shortSound = platform::LoadSound(WriteOgg("short.ogg", 1, 8000, 4000), false);  // 500 ms
        loopSound = platform::LoadSound(WriteOgg("loop.ogg", 1, 8000, 800), true);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use both
        // sounds without checking them.
        ASSERT_TRUE(shortSound && loopSound);
    }
    void TearDown() override {
        platform::StopAllChannels();
        platform::UseRealClock();
    }
    platform::TSoundPtr shortSound;
    platform::TSoundPtr loopSound;
};

TEST_F(SilentAudio, DummyDriverIsNoDevice) {
    EXPECT_FALSE(platform::IsAudioAvailable());
}

TEST_F(SilentAudio, AChannelPlaysForTheSoundsLengthOnTheGameClock) {
    const int64_t before = platform::GetPlayCount();
    const platform::TChannel ch = platform::PlaySound(shortSound);
    ASSERT_NE(ch, platform::NoChannel);
    EXPECT_EQ(platform::GetPlayCount(), before + 1);
    EXPECT_EQ(platform::GetLastPlayedSound(), shortSound);
    EXPECT_EQ(platform::GetChannelSound(ch), shortSound);
    EXPECT_DOUBLE_EQ(platform::GetChannelVolume(ch), 1.0);
    EXPECT_TRUE(platform::IsChannelPlaying(ch));
    // The end is exclusive: a 500 ms sound still plays at 499 ms and is over at exactly 500.
    platform::AdvanceManualClock(499);
    EXPECT_TRUE(platform::IsChannelPlaying(ch));
    platform::AdvanceManualClock(1);
    EXPECT_FALSE(platform::IsChannelPlaying(ch));
}

TEST_F(SilentAudio, LoopsPlayUntilStopped) {
    const platform::TChannel ch = platform::PlaySound(loopSound);
    platform::AdvanceManualClock(3600 * 1000);
    EXPECT_TRUE(platform::IsChannelPlaying(ch));
    platform::StopChannel(ch);
    EXPECT_FALSE(platform::IsChannelPlaying(ch));
    EXPECT_EQ(platform::GetChannelSound(ch), nullptr);
}

TEST_F(SilentAudio, EverySoundGetsItsOwnChannelAndFreedChannelsAreReused) {
    std::vector<platform::TChannel> channels;
    for (int i = 0; i < 40; ++i) {  // more than the mixer starts with
        channels.push_back(platform::PlaySound(shortSound));
    }
    std::vector<platform::TChannel> sorted = channels;
    // Sorting puts equal numbers side by side, so unique returns the end only if the 40 channels
    // differ from one another. The smallest being at least 0 then covers the rest.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_GE(sorted.front(), 0);
    // 600 ms is past the 500 ms length, so the 40 channels are free again and the next sound must
    // take one of them.
    platform::AdvanceManualClock(600);
    const platform::TChannel again = platform::PlaySound(shortSound);
    EXPECT_NE(std::find(channels.begin(), channels.end(), again), channels.end());
}

TEST_F(SilentAudio, PreparedSoundsWaitPausedUntilResumed) {
    const platform::TChannel ch = platform::PrepareSound(shortSound);
    ASSERT_NE(ch, platform::NoChannel);
    platform::SetChannelVolume(ch, 0);
    platform::AdvanceManualClock(2000);
    // Paused, the channel still holds its sound and has not used up any of it.
    EXPECT_TRUE(platform::IsChannelPlaying(ch));
    // A paused channel counts as taken, so a new sound must not be given it.
    EXPECT_NE(platform::PlaySound(shortSound), ch);
    platform::ResumeChannel(ch);
    // The 2000 ms spent paused do not count: the full 500 ms start at ResumeChannel.
    platform::AdvanceManualClock(499);
    EXPECT_TRUE(platform::IsChannelPlaying(ch));
    EXPECT_DOUBLE_EQ(platform::GetChannelVolume(ch), 0.0);
    platform::AdvanceManualClock(1);
    EXPECT_FALSE(platform::IsChannelPlaying(ch));
}

TEST_F(SilentAudio, VolumesAreKeptWithinZeroToOne) {
    const platform::TChannel ch = platform::PlaySound(loopSound);
    for (const auto& [set, got] : std::vector<std::pair<double, double>>{
             {0.8, 0.8}, {0.0, 0.0}, {1.5, 1.0}, {-0.2, 0.0}, {0.33, 0.33}}) {
        // A looping sound keeps the channel in use through the cases. Values outside the range are
        // clamped, not refused: 1.5 gives 1 and -0.2 gives 0.
        platform::SetChannelVolume(ch, set);
        EXPECT_DOUBLE_EQ(platform::GetChannelVolume(ch), got) << set;
    }
    // A fresh sound starts at full volume whatever the channel had before.
    platform::StopChannel(ch);
    EXPECT_DOUBLE_EQ(platform::GetChannelVolume(platform::PlaySound(loopSound)), 1.0);
}

TEST_F(SilentAudio, NothingToPlayGivesNoChannel) {
    const int64_t before = platform::GetPlayCount();
    EXPECT_EQ(platform::PlaySound(nullptr), platform::NoChannel);
    EXPECT_EQ(platform::PrepareSound(nullptr), platform::NoChannel);
    // A default-built sound has had nothing loaded into it and is refused like null. Refused calls
    // leave the play count as it was.
    EXPECT_EQ(platform::PlaySound(std::make_shared<platform::TSound>()), platform::NoChannel);
    EXPECT_EQ(platform::GetPlayCount(), before);
    // Channel calls on channels that do not exist are harmless.
    platform::StopChannel(platform::NoChannel);
    platform::ResumeChannel(9999);
    platform::SetChannelVolume(-5, 0.5);
    EXPECT_FALSE(platform::IsChannelPlaying(9999));
    EXPECT_EQ(platform::GetChannelSound(platform::NoChannel), nullptr);
}

TEST_F(SilentAudio, StopAllChannelsSilencesEverything) {
    const platform::TChannel a = platform::PlaySound(loopSound);
    // A prepared sound reports itself as playing while paused, so it has to be stopped along with
    // the running loop.
    const platform::TChannel b = platform::PrepareSound(shortSound);
    platform::StopAllChannels();
    EXPECT_FALSE(platform::IsChannelPlaying(a));
    EXPECT_FALSE(platform::IsChannelPlaying(b));
}

}  // namespace

namespace {
// The mixer has one music stream: starting a second track ends the first, while effects on
// other channels play on.
TEST_F(SilentAudio, OneStreamedTrackAtATime) {
    auto first = platform::OpenMusic(WriteOgg("first.ogg", 2, 8000, 8000), true);
    auto second = platform::OpenMusic(WriteOgg("second.ogg", 2, 8000, 8000), true);
    ASSERT_TRUE(first && second);
    const platform::TChannel a = platform::PrepareSound(first);
    ASSERT_NE(a, platform::NoChannel);
    platform::ResumeChannel(a);
    const platform::TChannel effect = platform::PlaySound(loopSound);
    // Both tracks last one second, so after a minute the first still plays only because it loops.
    platform::AdvanceManualClock(60 * 1000);
    EXPECT_TRUE(platform::IsChannelPlaying(a));
    const platform::TChannel b = platform::PlaySound(second);
    EXPECT_TRUE(platform::IsChannelPlaying(b));
    EXPECT_EQ(platform::GetChannelSound(b), second);
    // The second track may be given the channel the first one had. Then a names the second track,
    // and expecting it to have stopped would be wrong.
    if (a != b) {
        EXPECT_FALSE(platform::IsChannelPlaying(a));
    }
    EXPECT_TRUE(platform::IsChannelPlaying(effect));
    platform::StopChannel(b);
    EXPECT_FALSE(platform::IsChannelPlaying(b));
}
}  // namespace
