#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio_backend.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace platform {

struct TSoundData {
    bool loop = false;
    bool streamed = false;
    std::string path;         // streamed: the file the mixer reads
    int64_t streamFrames = 0;  // streamed: samples per channel, from the headers
    int rate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved
    // The samples converted to the open device's format, made once per device.
    std::vector<uint8_t> deviceBytes;
    Mix_Chunk chunk{};
    uint64_t deviceGeneration = 0;
};

namespace {

// Longer than any music track the game has (about 25 minutes of 44.1 kHz stereo); a file that
// claims more is broken.
constexpr size_t MaxSamples = size_t{1} << 27;
constexpr int InitialChannels = 16;

struct TChannelState {
    TSoundPtr sound;
    double volume = 1.0;
    bool active = false;  // holds a sound until stopped or reused
    bool paused = false;
    int64_t startMs = 0;  // silent backend: when the sound (notionally) began
    int64_t pausedAtMs = 0;
};

struct TAudioState {
    bool deviceOpen = false;
    bool subsystemStarted = false;
    uint64_t deviceGeneration = 1;
    int deviceRate = 0;
    SDL_AudioFormat deviceFormat = 0;
    int deviceChannels = 0;
    std::vector<TChannelState> channels = std::vector<TChannelState>(InitialChannels);
    TSoundPtr lastPlayed;
    int64_t playCount = 0;
    // The mixer's one music stream: the channel that holds it and the open file.
    TChannel streamChannel = NoChannel;
    Mix_Music* stream = nullptr;
};
TAudioState audio;

bool ValidChannel(TChannel channel) {
    return channel >= 0 && channel < static_cast<int>(audio.channels.size());
}

// Whether a channel still sounds (a paused channel counts: it holds its sound until resumed
// or stopped). The silent backend plays on the game clock.
bool ChannelBusy(TChannel channel) {
    const TChannelState& c = audio.channels[channel];
    if (!c.active || !c.sound) {
        return false;
    }
    if (audio.deviceOpen) {
        if (c.sound->IsStreamed()) {
            return channel == audio.streamChannel && Mix_PlayingMusic() != 0;
        }
        return Mix_Playing(channel) != 0;
    }
    if (c.paused || c.sound->IsLooping()) {
        return true;
    }
    return Millis() - c.startMs < c.sound->GetLengthMs();
}

Mix_Chunk* DeviceChunk(TSound& sound) {
    TSoundData& d = sound.Data();
    if (d.deviceGeneration == audio.deviceGeneration) {
        return &d.chunk;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(d.channels), d.rate,
                          audio.deviceFormat, static_cast<Uint8>(audio.deviceChannels),
                          audio.deviceRate) < 0) {
        return nullptr;
    }
    const size_t bytes = d.samples.size() * sizeof(int16_t);
    d.deviceBytes.assign(bytes * static_cast<size_t>(cvt.len_mult), 0);
    std::memcpy(d.deviceBytes.data(), d.samples.data(), bytes);
    cvt.buf = d.deviceBytes.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        d.deviceBytes.clear();
        return nullptr;
    }
    d.deviceBytes.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    d.chunk.allocated = 0;  // the buffer belongs to deviceBytes
    d.chunk.abuf = d.deviceBytes.data();
    d.chunk.alen = static_cast<Uint32>(d.deviceBytes.size());
    d.chunk.volume = MIX_MAX_VOLUME;
    d.deviceGeneration = audio.deviceGeneration;
    return &d.chunk;
}

// A channel that holds nothing, made if all are in use.
TChannel FreeChannel() {
    for (int i = 0; i < static_cast<int>(audio.channels.size()); ++i) {
        if (!ChannelBusy(i)) {
            return i;
        }
    }
    const int count = static_cast<int>(audio.channels.size());
    const int grown = count * 2;
    if (audio.deviceOpen && Mix_AllocateChannels(grown) < grown) {
        return NoChannel;
    }
    audio.channels.resize(grown);
    return count;
}

