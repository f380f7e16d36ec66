/*
 * Holds the level being edited and turns each change into an undo step. An edit runs between Begin
 * and End: Begin keeps a copy of the state when the outermost edit opens, the edit changes the
 * state in place, and End compares the two and stores only what differs. Calls may nest, so a fill
 * or a mouse stroke becomes one step. Loading builds a new state aside, swaps it in once it is
 * accepted and clears the history. Painting keeps the map and the records for switches, hints and
 * lasers in step, and Check looks for whatever still disagrees before a level file is written.
 */
#include "editor/level_document.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "levelfile/legend.h"
#include "levelfile/level_source.h"
#include "platform/files.h"
#include "platform/language.h"

using platform::Format;

using levelfile::TLaserRecord;
using levelfile::TRobotRecord;
using levelfile::TTargetRecord;

namespace {

// These numbers are stored in each target's kind and go into the saved level, so changing one
// would alter the meaning of links that already exist.
constexpr int TargetDoor = 1, TargetLaser = 2, TargetBomb = 3, TargetRobot = 4;

// Any join shape counts as steel, so a neighbour is recognised whatever sides it is already joined
// on.
bool IsSteel(int object) {
    return object >= tiles::object::SteelFirst && object <= tiles::object::SteelLast;
}
bool IsEmitter(int top) {
    return tiles::top::IsLaser(top);
}
// Both states count, so painting a switch from on to off keeps its record, with its links and hold
// setting.
bool IsSwitchGround(int ground) {
    return ground == tiles::ground::SwitchOn || ground == tiles::ground::SwitchOff;
}
bool IsDoor(int object) {
    return object == tiles::object::DoorOpen || object == tiles::object::Door;
}
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
std::string At(int x, int y) {
    return std::to_string(x) + " " + std::to_string(y);
}

// Gives the first match when several records share a cell, whereas RemoveAt below takes out every
// match.
template <typename Records>
int FindAt(const Records& records, int x, int y) {
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].x == x && records[i].y == y) {
            return int(i);
        }
    }
    return -1;
}

template <typename Records>
void RemoveAt(Records& records, int x, int y) {
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [&](const auto& r) { return r.x == x && r.y == y; }),
                  records.end());
}

}  // namespace

// The size is held to 3..MaxSize, 3 being the smallest ring with a cell of floor inside. The fresh
// state has no start, so Check reports an error until SetStart is called.
void TLevelDocument::New(int width, int height) {
    width = std::clamp(width, 3, MaxSize);
    height = std::clamp(height, 3, MaxSize);
    state = TState{};
    levelfile::TLevelModel& level = state.level;
    level.name.bytes = "New Level";
    level.width = uint8_t(width);
    level.height = uint8_t(height);
    level.layers = 3;
    level.map.assign(level.MapSize(), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            level.Set(x, y, 0, tiles::ground::Floor);
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1) {
                level.Set(x, y, 1, tiles::object::SteelFirst);
            }
        }
    }
    // The joins need a second pass: while the ring is being laid, the neighbours to the right and
    // below are not there yet. The top left corner, for example, ends with steel to its right (2)
    // and below (4), which gives mask 6.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rejoin(x, y);
        }
    }
    ResetHistory();
}

// Zeroing depth also abandons a group that is still open; the EndGroup that comes later finds
// depth 0 and does nothing. The revision moves on instead of restarting, so a watcher sees a
// loaded level as a change.
void TLevelDocument::ResetHistory() {
    depth = 0;
    undoSteps.clear();
    redoSteps.clear();
    cleanDepth = 0;
    ++revision;
}

// ---- files ----

