#pragma once
// Everything a level file holds, byte for byte. The compiler fills it from source and writes
// it; the decompiler reads any file into it, however odd, so that writing it again gives the
// very same bytes: counts that disagree with their records, lines ended by NUL, bytes after
// the last record and files cut short are all kept.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace levelfile {

// A text line of the file without its terminator. endsWithNul: the line was ended by a zero
// byte instead of a line feed.
struct TLine {
    std::string bytes;
    bool endsWithNul = false;
};

struct TRobotRecord {
    uint8_t x = 0, y = 0, kind = 1, facing = 2;
    uint16_t speed = 50;
    uint8_t state = 1;
};

struct TLaserRecord {
    uint8_t x = 0, y = 0, facing = 2, lit = 2, push = 0;
};

struct THintRecord {
    uint8_t x = 0, y = 0;
    TLine text;
};

struct TTargetRecord {
    uint8_t x = 0, y = 0, kind = 1;
};

struct TSwitchRecord {
    uint8_t x = 0, y = 0, hold = 0;
    std::vector<TTargetRecord> targets;
    // The target count byte; normally the number of targets, more only in a cut file.
    int targetCount = -1;
};

struct TTileRecord {
    uint8_t x = 0, y = 0, command = 1;
};

// A section count as written in the file. Unset means "the number of records".
struct TCount {
    bool set = false;
    int32_t value = 0;
};

struct TLevelModel {
    TLine name;
    uint8_t width = 0, height = 0, layers = 3;
    std::vector<uint8_t> map;  // width * height * layers, layer planes one after another
    std::vector<TRobotRecord> robots;
    std::vector<TLaserRecord> lasers;
    std::vector<THintRecord> hints;
    std::vector<TSwitchRecord> switches;
    uint8_t startX = 0, startY = 0;
    std::array<uint8_t, 11> stock{};
    std::vector<TTileRecord> tiles;
    TCount robotCount, laserCount, hintCount, switchCount, tileCount;
    std::vector<uint8_t> trailing;  // bytes after the last command-tile record
    // When set, the file ends after this many bytes (a file cut short).
    bool cut = false;
    size_t cutLength = 0;

    size_t MapSize() const { return size_t(width) * height * layers; }
    uint8_t Get(int x, int y, int layer) const {
        return map[size_t(x) + size_t(width) * (size_t(y) + size_t(layer) * height)];
    }
    void Set(int x, int y, int layer, uint8_t v) {
        map[size_t(x) + size_t(width) * (size_t(y) + size_t(layer) * height)] = v;
    }
};

// The bytes of the level file.
std::vector<uint8_t> WriteLevel(const TLevelModel& level);
// Reads any byte string as the game would, keeping what the game would ignore.
TLevelModel ReadLevel(const std::vector<uint8_t>& bytes);
// "" when the file holds the whole map block its header declares, else why not. The records
// after the map are bounded by the file already; the map block alone can promise far more
// than the file holds.
std::string CheckMapFits(const std::vector<uint8_t>& bytes);
// The level-set file: its name line, then the level count.
std::vector<uint8_t> WriteSetFile(const std::string& name, uint8_t count);

}  // namespace levelfile
