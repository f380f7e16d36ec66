#pragma once
// Writes a replay out as a botfield-sim script, so that a run won in the editor's play-test
// can sit beside the level's source as its solution, readable and checked like the
// hand-written ones. The script language says less than a replay can hold: one key at a time,
// held for whole frames, clicks of the left button, the characters those keys type. A replay
// that needs more (two keys held together, a key repeat typing while held, a lost window
// focus) gives no script, with the frame and the reason.
#include <string>

#include "app/replays/replay.h"

struct TSolutionScript {
    bool ok = false;
    std::string text;  // the script, ending with the check that the level is won
    std::string why;   // when not ok: what the script language cannot say, and where
};

// `title` goes into the script's first comment line.
TSolutionScript ReplayToScript(const TReplay& replay, const std::string& title);
