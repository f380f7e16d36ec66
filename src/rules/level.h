#pragma once
// One level: a value that owns the whole state of a game in progress (map, robots, lasers,
// bombs, switches, fires, slides, command tiles, hints, cell effects, key ring, player, board
// window, the time of the last update and a seeded random source).
//
// The interface for the application, the headless runner, replays and the editor:
//
//   Load / LoadBytes   read a level file (a level that failed to load is empty).
//   Begin(now)         start play: centre the window, light the beams, apply the lasers'
//                      first pushes, read the switches' states.
//   input, between updates, each stamped with the frame's time:
//     Walk(direction, now)        the player's step by key
//     PickUpTile / DropTile       a command tile off / onto a cell (the held command itself
//                                 is the application's; it is passed in and handed back)
//     TakeFromStock / ReturnToStock   the palette's stock of each command kind
//     Pause(now) / Resume(now)    the paused time is never simulated
//     ScrollWindow(direction)     moving the window by hand while paused
//   Advance(now)       one frame: lasers, robots (5 ms passes), fires, bombs, switches,
//                      slides, cell effects, then the window's automatic scroll.
//   TakeEvents()       what happened since the last call, in order (sounds with their cell,
//                      hint, save point, completion, win, death, key taken, slide end).
//                      The application drains them after every call above.
//   copy, ==, Hash()   a snapshot is a copy; restoring is assigning it back. Two levels are
//                      equal when every part of their state is; the hash is stable across
//                      runs and machines.
//
// Nothing in the rules reads a clock, a global or the machine: time comes in with the calls,
// the outside learns what happened from the events, and any number of levels can live and
// run side by side.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "rules/board_window.h"
#include "rules/bomb_manager.h"
#include "rules/cell_effect_manager.h"
#include "rules/command_tile_manager.h"
#include "rules/direction.h"
#include "rules/fire_manager.h"
#include "rules/hint_manager.h"
#include "rules/key_ring.h"
#include "rules/laser_manager.h"
#include "rules/level_event.h"
#include "rules/level_random.h"
#include "rules/player.h"
#include "rules/robot_manager.h"
#include "rules/slide_manager.h"
#include "rules/switch_manager.h"
#include "rules/tile_map.h"

class TLevel {
  public:
    TLevel() = default;
    TLevel(const TLevel& other);
    TLevel& operator=(const TLevel& other);
    TLevel(TLevel&&) = default;
    TLevel& operator=(TLevel&&) = default;
    ~TLevel() = default;

    void Clear();
    void Begin(int64_t now);
    const std::string& GetName() const { return name; }
    void SetName(const std::string& text) { name = text; }
    TTileMap& GetMap() { return map; }
    const TTileMap& GetMap() const { return map; }
    TLaserManager& GetLasers() { return lasers; }
    const TLaserManager& GetLasers() const { return lasers; }
    TRobotManager& GetRobots() { return robots; }
    const TRobotManager& GetRobots() const { return robots; }
    TFireManager& GetFires() { return fires; }
    const TFireManager& GetFires() const { return fires; }
    TPlayer& GetPlayer() { return player; }
    const TPlayer& GetPlayer() const { return player; }
    TBombManager& GetBombs() { return bombs; }
    const TBombManager& GetBombs() const { return bombs; }
    TSwitchManager& GetSwitches() { return switches; }
    const TSwitchManager& GetSwitches() const { return switches; }
    TCommandTileManager& GetCommandTiles() { return commandTiles; }
    const TCommandTileManager& GetCommandTiles() const { return commandTiles; }
    TSlideManager& GetSliders() { return sliders; }
    const TSlideManager& GetSliders() const { return sliders; }
    TKeyRing& GetKeyRing() { return keyRing; }
    const TKeyRing& GetKeyRing() const { return keyRing; }
    THintManager& GetHints() { return hints; }
    const THintManager& GetHints() const { return hints; }
    TCellEffectManager& GetCellEffects() { return cellEffects; }
    const TCellEffectManager& GetCellEffects() const { return cellEffects; }
    TBoardWindow& GetWindow() { return window; }
    const TBoardWindow& GetWindow() const { return window; }
    TLevelRandom& GetRandom() { return random; }

