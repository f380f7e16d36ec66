// The replay file: what is written reads back the same, a minute of play stays small, and
// no damaged, cut or foreign file gets past the reader as a replay or crashes it.
#include "app/replays/replay.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/input.h"
#include "app/replays/replay_deck.h"

namespace {

using E = TReplayEvent;

// Frames 3 to 149 have no events, a run of 147, which is more than the 127 one varint byte can
// hold, and the last frame has an event, so a reader that dropped the tail or a long idle run
// would show up in the comparisons.
TReplay Sample() {
    TReplay r;
    r.levelNumber = 17;
    // All eight bytes differ, here and in the seed, so a swapped or lost byte cannot read back as
    // the same number.
    r.levelHash = 0x0123456789abcdefull;
    r.seed = 0xfedcba9876543210ull;
    r.startColumn = 12;
    r.startRow = 200;
    r.frames.resize(300);
    r.frames[0].events = {{E::MouseMove, 1023, 767}, {E::MousePress, 1, 0}};
    r.frames[1].events = {{E::MouseRelease, 1, 0}};
    // The same key goes down twice before it comes up: repeats and their order within a frame have
    // to survive the file.
    r.frames[2].events = {{E::KeyPress, 39, 0}, {E::KeyPress, 39, 0}, {E::KeyRelease, 39, 0}};
    r.frames[150].events = {{E::Char, 0xe9, 0}, {E::KeyPress, 32, 0}};
    r.frames[299].events = {{E::KeyRelease, 32, 0}};
    return r;
}

// The body checksum, as the format defines it, for files forged with a sound checksum.
uint32_t Fnv32(const uint8_t* p, size_t n) {
    // This is 32-bit FNV-1a: the xor comes before the multiplication, which wraps at 32 bits. An
    // empty body sums to the starting value, 2166136261.
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) {
        h = (h ^ p[i]) * 16777619u;
    }
    return h;
}

