#pragma once
// One moment of an attempt, as rewinding goes back to it: the level itself, and everything
// outside it that decides what the next frames do with the same input (the clock, the input
// timers and the state the recorded input had reached, the carried command, the drawer, the
// keyboard's cell cursor, a focus pause still waiting). Restoring all of it, not the level
// alone, is what lets a replay recorded across a rewind play back to the same end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/play/command_cursor.h"
#include "app/play/side_panel.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "rules/level.h"

struct TPlaySnapshot {
    TLevel level;
    platform::TClockState clock;
    int64_t moveTimer = 0;
    int64_t scrollTimer = 0;
    int heldCommand = 0;  // 0: nothing carried
    TSidePanel::TDrawerState drawer;
    TCommandCursor cursor;
    bool focusPending = false;
    std::string message;
    int64_t frame = 0;  // the replay's frame this is the state before
    platform::TInputState input;
    bool fastHeldAtWin = false;
    // The question over the board (TPlayScreen::TQuestion), and whether it paused the level.
    int question = 0;
    bool questionPaused = false;
};

// The memory a snapshot holds, counted from what its parts allocate; the rewind store's
// budget is kept in these bytes.
size_t SnapshotBytes(const TPlaySnapshot& snapshot);
