#pragma once
// The prover: a breadth-first search over copies of a level (the player's steps and waits,
// and commands laid while paused), with a table of the states seen, that finds the cheapest
// wins it can within a bound: the fewest commands, and for a level that gives none, whether
// it can be won without touching what its idea names.
//
// The level searched may be the start of an attempt or a moment in its middle (paused, say:
// a hint asked for in play), and the caller's copy is only read: any number of searches may
// run side by side, each over its own level, each on a thread of its own.
//
// Time is the game's own 30 Hz frame clock, exactly as the headless runner drives it, so
// every win found is also a botfield-sim script that plays to the same win. The player acts
// in macro-steps: a step (or a push, a bump) or a wait lasts `stepFrames` frames, and on until
// a slide or a scroll has ended; a command is laid in a pause that lasts as long as the
// solution scripts wait for the drawer.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rules/board_window.h"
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
    // The game's frame clock: frame f runs at clockAtZero + (clockPhase + 1000 f) / 30 ms,
    // frames of 33 or 34 ms that make a second every thirty. The search's first action
    // starts at firstFrame. By default, the headless runner's clock from the level's start.
    int64_t clockAtZero = 1000000;
    int clockPhase = 0;
    int firstFrame = 0;
};

// The options of a search from the middle of an attempt, taken in a frame whose clock stands
// at `now` with `frameRemainder` thirtieths of a millisecond not yet added (the game's frame
// clock): its first action is taken in the frame after.
TProveOptions ProveOptionsFromHere(int64_t now, int64_t frameRemainder);

// One search: at most `commands` laid, never touching `forbidden`.
struct TProveSearch {
    int commands = 0;
    unsigned forbidden = 0;
    std::string Describe() const;
};

// The actions of a line of play: a step (a key), a wait, a command laid after pausing, one
// laid in the same pause as the one before it, and the pause let go.
enum class TProveAction : uint8_t { Right, Left, Up, Down, Wait, PauseAndLay, Lay, Resume };

struct TProveMove {
    TProveAction action = TProveAction::Wait;
    int command = 0, column = 0, row = 0;  // what a lay lays, and where
    int frames = 0;
    // Where the player stands once the action is done.
    int playerColumn = 0, playerRow = 0;
    // A lay: the view over the board as the command is laid (where its cell is on screen).
    TBoardWindow window;
};

struct TProveWin {
    int actions = 0;
    int frames = 0;      // frames from the search's start to the win
    int commands = 0;    // commands laid
    std::string script;  // a botfield-sim script that plays it
    std::vector<TProveMove> moves;
};

struct TProveResult {
    TProveSearch search;
    bool won = false;
    // Every state the search may reach was seen: no bound would find another win.
    bool exhausted = false;
    bool timedOut = false;
    bool horizonReached = false;  // some line of play was cut at horizonFrames
    bool memoryReached = false;   // the next layer would have held more than memoryMB
    bool cancelled = false;       // stopped from outside (SetCancel)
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
    // A flag another thread may set to stop the search soon after (within one state).
    void SetCancel(const std::atomic<bool>* flag);
    TProveResult Run(const TProveSearch& search);

  private:
    struct TEntry;
    const TLevel& start;
    TProveOptions options;
    std::function<void(const TProveProgress&)> progress;
    double progressEvery = 1;
    double deadline = 0;  // steady-clock seconds, 0 for none
    const std::atomic<bool>* cancel = nullptr;
};

// The frame clock of the headless runner: the time of frame `frame` after the level began.
int64_t ProveFrameTime(int frame);
