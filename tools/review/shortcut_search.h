#pragma once
// The shortcut search: a bounded search of player-only play (walking and pushing, never a
// command laid) through the game's own code, with the robots moving in real time. A level
// whose idea needs a command must not be won this way.
#include <cstdint>
#include <string>
#include <vector>

struct TShortcutOptions {
    int maxDepth = 60;          // player actions on one line of play
    int stepFrames = 6;         // frames per action: the pace the solution scripts walk at
    int settleFrames = 300;     // the longest wait for a slide or a scroll to end
    long long maxStates = 100000;
    uint64_t seed = 1;
};

struct TShortcutResult {
    bool readable = false;  // the level file could be read and begun
    bool won = false;
    // True when no line of play was cut short by the depth or the state limit: every state
    // the player alone can reach was seen, so no depth would find a win.
    bool exhausted = false;
    long long states = 0;  // distinct states seen
    int depthReached = 0;  // the longest line of play tried
    std::vector<int> path;  // the winning line of play, when won (see ShortcutScript)
};

// Actions: 0 right, 1 left, 2 up, 3 down, 4 stand still for one step.
constexpr int ShortcutActionCount = 5;

TShortcutResult SearchPlayerOnly(const std::string& levelPath, const TShortcutOptions& options);

// A botfield-sim script that plays a path found by the search and requires the win.
std::string ShortcutScript(const std::vector<int>& path, const TShortcutOptions& options);
