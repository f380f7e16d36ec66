#include "prove/level_prover.h"

#include <chrono>
#include <cmath>
#include <deque>
#include <sstream>

#include "prove/key_set.h"
#include "prove/level_mechanics.h"
#include "rules/bomb.h"
#include "rules/laser.h"
#include "rules/robot.h"
#include "rules/switch.h"
#include "prove/state_key.h"

namespace {

constexpr int64_t kStartClock = 1000000;  // the headless runner's clock at the level's start
constexpr int kCell = TBoardWindow::CellSize;

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

enum TAction : uint8_t { Right, Left, Up, Down, Wait, PauseAndLay, Lay, Resume };
const TDirection kWalkDirection[4] = {TDirection::Right, TDirection::Left, TDirection::Up,
                                      TDirection::Down};
const char* const kKeyName[4] = {"right", "left", "up", "down"};

struct TChoice {
    TAction action;
    int command, column, row;
};

// One action of a line of play, filed under the action before it.
struct TStep {
    int parent = -1;
    TAction action = Wait;
    uint8_t command = 0;
    uint8_t column = 0;
    uint8_t row = 0;
    int frames = 0;  // frames the action ran (up to the win, for the last)
};

// What of the forbidden things an action could change, before and after it.
uint64_t TouchSignature(const TLevel& level, unsigned forbidden) {
    uint64_t h = 0;
    if (forbidden & TouchBlocks) {
        const TTileMap& map = level.GetMap();
        for (int y = 0; y < map.GetHeight(); ++y) {
            for (int x = 0; x < map.GetWidth(); ++x) {
                if (map.IsBlock(x, y)) {
                    h = Mix(h, static_cast<uint64_t>(y) << 8 | static_cast<uint64_t>(x));
                }
            }
        }
    }
    if (forbidden & TouchRobots) {
        // Only a robot's waking counts: one that stood still and no longer does.
        for (const auto& r : level.GetRobots().GetList()) {
            if (r->GetState() == 2) {
                h = Mix(h, 0x100000u | static_cast<uint64_t>(r->GetLoadY()) << 8 |
                               static_cast<uint64_t>(r->GetLoadX()));
            }
        }
    }
    if (forbidden & TouchKeys) {
        for (int slot = 0; slot < 4; ++slot) {
            h = Mix(h, static_cast<uint64_t>(level.GetKeyRing().GetKey(slot)));
        }
    }
    if (forbidden & TouchLasers) {
        for (const auto& l : level.GetLasers().GetItems()) {
            h = Mix(h, static_cast<uint64_t>(l->GetX()) << 8 | static_cast<uint64_t>(l->GetY()));
        }
    }
    if (forbidden & TouchBombs) {
        for (const auto& b : level.GetBombs().GetList()) {
            h = Mix(
                h, static_cast<uint64_t>(b->GetColumn()) << 8 | static_cast<uint64_t>(b->GetRow()));
        }
    }
    return h;
}

bool RobotWoken(const TLevel& before, const TLevel& after) {
    for (const auto& a : before.GetRobots().GetList()) {
        if (a->GetState() != 2) {
            continue;
        }
        for (const auto& b : after.GetRobots().GetList()) {
            if (b->GetLoadX() == a->GetLoadX() && b->GetLoadY() == a->GetLoadY() &&
                b->GetState() != 2) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

const char* TouchName(unsigned touch) {
    switch (touch) {
        case TouchBlocks:
            return "blocks";
        case TouchSwitches:
            return "switches";
        case TouchRobots:
            return "robots";
        case TouchKeys:
            return "keys";
        case TouchLasers:
            return "lasers";
        case TouchBombs:
            return "bombs";
        default:
            return "";
    }
}

unsigned TouchFromName(const std::string& name) {
    for (unsigned i = 0; i < TouchKindCount; ++i) {
        if (name == TouchName(1u << i)) {
            return 1u << i;
        }
    }
    return 0;
}

unsigned TouchesOnBoard(TLevel& level) {
    unsigned out = 0;
    for (const std::string& m : LevelMechanics(level, {})) {
        out |= TouchFromName(m);
    }
    return out;
}

std::string TProveSearch::Describe() const {
    std::string text = commands == 0 ? "no command"
                                     : "at most " + std::to_string(commands) +
                                           (commands == 1 ? " command" : " commands");
    for (unsigned i = 0; i < TouchKindCount; ++i) {
        if (forbidden & (1u << i)) {
            text += std::string(", no ") + TouchName(1u << i) + " touched";
        }
    }
    return text;
}

int64_t ProveFrameTime(int frame) {
    return kStartClock + static_cast<int64_t>(frame) * 1000 / 30;
}

TProveOptions ProveOptionsFromHere(int64_t now, int64_t frameRemainder) {
    TProveOptions options;
    options.clockAtZero = now;
    options.clockPhase = static_cast<int>(frameRemainder);
    options.firstFrame = 1;
    return options;
}

// A line of play's end: the level as it stands and what the application around it would
// hold (the pause, the drawer's state, the commands laid).
struct TLevelProver::TEntry {
    TLevel level;
    int step = -1;     // the last action, in the steps table
    int frame = 0;     // the runner's frame the next action starts at
    int cooldown = 0;  // frames until the drawer has closed and Space pauses again
    int laid = 0;
    bool paused = false;
    bool laidThisPause = false;
};

TLevelProver::TLevelProver(const TLevel& startLevel, const TProveOptions& proveOptions)
    : start(startLevel), options(proveOptions) {
    if (options.seconds > 0) {
        SetDeadline(options.seconds);
    }
}

void TLevelProver::SetProgress(std::function<void(const TProveProgress&)> report,
                               double everySeconds) {
    progress = std::move(report);
    progressEvery = everySeconds;
}

void TLevelProver::SetDeadline(double secondsFromNow) {
    deadline = SteadySeconds() + secondsFromNow;
}

void TLevelProver::SetCancel(const std::atomic<bool>* flag) {
    cancel = flag;
}

namespace {

enum class TOutcome { Going, Won, Dead, Touched };

struct TRunContext {
    const TProveOptions& options;
    unsigned forbidden;
    std::vector<std::pair<int, int>> switchCells;
    // The game's frame clock: frame f runs at clockAtZero + (clockPhase + 1000 f) / 30.
    int64_t Time(int frame) const {
        return options.clockAtZero +
               (options.clockPhase + static_cast<int64_t>(frame) * 1000) / 30;
    }
};

// One frame as the game runs it: the rules move on unless paused. Gives what became of it.
TOutcome Frame(TLevel& level, int& frame, const TRunContext& ctx) {
    if (level.GetPlayer().GetPaused() == 0) {
        level.Advance(ctx.Time(frame));
        level.TakeEvents();
    }
    ++frame;
    const TPlayer& p = level.GetPlayer();
    if (p.GetWon() != 0) {
        return TOutcome::Won;
    }
    if (p.GetDead() != 0) {
        return TOutcome::Dead;
    }
    if (ctx.forbidden & TouchSwitches) {
        for (const auto& cell : ctx.switchCells) {
            if (cell.first == p.GetColumn() && cell.second == p.GetRow()) {
                return TOutcome::Touched;
            }
        }
    }
    return TOutcome::Going;
}

bool Busy(const TLevel& level) {
    const TPlayer& p = level.GetPlayer();
    return p.GetSliding() != 0 || p.GetScrolling() != 0;
}

}  // namespace

TProveResult TLevelProver::Run(const TProveSearch& search) {
    TProveResult result;
    result.search = search;
    const double began = SteadySeconds();
    double nextReport = began + progressEvery;
    TRunContext ctx{options, search.forbidden, {}};
    for (const auto& s : start.GetSwitches().GetList()) {
        ctx.switchCells.emplace_back(s.GetColumn(), s.GetRow());
    }
    std::vector<TStep> steps;
    TKeySet seen;

    auto keyOf = [&](TEntry& e) {
        uint64_t h;
        if (RunsOnItsOwn(e.level)) {
            // Merged only with the same moment of the runner's clock.
            h = Mix(StateKey(e.level), static_cast<uint64_t>(e.frame));
        } else {
            // The same board at two moments is one state, but the frame's place in the
            // clock's 33/33/34 ms rhythm stays in it, since a robot woken later moves by it.
            h = Mix(StillStateKey(e.level), static_cast<uint64_t>(e.frame % 3));
        }
        h = Mix(h, static_cast<uint64_t>(e.cooldown > 0 ? e.cooldown : 0));
        h = Mix(h, static_cast<uint64_t>(e.paused) << 1 | static_cast<uint64_t>(e.laidThisPause));
        return h;
    };

    // Deques: a layer grows by tens of thousands of levels, and a vector moved them all at
    // every doubling.
    std::deque<TEntry> frontier;
    // A level taken while paused (a hint asked for in the middle of an attempt) may be
    // resumed at once, or laid on first.
    const bool startsPaused = start.GetPlayer().GetPaused() != 0;
    {
        TEntry root{start, -1, options.firstFrame, 0, 0, startsPaused, startsPaused};
        seen.Insert(keyOf(root));
        frontier.push_back(std::move(root));
    }
    int stockTotal = 0;
    for (int kind = 1; kind <= 11; ++kind) {
        stockTotal += start.GetCommandStock(kind);
    }
    const bool mayLay = search.commands > 0 && stockTotal > 0;

    // One action from a line of play's end, as the game takes it; the child is changed into
    // the state after it.
    auto apply = [&](TEntry& child, const TChoice& choice) {
        TLevel& level = child.level;
        const int before = child.frame;
        TOutcome outcome = TOutcome::Going;
        switch (choice.action) {
            case Right:
            case Left:
            case Up:
            case Down: {
                // The key's frame: the rules run, then the step is taken.
                outcome = Frame(level, child.frame, ctx);
                if (outcome == TOutcome::Going) {
                    level.Walk(kWalkDirection[choice.action],
                               ctx.Time(child.frame - 1));
                    level.TakeEvents();
                    const TPlayer& p = level.GetPlayer();
                    outcome = p.GetWon()    ? TOutcome::Won
                              : p.GetDead() ? TOutcome::Dead
                                            : TOutcome::Going;
                }
                while (outcome == TOutcome::Going &&
                       (child.frame - before < options.stepFrames || Busy(level)) &&
                       child.frame - before < options.settleFrames) {
                    outcome = Frame(level, child.frame, ctx);
                }
                break;
            }
            case Wait:
                while (outcome == TOutcome::Going &&
                       child.frame - before < options.stepFrames) {
                    outcome = Frame(level, child.frame, ctx);
                }
                break;
            case PauseAndLay:
                // Space: the frame runs, then the game pauses; the drawer opens.
                outcome = Frame(level, child.frame, ctx);
                if (outcome != TOutcome::Going) {
                    break;
                }
                level.Pause(ctx.Time(child.frame - 1));
                level.TakeEvents();
                child.frame += options.pauseFrames;
                child.paused = true;
                [[fallthrough]];
            case Lay:
                // The command's slot is clicked, then the cell, then a frame to spare.
                level.TakeFromStock(choice.command);
                level.DropTile(choice.column, choice.row, choice.command);
                child.frame += 3;
                child.laid += 1;
                child.laidThisPause = true;
                break;
            case Resume:
                level.Resume(ctx.Time(child.frame));
                level.TakeEvents();
                child.frame += 1;
                child.paused = false;
                child.laidThisPause = false;
                child.cooldown = options.pauseFrames;
                break;
        }
        if (choice.action != Resume && !child.paused) {
            child.cooldown -= child.frame - before;
        }
        return outcome;
    };

    std::vector<int> wins;  // steps of the wins found in the current layer
    // What one kept level holds, sampled now and then (levels grow with what happens).
    double levelBytes = static_cast<double>(sizeof(TLevel) + start.HeldBytes());
    long long kept = 0;
    bool cutShort = false;
    long long expanded = 0;
    for (int depth = 0; !frontier.empty() && wins.empty(); ++depth) {
        std::deque<TEntry> next;
        for (size_t i = 0; i < frontier.size(); ++i) {
            TEntry& node = frontier[i];
            if (static_cast<long long>(seen.size()) >= options.maxStates) {
                cutShort = true;
                break;
            }
            if (deadline > 0 && (++expanded & 63) == 0 && SteadySeconds() > deadline) {
                cutShort = true;
                result.timedOut = true;
                break;
            }
            if (cancel && cancel->load(std::memory_order_relaxed)) {
                cutShort = true;
                result.cancelled = true;
                break;
            }
            if (progress && (expanded & 255) == 0) {
                const double t = SteadySeconds();
                if (t >= nextReport) {
                    nextReport = t + progressEvery;
                    progress({&search, static_cast<long long>(seen.size()),
                              frontier.size() - i + next.size(), depth, t - began});
                }
            }
            if (node.frame - options.firstFrame >= options.horizonFrames) {
                cutShort = true;
                result.horizonReached = true;
                continue;
            }
            // The actions open from here, each with its command and cell for a lay.
            std::vector<TChoice> choices;
            if (node.paused) {
                if (node.laidThisPause) {
                    choices.push_back({Resume, 0, 0, 0});
                }
            } else {
                if (!Busy(node.level)) {
                    for (int a = Right; a <= Down; ++a) {
                        choices.push_back({static_cast<TAction>(a), 0, 0, 0});
                    }
                }
                if (RunsOnItsOwn(node.level) || node.cooldown > 0) {
                    choices.push_back({Wait, 0, 0, 0});
                }
            }
            const bool canPause = !node.paused && node.cooldown <= 0;
            if (mayLay && node.laid < search.commands && (node.paused || canPause)) {
                // Commands go where a robot is about to go: on the straight line ahead of it
                // (of a robot standing still, in any direction) up to the first wall, door or
                // water. Every other cell could matter only once a robot turns towards it, and
                // a later pause lays it then.
                const TTileMap& map = node.level.GetMap();
                std::vector<std::pair<int, int>> cells;
                for (const auto& r : node.level.GetRobots().GetList()) {
                    const int cx = static_cast<int>(std::floor((r->GetX() + kCell / 2) / kCell));
                    const int cy = static_cast<int>(std::floor((r->GetY() + kCell / 2) / kCell));
                    for (const TDirection dir : kDirections) {
                        if (r->GetState() != 2 && dir != r->GetFacing()) {
                            continue;
                        }
                        const int dx = StepX(dir);
                        const int dy = StepY(dir);
                        int x = cx, y = cy;
                        for (int n = 0; n < options.rayCells; ++n) {
                            x += dx;
                            y += dy;
                            if (!map.InBounds(x, y) || map.IsWall(x, y) || map.IsDoorClosed(x, y) ||
                                map.IsLockedDoor(x, y) || map.IsDeepWater(x, y)) {
                                break;
                            }
                            if (node.level.CanDropAt(x, y)) {
                                bool have = false;
                                for (const auto& c : cells) {
                                    have = have || (c.first == x && c.second == y);
                                }
                                if (!have) {
                                    cells.emplace_back(x, y);
                                }
                            }
                        }
                    }
                }
                for (int kind = 1; kind <= 11; ++kind) {
                    if (node.level.GetCommandStock(kind) <= 0) {
                        continue;
                    }
                    for (const auto& c : cells) {
                        choices.push_back(
                            {node.paused ? Lay : PauseAndLay, kind, c.first, c.second});
                    }
                }
            }
            const bool watchRobots = (search.forbidden & TouchRobots) != 0;
            for (size_t c = 0; c < choices.size(); ++c) {
                const TChoice& choice = choices[c];
                if (static_cast<long long>(seen.size()) >= options.maxStates) {
                    cutShort = true;
                    break;
                }
                // The last choice takes the node's level itself, which is let go after it
                // anyway, unless the level before the action is still asked about after it.
                const bool last = c + 1 == choices.size() && !watchRobots;
                TEntry child{last ? std::move(node.level) : TLevel(node.level),
                             node.step,
                             node.frame,
                             node.cooldown,
                             node.laid,
                             node.paused,
                             node.laidThisPause};
                TLevel& level = child.level;
                const int before = child.frame;
                const uint64_t signature =
                    search.forbidden ? TouchSignature(level, search.forbidden) : 0;
                TOutcome outcome = apply(child, choice);
                if (outcome == TOutcome::Going && search.forbidden &&
                    (TouchSignature(level, search.forbidden) != signature ||
                     (watchRobots && RobotWoken(node.level, level)))) {
                    outcome = TOutcome::Touched;
                }
                if (outcome == TOutcome::Dead || outcome == TOutcome::Touched) {
                    continue;
                }
                result.depth = depth + 1;
                result.framesReached = std::max(result.framesReached, child.frame);
                if (outcome == TOutcome::Won) {
                    // Won in the frame of Space, before the pause: that frame was all it took.
                    const TAction taken =
                        choice.action == PauseAndLay && !child.paused ? Wait : choice.action;
                    steps.push_back({node.step, taken, static_cast<uint8_t>(choice.command),
                                     static_cast<uint8_t>(choice.column),
                                     static_cast<uint8_t>(choice.row), child.frame - before});
                    wins.push_back(static_cast<int>(steps.size()) - 1);
                    continue;
                }
                if (child.cooldown < 0) {
                    child.cooldown = 0;
                }
                if (!seen.Insert(keyOf(child))) {
                    continue;
                }
                steps.push_back({node.step, choice.action, static_cast<uint8_t>(choice.command),
                                 static_cast<uint8_t>(choice.column),
                                 static_cast<uint8_t>(choice.row), child.frame - before});
                child.step = static_cast<int>(steps.size()) - 1;
                if ((kept++ & 63) == 0) {
                    levelBytes = static_cast<double>(sizeof(TLevel) + child.level.HeldBytes());
                }
                next.push_back(std::move(child));
                if (static_cast<double>(next.size()) * levelBytes > options.memoryMB * 1048576.0) {
                    cutShort = true;
                    result.memoryReached = true;
                    break;
                }
            }
            if (cutShort && static_cast<long long>(seen.size()) >= options.maxStates) {
                break;
            }
            if (result.timedOut || result.memoryReached || result.cancelled) {
                break;
            }
            // The level of this line of play is no longer needed: let its memory go early.
            node.level = TLevel();
        }
        if (result.timedOut || result.memoryReached || result.cancelled ||
            (cutShort && static_cast<long long>(seen.size()) >= options.maxStates)) {
            frontier.clear();
            break;
        }
        frontier = std::move(next);
    }
    result.states = static_cast<long long>(seen.size());
    result.seconds = SteadySeconds() - began;
    result.exhausted = frontier.empty() && !cutShort && wins.empty();
    if (wins.empty()) {
        return result;
    }
    // Of the wins with the fewest actions, the one that takes the least time.
    int best = -1, bestFrames = 0;
    for (int w : wins) {
        int frames = 0;
        for (int s = w; s >= 0; s = steps[s].parent) {
            frames += steps[s].frames;
        }
        if (best < 0 || frames < bestFrames) {
            best = w;
            bestFrames = frames;
        }
    }
    std::vector<const TStep*> path;
    for (int s = best; s >= 0; s = steps[s].parent) {
        path.push_back(&steps[s]);
    }
    std::ostringstream out;
    out << "# found by botfield-prove (" << search.Describe() << "): one step or wait every "
        << options.stepFrames << " frames\n";
    int laid = 0;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        const TStep& s = **it;
        switch (s.action) {
            case Right:
            case Left:
            case Up:
            case Down:
                out << "press " << kKeyName[s.action] << "\n";
                if (s.frames > 1) {
                    out << "wait " << s.frames - 1 << "\n";
                }
                break;
            case Wait:
                out << "wait " << s.frames << "\n";
                break;
            case PauseAndLay:
                out << "press space\nwait " << options.pauseFrames << "\n";
                [[fallthrough]];
            case Lay:
                out << "place " << int(s.command) << " " << int(s.column) << " " << int(s.row)
                    << "\nwait 1\n";
                ++laid;
                break;
            case Resume:
                out << "press space\n";
                break;
        }
    }
    out << "until won 0\n";
    // The win played once more, to tell what each of its actions leaves behind: where the
    // player stands, and the view a command is laid in (where its cell is on the screen).
    TEntry line{start, -1, options.firstFrame, 0, 0, startsPaused, startsPaused};
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        const TStep& s = **it;
        const TChoice choice{s.action, s.command, s.column, s.row};
        TProveMove move;
        move.action = static_cast<TProveAction>(s.action);
        move.command = s.command;
        move.column = s.column;
        move.row = s.row;
        move.frames = s.frames;
        if (s.action == PauseAndLay || s.action == Lay) {
            // The view is the one the pause left, before the tile goes down.
            TEntry paused = line;
            if (s.action == PauseAndLay) {
                Frame(paused.level, paused.frame, ctx);
                paused.level.Pause(ctx.Time(paused.frame - 1));
                paused.level.TakeEvents();
            }
            move.window = paused.level.GetWindow();
        }
        apply(line, choice);
        move.playerColumn = line.level.GetPlayer().GetColumn();
        move.playerRow = line.level.GetPlayer().GetRow();
        result.win.moves.push_back(move);
    }
    result.won = true;
    result.win.actions = static_cast<int>(path.size());
    result.win.frames = bestFrames;
    result.win.commands = laid;
    result.win.script = out.str();
    return result;
}
