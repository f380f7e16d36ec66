#pragma once
// The level editor's document: the one level being designed. Every change to it is an
// operation that can be undone and redone without limit. Nothing here draws or reads
// input, so a test drives the editor through it exactly as the editor screen does.
//
// The level is held as the level file's own model, so what the editor shows, what it saves
// as source and what the level compiler makes of that source are one and the same.
#include <cstdint>
#include <string>
#include <vector>

#include "levelfile/level_model.h"

enum class TEdge { Top, Right, Bottom, Left };

// Something the checks before saving found. Errors block saving a level file (.dat);
// warnings are shown but block nothing.
struct TLevelProblem {
    bool error = false;
    int x = -1, y = -1;  // the cell it is about, or -1 when it is about the whole level
    std::string text;
};

class TLevelDocument {
  public:
    static constexpr int MaxSize = 255;

    // A new level: a floor of width x height inside a ring of steel wall.
    TLevelDocument() { New(16, 12); }
    // Starts a new level and forgets the history.
    void New(int width, int height);

    // Reads a level source (.lvl) or, for a name ending in ".dat", a level file. On failure
    // the document is unchanged and message names the file and what is wrong; on success
    // message may still hold a note (a file the editor had to tidy). The history is cleared.
    bool Load(const std::string& path, std::string& message);
    bool LoadSource(const std::string& text, std::string& message);
    bool LoadLevelBytes(const std::vector<uint8_t>& bytes, std::string& message);
    // Writes the source (or, for a name ending in ".dat", the level file, which errors block).
    bool Save(const std::string& path, std::string& message);

    std::string SourceText() const;
    std::vector<uint8_t> LevelBytes() const;
    const levelfile::TLevelModel& GetLevel() const { return state.level; }
    bool HasStart() const { return state.hasStart; }
    int GetWidth() const { return state.level.width; }
    int GetHeight() const { return state.level.height; }
    bool IsInside(int x, int y) const {
        return x >= 0 && y >= 0 && x < GetWidth() && y < GetHeight();
    }
    // 0 outside the board.
    int Get(int x, int y, int layer) const;
    std::string GetName() const { return state.level.name.bytes; }
    // Record indices at a cell, or -1.
    int RobotAt(int x, int y) const;
    int LaserAt(int x, int y) const;
    int HintAt(int x, int y) const;
    int SwitchAt(int x, int y) const;
    int TileAt(int x, int y) const;

    // ---- edits; each is one undo step unless it runs inside a group ----
    // A group (a mouse stroke, a rectangle fill) makes one undo step of many edits.
    void BeginGroup(const std::string& label);
    void EndGroup();

    // Sets one layer's code at a cell. The records that belong to a tile follow it: a
    // switch tile gets its switch, a hint marker its hint, a laser emitter its laser, and
    // painting over them removes them; steel walls join their steel neighbours.
    void Paint(int x, int y, int layer, int code);
    void FillRect(int x0, int y0, int x1, int y1, int layer, int code);
    // Takes away the robot, the command tile, the top and the object at a cell.
    void Erase(int x, int y);
    void SetName(const std::string& latin1);
    void SetStart(int x, int y);
    // Puts a robot on its cell, replacing the robot already there (which is how a robot's
    // kind, facing, speed and moving state are changed).
    void PlaceRobot(const levelfile::TRobotRecord& robot);
    void RemoveRobot(int x, int y);
    void PlaceTile(int x, int y, int command);
    void RemoveTile(int x, int y);
    // Sets the text of the hint at a cell, putting a hint marker there if there is none.
    void SetHintText(int x, int y, const std::string& latin1);
    // Changes the laser on that record's cell (lit, push; the facing follows the emitter).
    void SetLaser(const levelfile::TLaserRecord& laser);
    void SetSwitchHold(int x, int y, bool hold);
    // Links the switch at (sx, sy) to what stands at (tx, ty) (a door, a laser, a bomb or a
    // robot), or unlinks it when it is already a target. False when the cell has nothing a
    // switch can work, or there is no switch at (sx, sy).
    bool ToggleTarget(int sx, int sy, int tx, int ty);
    void SetStock(int command, int count);
    // Adds or takes away n rows or columns at an edge. Things on cells that are cut off go
    // with them. False when the size would leave 1..255.
    bool Grow(TEdge edge, int n = 1);
    bool Shrink(TEdge edge, int n = 1);

    // ---- history ----
    bool CanUndo() const { return !undoSteps.empty(); }
    bool CanRedo() const { return !redoSteps.empty(); }
    bool Undo();
    bool Redo();
    std::string UndoLabel() const { return CanUndo() ? undoSteps.back().label : ""; }
    std::string RedoLabel() const { return CanRedo() ? redoSteps.back().label : ""; }
    size_t UndoCount() const { return undoSteps.size(); }
    // Moves on with every change to the level: each edit, undo and redo, each level loaded
    // or made new. What shows the last change watches it.
    uint64_t GetRevision() const { return revision; }
    // Changed since it was loaded, saved or made new.
    bool IsModified() const { return int(undoSteps.size()) != cleanDepth; }
    void MarkSaved() { cleanDepth = int(undoSteps.size()); }

    // The checks before saving.
    std::vector<TLevelProblem> Check() const;
    static bool HasErrors(const std::vector<TLevelProblem>& problems);

  private:
    struct TState {
        levelfile::TLevelModel level;
        bool hasStart = false;
    };
    struct TCellChange {
        uint32_t index;
        uint8_t before, after;
    };
    // The parts of the level besides the map are small and kept whole; the map is kept as
    // the cells that changed, or whole when its size changed.
    struct TStep {
        std::string label;
        TState before, after;  // with empty maps
        std::vector<TCellChange> cells;
        bool wholeMap = false;
        std::vector<uint8_t> mapBefore, mapAfter;
    };

    void Begin(const std::string& label);
    void End();
    void Apply(const TStep& step, bool forward);
    void Set(int x, int y, int layer, int code);
    void Rejoin(int x, int y);
    void RejoinAround(int x, int y);
    void Resize(int left, int top, int right, int bottom);
    void ResetHistory();

    TState state;
    int depth = 0;
    TState pending;
    std::string pendingLabel;
    std::vector<TStep> undoSteps, redoSteps;
    int cleanDepth = 0;
    uint64_t revision = 0;
};
