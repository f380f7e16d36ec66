#pragma once
// A replay: the player's input for every game frame of one attempt at one level, with what
// is needed to start that attempt again exactly (the level file's hash, the random seed, the
// player's start). The file format is described in src/app/replays/replays.md.
//
// Reading is a pure function of bytes, so that a damaged, cut or foreign file can only ever
// give an error message, never a crash or a hang.
#include <cstdint>
#include <string>
#include <vector>

// One change to the input state, in the order it reached the game.
struct TReplayEvent {
    enum Kind : uint8_t {
        KeyPress = 1,    // a hit of key `a` (the key is then held)
        KeyRelease = 2,  // key `a` is let go
        Char = 3,        // character `a` typed
        MouseMove = 4,   // the pointer is at `a`, `b`
        MousePress = 5,  // a click of button `a` (held from then on)
        MouseRelease = 6,
        FocusLost = 8,  // the game's window lost the keyboard focus (the game pauses)
    };
    Kind kind = KeyPress;
    uint16_t a = 0;
    uint16_t b = 0;

    bool operator==(const TReplayEvent& o) const { return kind == o.kind && a == o.a && b == o.b; }
};

// What one game frame brought; most frames bring nothing.
struct TReplayFrame {
    std::vector<TReplayEvent> events;
    bool operator==(const TReplayFrame& o) const { return events == o.events; }
};

// What a replay made by this build says wrote it ("Botfield 1.1").
std::string ReplayWriterName();

struct TReplay {
    // 2 added the writer; format 1 files are read as ever.
    static constexpr int Version = 2;
    // The longest writer a file may name.
    static constexpr size_t MaxWriterLength = 64;
    // Start given by the level file rather than by a save point.
    static constexpr int LevelStart = -1;

    int levelNumber = 0;
    uint64_t levelHash = 0;
    uint64_t seed = 0;
    // The player's start when the attempt began at a save point, else LevelStart.
    int startColumn = LevelStart;
    int startRow = LevelStart;
    std::vector<TReplayFrame> frames;
    // The build that recorded it: this one for a replay made now, "" when the file came from
    // a build that did not say (format 1). Not part of what the replay is, so == ignores it.
    std::string writer = ReplayWriterName();

    bool operator==(const TReplay& o) const {
        return levelNumber == o.levelNumber && levelHash == o.levelHash && seed == o.seed &&
               startColumn == o.startColumn && startRow == o.startRow && frames == o.frames;
    }
};

struct TReplayReadResult {
    enum Status { Ok, Damaged, NotAReplay, NewerVersion };
    Status status = Ok;
    TReplay replay;
    // For anything but Ok: what is wrong, naming the file.
    std::string error;
    bool IsOk() const { return status == Ok; }
};

std::vector<uint8_t> EncodeReplay(const TReplay& replay);
// `name` is only used in the error message.
TReplayReadResult DecodeReplay(const std::vector<uint8_t>& bytes, const std::string& name);

// The hash a replay keeps of its level file (64-bit FNV-1a of the file's bytes).
uint64_t HashLevelBytes(const std::vector<uint8_t>& bytes);