int MixerVolume(double volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

bool IsStreamChannel(TChannel channel) {
    return channel != NoChannel && channel == audio.streamChannel;
}

// Ends the music stream and closes its file; its channel holds nothing any more.
void CloseStream() {
    if (audio.stream) {
        Mix_HaltMusic();
        Mix_FreeMusic(audio.stream);
        audio.stream = nullptr;
    }
    if (audio.streamChannel != NoChannel) {
        const double volume = audio.channels[audio.streamChannel].volume;
        audio.channels[audio.streamChannel] = TChannelState();
        audio.channels[audio.streamChannel].volume = volume;
        audio.streamChannel = NoChannel;
    }
}

bool StartStream(const TSound& sound, bool paused) {
    audio.stream = Mix_LoadMUS(sound.Data().path.c_str());
    if (!audio.stream) {
        return false;
    }
    Mix_VolumeMusic(paused ? 0 : MIX_MAX_VOLUME);
    if (Mix_PlayMusic(audio.stream, sound.IsLooping() ? -1 : 1) < 0) {
        Mix_FreeMusic(audio.stream);
        audio.stream = nullptr;
        return false;
    }
    if (paused) {
        Mix_PauseMusic();
        Mix_VolumeMusic(MIX_MAX_VOLUME);
    }
    return true;
}

TChannel StartSound(const TSoundPtr& sound, bool paused) {
    if (!sound || sound->GetFrames() == 0) {
        return NoChannel;
    }
    if (sound->IsStreamed()) {
        // The mixer streams one track at a time.
        CloseStream();
    }
    const TChannel channel = FreeChannel();
    if (channel == NoChannel) {
        return NoChannel;
    }
    if (audio.deviceOpen && sound->IsStreamed()) {
        if (!StartStream(*sound, paused)) {
            return NoChannel;
        }
    } else if (audio.deviceOpen) {
        Mix_Chunk* chunk = DeviceChunk(*sound);
        if (!chunk) {
            return NoChannel;
        }
        // Silent while being paused, so a prepared sound never leaks a few milliseconds.
        Mix_Volume(channel, paused ? 0 : MIX_MAX_VOLUME);
        if (Mix_PlayChannel(channel, chunk, sound->IsLooping() ? -1 : 0) < 0) {
            return NoChannel;
        }
        if (paused) {
            Mix_Pause(channel);
            Mix_Volume(channel, MIX_MAX_VOLUME);
        }
    }
    TChannelState& c = audio.channels[channel];
    c = TChannelState();
    c.sound = sound;
    c.active = true;
    c.paused = paused;
    c.startMs = Millis();
    c.pausedAtMs = c.startMs;
    if (sound->IsStreamed()) {
        audio.streamChannel = channel;
    }
    audio.lastPlayed = sound;
    ++audio.playCount;
    return channel;
}

}  // namespace

TSound::TSound() : data(std::make_unique<TSoundData>()) {}
TSound::~TSound() = default;

bool TSound::IsLooping() const {
    return data->loop;
}
bool TSound::IsStreamed() const {
    return data->streamed;
}
int TSound::GetRate() const {
    return data->rate;
}
int TSound::GetChannels() const {
    return data->channels;
}
int64_t TSound::GetFrames() const {
    if (data->streamed) {
        return data->streamFrames;
    }
    return static_cast<int64_t>(data->samples.size()) / std::max(1, data->channels);
}
int64_t TSound::GetLengthMs() const {
    return GetFrames() * 1000 / std::max(1, data->rate);
}
const int16_t* TSound::GetSamples() const {
    return data->streamed ? nullptr : data->samples.data();
}

namespace {
// Ogg Vorbis read from bytes in memory: the file has been read (and checked to be a regular
// file of sane size) by the platform's file reader.
struct TMemoryOgg {
    const std::vector<uint8_t>* bytes = nullptr;
    size_t position = 0;
};

size_t MemoryRead(void* out, size_t size, size_t count, void* source) {
    auto* m = static_cast<TMemoryOgg*>(source);
    if (size == 0) {
        return 0;
    }
    const size_t left = m->bytes->size() - m->position;
    const size_t n = std::min(count, left / size);
    if (n > 0) {
        std::memcpy(out, m->bytes->data() + m->position, n * size);
    }
    m->position += n * size;
    return n;
}

int MemorySeek(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<TMemoryOgg*>(source);
    const int64_t size = static_cast<int64_t>(m->bytes->size());
    int64_t to = offset;
    if (whence == SEEK_CUR) {
        to += static_cast<int64_t>(m->position);
    } else if (whence == SEEK_END) {
        to += size;
    }
    if (to < 0 || to > size) {
        return -1;
    }
    m->position = static_cast<size_t>(to);
    return 0;
}

long MemoryTell(void* source) {
    return static_cast<long>(static_cast<TMemoryOgg*>(source)->position);
}

bool soundLoading = true;

// Whether the bytes end with the page that closes an Ogg stream. A file cut short ends
// inside a page, or after one without the end-of-stream flag: it would play as far as the
// cut and stop, and nothing else in the file tells how long it should have been.
bool EndsWithLastPage(const std::vector<uint8_t>& bytes) {
    // A page is at most 27 + 255 + 255 * 255 bytes long.
    const size_t reach = std::min(bytes.size(), size_t{27 + 255 + 255 * 255});
    for (size_t back = 27; back <= reach; ++back) {
        const size_t at = bytes.size() - back;
        if (std::memcmp(&bytes[at], "OggS", 4) != 0 || bytes[at + 4] != 0) {
            continue;
        }
        const size_t segments = bytes[at + 26];
        if (at + 27 + segments > bytes.size()) {
            continue;
        }
        size_t length = 27 + segments;
        for (size_t i = 0; i < segments; ++i) {
            length += bytes[at + 27 + i];
        }
        // Packet data may hold "OggS" too; only a header whose page ends the file counts.
        if (length == back) {
            return (bytes[at + 5] & 0x04) != 0;
        }
    }
    return false;
}
}  // namespace

