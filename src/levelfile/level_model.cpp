/*
 * Converts a level between its in-memory model and the bytes of a level file. ReadLevel pulls
 * bytes through TIn and WriteLevel pushes them through TOut; the two must visit the same fields in
 * the same order, or files stop surviving a round trip. ReadSection does the repeated part of
 * reading, a count followed by its records. CheckMapFits looks at the header alone, so that a
 * caller can refuse a huge map before ReadLevel allocates it.
 */
#include "levelfile/level_model.h"

namespace levelfile {
namespace {

class TOut {
  public:
    void Byte(uint8_t b) { bytes.push_back(b); }
    void U16(uint16_t v) {
        Byte(uint8_t(v & 0xff));
        Byte(uint8_t(v >> 8));
    }
    // Low byte first. The cast to unsigned keeps the shifts simple for negative counts: -2 goes
    // out as fe ff ff ff.
    void I32(int32_t v) {
        const uint32_t u = uint32_t(v);
        for (int i = 0; i < 4; ++i) {
            Byte(uint8_t((u >> (8 * i)) & 0xff));
        }
    }
    void Line(const TLine& line) {
        bytes.insert(bytes.end(), line.bytes.begin(), line.bytes.end());
        Byte(line.endsWithNul ? 0 : '\n');
    }
    std::vector<uint8_t> bytes;
};

// Reads like the game: zeros past the end. It also notes whether it ever ran past the end,
// which is what makes a file "cut".
class TIn {
  public:
    explicit TIn(const std::vector<uint8_t>& b) : bytes(b) {}
    bool AtEnd() const { return pos >= bytes.size(); }
    uint8_t Byte() {
        if (AtEnd()) {
            ranOut = true;
            return 0;
        }
        return bytes[pos++];
    }
    uint16_t U16() {
        // The low byte is read in a statement of its own, which fixes the order of the two reads:
        // 2c 01 gives 0x012c, or 300.
        const uint16_t lo = Byte();
        return uint16_t(lo | (Byte() << 8));
    }
    int32_t I32() {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) {
            u |= uint32_t(Byte()) << (8 * i);
        }
        return int32_t(u);
    }
    // A line that meets the end of the file comes back without its terminator and sets ranOut.
    // WriteLevel will then add a line feed that the file did not have, and cutLength takes it off
    // again.
    TLine Line() {
        TLine line;
        while (true) {
            if (AtEnd()) {
                ranOut = true;
                return line;
            }
            const uint8_t b = bytes[pos++];
            if (b == '\n') {
                return line;
            }
            if (b == 0) {
                line.endsWithNul = true;
                return line;
            }
            line.bytes.push_back(char(b));
        }
    }
    // A reference, not a copy: the byte vector must outlive the reader.
    const std::vector<uint8_t>& bytes;
    size_t pos = 0;
    bool ranOut = false;
};

int32_t CountOf(const TCount& count, size_t records) {
    return count.set ? count.value : int32_t(records);
}

// Reads the count of a section and as many records as the file really holds. A count that
// differs from the records read is remembered so that it is written back unchanged.
template <typename Record, typename ReadOne>
void ReadSection(TIn& in, TCount& count, std::vector<Record>& records, ReadOne readOne) {
    const int32_t n = in.I32();
    // The end check bounds the work. A count of two billion in a small file stops at the last byte
    // instead of filling memory with zero records. A record that starts before the end may still
    // run past it; its missing fields become zero.
    for (int32_t i = 0; i < n && !in.AtEnd(); ++i) {
        records.push_back(readOne());
    }
    if (int32_t(records.size()) != n) {
        // Records promised but missing: the game reads them as zeros from past the end.
        in.ranOut = in.ranOut || n > 0;
        // A negative count lands here too, with no records read. It is kept for writing but does
        // not mark the file as cut, since no bytes were missing.
        count.set = true;
        count.value = n;
    }
}

}  // namespace