bool TLevelDocument::Load(const std::string& path, std::string& message) {
    platform::TBinaryReader in;
    if (!in.Open(path)) {
        message = Format(_("%s: cannot read the file"), path);
        return false;
    }
    const std::vector<uint8_t> bytes = in.ReadBlock(in.GetSize());
    // The suffix test is case sensitive: a name ending in ".DAT" is read as source text.
    const bool ok = EndsWith(path, ".dat")
                        ? LoadLevelBytes(bytes, message)
                        : LoadSource(std::string(bytes.begin(), bytes.end()), message);
    // The message may be set on success too, when it is a note, so the path is put in front in
    // both cases. A message "4:7: error: ..." becomes "path:4:7: error: ...", while one without a
    // position gets a colon and a space.
    if (!message.empty()) {
        // Source diagnostics already start with a line number.
        message = path + (message[0] >= '0' && message[0] <= '9' ? ":" : ": ") + message;
    }
    return ok;
}

bool TLevelDocument::LoadSource(const std::string& text, std::string& message) {
    message.clear();
    const levelfile::TCompileResult result = levelfile::CompileSource(text);
    // Only the first diagnostic is passed on. A line of 0 or less means it has no position, so the
    // numbers are left out.
    if (!result.errors.empty()) {
        const levelfile::TDiagnostic& e = result.errors.front();
        message = e.line > 0 ? Format(_("%1$d:%2$d: error: %3$s"), e.line, e.column, e.text)
                             : Format(_("error: %s"), e.text);
        return false;
    }
    // The new state is built aside and moved in only after the checks, which leaves the current
    // level and its history untouched on failure.
    TState loaded;
    loaded.level = result.level;
    loaded.hasStart = result.hasStart;
    if (loaded.level.layers != 3 || loaded.level.width == 0 || loaded.level.height == 0) {
        message = _("the editor edits boards of three layers and at least one cell");
        return false;
    }
    state = std::move(loaded);
    ResetHistory();
    return true;
}

bool TLevelDocument::LoadLevelBytes(const std::vector<uint8_t>& bytes, std::string& message) {
    message.clear();
    TState loaded;
    loaded.level = levelfile::ReadLevel(bytes);
    // Unlike source, a level file's bytes give no separate answer on whether there is a start, so
    // its start cell is taken as one.
    loaded.hasStart = true;
    levelfile::TLevelModel& level = loaded.level;
    if (level.layers != 3 || level.width == 0 || level.height == 0) {
        message = _("the editor edits boards of three layers and at least one cell");
        return false;
    }
    // What only a damaged file holds is dropped: the editor writes whole, plain files.
    const bool odd = level.cut || !level.trailing.empty() || level.robotCount.set ||
                     level.laserCount.set || level.hintCount.set || level.switchCount.set ||
                     level.tileCount.set ||
                     std::any_of(level.switches.begin(), level.switches.end(),
                                 [](const levelfile::TSwitchRecord& s) {
                                     return s.targetCount >= 0;
                                 });
    if (odd) {
        level.cut = false;
        level.cutLength = 0;
        level.trailing.clear();
        // A default count stands for "not set", so saving goes by the records that are really
        // there instead of repeating the number the file gave. Likewise a targetCount of -1 below
        // means the count is not overridden.
        level.robotCount = level.laserCount = level.hintCount = level.switchCount =
            level.tileCount = levelfile::TCount{};
        for (levelfile::TSwitchRecord& s : level.switches) {
            s.targetCount = -1;
        }
        message = _("note: the file is cut short or has odd counts; it is saved whole");
    }
    state = std::move(loaded);
    ResetHistory();
    return true;
}

bool TLevelDocument::Save(const std::string& path, std::string& message) {
    std::vector<uint8_t> bytes;
    if (EndsWith(path, ".dat")) {
        // Only the level file is held back by errors. Source is written in any state, so an
        // unfinished level can be kept and completed later. The first error found is the one
        // shown.
        for (const TLevelProblem& p : Check()) {
            if (p.error) {
                message = Format(_("%1$s: not saved: %2$s"), path, p.text);
                return false;
            }
        }
        bytes = LevelBytes();
    } else {
        const std::string text = SourceText();
        bytes.assign(text.begin(), text.end());
    }
    if (!platform::WriteFileReplacing(path, bytes)) {
        message = Format(_("%s: cannot write the file"), path);
        return false;
    }
    // Reached only once the file is written, so a failed save leaves the level marked as modified.
    message = Format(_("Saved %s"), path);
    MarkSaved();
    return true;
}

