/*
 * Turns a text description into per-code tables and plays the animations from them. Load has
 * ReadDescription check and store the numbers, then cuts the strip to the sum of the frame counts.
 * Update moves the frame counters on by the clock, and Draw adds a code's counter to the start of
 * its run. The five vectors run in parallel and must keep one length, because an index from
 * EntryOf is used on them without a further check.
 */
#include "view/animated_tile_set.h"

#include <cstdlib>

#include "rules/board_window.h"
#include "view/tile_set.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/program.h"

namespace {

// A whole number of at most nine digits, spaces around it allowed.
bool ParseWhole(const std::string& line, int64_t& out) {
    const size_t first = line.find_first_not_of(" \t");
    const size_t last = line.find_last_not_of(" \t");
    // A blank line leaves both positions at npos. Nine digits cap the value at 999999999; leading
    // zeros count too, so ten digits are refused even for a small number.
    if (first == std::string::npos || last - first + 1 > 9) {
        return false;
    }
    for (size_t i = first; i <= last; ++i) {
        if (line[i] < '0' || line[i] > '9') {
            return false;
        }
    }
    // The conversion stops at the first character after the digits, so " 12 " gives 12. Signs were
    // refused above, so the result is never negative.
    out = std::atoll(line.c_str() + first);
    return true;
}

}  // namespace

// Entries that stay keep their values, while the run starts are rebuilt: growing frame counts 4, 2
// to three entries gives 4, 2, 1 and starts 0, 4, 6. A negative count empties the tables.
void TAnimatedTileSet::SetCount(int count) {
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    frames.resize(n, 1);
    durations.resize(n, 0);
    current.resize(n, 0);
    last.resize(n, 0);
    firsts.assign(n, 0);
    for (size_t i = 1; i < n; ++i) {
        firsts[i] = firsts[i - 1] + frames[i - 1];
    }
}

void TAnimatedTileSet::Load(const std::string& imagePath, const std::string& descriptionPath) {
    platform::TBinaryReader in;
    if (!in.Open(descriptionPath)) {
        platform::FatalError("Could not find " + descriptionPath);
    }
    ReadDescription(in, descriptionPath);
    int total = 0;
    for (int f : frames) {
        total += f;
    }
    const int cell = TBoardWindow::CellSize;
    image = platform::LoadAnimImage(imagePath, cell, cell, 0, total, TTileSet::ImageFlags);
}

// After the count, the lines alternate between frame count and duration: 2, 4, 100, 3, 250 gives
// frames 4, 3, durations 100, 250 and starts 0, 4.
void TAnimatedTileSet::ReadDescription(platform::TBinaryReader& in, const std::string& path) {
    int lineNumber = 0;
    // Every line must be there and hold a number: a short or garbled description would
    // otherwise animate with made-up frame counts.
    auto readNumber = [&](const std::string& what, int64_t lowest, int64_t highest) {
        ++lineNumber;
        // Asked before the read, since reading the last line may itself bring the stream to its
        // end.
        const bool present = !in.AtEnd();
        const std::string line = in.ReadLine();
        int64_t value = 0;
        if (!present || !ParseWhole(line, value) || value < lowest || value > highest) {
            platform::FatalError(
                "Animation description " + path + ", line " + std::to_string(lineNumber) +
                ": expected " + what + ", found " +
                (present ? "\"" + line + "\"" : std::string("the end of the file")));
        }
        return value;
    };
    // Map bytes 129..255 are the animated codes, and a strip holds at most MaxStripFrames
    // cells: larger numbers are damage, and their sums would overflow.
    const int64_t count = readNumber("the number of animated codes (0 to 127)", 0, 127);
    frames.clear();
    durations.clear();
    int64_t total = 0;
    for (int64_t i = 0; i < count; ++i) {
        // With 29998 frames taken, 2 are left. At 0 the range 1 to 0 is empty, so any further
        // number is refused.
        const int64_t left = MaxStripFrames - total;
        const int64_t n = readNumber(left >= 1 ? "a frame count from 1 to " + std::to_string(left)
                                               : std::string("no more frames (the strip is full)"),
                                     1, left);
        total += n;
        frames.push_back(static_cast<int>(n));
        durations.push_back(readNumber("a frame duration in milliseconds", 0, 999999999));
    }
    current.assign(frames.size(), 0);
    last.assign(frames.size(), 0);
    firsts.assign(frames.size(), 0);
    for (size_t i = 1; i < frames.size(); ++i) {
        firsts[i] = firsts[i - 1] + frames[i - 1];
    }
}

// Code 131 and code 3 both give entry 2; code 0 gives -1. Callers must test for -1 before they
// index a table.
int TAnimatedTileSet::EntryOf(int code) const {
    const int c = code >= 129 ? code - 128 : code;
    if (c < 1 || c > GetCount()) {
        return -1;
    }
    return c - 1;
}

void TAnimatedTileSet::Draw(double x, double y, int code) const {
    const int i = EntryOf(code);
    if (!image || i < 0) {
        return;
    }
    platform::DrawImage(*image, x, y, firsts[i] + current[i]);
}

// A last time of 0 means not started: the first call just stamps it. Later calls move at most one
// frame and restart from now, so lateness is not caught up: a duration of 100 polled each 16 ms
// steps after 112 ms.
void TAnimatedTileSet::Update() {
    const int64_t now = platform::Millis();
    for (size_t i = 0; i < frames.size(); ++i) {
        if (last[i] == 0) {
            last[i] = now;
        } else if (now - last[i] > durations[i]) {
            current[i] = NextFrame(static_cast<int>(i));
            last[i] = now;
        }
    }
}

// A run of 4 goes from 3 back to 0; a run of 1 stays at 0.
int TAnimatedTileSet::NextFrame(int i) const {
    const int next = current[i] + 1;
    return next > frames[i] - 1 ? 0 : next;
}

int TAnimatedTileSet::GetFrameCount(int code) const {
    const int i = EntryOf(code);
    return i < 0 ? 0 : frames[i];
}

int64_t TAnimatedTileSet::GetFrameDuration(int code) const {
    const int i = EntryOf(code);
    return i < 0 ? 0 : durations[i];
}

int TAnimatedTileSet::GetFirstFrame(int code) const {
    const int i = EntryOf(code);
    return i < 0 ? 0 : firsts[i];
}

int TAnimatedTileSet::GetCurrentFrame(int code) const {
    const int i = EntryOf(code);
    return i < 0 ? 0 : current[i];
}
