/*
 * Lists the names of the mechanics a level uses. Map cells, switches, lasers and board size are
 * tested directly, while placed commands, command tiles and the robots' kinds are merged into one
 * set of command numbers. A table then pairs each finding with its name, so a name appears once
 * however often its mechanic occurs. The table's order is the order of the result, which is empty
 * when nothing is found.
 */
#include "prove/level_mechanics.h"

#include <set>

#include "rules/command_tile.h"
#include "rules/command_tile_manager.h"
#include "rules/robot.h"
#include "rules/robot_manager.h"
#include "rules/switch_manager.h"
#include "rules/laser_manager.h"
#include "rules/level.h"
#include "rules/tile_map.h"

std::vector<std::string> LevelMechanics(TLevel& level, const std::vector<int>& placedCommands) {
    TTileMap& map = level.GetMap();
    bool keys = false, blocks = false, ice = false, water = false, bombs = false, fire = false,
         saves = false;
    for (int y = 0; y < map.GetHeight(); ++y) {
        for (int x = 0; x < map.GetWidth(); ++x) {
            // A locked door counts even without a key on the map. Each flag only ever turns true,
            // and once it has, its lookups are skipped.
            keys = keys || map.IsKey(x, y) || map.IsLockedDoor(x, y);
            blocks = blocks || map.IsBlock(x, y);
            ice = ice || map.IsIce(x, y) || map.IsIceBend(x, y);
            water = water || map.IsDeepWater(x, y);
            bombs = bombs || map.IsBomb(x, y);
            fire = fire || map.IsFlammable(x, y) || map.IsBurnableGround(x, y) || map.IsFire(x, y);
            saves = saves || map.IsSavePoint(x, y);
        }
    }
    // Robot kinds on the board from the start count like the commands that make them.
    std::set<int> commands(placedCommands.begin(), placedCommands.end());
    for (const auto& tile : level.GetCommandTiles().GetTiles()) {
        commands.insert(tile.GetCommand());
    }
    // Set only by robots already on the board; a command that makes one is listed under its own
    // name instead.
    bool robots = false;
    for (const auto& robot : level.GetRobots().GetList()) {
        robots = true;
        // Kinds 2 to 7 match commands 6 to 11: kind 3 becomes 7, the freezer. Other kinds add no
        // command.
        if (robot->GetKind() >= 2 && robot->GetKind() <= 7) {
            commands.insert(robot->GetKind() + 4);
        }
    }
    // The sum is taken before the comparison, so any one of commands 1 to 4 is enough.
    const bool turns = commands.count(1) + commands.count(2) + commands.count(3) +
                           commands.count(4) > 0;
    // The window shows 16 x 16 cells and never the last row or column of a bigger board.
    const bool scrolling = map.GetWidth() > 17 || map.GetHeight() > 17;
    const struct {
        bool present;
        const char* name;
    } all[] = {
        {keys, "keys"},
        {blocks, "blocks"},
        {ice, "ice"},
        {water, "water"},
        {level.GetSwitches().GetList().size() > 0, "switches"},
        {!level.GetLasers().GetItems().Empty(), "lasers"},
        {bombs, "bombs"},
        {fire, "fire"},
        {saves, "save point"},
        {robots, "robots"},
        {turns, "turns"},
        {commands.count(5) > 0, "stop"},
        {commands.count(6) > 0, "fire robot"},
        {commands.count(7) > 0, "freezer"},
        {commands.count(8) > 0, "waller"},
        {commands.count(9) > 0, "bomber"},
        {commands.count(10) > 0, "pusher"},
        {commands.count(11) > 0, "driller"},
        {scrolling, "scrolling"},
    };
    std::vector<std::string> out;
    for (const auto& m : all) {
        if (m.present) {
            out.push_back(m.name);
        }
    }
    return out;
}