// The start flag is handed over separately because the level model has only the start's
// coordinates, and 0 0 alone cannot tell a missing start from a real one.
std::string TLevelDocument::SourceText() const {
    return levelfile::WriteSource(state.level, state.hasStart);
}

std::vector<uint8_t> TLevelDocument::LevelBytes() const {
    return levelfile::WriteLevel(state.level);
}

// ---- reading ----

int TLevelDocument::Get(int x, int y, int layer) const {
    // Neighbour tests and checks rely on this 0 for cells off the board, so they may ask about
    // coordinates such as -1 without testing first.
    if (!IsInside(x, y) || layer < 0 || layer > 2) {
        return 0;
    }
    return state.level.Get(x, y, layer);
}

int TLevelDocument::RobotAt(int x, int y) const {
    return FindAt(state.level.robots, x, y);
}
int TLevelDocument::LaserAt(int x, int y) const {
    return FindAt(state.level.lasers, x, y);
}
int TLevelDocument::HintAt(int x, int y) const {
    return FindAt(state.level.hints, x, y);
}
int TLevelDocument::SwitchAt(int x, int y) const {
    return FindAt(state.level.switches, x, y);
}
int TLevelDocument::TileAt(int x, int y) const {
    return FindAt(state.level.tiles, x, y);
}

// ---- history ----

void TLevelDocument::BeginGroup(const std::string& label) {
    Begin(label);
}

void TLevelDocument::EndGroup() {
    End();
}

// Only the outermost call takes the snapshot and sets the label; inner calls just raise depth. A 3
// by 2 fill calls Paint six times and still leaves one step, named "fill". Each Begin must be
// matched by an End, which is why the edits do their early returns before calling it.
void TLevelDocument::Begin(const std::string& label) {
    if (depth++ == 0) {
        pending = state;
        pendingLabel = label;
    }
}

void TLevelDocument::End() {
    // An End with no open Begin is ignored, and an inner one only lowers depth. The step is made
    // when depth comes back to 0.
    if (depth == 0 || --depth > 0) {
        return;
    }
    TStep step;
    step.label = pendingLabel;
    levelfile::TLevelModel& before = pending.level;
    const levelfile::TLevelModel& after = state.level;
    // Cell indices mean the same place only while the board keeps its size, so a resize stores
    // both maps whole.
    if (before.width != after.width || before.height != after.height) {
        step.wholeMap = true;
        step.mapBefore = std::move(before.map);
        step.mapAfter = after.map;
    } else {
        for (size_t i = 0; i < after.map.size(); ++i) {
            if (before.map[i] != after.map[i]) {
                step.cells.push_back({uint32_t(i), before.map[i], after.map[i]});
            }
        }
    }
    // Both maps are emptied before the states are stored, so a step does not carry two full
    // boards. It also makes the comparison below cover just the rest of the level, the map having
    // been compared cell by cell already.
    before.map.clear();
    step.before = std::move(pending);
    step.after = state;
    step.after.level.map.clear();
    // Comparing the written bytes covers the level's records and settings without a comparison for
    // each type. The start flag is not part of those bytes and is compared on its own.
    const bool restSame = levelfile::WriteLevel(step.before.level) ==
                              levelfile::WriteLevel(step.after.level) &&
                          step.before.hasStart == step.after.hasStart;
    if (!step.wholeMap && step.cells.empty() && restSame) {
        return;  // nothing changed: no step to undo
    }
    // With a save at 5 steps and two undone, undoSteps holds 3 and cleanDepth is 5. A new edit
    // discards the way back to the saved level, so cleanDepth becomes -1, which no step count
    // equals, and the level stays modified until it is saved or the history is reset. This must
    // run before the new step is pushed.
    if (cleanDepth > int(undoSteps.size())) {
        cleanDepth = -1;  // the saved state was in the redo history just dropped
    }
    redoSteps.clear();
    undoSteps.push_back(std::move(step));
    ++revision;
}

