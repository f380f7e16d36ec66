/*
 * Turns a recorded attempt into a compact block of bytes and back. EncodeReplay builds the body
 * first, one record per event with quiet frames folded into counted runs, then puts in front of it
 * a fixed header that carries the body's size and checksum. DecodeReplay goes the other way: it
 * checks the header, then the body as a whole, then walks the records with a bounds-checked cursor
 * and rebuilds the frames. Both directions must agree on every offset and record layout, and the
 * first problem found ends decoding with a status and a message.
 */
#include "app/replays/replay.h"
#include "platform/language.h"

#include <algorithm>

using platform::Format;

#ifndef BOTFIELD_VERSION
// A build that defines no version still names itself, as "Botfield unknown".
#define BOTFIELD_VERSION "unknown"
#endif

namespace {

constexpr uint8_t Magic[4] = {'B', 'F', 'R', 'P'};
// Magic 4, format 1, writer length 1, level number 2, level hash 8, seed 8, start column and row 2
// each, frame count 4, body size 4, checksum 4: 40 bytes in all.
constexpr size_t HeaderSize = 40;
// Four hours of play. A header may claim anything; nothing larger is ever built in memory.
constexpr uint32_t MaxFrames = 30u * 60u * 60u * 4u;

// These tags share one byte with TReplayEvent::Kind, which uses 1 to 6 and 8, so a new event kind
// must stay clear of 0 and 7.
enum Record : uint8_t { IdleRun = 0, EndOfFrame = 7 };

// 32-bit FNV-1a; it relies on unsigned multiplication wrapping around.
uint32_t Checksum(const uint8_t* p, size_t n) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) {
        h = (h ^ p[i]) * 16777619u;
    }
    return h;
}

// The low byte goes first whatever the machine's own order: 0x1234 is written as 34 12.
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}
void PutU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}
// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
void PutVarint(std::vector<uint8_t>& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
}

uint64_t GetLE(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | p[i];
    }
    return v;
}

// A bounds-checked cursor over the body: every read says whether the bytes were there.
class TCursor {
  public:
    TCursor(const uint8_t* p, size_t n) : p(p), n(n) {}
    bool AtEnd() const { return at >= n; }
    bool Byte(uint8_t& v) {
        if (at >= n) {
            return false;
        }
        v = p[at++];
        return true;
    }
    bool U16(uint16_t& v) {
        // Comparing what is left, rather than at + 2, cannot wrap around. A failed read leaves the
        // cursor where it was.
        if (at > n || n - at < 2) {
            return false;
        }
        v = static_cast<uint16_t>(GetLE(p + at, 2));
        at += 2;
        return true;
    }
    bool Varint(uint64_t& v) {
        v = 0;
        // Ten bytes at most, as 64 bits need no more; a tenth that still asks for another is
        // refused. AC 02 gives 44 + (2 << 7) = 300.
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b = 0;
            if (!Byte(b)) {
                return false;
            }
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if ((b & 0x80) == 0) {
                return true;
            }
        }
        return false;
    }

  private:
    const uint8_t* p;
    size_t n;
    size_t at = 0;
};

// The result holds a fresh default replay, so a caller gets nothing of a half-decoded one.
TReplayReadResult Fail(TReplayReadResult::Status status, const std::string& error) {
    TReplayReadResult result;
    result.status = status;
    result.error = error;
    return result;
}

}  // namespace

std::string ReplayWriterName() { return std::string("Botfield ") + BOTFIELD_VERSION; }

uint64_t HashLevelBytes(const std::vector<uint8_t>& bytes) {
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : bytes) {
        h = (h ^ b) * 1099511628211ull;
    }
    return h;
}

