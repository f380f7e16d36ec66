// A replay file of any bytes: it is read or refused with a message naming the file, never
// a fault. What is read writes back to a file that reads back the same, and its frames fed
// to the game's input through the replay deck (the way watching a replay does) leave the
// input state within its bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/replays/replay.h"
#include "app/replays/replay_deck.h"
#include "platform/input.h"

namespace {

// Enough to reach every kind of event; a four-hour replay would only repeat the work.
constexpr size_t FramesPlayed = 2000;

// Reads the input as the game does each frame, so the hits and typed characters are used up.
void ReadLikeTheGame() {
    for (int code = 0; code < platform::KeyCodeCount; ++code) {
        platform::KeyHit(code);
        platform::KeyDown(code);
    }
    for (int button = 0; button < 4; ++button) {
        platform::MouseHit(button);
    }
    platform::MouseX();
    platform::MouseY();
    for (int i = 0; i < 4096 && platform::CharWaiting(); ++i) {
        platform::GetChar();
    }
    platform::FocusLost();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name = "fuzz.rpl";
    const TReplayReadResult read = DecodeReplay(std::vector<uint8_t>(data, data + size), name);
    if (!read.IsOk()) {
        if (read.error.find(name) == std::string::npos) {
            __builtin_trap();
        }
        return 0;
    }
    const TReplayReadResult again = DecodeReplay(EncodeReplay(read.replay), name);
    if (!again.IsOk() || !(again.replay == read.replay)) {
        __builtin_trap();
    }
    TReplay played = read.replay;
    if (played.frames.size() > FramesPlayed) {
        played.frames.resize(FramesPlayed);
    }
    platform::ResetInput();
    TReplayDeck deck;
    deck.StartPlayback(played);
    for (size_t i = 0; i <= FramesPlayed && !deck.IsAtEnd(); ++i) {
        deck.BeforeFrame();
        ReadLikeTheGame();
        deck.AfterFrame();
    }
    platform::ResetInput();
    return 0;
}