// The stored states have empty maps, so the current map is taken out first and put back after the
// state is replaced. The listed cells are then patched on it, which is right only if the map is
// exactly as the step left it; steps must therefore be applied strictly in order, from the ends of
// the two stacks.
void TLevelDocument::Apply(const TStep& step, bool forward) {
    std::vector<uint8_t> map = std::move(state.level.map);
    state = forward ? step.after : step.before;
    if (step.wholeMap) {
        map = forward ? step.mapAfter : step.mapBefore;
    } else {
        for (const TCellChange& c : step.cells) {
            map[c.index] = forward ? c.after : c.before;
        }
    }
    state.level.map = std::move(map);
}

bool TLevelDocument::Undo() {
    // Refused while a group is open, because the snapshot in pending would no longer be the state
    // its edits started from.
    if (depth > 0 || undoSteps.empty()) {
        return false;
    }
    Apply(undoSteps.back(), false);
    redoSteps.push_back(std::move(undoSteps.back()));
    undoSteps.pop_back();
    ++revision;
    return true;
}

bool TLevelDocument::Redo() {
    if (depth > 0 || redoSteps.empty()) {
        return false;
    }
    Apply(redoSteps.back(), true);
    undoSteps.push_back(std::move(redoSteps.back()));
    redoSteps.pop_back();
    ++revision;
    return true;
}

// ---- edits ----

void TLevelDocument::Set(int x, int y, int layer, int code) {
    // Writes the bare code: no record, join or undo step follows. Callers see to those and to the
    // cell being on the board.
    state.level.Set(x, y, layer, uint8_t(code));
}

// The steel code is SteelFirst plus a sum of the sides that touch steel: 1 above, 2 right, 4
// below, 8 left. A piece in a horizontal run has neighbours right and left, so it gets 2 + 8 = 10.
// The board's edge counts as no steel, and cells without steel are left alone.
void TLevelDocument::Rejoin(int x, int y) {
    if (!IsInside(x, y) || !IsSteel(Get(x, y, 1))) {
        return;
    }
    auto steel = [&](int cx, int cy) { return IsInside(cx, cy) && IsSteel(Get(cx, cy, 1)); };
    const int mask = (steel(x, y - 1) ? 1 : 0) | (steel(x + 1, y) ? 2 : 0) |
                     (steel(x, y + 1) ? 4 : 0) | (steel(x - 1, y) ? 8 : 0);
    Set(x, y, 1, tiles::object::SteelFirst + mask);
}

void TLevelDocument::RejoinAround(int x, int y) {
    Rejoin(x, y);
    Rejoin(x, y - 1);
    Rejoin(x + 1, y);
    Rejoin(x, y + 1);
    Rejoin(x - 1, y);
}

// Input off the board or outside a byte is ignored without a step. The old code is read before the
// cell is overwritten, since removing steel must rejoin the neighbours just as adding it does.
void TLevelDocument::Paint(int x, int y, int layer, int code) {
    if (!IsInside(x, y) || layer < 0 || layer > 2 || code < 0 || code > 255) {
        return;
    }
    Begin("paint");
    levelfile::TLevelModel& level = state.level;
    const int old = Get(x, y, layer);
    if (layer == 1 && IsSteel(code)) {
        code = tiles::object::SteelFirst;  // the join is worked out below
    }
    Set(x, y, layer, code);
    if (layer == 0) {
        // A record is added only when the cell has none, so repainting a switch does not wipe its
        // links. The closing -1 means no odd target count, the same value LoadLevelBytes restores.
        if (IsSwitchGround(code) && SwitchAt(x, y) < 0) {
            level.switches.push_back({uint8_t(x), uint8_t(y), 0, {}, -1});
        } else if (!IsSwitchGround(code)) {
            RemoveAt(level.switches, x, y);
        }
    } else if (layer == 1) {
        if (IsSteel(old) || IsSteel(code)) {
            RejoinAround(x, y);
        }
        if (code == tiles::object::Hint && HintAt(x, y) < 0) {
            level.hints.push_back({uint8_t(x), uint8_t(y), {}});
        } else if (code != tiles::object::Hint) {
            RemoveAt(level.hints, x, y);
        }
    } else {
        // An emitter painted over another only turns the laser and keeps its lit and push
        // settings. A new one starts with lit 2 and push 0.
        const int laser = LaserAt(x, y);
        if (IsEmitter(code)) {
            const uint8_t facing = uint8_t(DirectionNumber(tiles::top::LaserFacing(code)));
            if (laser < 0) {
                level.lasers.push_back({uint8_t(x), uint8_t(y), facing, 2, 0});
            } else {
                level.lasers[size_t(laser)].facing = facing;
            }
        } else {
            RemoveAt(level.lasers, x, y);
        }
    }
    End();
}