std::vector<uint8_t> EncodeReplay(const TReplay& replay) {
    std::vector<uint8_t> body;
    uint64_t idle = 0;
    // Writes the quiet frames counted so far as one run. Three idle frames and then one with a
    // press of key 65 come out as 00 03 01 41 07.
    auto flushIdle = [&] {
        if (idle > 0) {
            body.push_back(IdleRun);
            PutVarint(body, idle);
            idle = 0;
        }
    };
    for (const TReplayFrame& frame : replay.frames) {
        if (frame.events.empty()) {
            ++idle;
            continue;
        }
        // The waiting run comes before this frame's events, or the frames would change order.
        flushIdle();
        for (const TReplayEvent& e : frame.events) {
            body.push_back(e.kind);
            // The payload's size depends on the kind: four bytes for a pointer move, none for a
            // focus loss, one for the rest, whose code must therefore fit in a byte. DecodeReplay
            // reads by the same rule.
            if (e.kind == TReplayEvent::MouseMove) {
                PutU16(body, e.a);
                PutU16(body, e.b);
            } else if (e.kind != TReplayEvent::FocusLost) {
                body.push_back(static_cast<uint8_t>(e.a));
            }
        }
        body.push_back(EndOfFrame);
    }
    // Quiet frames at the very end have no later event to flush them.
    flushIdle();

    // The writer's name is printable ASCII, cut to the longest a file may hold.
    std::string writer;
    for (char c : replay.writer) {
        if (c >= 0x20 && c < 0x7f && writer.size() < TReplay::MaxWriterLength) {
            writer += c;
        }
    }
    // Standing inside the body, the name is covered by the body size and the checksum.
    body.insert(body.begin(), writer.begin(), writer.end());

    std::vector<uint8_t> out(Magic, Magic + 4);
    out.push_back(TReplay::Version);
    out.push_back(static_cast<uint8_t>(writer.size()));
    PutU16(out, static_cast<uint16_t>(replay.levelNumber));
    PutU64(out, replay.levelHash);
    PutU64(out, replay.seed);
    // Kept as signed 16 bits, so LevelStart (-1) is written as FF FF and reads back as -1.
    PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(replay.startColumn)));
    PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(replay.startRow)));
    PutU32(out, static_cast<uint32_t>(replay.frames.size()));
    PutU32(out, static_cast<uint32_t>(body.size()));
    PutU32(out, Checksum(body.data(), body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

TReplayReadResult DecodeReplay(const std::vector<uint8_t>& bytes, const std::string& name) {
    using R = TReplayReadResult;
    if (bytes.size() < 4 || !std::equal(Magic, Magic + 4, bytes.begin())) {
        return Fail(R::NotAReplay, Format(_("%s: not a Botfield replay"), name));
    }
    if (bytes.size() < HeaderSize) {
        return Fail(R::Damaged, Format(_("%s: damaged replay (cut short in its header)"), name));
    }
    const uint8_t* p = bytes.data();
    const int version = p[4];
    // Judged before any later header field is used, since a newer format may lay them out
    // differently.
    if (version > TReplay::Version) {
        return Fail(R::NewerVersion, Format(_("%1$s: replay format %2$d comes from a newer Botfield (this one reads %3$d)"),
                                     name, version, TReplay::Version));
    }
    if (version < 1) {
        return Fail(R::Damaged, Format(_("%s: damaged replay (format 0)"), name));
    }
    TReplayReadResult result;
    TReplay& replay = result.replay;
    // A new TReplay names this build as its writer; the file's own name, or none, has to replace
    // that.
    replay.writer.clear();
    replay.levelNumber = static_cast<int>(GetLE(p + 6, 2));
    replay.levelHash = GetLE(p + 8, 8);
    replay.seed = GetLE(p + 16, 8);
    replay.startColumn = static_cast<int16_t>(GetLE(p + 24, 2));
    replay.startRow = static_cast<int16_t>(GetLE(p + 26, 2));
    const uint64_t frameCount = GetLE(p + 28, 4);
    const uint64_t bodySize = GetLE(p + 32, 4);
    const uint32_t checksum = static_cast<uint32_t>(GetLE(p + 36, 4));
    // The size must match exactly, so bytes missing or added at the end are both refused, and the
    // checksum below reads only bytes that are there.
    if (bodySize != bytes.size() - HeaderSize) {
        return Fail(R::Damaged,
                    Format(_("%1$s: damaged replay (%2$d bytes of input where the header says %3$d)"),
                           name, bytes.size() - HeaderSize, bodySize));
    }
    if (Checksum(p + HeaderSize, bodySize) != checksum) {
        return Fail(R::Damaged, Format(_("%s: damaged replay (the checksum does not match)"), name));
    }
    // The checksum does not cover the header, so the count gets its own limit, 432000 frames,
    // before memory is reserved for it.
    if (frameCount > MaxFrames) {
        return Fail(R::Damaged, Format(_("%1$s: damaged replay (it claims %2$d frames)"), name, frameCount));
    }
    replay.frames.reserve(frameCount);

    // From format 2 on, the rest of the file starts with the writer's name, its length in
    // the header's sixth byte (which format 1 left 0).
    const size_t writerLength = version >= 2 ? p[5] : 0;
    // The second test also keeps bodySize - writerLength, the cursor's length below, from wrapping
    // below zero.
    if (writerLength > TReplay::MaxWriterLength || writerLength > bodySize) {
        return Fail(R::Damaged, Format(_("%1$s: damaged replay (a writer of %2$d bytes)"), name, writerLength));
    }
    for (size_t i = 0; i < writerLength; ++i) {
        const char c = static_cast<char>(p[HeaderSize + i]);
        if (c < 0x20 || c >= 0x7f) {
            return Fail(R::Damaged, Format(_("%s: damaged replay (the writer is not plain text)"), name));
        }
        replay.writer += c;
    }

    TCursor in(p + HeaderSize + writerLength, bodySize - writerLength);
    TReplayFrame current;
    auto damaged = [&](const std::string& why) {
        return Fail(R::Damaged, Format(_("%1$s: damaged replay (%2$s)"), name, why));
    };
    // Events gather in `current` until EndOfFrame closes the frame; an idle run may only stand
    // between frames.
    while (!in.AtEnd()) {
        uint8_t record = 0;
        in.Byte(record);
        if (record == IdleRun) {
            uint64_t n = 0;
            if (!in.Varint(n) || n == 0) {
                return damaged(_("a bad run of idle frames"));
            }
            if (!current.events.empty()) {
                return damaged(_("a frame without its end"));
            }
            // The frames held never exceed frameCount, so the subtraction cannot wrap, while
            // adding a huge n could. With 90 of 100 frames read, a run of 11 is refused.
            if (n > frameCount - replay.frames.size()) {
                return damaged(_("more frames than the header says"));
            }
            replay.frames.resize(replay.frames.size() + n);
        } else if (record == EndOfFrame) {
            // EncodeReplay writes a frame without events as part of an idle run, so an end with
            // nothing before it is an error.
            if (current.events.empty()) {
                return damaged(_("an empty frame record"));
            }
            if (replay.frames.size() >= frameCount) {
                return damaged(_("more frames than the header says"));
            }
            replay.frames.push_back(std::move(current));
            // A moved-from vector has no promised contents, so the next frame starts from a new
            // one.
            current = TReplayFrame();
        } else if ((record >= TReplayEvent::KeyPress && record <= TReplayEvent::MouseRelease) ||
                   record == TReplayEvent::FocusLost) {
            TReplayEvent e;
            // The record byte is the kind's own value, and the test above let only the listed
            // kinds through.
            e.kind = static_cast<TReplayEvent::Kind>(record);
            bool ok = false;
            if (e.kind == TReplayEvent::MouseMove) {
                ok = in.U16(e.a) && in.U16(e.b);
            } else if (e.kind == TReplayEvent::FocusLost) {
                ok = true;
            } else {
                uint8_t a = 0;
                ok = in.Byte(a);
                e.a = a;
            }
            if (!ok) {
                return damaged(_("cut short in a frame"));
            }
            // Bounds the memory a forged file can ask for: no frame of real input holds
            // anywhere near this many events.
            if (current.events.size() >= 4096) {
                return damaged(_("a frame with too many events"));
            }
            current.events.push_back(e);
        } else {
            return damaged(Format(_("unknown record %d"), record));
        }
    }
    // The body ran out after some events but before their EndOfFrame.
    if (!current.events.empty()) {
        return damaged(_("cut short in a frame"));
    }
    // Too many frames were caught in the loop, so this finds too few.
    if (replay.frames.size() != frameCount) {
        return damaged(Format(_("%1$d frames where the header says %2$d"), replay.frames.size(), frameCount));
    }
    return result;
}