std::vector<uint8_t> WriteLevel(const TLevelModel& level) {
    TOut out;
    out.Line(level.name);
    out.Byte(level.width);
    out.Byte(level.height);
    out.Byte(level.layers);
    // The block is written at the length the header declares, whatever the size of the map vector:
    // missing cells become 0 and surplus ones are dropped.
    for (size_t i = 0; i < level.MapSize(); ++i) {
        out.Byte(i < level.map.size() ? level.map[i] : 0);
    }
    out.I32(CountOf(level.robotCount, level.robots.size()));
    for (const TRobotRecord& r : level.robots) {
        out.Byte(r.x);
        out.Byte(r.y);
        out.Byte(r.kind);
        out.Byte(r.facing);
        out.U16(r.speed);
        out.Byte(r.state);
    }
    out.I32(CountOf(level.laserCount, level.lasers.size()));
    for (const TLaserRecord& l : level.lasers) {
        out.Byte(l.x);
        out.Byte(l.y);
        out.Byte(l.facing);
        out.Byte(l.lit);
        out.Byte(l.push);
    }
    out.I32(CountOf(level.hintCount, level.hints.size()));
    for (const THintRecord& h : level.hints) {
        out.Byte(h.x);
        out.Byte(h.y);
        out.Line(h.text);
    }
    out.I32(CountOf(level.switchCount, level.switches.size()));
    for (const TSwitchRecord& s : level.switches) {
        out.Byte(s.x);
        out.Byte(s.y);
        out.Byte(s.hold);
        // A negative targetCount means "use the number of targets"; any other value is written as
        // it stands.
        out.Byte(uint8_t(s.targetCount >= 0 ? s.targetCount : int(s.targets.size())));
        for (const TTargetRecord& t : s.targets) {
            out.Byte(t.x);
            out.Byte(t.y);
            out.Byte(t.kind);
        }
    }
    out.Byte(level.startX);
    out.Byte(level.startY);
    for (uint8_t s : level.stock) {
        out.Byte(s);
    }
    out.I32(CountOf(level.tileCount, level.tiles.size()));
    for (const TTileRecord& t : level.tiles) {
        out.Byte(t.x);
        out.Byte(t.y);
        out.Byte(t.command);
    }
    out.bytes.insert(out.bytes.end(), level.trailing.begin(), level.trailing.end());
    // Cutting comes last because the model of a cut file holds zero-filled fields past its end.
    // They are written like real ones and then removed here.
    if (level.cut && level.cutLength < out.bytes.size()) {
        out.bytes.resize(level.cutLength);
    }
    return out.bytes;
}

TLevelModel ReadLevel(const std::vector<uint8_t>& bytes) {
    TIn in(bytes);
    TLevelModel level;
    level.name = in.Line();
    level.width = in.Byte();
    level.height = in.Byte();
    level.layers = in.Byte();
    level.map.resize(level.MapSize());
    for (uint8_t& b : level.map) {
        b = in.Byte();
    }
    ReadSection(in, level.robotCount, level.robots, [&] {
        TRobotRecord r;
        r.x = in.Byte();
        r.y = in.Byte();
        r.kind = in.Byte();
        r.facing = in.Byte();
        r.speed = in.U16();
        r.state = in.Byte();
        return r;
    });
    ReadSection(in, level.laserCount, level.lasers, [&] {
        TLaserRecord l;
        l.x = in.Byte();
        l.y = in.Byte();
        l.facing = in.Byte();
        l.lit = in.Byte();
        l.push = in.Byte();
        return l;
    });
    ReadSection(in, level.hintCount, level.hints, [&] {
        THintRecord h;
        h.x = in.Byte();
        h.y = in.Byte();
        h.text = in.Line();
        return h;
    });
    ReadSection(in, level.switchCount, level.switches, [&] {
        TSwitchRecord s;
        s.x = in.Byte();
        s.y = in.Byte();
        s.hold = in.Byte();
        // Target counts are one byte, unlike the four-byte section counts, so this list has its
        // own loop instead of using ReadSection.
        const int k = in.Byte();
        for (int i = 0; i < k && !in.AtEnd(); ++i) {
            TTargetRecord t;
            t.x = in.Byte();
            t.y = in.Byte();
            t.kind = in.Byte();
            s.targets.push_back(t);
        }
        if (int(s.targets.size()) != k) {
            // The loop can stop exactly at the end of the file without a read past it, so ranOut
            // must be set by hand. With k = 3 and bytes for one target, the record keeps one
            // target and a targetCount of 3.
            in.ranOut = true;
            s.targetCount = k;
        }
        return s;
    });
    level.startX = in.Byte();
    level.startY = in.Byte();
    for (uint8_t& s : level.stock) {
        s = in.Byte();
    }
    ReadSection(in, level.tileCount, level.tiles, [&] {
        TTileRecord t;
        t.x = in.Byte();
        t.y = in.Byte();
        t.command = in.Byte();
        return t;
    });
    // Either the file ran out and its length is kept, or whatever follows the last record is kept
    // as trailing bytes; a level that was read never has both.
    if (in.ranOut) {
        level.cut = true;
        level.cutLength = bytes.size();
    } else {
        level.trailing.assign(bytes.begin() + long(in.pos), bytes.end());
    }
    return level;
}

std::string CheckMapFits(const std::vector<uint8_t>& bytes) {
    TIn in(bytes);
    in.Line();
    const size_t w = in.Byte(), h = in.Byte(), layers = in.Byte();
    const size_t block = w * h * layers;
    const size_t left = in.ranOut ? 0 : bytes.size() - in.pos;
    // A header that is itself cut short passes: at least the layers byte then reads as 0, so the
    // declared block is empty. Otherwise 10 x 10 x 3 needs 300 bytes, and a file with 120 left
    // gets the message.
    if (in.ranOut || block <= left) {
        return "";
    }
    return "the header declares a map of " + std::to_string(w) + " x " + std::to_string(h) + " x " +
           std::to_string(layers) + " = " + std::to_string(block) + " bytes, but only " +
           std::to_string(left) + " bytes follow it";
}

std::vector<uint8_t> WriteSetFile(const std::string& name, uint8_t count) {
    TOut out;
    out.Line(TLine{name, false});
    out.Byte(count);
    return out.bytes;
}

}  // namespace levelfile