// The corners may come in any order: from 5 2 to 3 4 covers columns 3 to 5 and rows 2 to 4. Cells
// off the board are skipped by Paint.
void TLevelDocument::FillRect(int x0, int y0, int x1, int y1, int layer, int code) {
    Begin("fill");
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) {
            Paint(x, y, layer, code);
        }
    }
    End();
}

// Robots and command tiles have no map code and are removed directly; painting 0 takes the laser
// and hint records along and rejoins steel around the gap. The ground stays, and so does a switch
// on it. Links from switches to what was erased also stay, and Check reports them as errors.
void TLevelDocument::Erase(int x, int y) {
    if (!IsInside(x, y)) {
        return;
    }
    Begin("erase");
    RemoveAt(state.level.robots, x, y);
    RemoveAt(state.level.tiles, x, y);
    Paint(x, y, 2, 0);
    Paint(x, y, 1, 0);
    End();
}

void TLevelDocument::SetName(const std::string& latin1) {
    Begin("name");
    state.level.name = levelfile::TLine{latin1, false};
    End();
}

void TLevelDocument::SetStart(int x, int y) {
    if (!IsInside(x, y)) {
        return;
    }
    Begin("start");
    state.level.startX = uint8_t(x);
    state.level.startY = uint8_t(y);
    state.hasStart = true;
    End();
}

void TLevelDocument::PlaceRobot(const TRobotRecord& robot) {
    if (!IsInside(robot.x, robot.y)) {
        return;
    }
    Begin("robot");
    // Replacing in place keeps the robot's position in the list, and so the indices of the others.
    const int i = RobotAt(robot.x, robot.y);
    if (i >= 0) {
        state.level.robots[size_t(i)] = robot;
    } else {
        state.level.robots.push_back(robot);
    }
    End();
}

void TLevelDocument::RemoveRobot(int x, int y) {
    Begin("remove robot");
    RemoveAt(state.level.robots, x, y);
    End();
}

// Commands run from 1 to 11, the same range SetStock uses. A tile already on the cell just changes
// its command.
void TLevelDocument::PlaceTile(int x, int y, int command) {
    if (!IsInside(x, y) || command < 1 || command > 11) {
        return;
    }
    Begin("command tile");
    const int i = TileAt(x, y);
    if (i >= 0) {
        state.level.tiles[size_t(i)].command = uint8_t(command);
    } else {
        state.level.tiles.push_back({uint8_t(x), uint8_t(y), uint8_t(command)});
    }
    End();
}

void TLevelDocument::RemoveTile(int x, int y) {
    Begin("remove command tile");
    RemoveAt(state.level.tiles, x, y);
    End();
}

void TLevelDocument::SetHintText(int x, int y, const std::string& latin1) {
    if (!IsInside(x, y)) {
        return;
    }
    Begin("hint text");
    if (Get(x, y, 1) != tiles::object::Hint) {
        Paint(x, y, 1, tiles::object::Hint);
    }
    state.level.hints[size_t(HintAt(x, y))].text = levelfile::TLine{latin1, false};
    End();
}

