/*
 * Ties a palette icon to the current level: stock is read from and written to the level by
 * command, and the drop test asks its map, tiles, player and robots. Stock calls do nothing
 * without a level, or return 0.
 */
#include "objects/command_icon.h"

#include "platform/input.h"
#include "world/level.h"

int TCommandIcon::GetStock() const {
    return CurrentLevel ? CurrentLevel->GetCommandStock(command) : 0;
}

void TCommandIcon::SetStock(int n) const {
    if (CurrentLevel) {
        CurrentLevel->SetCommandStock(command, n);
    }
}

void TCommandIcon::Draw(int) const {}

int TCommandIcon::CanDropAt(int x, int y) {
    // A level must be loaded here; unlike the stock methods, this one does not check.
    TLevel& level = *CurrentLevel;
    const TTileMap& map = level.GetMap();
    // A tile outside the map could never be reached by a robot, and once locked it would
    // be lost for good.
    if (!map.InBounds(x, y)) {
        return 0;
    }
    if (level.GetCommandTiles().FindAt(x, y)) {
        return 0;
    }
    if (map.IsFlammable(x, y) || map.IsBlock(x, y) || map.IsDeepWater(x, y)) {
        return 0;
    }
    if (map.IsWall(x, y) || map.IsDoor(x, y) || map.IsLockedDoor(x, y)) {
        return 0;
    }
    const TPlayer& player = level.GetPlayer();
    if (player.GetColumn() == x && player.GetRow() == y) {
        return 0;
    }
    if (level.GetRobots().AnyRobotNear(x, y)) {
        return 0;
    }
    return 1;
}

int TCommandIcon::IsMouseOver() const {
    const int mx = platform::MouseX();
    const int my = platform::MouseY();
    // Both edges count: an icon at x = 100 answers for mouse positions 100 to 148.
    return x <= mx && mx <= x + 48 && y <= my && my <= y + 48 ? 1 : 0;
}
