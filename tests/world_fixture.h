#pragma once
// A small level built from a text picture, with a hand-set clock: what the board rules
// need to run without a window.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/globals.h"
#include "platform/clock.h"
#include "platform/program.h"
#include "rules/level.h"

// A failed comparison of directions names them rather than dumping their bytes.
inline void PrintTo(TDirection d, std::ostream* os) {
    static const char* const names[] = {"none", "up", "right", "down", "left"};
    const int n = DirectionNumber(d);
    *os << (n >= 0 && n <= 4 ? names[n] : "direction " + std::to_string(n));
}

namespace fixture {

// One character per cell. Legend (ground / object / top):
//   .  plain floor 2        #  wall 20          W  deep water 129     I  ice 8
//   B  block (top 5)        O  bomb (top 6)     X  exit 134           V  save point 24
//   k  key 16 (l 17)        K  locked door 130  D  closed door 10     d  open door 9
//   F  flammable 22         g  burnable ground 1
//   S  switch off 10        s  switch on 9      H  hint marker 129
//   L  laser emitter (top 2; add its record with AddLaser)
//   a b c e  ice bends 12 13 14 15
//   @  the player's start, on plain floor       space  empty ground 0
inline void Paint(TTileMap& map, int x, int y, char ch) {
    int ground = 2, object = 0, top = 0;
    switch (ch) {
        case ' ':
            ground = 0;
            break;
        case '#':
            object = 20;
            break;
        case 'W':
            ground = 129;
            break;
        case 'I':
            ground = 8;
            break;
        case 'B':
            top = 5;
            break;
        case 'O':
            top = 6;
            break;
        case 'X':
            object = 134;
            break;
        case 'V':
            object = 24;
            break;
        case 'k':
            object = 16;
            break;
        case 'l':
            object = 17;
            break;
        case 'K':
            object = 130;
            break;
        case 'D':
            object = 10;
            break;
        case 'd':
            object = 9;
            break;
        case 'F':
            object = 22;
            break;
        case 'g':
            ground = 1;
            break;
        case 'S':
            ground = 10;
            break;
        case 's':
            ground = 9;
            break;
        case 'H':
            object = 129;
            break;
        case 'L':
            top = 2;
            break;
        case 'a':
            ground = 12;
            break;
        case 'b':
            ground = 13;
            break;
        case 'c':
            ground = 14;
            break;
        case 'e':
            ground = 15;
            break;
        default:
            break;
    }
    map.Set(x, y, 0, ground);
    map.Set(x, y, 1, object);
    map.Set(x, y, 2, top);
}

class TWorld {
  public:
    explicit TWorld(const std::vector<std::string>& picture, int64_t clock = 1000000) {
        platform::ThrowOnFatalError();
        platform::SetManualClock(clock);
        level = std::make_shared<TLevel>();
        TTileMap& map = level->GetMap();
        map.SetWidth(static_cast<int>(picture.empty() ? 0 : picture[0].size()));
        map.SetHeight(static_cast<int>(picture.size()));
        map.SetLayers(3);
        for (int y = 0; y < map.GetHeight(); ++y) {
            for (int x = 0; x < map.GetWidth(); ++x) {
                const char ch = x < static_cast<int>(picture[y].size()) ? picture[y][x] : ' ';
                Paint(map, x, y, ch);
                if (ch == '@') {
                    level->GetPlayer().SetColumn(x);
                    level->GetPlayer().SetRow(y);
                }
            }
        }
        level->GetBombs().ScanMap(map);
    }
    ~TWorld() {
        platform::SetFatalErrorHandler(nullptr);
    }

    // The rules take their time from the calls into the level; a test drives the clock by
    // hand, so every way into the level brings the level's time up to the clock's.
    TLevel& Level() {
        level->SetNow(platform::Millis());
        return *level;
    }
    TTileMap& Map() { return Level().GetMap(); }
    TPlayer& Player() { return Level().GetPlayer(); }

    // A laser record as the level file gives it (lit 1 off, 2 on).
    void AddLaser(int x, int y, int facing, int lit, int push = 0) {
        const uint8_t record[5] = {static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                   static_cast<uint8_t>(facing), static_cast<uint8_t>(lit),
                                   static_cast<uint8_t>(push)};
        level->GetLasers().LoadRecords(1, record);
    }
    void AddRobot(int x, int y, int kind, int facing, int speed = 50, int state = 1) {
        level->GetRobots().AddRobot(x, y, kind, facing, speed, state);
    }
    // One game frame: the clock moves on, then the level steps.
    void Frame(int64_t ms = 33) {
        platform::AdvanceManualClock(ms);
        level->Tick(platform::Millis());
    }
    void Frames(int n, int64_t ms = 33) {
        for (int i = 0; i < n; ++i) {
            Frame(ms);
        }
    }
    // The cause the level gave with the player's death (None while alive).
    TDeathCause DeathCause() const {
        TDeathCause cause = TDeathCause::None;
        for (const TLevelEvent& e : level->GetEvents()) {
            if (e.kind == TLevelEvent::Died) {
                cause = static_cast<TDeathCause>(e.code);
            }
        }
        return cause;
    }
    // The picture of one layer, for comparing whole boards at a glance.
    std::vector<int> Row(int y, int layer) {
        std::vector<int> codes;
        for (int x = 0; x < Map().GetWidth(); ++x) {
            codes.push_back(Map().Get(x, y, layer));
        }
        return codes;
    }

  private:
    std::shared_ptr<TLevel> level;
};

// Builds the bytes of a level file section by section.
class TLevelFile {
  public:
    TLevelFile& Line(const std::string& text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back('\n');
        return *this;
    }
    TLevelFile& Byte(int b) {
        bytes.push_back(static_cast<uint8_t>(b));
        return *this;
    }
    TLevelFile& Bytes(std::initializer_list<int> list) {
        for (int b : list) {
            Byte(b);
        }
        return *this;
    }
    TLevelFile& I32(int32_t v) {
        for (int i = 0; i < 4; ++i) {
            Byte((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
        }
        return *this;
    }
    TLevelFile& Fill(size_t n, int b) {
        bytes.insert(bytes.end(), n, static_cast<uint8_t>(b));
        return *this;
    }
    std::vector<uint8_t> bytes;
};

}  // namespace fixture