// Only lit and push are taken over: lit becomes 1 or 2, and a push above 4 becomes 0. The record's
// facing is ignored, as it belongs to the emitter painted on the map.
void TLevelDocument::SetLaser(const TLaserRecord& laser) {
    const int i = LaserAt(laser.x, laser.y);
    if (i < 0) {
        return;
    }
    Begin("laser");
    TLaserRecord& l = state.level.lasers[size_t(i)];
    l.lit = laser.lit == 1 ? 1 : 2;
    l.push = uint8_t(laser.push <= 4 ? laser.push : 0);
    End();
}

void TLevelDocument::SetSwitchHold(int x, int y, bool hold) {
    const int i = SwitchAt(x, y);
    if (i < 0) {
        return;
    }
    Begin("switch");
    state.level.switches[size_t(i)].hold = hold ? 1 : 0;
    End();
}

// Existing links are looked for first, by cell alone, so a link can still be removed after its
// door or robot is gone.
bool TLevelDocument::ToggleTarget(int sx, int sy, int tx, int ty) {
    const int i = SwitchAt(sx, sy);
    if (i < 0 || !IsInside(tx, ty)) {
        return false;
    }
    std::vector<TTargetRecord>& targets = state.level.switches[size_t(i)].targets;
    for (size_t k = 0; k < targets.size(); ++k) {
        if (targets[k].x == tx && targets[k].y == ty) {
            Begin("unlink");
            targets.erase(targets.begin() + long(k));
            End();
            return true;
        }
    }
    // When several things share the cell the first match wins, in the order door, laser, bomb,
    // robot. A bomb with a robot on the same cell is linked as a bomb.
    int kind = 0;
    if (IsDoor(Get(tx, ty, 1))) {
        kind = TargetDoor;
    } else if (LaserAt(tx, ty) >= 0) {
        kind = TargetLaser;
    } else if (Get(tx, ty, 2) == tiles::top::Bomb) {
        kind = TargetBomb;
    } else if (RobotAt(tx, ty) >= 0) {
        kind = TargetRobot;
    }
    // A switch takes at most 255 targets. Returning here, before Begin, leaves no step behind.
    if (kind == 0 || targets.size() >= 255) {
        return false;
    }
    Begin("link");
    targets.push_back({uint8_t(tx), uint8_t(ty), uint8_t(kind)});
    End();
    return true;
}

void TLevelDocument::SetStock(int command, int count) {
    if (command < 1 || command > 11) {
        return;
    }
    Begin("stock");
    // Commands count from 1 and the stock from 0, so command 11 is entry 10. The count is held to
    // 0..255 to fit its byte.
    state.level.stock[size_t(command) - 1] = uint8_t(std::clamp(count, 0, 255));
    End();
}

bool TLevelDocument::Grow(TEdge edge, int n) {
    const int w = GetWidth(), h = GetHeight();
    const bool across = edge == TEdge::Left || edge == TEdge::Right;
    // Only the side that grows is measured: a board 250 wide can take 5 more columns, but 6 would
    // make 256 and is refused.
    if (n < 1 || (across ? w : h) + n > MaxSize) {
        return false;
    }
    Resize(edge == TEdge::Left ? n : 0, edge == TEdge::Top ? n : 0, edge == TEdge::Right ? n : 0,
           edge == TEdge::Bottom ? n : 0);
    return true;
}

bool TLevelDocument::Shrink(TEdge edge, int n) {
    const int w = GetWidth(), h = GetHeight();
    const bool across = edge == TEdge::Left || edge == TEdge::Right;
    // At least one row or column must remain, so a width of 3 can lose 2 but not 3.
    if (n < 1 || (across ? w : h) - n < 1) {
        return false;
    }
    Resize(edge == TEdge::Left ? -n : 0, edge == TEdge::Top ? -n : 0,
           edge == TEdge::Right ? -n : 0, edge == TEdge::Bottom ? -n : 0);
    return true;
}

