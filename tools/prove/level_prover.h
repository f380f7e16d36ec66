#pragma once
// The prover: a breadth-first search over copies of a level (the player's steps and waits,
// and commands laid while paused), with a table of the states seen, that finds the cheapest
// wins it can within a bound: the fewest commands, and for a level that gives none, whether
// it can be won without touching what its idea names.
//
// Time is the game's own 30 Hz frame clock, exactly as the headless runner drives it, so
// every win found is also a botfield-sim script that plays to the same win. The player acts
// in macro-steps: a step (or a push, a bump) or a wait lasts `stepFrames` frames, and on until
// a slide or a scroll has ended; a command is laid in a pause that lasts as long as the
// solution scripts wait for the drawer.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rules/level.h"

// What a search may not touch (for a level that gives no commands: what its idea names).
enum TProveTouch : unsigned {
    TouchBlocks = 1,    // push a block (onto ice, into water, anywhere)
    TouchSwitches = 2,  // stand on a switch, or slide over one
    TouchRobots = 4,    // wake a stopped robot
    TouchKeys = 8,      // pick up a key
    TouchLasers = 16,   // push a laser
    TouchBombs = 32,    // push a bomb
};
constexpr unsigned TouchKindCount = 6;
const char* TouchName(unsigned touch);  // "blocks", "switches", ...
// The touch of a name in the list above, or 0.
unsigned TouchFromName(const std::string& name);
// The touchable things on the board of a level, from the level's mechanics.
unsigned TouchesOnBoard(TLevel& level);

struct TProveOptions {
    long long maxStates = 100000;  // distinct states of one search
    double seconds = 0;            // wall-clock bound of the whole run, 0 for none
    int stepFrames = 6;            // frames of one step or wait
    int settleFrames = 300;        // the longest wait for a slide or a scroll to end
    int pauseFrames = 40;          // frames the drawer needs to open (and to close again)
    int horizonFrames = 30 * 240;  // no line of play is followed past this moment
    int rayCells = 24;             // how far ahead of a robot a command may be laid
    // The levels kept for the next layer of the search may hold this much memory.
    double memoryMB = 768;
};

// One search: at most `commands` laid, never touching `forbidden`.
struct TProveSearch {
    int commands = 0;
    unsigned forbidden = 0;
    std::string Describe() const;
};

struct TProveWin {
    int actions = 0;
    int frames = 0;      // frames from the level's start to the win
    int commands = 0;    // commands laid
    std::string script;  // a botfield-sim script that plays it
};

struct TProveResult {
    TProveSearch search;
    bool won = false;
    // Every state the search may reach was seen: no bound would find another win.
    bool exhausted = false;
    bool timedOut = false;
    bool horizonReached = false;  // some line of play was cut at horizonFrames
    bool memoryReached = false;   // the next layer would have held more than memoryMB
    long long states = 0;
    int depth = 0;          // the longest line of play tried, in actions
    int framesReached = 0;  // the latest moment a line of play reached
    double seconds = 0;
    TProveWin win;  // the quickest of the first wins found (fewest actions, then frames)
};

struct TProveProgress {
    const TProveSearch* search = nullptr;
    long long states = 0;
    size_t frontier = 0;
    int depth = 0;
    double seconds = 0;
};

class TLevelProver {
  public:
    // `start` is the level as the game begins it (frame 0, nothing run yet).
    TLevelProver(const TLevel& start, const TProveOptions& options);
    void SetProgress(std::function<void(const TProveProgress&)> report, double everySeconds);
    // The wall-clock moment past which every search stops (from TProveOptions::seconds).
    void SetDeadline(double secondsFromNow);
    TProveResult Run(const TProveSearch& search);

  private:
    struct TEntry;
    const TLevel& start;
    TProveOptions options;
    std::function<void(const TProveProgress&)> progress;
    double progressEvery = 1;
    double deadline = 0;  // steady-clock seconds, 0 for none
};

// The frame clock of the headless runner: the time of frame `frame` after the level began.
int64_t ProveFrameTime(int frame);
