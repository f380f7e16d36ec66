#pragma once
// Sound: whole sounds decoded into memory from Ogg Vorbis, played on channels; music
// streamed from its file while it plays.
// Without an audio device everything still works silently: channels are handed out and
// a channel counts as playing for the sound's length on the game clock (for ever when it
// loops) until stopped, so the game's sound logic behaves the same and can be tested.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct TSoundData;

class TSound {
public:
    TSound();
    ~TSound();
    TSound(const TSound&) = delete;
    TSound& operator=(const TSound&) = delete;

    bool IsLooping() const;
    // A streamed sound holds no samples: the mixer decodes it from its file as it plays,
    // and only one streamed sound plays at a time.
    bool IsStreamed() const;
    int GetRate() const;          // samples per second
    int GetChannels() const;      // 1 mono, 2 stereo
    int64_t GetFrames() const;    // samples per channel
    int64_t GetLengthMs() const;  // GetFrames() in milliseconds
    // Interleaved 16-bit samples, as decoded (nullptr for a streamed sound).
    const int16_t* GetSamples() const;

    TSoundData& Data() { return *data; }
    const TSoundData& Data() const { return *data; }

private:
    std::unique_ptr<TSoundData> data;
};

using TSoundPtr = std::shared_ptr<TSound>;
using TChannel = int;
constexpr TChannel NoChannel = -1;

// Whether sounds are decoded at all: a run that plays nothing (the headless runner)
// switches it off, and every load then gives nullptr without touching the disk.
void SetSoundLoading(bool on);
bool IsSoundLoading();
// Decodes an Ogg Vorbis file in full. nullptr when missing, not a regular file, undecodable
// or without a single sample.
TSoundPtr LoadSound(const std::string& path, bool loop);
// The same from the bytes of a file.
TSoundPtr DecodeSound(const std::vector<uint8_t>& bytes, bool loop);
// Whether the file is a whole Ogg Vorbis sound (its last page closes the stream) whose
// beginning decodes, without decoding the rest: music is decoded when first played, but a
// broken or cut track should be known at start-up.
// True without a look when sound loading is off: nothing will be played.
bool IsSoundReadable(const std::string& path);

// Opens an Ogg Vorbis file for streaming: only its headers are read now, to check it and
// learn its length. Starting a streamed sound stops the one that streamed before. nullptr
// when missing or undecodable.
TSoundPtr OpenMusic(const std::string& path, bool loop);

// True when a real audio device is open.
bool IsAudioAvailable();

// Plays the sound on a new channel at full volume. NoChannel for an empty sound.
TChannel PlaySound(const TSoundPtr& sound);
// Puts the sound on a new channel, paused.
TChannel PrepareSound(const TSoundPtr& sound);
void ResumeChannel(TChannel channel);
void StopChannel(TChannel channel);
bool IsChannelPlaying(TChannel channel);
void SetChannelVolume(TChannel channel, double volume);  // 0..1
double GetChannelVolume(TChannel channel);
// The sound on a channel (nullptr when none), the last sound started, and how many sounds
// have been started since start-up: the game's tests check what it played with these.
TSoundPtr GetChannelSound(TChannel channel);
TSoundPtr GetLastPlayedSound();
int64_t GetPlayCount();
// Stops every channel.
void StopAllChannels();

}  // namespace platform