// Each margin adds (positive) or cuts (negative) that many columns or rows at its edge.
void TLevelDocument::Resize(int left, int top, int right, int bottom) {
    Begin("board size");
    // The old level is copied because the map is cleared and refilled below, while its cells are
    // still needed at their former places.
    const TState old = state;
    const levelfile::TLevelModel& was = old.level;
    levelfile::TLevelModel& level = state.level;
    level.width = uint8_t(was.width + left + right);
    level.height = uint8_t(was.height + top + bottom);
    level.map.assign(level.MapSize(), 0);
    const int w = level.width, h = level.height;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Only the left and top margins shift cells. With left = 2, new column 2 reads old
            // column 0 and columns 0 and 1 become bare floor; with left = -1, new column 0 reads
            // old column 1.
            const int ox = x - left, oy = y - top;
            const bool inOld = ox >= 0 && oy >= 0 && ox < was.width && oy < was.height;
            for (int layer = 0; layer < 3; ++layer) {
                level.Set(x, y, layer,
                          inOld ? was.Get(ox, oy, layer)
                                : uint8_t(layer == 0 ? tiles::ground::Floor : 0));
            }
        }
    }
    // Moves a cell with the board; false when it falls off.
    auto move = [&](uint8_t& x, uint8_t& y) {
        const int nx = x + left, ny = y + top;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) {
            return false;
        }
        x = uint8_t(nx);
        y = uint8_t(ny);
        return true;
    };
    // Shifts each record as it tests it. After cutting one column on the left, a robot at x 3
    // moves to 2 and one at x 0 would land on -1 and is dropped.
    auto keep = [&](auto& records) {
        records.erase(std::remove_if(records.begin(), records.end(),
                                     [&](auto& r) { return !move(r.x, r.y); }),
                      records.end());
    };
    keep(level.robots);
    keep(level.lasers);
    keep(level.hints);
    keep(level.tiles);
    keep(level.switches);
    // Targets move on their own, after the switches: a switch that stays loses just the links
    // whose cells were cut off.
    for (levelfile::TSwitchRecord& s : level.switches) {
        keep(s.targets);
    }
    // A start that falls off is not moved elsewhere; the level has none until SetStart is called,
    // and Check reports that as an error.
    if (state.hasStart && !move(level.startX, level.startY)) {
        state.hasStart = false;
        level.startX = level.startY = 0;
    }
    // Steel that lost a neighbour at a cut edge closes that side.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The outer ring is enough: a cut exposes only cells that are now at the edge, and
            // cells added by growing hold no steel to join.
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                Rejoin(x, y);
            }
        }
    }
    End();
}

// ---- checks ----

bool TLevelDocument::HasErrors(const std::vector<TLevelProblem>& problems) {
    return std::any_of(problems.begin(), problems.end(),
                       [](const TLevelProblem& p) { return p.error; });
}

