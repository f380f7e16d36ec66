#pragma once
// The player's records of each level of a set: the best time (fewest game frames to the
// exit) and the fewest commands dropped in a win, and the designer's par in commands once a
// watched solution has shown it. Kept in "r.dat" beside the set's progress (set_place.h):
//
//   "BFRD", version (1 byte), count (2 bytes, little-endian), then per level:
//   level (1 byte), frames (4 bytes), commands (2 bytes), par commands (2 bytes)
//
// with 0 frames and 0xFFFF commands for "none". A file of a newer version is left as it is
// (read as no records, never written over); a damaged one is reported and started afresh.
#include <optional>
#include <string>
#include <vector>

#include "app/files/set_place.h"

struct TLevelRecord {
    int level = 0;
    int frames = 0;        // 0: no win timed yet
    int commands = -1;     // -1: no win counted yet
    int parCommands = -1;  // -1: not known
};

class TLevelRecords {
  public:
    static constexpr int Version = 1;

    // Reads the set's records (none when the file is missing or cannot be used).
    explicit TLevelRecords(const TSetPlace& set);
    // Whether the file was there to read (the kept replays seed a set that has none).
    bool WasRead() const { return read; }

    std::optional<TLevelRecord> Find(int level) const;
    struct TImproved {
        bool time = false;
        bool commands = false;
    };
    // A win of `level` in `frames` game frames with `commands` commands dropped: what it
    // bettered (a first win betters both).
    TImproved Win(int level, int frames, int commands);
    // A time taken from a kept replay, when no record is kept yet.
    void SeedTime(int level, int frames);
    void SetParCommands(int level, int commands);
    // False when it could not be written, or the file is a newer build's.
    bool Write() const;

    const std::vector<TLevelRecord>& GetRecords() const { return records; }
    static std::vector<uint8_t> Encode(const std::vector<TLevelRecord>& records);
    // `name` is only used in the error message, which is "" when the bytes are fine.
    static std::vector<TLevelRecord> Decode(const std::vector<uint8_t>& bytes,
                                            const std::string& name, std::string& error,
                                            bool& newer);

  private:
    TLevelRecord& At(int level);

    TSetPlace set;
    std::vector<TLevelRecord> records;
    bool read = false;
    bool newer = false;
};

// A game-frame count as the player reads it: "12.3 s", or "2:05.1" from a minute on.
std::string FramesAsTime(int frames);
