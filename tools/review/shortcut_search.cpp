#include "shortcut_search.h"

#include <cstdint>
#include <sstream>
#include <unordered_map>

#include "platform/input.h"
#include "sim_runner.h"

// Breadth first, so the first win found is a shortest one and every state is first met at its
// shallowest depth. A level cannot be copied, so every line of play is replayed from a fresh
// start of the level; that is slow, but it is the game's own code from the first frame on.

namespace {

uint64_t Hash(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h = (h ^ c) * 1099511628211ull;
    }
    return h;
}

struct TStateKey {
    uint64_t hash = 0;
    bool moving = false;  // something moves on its own, so standing still changes the state
};

// What decides the future of the game, taken from the runner's report: the board, the player,
// keys, robots, lasers, bombs, switches, fires and tiles. The player's facing and the view are
// left out. While anything moves on its own (a robot, a lit fuse, a fire, a slide) the frame
// number is part of the state, so states are merged only at the same moment.
TStateKey StateKey(const TSimRunner& runner) {
    std::istringstream in(runner.Report());
    std::string line;
    std::string key;
    TStateKey result;
    while (std::getline(in, line)) {
        if (line.compare(0, 6, "frame ") == 0 || line.compare(0, 6, "clock ") == 0 ||
            line.compare(0, 5, "view ") == 0) {
            continue;
        }
        if (line.compare(0, 7, "player ") == 0) {
            std::istringstream p(line);
            std::string word, column, row, value;
            p >> word >> column >> row;
            line = "player " + column + " " + row;
            while (p >> word >> value) {
                if (word == "facing" || word == "scrolling") {
                    continue;
                }
                line += " " + word + " " + value;
                if (word == "sliding" && value != "0") {
                    result.moving = true;
                }
            }
        } else if ((line.compare(0, 6, "robot ") == 0 &&
                    line.find(" state 1 ") != std::string::npos) ||
                   (line.compare(0, 5, "bomb ") == 0 &&
                    line.find(" state 2") != std::string::npos) ||
                   line.compare(0, 5, "fire ") == 0) {
            result.moving = true;
        }
        key += line;
        key += '\n';
    }
    if (result.moving) {
        key += "frame " + std::to_string(runner.GetFramesSinceStart());
    }
    result.hash = Hash(key);
    return result;
}

const int kActionKeys[4] = {platform::KeyRightArrow, platform::KeyLeftArrow,
                            platform::KeyUpArrow, platform::KeyDownArrow};
const char* const kActionNames[ShortcutActionCount] = {"right", "left", "up", "down", "wait"};
constexpr int WaitAction = ShortcutActionCount - 1;

// One action at a person's pace: a key press (or none), then the rest of a step's frames,
// and on until a slide or a scroll has ended, as the solution scripts wait for them.
// Gives the frames it took.
int Apply(TSimRunner& runner, int action, const TShortcutOptions& options) {
    int frames = 0;
    if (action != WaitAction) {
        TSimStep press;
        press.kind = TSimStep::Press;
        press.key = kActionKeys[action];
        runner.Run(press);
        ++frames;
    }
    while ((frames < options.stepFrames || runner.IsPlayerBusy()) &&
           frames < options.settleFrames && !runner.IsWon() && !runner.IsDead()) {
        runner.RunFrames(1);
        ++frames;
    }
    return frames;
}

struct TNode {
    std::vector<uint8_t> actions;
    bool moving = false;
};

}  // namespace

TShortcutResult SearchPlayerOnly(const std::string& levelPath, const TShortcutOptions& options) {
    TShortcutResult result;
    TSimRunner runner;
    if (!runner.Begin(levelPath, options.seed) || !runner.Restart()) {
        return result;
    }
    result.readable = true;
    // Every line of play, the empty one included, starts from a restart, so that all of them
    // begin in the same state: the first start also builds the application.
    runner.RunFrames(options.stepFrames);
    const TStateKey root = StateKey(runner);
    std::unordered_map<uint64_t, int> seen{{root.hash, 0}};
    std::vector<TNode> frontier{{{}, root.moving}};
    bool cutShort = false;
    for (int depth = 0; depth < options.maxDepth && !frontier.empty(); ++depth) {
        std::vector<TNode> next;
        for (const TNode& node : frontier) {
            for (int action = 0; action < ShortcutActionCount; ++action) {
                if (action == WaitAction && !node.moving) {
                    continue;  // standing still where nothing moves changes nothing
                }
                if (static_cast<long long>(seen.size()) >= options.maxStates) {
                    cutShort = true;
                    break;
                }
                runner.Restart();
                runner.RunFrames(options.stepFrames);
                std::vector<int> frames;
                for (uint8_t a : node.actions) {
                    frames.push_back(Apply(runner, a, options));
                }
                frames.push_back(Apply(runner, action, options));
                result.depthReached = depth + 1;
                if (runner.IsWon()) {
                    result.won = true;
                    result.states = static_cast<long long>(seen.size());
                    for (size_t i = 0; i < frames.size(); ++i) {
                        const int a = i < node.actions.size() ? node.actions[i] : action;
                        result.path.push_back(a | (frames[i] << 4));
                    }
                    return result;
                }
                if (runner.IsDead()) {
                    continue;
                }
                const TStateKey key = StateKey(runner);
                if (!seen.emplace(key.hash, depth + 1).second) {
                    continue;
                }
                TNode child{node.actions, key.moving};
                child.actions.push_back(static_cast<uint8_t>(action));
                next.push_back(std::move(child));
            }
        }
        frontier = std::move(next);
    }
    result.states = static_cast<long long>(seen.size());
    result.exhausted = frontier.empty() && !cutShort;
    return result;
}

std::string ShortcutScript(const std::vector<int>& path, const TShortcutOptions& options) {
    std::ostringstream out;
    out << "# found by botfield-shortcuts: player-only play at one action every "
        << options.stepFrames << " frames\nwait " << options.stepFrames << "\n";
    for (int entry : path) {
        const int action = entry & 15;
        const int frames = entry >> 4;
        if (action != WaitAction) {
            out << "press " << kActionNames[action] << "\n";
            if (frames > 1) {
                out << "wait " << frames - 1 << "\n";
            }
        } else {
            out << "wait " << frames << "\n";
        }
    }
    out << "until won " << options.settleFrames << "\n";
    return out.str();
}