// A file whose header says `frames` frames, holding `body` with its right length and sum
// (and no writer, so that format 1 and 2 are laid out alike).
std::vector<uint8_t> Forge(uint32_t frames, const std::vector<uint8_t>& body, uint8_t version = 1,
                           uint8_t writerLength = 0) {
    // A replay with no frames and no writer encodes to the bare header, so whatever is appended at
    // the end becomes the body. A format 2 case with a writer's length puts the writer's bytes
    // first in `body`.
    TReplay none;
    none.writer.clear();
    std::vector<uint8_t> out = EncodeReplay(none);
    out[4] = version;
    out[5] = writerLength;
    // Writes the lowest byte first, whatever the machine: 540000 (0x83D60) goes out as 60 3D 08
    // 00.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out[at + i] = static_cast<uint8_t>(v >> (8 * i));
        }
    };
    put32(28, frames);
    put32(32, static_cast<uint32_t>(body.size()));
    put32(36, Fnv32(body.data(), body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
    const TReplay r = Sample();
    const TReplayReadResult read = DecodeReplay(EncodeReplay(r), "r.rpl");
    ASSERT_TRUE(read.IsOk()) << read.error;
    EXPECT_EQ(read.replay, r);
    // A default replay has no frames and its start column is the LevelStart marker, which must
    // come back as that marker and not as an ordinary column.
    const TReplayReadResult empty = DecodeReplay(EncodeReplay(TReplay()), "e.rpl");
    ASSERT_TRUE(empty.IsOk()) << empty.error;
    EXPECT_TRUE(empty.replay.frames.empty());
    EXPECT_EQ(empty.replay.startColumn, TReplay::LevelStart);
}

// A replay says which build wrote it; a format 1 file, which did not, still reads (its sixth
// byte, reserved then, is not a writer's length there).
TEST(ReplayFile, NamesItsWriterAndReadsFilesThatDidNot) {
    const TReplay r = Sample();
    // Sample() never sets the writer, so the name comes from TReplay's own default. A match of
    // rfind at position 0 means the text begins with the prefix.
    EXPECT_EQ(r.writer.rfind("Botfield ", 0), 0u) << r.writer;
    const TReplayReadResult read = DecodeReplay(EncodeReplay(r), "r.rpl");
    ASSERT_TRUE(read.IsOk()) << read.error;
    EXPECT_EQ(read.replay.writer, r.writer);

    TReplay odd = Sample();
    // The tab and the newline are dropped before the length is cut: "abuild" takes 6 characters
    // and z fills the rest up to MaxWriterLength. Cutting first would leave two fewer z.
    odd.writer = "a\tbuild\n" + std::string(100, 'z');
    const TReplayReadResult cut = DecodeReplay(EncodeReplay(odd), "odd.rpl");
    ASSERT_TRUE(cut.IsOk()) << cut.error;
    EXPECT_EQ(cut.replay.writer, "abuild" + std::string(TReplay::MaxWriterLength - 6, 'z'));

    // The body is one idle frame (record 0, run of 1). A reader that took the sixth byte, 9, for a
    // writer's length would look for nine bytes where only two follow.
    std::vector<uint8_t> old = Forge(1, {0, 1}, 1, 9);
    const TReplayReadResult formatOne = DecodeReplay(old, "old.rpl");
    ASSERT_TRUE(formatOne.IsOk()) << formatOne.error;
    EXPECT_EQ(formatOne.replay.writer, "");
    EXPECT_EQ(formatOne.replay.frames.size(), 1u);
}

TEST(ReplayFile, AMinuteOfBusyPlayIsAFewKilobytes) {
    // A step every sixth of a second for a minute, a pause with two clicks every ten
    // seconds, and the mouse looked at and moved on every click.
    TReplay r;
    r.frames.resize(30 * 60);
    const int arrows[4] = {37, 38, 39, 40};
    // Stepping by 5 makes f % 4 go 0, 1, 2, 3, so the steps take all four arrows in turn. The
    // presses fall on multiples of 5, the releases one frame later.
    for (size_t f = 0; f + 1 < r.frames.size(); f += 5) {
        r.frames[f].events.push_back({E::KeyPress, static_cast<uint16_t>(arrows[f % 4]), 0});
        r.frames[f + 1].events.push_back({E::KeyRelease, static_cast<uint16_t>(arrows[f % 4]), 0});
    }
    // Here f is always 2 more than a multiple of 5, so frames f + 30 and f + 35 hold no step and
    // can be assigned outright. Frame f + 38 is a multiple of 5 and already holds an arrow press,
    // so the second space must be appended.
    for (size_t f = 2; f + 40 < r.frames.size(); f += 300) {
        r.frames[f].events.push_back({E::KeyPress, 32, 0});
        r.frames[f + 30].events = {{E::MouseMove, 900, 400}, {E::MousePress, 1, 0}};
        r.frames[f + 35].events = {{E::MouseMove, 300, 300}, {E::MousePress, 1, 0}};
        r.frames[f + 38].events.push_back({E::KeyPress, 32, 0});
    }
    const std::vector<uint8_t> bytes = EncodeReplay(r);
    // There are 360 steps, so the limit leaves about eleven bytes for each press, release and the
    // idle frames between.
    EXPECT_LT(bytes.size(), 4096u);
    EXPECT_EQ(DecodeReplay(bytes, "m.rpl").replay, r);
}

TEST(ReplayFile, DamagedAndForeignFilesGiveAClearMessageNamingTheFile) {
    const std::vector<uint8_t> good = EncodeReplay(Sample());
    std::vector<uint8_t> flipped = good;
    // The length still agrees with the header, so the checksum is what has to notice this change.
    flipped[good.size() - 2] ^= 0x10;
    std::vector<uint8_t> cut(good.begin(), good.end() - 3);
    // The header is 40 bytes long. These 20 keep its beginning, so the file counts as a damaged
    // replay and not as a foreign one.
    std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 20);
    using S = TReplayReadResult::Status;
    // Forged bodies carry a right length and sum, so they get past those checks to the one each
    // case is about. Record 0 is followed by an idle run as a varint: {0, 3} is three frames. The
    // huge run, nine 0xff and a 0x01, is 2^64 - 1 and must be refused, not expanded into frames.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        S status;
        const char* says;
    } cases[] = {
        {"empty", {}, S::NotAReplay, "not a Botfield replay"},
        {"a picture",
         {0x89, 'P', 'N', 'G', 13, 10, 26, 10},
         S::NotAReplay,
         "not a Botfield replay"},
        {"header cut", headerOnly, S::Damaged, "cut short"},
        {"body cut", cut, S::Damaged, "damaged"},
        {"a flipped bit", flipped, S::Damaged, "checksum"},
        {"newer format", Forge(0, {}, 3), S::NewerVersion, "newer Botfield"},
        {"a writer past the file", Forge(0, {'B', 'o'}, 2, 3), S::Damaged, "writer of 3"},
        {"a writer too long", Forge(0, std::vector<uint8_t>(70, 'x'), 2, 70), S::Damaged,
         "writer of 70"},
        {"a writer not text", Forge(0, {'B', 0, 'x'}, 2, 3), S::Damaged, "not plain text"},
        {"format 0", Forge(0, {}, 0), S::Damaged, "format 0"},
        {"fewer frames than said", Forge(5, {0, 3}), S::Damaged,
         "3 frames where the header says 5"},
        {"more frames than said", Forge(2, {0, 3}), S::Damaged, "more frames"},
        {"a huge idle run",
         Forge(9, {0, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}), S::Damaged,
         "more frames"},
        {"an endless varint",
         Forge(1, {0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}),
         S::Damaged, "idle"},
        {"an unknown record", Forge(1, {9}), S::Damaged, "unknown record 9"},
        {"a frame without its end", Forge(1, {1, 39}), S::Damaged, "cut short in a frame"},
        {"an event cut short", Forge(1, {4, 1, 2, 3}), S::Damaged, "cut short in a frame"},
        {"an empty frame record", Forge(1, {7}), S::Damaged, "empty frame"},
        {"four hours and more", Forge(30 * 60 * 60 * 5, {}), S::Damaged, "claims"},
    };
    for (const auto& c : cases) {
        const TReplayReadResult read = DecodeReplay(c.bytes, "runs/ls1L3-best.rpl");
        EXPECT_EQ(read.status, c.status) << c.what << ": " << read.error;
        // The name given to DecodeReplay is only a label for messages, and the error must begin
        // with it.
        EXPECT_EQ(read.error.rfind("runs/ls1L3-best.rpl: ", 0), 0u) << c.what << ": " << read.error;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << c.what << ": " << read.error;
    }
}