void SetSoundLoading(bool on) {
    soundLoading = on;
}

bool IsSoundLoading() {
    return soundLoading;
}

TSoundPtr LoadSound(const std::string& path, bool loop) {
    if (!soundLoading) {
        return nullptr;
    }
    TBinaryReader reader;
    if (!reader.Open(path)) {
        return nullptr;
    }
    return DecodeSound(reader.ReadBlock(reader.GetSize()), loop);
}

bool IsSoundReadable(const std::string& path) {
    if (!soundLoading) {
        return true;
    }
    TBinaryReader reader;
    if (!reader.Open(path)) {
        return false;
    }
    const std::vector<uint8_t> bytes = reader.ReadBlock(reader.GetSize());
    if (!EndsWithLastPage(bytes)) {
        return false;
    }
    TMemoryOgg source{&bytes, 0};
    const ov_callbacks callbacks = {MemoryRead, MemorySeek, nullptr, MemoryTell};
    OggVorbis_File file;
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) {
        return false;
    }
    const vorbis_info* info = ov_info(&file, -1);
    bool ok = info && info->channels >= 1 && info->channels <= 8 && info->rate >= 1000 &&
              info->rate <= 192000 && ov_pcm_total(&file, -1) > 0;
    // The first sound must decode: headers followed by garbage would play as silence.
    std::vector<char> buffer(4096);
    long got = OV_HOLE;
    for (int tries = 0; ok && got == OV_HOLE && tries < 64; ++tries) {
        int section = 0;
        got = ov_read(&file, buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1, &section);
    }
    ov_clear(&file);
    return ok && got > 0;
}

TSoundPtr DecodeSound(const std::vector<uint8_t>& bytes, bool loop) {
    TMemoryOgg source{&bytes, 0};
    const ov_callbacks callbacks = {MemoryRead, MemorySeek, nullptr, MemoryTell};
    OggVorbis_File file;
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) {
        return nullptr;
    }
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->channels > 8 || info->rate < 1000 ||
        info->rate > 192000) {
        ov_clear(&file);
        return nullptr;
    }
    auto sound = std::make_shared<TSound>();
    TSoundData& d = sound->Data();
    d.loop = loop;
    d.rate = static_cast<int>(info->rate);
    d.channels = info->channels;
    const int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    std::vector<char> buffer(16384);
    bool ok = true;
    for (;;) {
        int section = 0;
        const long got = ov_read(&file, buffer.data(), static_cast<int>(buffer.size()), bigEndian,
                                 2, 1, &section);
        if (got == 0) {
            break;
        }
        if (got == OV_HOLE) {
            continue;  // a damaged page: skip it, as players do
        }
        if (got < 0) {
            ok = false;
            break;
        }
        const vorbis_info* now = ov_info(&file, section);
        // A chained file that changes its layout midway cannot be one sound.
        if (!now || now->channels != d.channels || now->rate != info->rate) {
            ok = false;
            break;
        }
        const size_t count = static_cast<size_t>(got) / 2;
        if (d.samples.size() + count > MaxSamples) {
            ok = false;
            break;
        }
        const size_t at = d.samples.size();
        d.samples.resize(at + count);
        std::memcpy(&d.samples[at], buffer.data(), count * 2);
    }
    ov_clear(&file);
    // A partial last frame is not a sample of every channel.
    d.samples.resize(d.samples.size() - d.samples.size() % d.channels);
    // Headers with no sound after them would play as silence; that is a damaged file.
    if (!ok || d.samples.empty()) {
        return nullptr;
    }
    return sound;
}

