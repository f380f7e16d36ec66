#pragma once
// One level: its map, its name and one manager per kind of board object. The current
// level (the global CurrentLevel) is the hub through which every game object reaches the
// others; no object keeps a pointer to its level.
#include <array>
#include <string>

#include "app/globals.h"
#include "objects/cell_effect_manager.h"
#include "objects/command_tile_manager.h"
#include "objects/fire_manager.h"
#include "objects/hint_manager.h"
#include "objects/slide_manager.h"
#include "platform/files.h"
#include "sim/bomb_manager.h"
#include "sim/player.h"
#include "sim/robot_manager.h"
#include "sim/switch_manager.h"
#include "world/key_ring.h"
#include "world/laser_manager.h"
#include "world/tile_map.h"

class TLevel {
  public:
    TLevel() = default;
    TLevel(const TLevel&) = delete;
    TLevel& operator=(const TLevel&) = delete;

    void Clear();
    void Begin();
    const std::string& GetName() const { return name; }
    void SetName(const std::string& text) { name = text; }
    TTileMap& GetMap() { return map; }
    const TTileMap& GetMap() const { return map; }
    TLaserManager& GetLasers() { return lasers; }
    TRobotManager& GetRobots() { return robots; }
    TFireManager& GetFires() { return fires; }
    TPlayer& GetPlayer() { return player; }
    const TPlayer& GetPlayer() const { return player; }
    TBombManager& GetBombs() { return bombs; }
    TSwitchManager& GetSwitches() { return switches; }
    TCommandTileManager& GetCommandTiles() { return commandTiles; }
    TSlideManager& GetSliders() { return sliders; }
    TKeyRing& GetKeyRing() { return keyRing; }
    THintManager& GetHints() { return hints; }
    TCellEffectManager& GetCellEffects() { return cellEffects; }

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

    void Tick();
    void Click(int x, int y);
    void SpawnCellEffect(int x, int y, int code) { cellEffects.Add(x, y, code); }
    int GetCommandStock(int kind) const;
    void SetCommandStock(int kind, int count);

  private:
    bool LoadFrom(platform::TBinaryReader& stream);
    bool SectionFits(platform::TBinaryReader& stream, const char* what);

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
    std::string loadError;
};