// Changes nothing and collects every finding instead of stopping at the first. A position of -1 -1
// means the problem concerns the whole level.
std::vector<TLevelProblem> TLevelDocument::Check() const {
    std::vector<TLevelProblem> out;
    auto error = [&](int x, int y, const std::string& text) { out.push_back({true, x, y, text}); };
    auto warn = [&](int x, int y, const std::string& text) { out.push_back({false, x, y, text}); };
    const levelfile::TLevelModel& level = state.level;
    const int w = GetWidth(), h = GetHeight();

    if (!state.hasStart) {
        error(-1, -1, _("the player has no start"));
    } else if (!IsInside(level.startX, level.startY)) {
        error(level.startX, level.startY, _("the player's start is outside the map"));
    } else if (level.startX == 0 || level.startY == 0 || level.startX == w - 1 ||
               level.startY == h - 1) {
        warn(level.startX, level.startY, _("the player starts on the outer ring of the board"));
    }
    bool exit = false;
    for (int y = 0; y < h && !exit; ++y) {
        for (int x = 0; x < w && !exit; ++x) {
            exit = Get(x, y, 1) == tiles::object::Exit;
        }
    }
    if (!exit) {
        error(-1, -1, _("the level has no exit"));
    }
    if (level.name.bytes.empty()) {
        warn(-1, -1, _("the level has no name"));
    }

    // The set remembers the cells already taken; insert reports false for a cell seen before, so
    // each further robot there gets its own warning.
    std::set<std::pair<int, int>> robotCells;
    for (const TRobotRecord& r : level.robots) {
        if (!IsInside(r.x, r.y)) {
            error(r.x, r.y, Format(_("the robot at %s is outside the map"), At(r.x, r.y)));
        } else if (!robotCells.insert({r.x, r.y}).second) {
            warn(r.x, r.y, Format(_("two robots stand on %s; the second never appears"), At(r.x, r.y)));
        }
    }
    for (const levelfile::TTileRecord& t : level.tiles) {
        if (!IsInside(t.x, t.y)) {
            error(t.x, t.y, Format(_("the command tile at %s is outside the map"), At(t.x, t.y)));
        }
    }
    for (const TLaserRecord& l : level.lasers) {
        if (!IsInside(l.x, l.y)) {
            error(l.x, l.y, Format(_("the laser at %s is outside the map"), At(l.x, l.y)));
        } else if (!IsEmitter(Get(l.x, l.y, 2))) {
            warn(l.x, l.y, Format(_("the laser at %s has no emitter on the map"), At(l.x, l.y)));
        }
    }
    for (const levelfile::THintRecord& hint : level.hints) {
        if (!IsInside(hint.x, hint.y)) {
            error(hint.x, hint.y, Format(_("the hint at %s is outside the map"), At(hint.x, hint.y)));
        } else if (hint.text.bytes.empty()) {
            // The tests form a chain, so a hint gets one message at most: a hint with neither text
            // nor marker is reported for its text.
            warn(hint.x, hint.y, Format(_("the hint at %s has no text"), At(hint.x, hint.y)));
        } else if (Get(hint.x, hint.y, 1) != tiles::object::Hint) {
            warn(hint.x, hint.y, Format(_("the hint at %s has no marker"), At(hint.x, hint.y)));
        }
    }
    // The loops above go from records to the map; this one goes the other way and finds markers
    // and emitters on the map that have no record.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (Get(x, y, 1) == tiles::object::Hint && HintAt(x, y) < 0) {
                warn(x, y, Format(_("the hint marker at %s has no text"), At(x, y)));
            }
            if (IsEmitter(Get(x, y, 2)) && LaserAt(x, y) < 0) {
                warn(x, y, Format(_("the laser emitter at %s has no laser"), At(x, y)));
            }
        }
    }
    for (const levelfile::TSwitchRecord& s : level.switches) {
        const std::string sw = At(s.x, s.y);
        if (!IsInside(s.x, s.y)) {
            error(s.x, s.y, Format(_("the switch at %s is outside the map"), sw));
            // With the switch off the board, its ground and its links are not looked at, so it
            // yields this one error.
            continue;
        }
        if (!IsSwitchGround(Get(s.x, s.y, 0))) {
            warn(s.x, s.y, Format(_("the switch at %s has no switch tile"), sw));
        }
        if (s.targets.empty()) {
            warn(s.x, s.y, Format(_("the switch at %s works nothing"), sw));
        }
        for (const TTargetRecord& t : s.targets) {
            const std::string at = At(t.x, t.y);
            bool exists = false;
            // The stored kind decides what must be there, so a link made to a door is an error
            // once a bomb has taken the door's place. An unknown kind matches nothing and is an
            // error as well.
            switch (t.kind) {
                case TargetDoor:
                    exists = IsDoor(Get(t.x, t.y, 1));
                    break;
                case TargetLaser:
                    exists = LaserAt(t.x, t.y) >= 0;
                    break;
                case TargetBomb:
                    exists = Get(t.x, t.y, 2) == tiles::top::Bomb;
                    break;
                case TargetRobot:
                    exists = RobotAt(t.x, t.y) >= 0;
                    break;
                default:
                    break;
            }
            if (!exists) {
                // The problem is placed on the switch, where the link is held, and the target's
                // cell is named in the text.
                error(s.x, s.y,
                      Format(_("the switch at %1$s works a %2$s at %3$s that is not there"), sw,
                             levelfile::TargetKindName(t.kind), at));
            }
        }
    }
    return out;
}