TEST(ReplayFile, RandomDamageIsAlwaysAnErrorOrAReplayNeverACrash) {
    // Only the header's own fields can change unnoticed; anything in the body that the
    // checksum lets through must still decode cleanly or be refused.
    const std::vector<uint8_t> good = EncodeReplay(Sample());
    // A fixed seed gives the same damage on every run, so a failing round can be repeated.
    std::mt19937 random(7);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = good;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i) {
            // The new byte may equal the old one, so a round can leave the file unchanged; a
            // successful read is therefore no failure.
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        }
        if (random() % 3 == 0) {
            // The new size runs from 0 to one less than the old, so this always shortens the file,
            // at times to nothing.
            bytes.resize(random() % bytes.size());
        }
        const TReplayReadResult read = DecodeReplay(bytes, "x.rpl");
        if (!read.IsOk()) {
            ++refused;
            EXPECT_FALSE(read.error.empty());
        }
    }
    // Keeps the test from passing with a reader that accepts nearly everything.
    EXPECT_GT(refused, 2000);
}

// What the devices bring between two frames, recorded and fed back, gives the same input
// state: hits counted, keys held or let go, characters in order, clicks.
TEST(ReplayInput, ADiffFedBackGivesTheSameInputState) {
    // `before` sets up the input as the frame begins, and `devices` is what arrives during it;
    // only the second part belongs in the recorded frame.
    const struct {
        const char* what;
        void (*before)();
        void (*devices)();
    } cases[] = {
        {"a tap inside one frame", [] {},
         [] {
             // The key is up both before and after, so only the hit count shows that anything
             // happened.
             platform::PressKey(39);
             platform::ReleaseKey(39);
         }},
        {"a key held on", [] { platform::PressKey(39); }, [] {}},
        {"a held key let go", [] { platform::PressKey(39); }, [] { platform::ReleaseKey(39); }},
        {"two hits, still held", [] {},
         [] {
             platform::PressKey(32);
             platform::PressKey(32);
         }},
        {"typing behind a waiting character", [] { platform::TypeChar('a'); },
         [] {
             // The 'a' was already waiting, so the frame must hold just the two new characters;
             // recording the whole queue would feed 'a' twice.
             platform::TypeChar('b');
             platform::TypeChar(0xe9);
         }},
        {"a click held", [] {},
         [] {
             platform::MoveMouse(5, 6);
             platform::PressMouse(1);
         }},
        {"a right click let go", [] { platform::PressMouse(3); },
         [] {
             // The button starts down and ends up with one more hit, so the frame needs a whole
             // new click besides the release.
             platform::ReleaseMouse(3);
             platform::PressMouse(3);
             platform::ReleaseMouse(3);
         }},
    };
    for (const auto& c : cases) {
        // The input state is shared by the whole process, so keys left by the previous case would
        // leak into this one.
        platform::ResetInput();
        c.before();
        const platform::TInputState before = platform::SaveInput();
        c.devices();
        const platform::TInputState after = platform::SaveInput();
        const TReplayFrame frame = DiffInput(before, after);
        // The frame is a difference and must be applied to the state it was taken from. Without
        // this the tap would count twice, 2 hits instead of 1.
        platform::RestoreInput(before);
        ApplyInput(frame);
        const platform::TInputState fed = platform::SaveInput();
        for (int k = 0; k < platform::KeyCodeCount; ++k) {
            EXPECT_EQ(fed.hits[k], after.hits[k]) << c.what << " key " << k;
            EXPECT_EQ(fed.down[k], after.down[k]) << c.what << " key " << k;
        }
        EXPECT_EQ(fed.chars, after.chars) << c.what;
        // Mouse buttons are numbered from 1, so index 0 is skipped.
        for (int b = 1; b <= 3; ++b) {
            EXPECT_EQ(fed.mouseHits[b], after.mouseHits[b]) << c.what << " button " << b;
            EXPECT_EQ(fed.mouseDown[b], after.mouseDown[b]) << c.what << " button " << b;
        }
    }
    platform::ResetInput();
}

}  // namespace