TSoundPtr OpenMusic(const std::string& name, bool loop) {
    // The track is opened again by the mixer when it starts, so it keeps the file's real
    // place: "data/..." means the data folder, which is not the working folder once installed.
    const std::string path = ResolvePath(name);
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        return nullptr;
    }
    const vorbis_info* info = ov_info(&file, -1);
    const ogg_int64_t frames = ov_pcm_total(&file, -1);
    const bool ok = info && info->channels >= 1 && info->channels <= 8 && info->rate >= 1000 &&
                    info->rate <= 192000 && frames > 0;
    auto sound = std::make_shared<TSound>();
    if (ok) {
        TSoundData& d = sound->Data();
        d.loop = loop;
        d.streamed = true;
        d.path = path;
        d.rate = static_cast<int>(info->rate);
        d.channels = info->channels;
        d.streamFrames = frames;
    }
    ov_clear(&file);
    return ok ? sound : nullptr;
}

bool IsAudioAvailable() {
    return audio.deviceOpen;
}

TChannel PlaySound(const TSoundPtr& sound) {
    return StartSound(sound, false);
}

TChannel PrepareSound(const TSoundPtr& sound) {
    return StartSound(sound, true);
}

void ResumeChannel(TChannel channel) {
    if (!ValidChannel(channel)) {
        return;
    }
    TChannelState& c = audio.channels[channel];
    if (!c.active || !c.paused) {
        return;
    }
    c.paused = false;
    c.startMs += Millis() - c.pausedAtMs;
    if (audio.deviceOpen && IsStreamChannel(channel)) {
        Mix_ResumeMusic();
    } else if (audio.deviceOpen) {
        Mix_Resume(channel);
    }
}

void StopChannel(TChannel channel) {
    if (!ValidChannel(channel)) {
        return;
    }
    if (IsStreamChannel(channel)) {
        CloseStream();
        return;
    }
    if (audio.deviceOpen) {
        Mix_HaltChannel(channel);
    }
    const double volume = audio.channels[channel].volume;
    audio.channels[channel] = TChannelState();
    audio.channels[channel].volume = volume;
}

bool IsChannelPlaying(TChannel channel) {
    return ValidChannel(channel) && ChannelBusy(channel);
}

void SetChannelVolume(TChannel channel, double volume) {
    if (!ValidChannel(channel)) {
        return;
    }
    volume = std::clamp(volume, 0.0, 1.0);
    audio.channels[channel].volume = volume;
    if (audio.deviceOpen && IsStreamChannel(channel)) {
        Mix_VolumeMusic(MixerVolume(volume));
    } else if (audio.deviceOpen) {
        Mix_Volume(channel, MixerVolume(volume));
    }
}

double GetChannelVolume(TChannel channel) {
    return ValidChannel(channel) ? audio.channels[channel].volume : 0.0;
}

TSoundPtr GetChannelSound(TChannel channel) {
    if (!ValidChannel(channel) || !audio.channels[channel].active) {
        return nullptr;
    }
    return audio.channels[channel].sound;
}

TSoundPtr GetLastPlayedSound() {
    return audio.lastPlayed;
}

int64_t GetPlayCount() {
    return audio.playCount;
}

void StopAllChannels() {
    for (int i = 0; i < static_cast<int>(audio.channels.size()); ++i) {
        StopChannel(i);
    }
}

namespace detail {

void OpenAudio() {
    if (audio.deviceOpen || audio.subsystemStarted) {
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return;
    }
    audio.subsystemStarted = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    // The dummy and disk drivers accept sound that nobody hears; the clock-driven silent
    // backend is the honest choice there, and it is what keeps tests repeatable.
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio.subsystemStarted = false;
        return;
    }
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 2048, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) !=
        0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio.subsystemStarted = false;
        return;
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    // The music streams are Ogg Vorbis; loading the decoder now keeps the first track
    // from paying for it.
    Mix_Init(MIX_INIT_OGG);
    audio.deviceRate = rate;
    audio.deviceFormat = format;
    audio.deviceChannels = channels;
    ++audio.deviceGeneration;
    StopAllChannels();
    Mix_AllocateChannels(static_cast<int>(audio.channels.size()));
    audio.deviceOpen = true;
}

void CloseAudio() {
    CloseStream();
    if (audio.deviceOpen) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        audio.deviceOpen = false;
        ++audio.deviceGeneration;
    }
    if (audio.subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio.subsystemStarted = false;
    }
    for (TChannelState& c : audio.channels) {
        c = TChannelState();
    }
}

}  // namespace detail
}  // namespace platform