    // Reads a level file. False when the file cannot be opened or is refused (the level is
    // then empty); GetLoadError says why, and is "" for a file that does not exist.
    bool Load(const std::string& path);
    // The same from bytes in memory (tests, tools).
    bool LoadBytes(std::vector<uint8_t> bytes);
    const std::string& GetLoadError() const { return loadError; }
    // Far beyond any real level (the shipped ones are a few kilobytes, a 255 x 255 board
    // with a robot on every cell under 1 MB); anything bigger is refused unread.
    static constexpr size_t MaxFileBytes = size_t{32} << 20;
    void LoadHeader(platform::TBinaryReader& stream);
    void LoadMapBlock(platform::TBinaryReader& stream);
    void LoadRobots(platform::TBinaryReader& stream);
    void LoadLasers(platform::TBinaryReader& stream);

    // One frame of the rules at the given time, without the window's scroll (tests).
    void Tick(int64_t now);
    // One whole frame: the rules, then the window's automatic scroll.
    void Advance(int64_t now);
    // The time of the latest call that carried one.
    int64_t Now() const { return now; }
    void SetNow(int64_t time) { now = time; }

    // ---- the player's input ----
    // A step by key; the result is the player's move result (0 refused at the rim, 1
    // stopped or moved, 2 onto ice, 3 onto an ice bend).
    int Walk(TDirection direction, int64_t time);
    // The command of the unlocked tile taken off the cell, or 0 when there is none.
    int PickUpTile(int column, int row);
    // Puts a carried command on the cell; false (and nothing changes) where it may not go.
    bool DropTile(int column, int row, int command);
    bool CanDropAt(int column, int row) const;
    // The stock is counted per command kind 1..11; taking needs at least one.
    bool TakeFromStock(int kind);
    void ReturnToStock(int kind);
    void Pause(int64_t time);
    void Resume(int64_t time);
    // By hand while paused: 1 up, 2 right, 3 down, 4 left, one cell at a time; down, as far
    // as `rowsPast` rows beyond the window's usual last row (see TBoardWindow::ScrollDown).
    // Resuming brings the window back within its usual bounds.
    void ScrollWindow(TDirection direction, int rowsPast = 0);

    // ---- what happened ----
    std::vector<TLevelEvent> TakeEvents();
    const std::vector<TLevelEvent>& GetEvents() const { return events; }
    void Emit(const TLevelEvent& event) { events.push_back(event); }
    void Sound(TSoundCue cue, int x, int y);
    // A cue not tied to a cell: heard wherever the window stands.
    void Sound(TSoundCue cue);
    void SpawnCellEffect(int x, int y, int code) { cellEffects.Add(*this, x, y, code); }

    // ---- map operations that reach other parts of the level ----
    // Result protocol: 0 not moved, 1 moved and resting (or slide ended), 2 moved onto ice,
    // 3 moved onto an ice bend.
    int PushBlock(int x, int y, TDirection dir, bool isContinue);
    int PushBomb(int x, int y, TDirection dir, bool isContinue);
    int PushLaser(int x, int y, TDirection dir, bool isContinue);
    bool BlockedAt(int x, int y, TDirection dir) const;
    bool CanPushBlock(int x, int y, TDirection dir) const;
    bool CanPushBomb(int x, int y, TDirection dir) const;
    bool CanPushLaser(int x, int y, TDirection dir) const;
    void ToggleDoor(int x, int y);
    void SetSwitchOn(int x, int y);
    void SetSwitchOff(int x, int y);
    void SinkBlock(int x, int y);

    int GetCommandStock(int kind) const;
    void SetCommandStock(int kind, int count);

    // ---- snapshots ----
    // The canonical byte form of the whole state; equal levels have equal forms.
    std::vector<uint8_t> StateBytes() const;
    // The heap the level holds, every part of it, as the allocator counts it: what a
    // snapshot costs beyond sizeof(TLevel).
    size_t HeldBytes() const;
    uint64_t Hash() const;
    bool operator==(const TLevel& other) const;
    bool operator!=(const TLevel& other) const { return !(*this == other); }

  private:
    bool LoadFrom(platform::TBinaryReader& stream);
    bool SectionFits(platform::TBinaryReader& stream, const char* what);
    void CopyFrom(const TLevel& other);

    TTileMap map;
    std::string name;
    TLaserManager lasers;
    TRobotManager robots;
    TSwitchManager switches;
    TBombManager bombs;
    TFireManager fires;
    TPlayer player;
    TCommandTileManager commandTiles;
    THintManager hints;
    TCellEffectManager cellEffects;
    std::array<int, 11> commandStock{};
    TSlideManager sliders;
    TKeyRing keyRing;
    TBoardWindow window;
    TLevelRandom random;
    int64_t now = 0;
    int64_t pauseStart = 0;
    std::vector<TLevelEvent> events;
    std::string loadError;
};
