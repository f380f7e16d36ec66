/*
 * Stores the board as one byte per cell and layer, and answers questions about a cell by comparing
 * its codes with fixed ranges. Reads outside the board give 0 and writes there are dropped, so
 * callers may probe neighbours freely. The push methods first ask the matching CanPush method,
 * then move the object. PushBlock changes the map itself, while bombs and lasers are moved by
 * their managers in CurrentLevel.
 */
#include "world/tile_map.h"

#include "app/globals.h"
#include "assets/sound_player.h"
#include "objects/slide_manager.h"
#include "sim/bomb_manager.h"
#include "sim/player.h"
#include "sim/robot_manager.h"
#include "world/app_links.h"
#include "world/laser_manager.h"
#include "world/level.h"

namespace {
// Index 0 is no movement, 1 to 4 are up, right, down and left, and 5 to 8 are the diagonals
// clockwise from up-right. The two tables must stay in step.
const int kDirX[9] = {0, 0, 1, 0, -1, 1, 1, -1, -1};
const int kDirY[9] = {0, -1, 0, 1, 0, -1, 1, 1, -1};
}  // namespace

int TTileMap::DirX(int dir) {
    return dir >= 0 && dir <= 8 ? kDirX[dir] : 0;
}
int TTileMap::DirY(int dir) {
    return dir >= 0 && dir <= 8 ? kDirY[dir] : 0;
}

void TTileMap::SetWidth(int n) {
    width = n;
    ResizeStore();
}
void TTileMap::SetHeight(int n) {
    height = n;
    ResizeStore();
}
void TTileMap::SetLayers(int n) {
    layers = n;
    ResizeStore();
}

// Resizing keeps the bytes but not their places: a new width, or a new height with several layers,
// shifts which cell a byte belongs to. Set all three sizes before filling in cells, as
// TLevel::LoadFrom does by reading the header first.
void TTileMap::ResizeStore() {
    const int64_t size =
        width > 0 && height > 0 && layers > 0 ? static_cast<int64_t>(width) * height * layers : 0;
    store.resize(static_cast<size_t>(size), 0);
}

int TTileMap::Get(int x, int y, int layer) const {
    if (!InBounds(x, y) || layer < 0 || layer >= layers) {
        return 0;
    }
    // Layers lie one after another, each stored row by row. On a 10 x 8 board, cell (3, 2) of
    // layer 1 is at 3 + 10 * (2 + 1 * 8) = 103.
    const size_t index = static_cast<size_t>(x) +
                         static_cast<size_t>(width) * (y + static_cast<size_t>(layer) * height);
    return index < store.size() ? store[index] : 0;
}

void TTileMap::Set(int x, int y, int layer, int code) {
    if (!InBounds(x, y) || layer < 0 || layer >= layers) {
        return;
    }
    const size_t index = static_cast<size_t>(x) +
                         static_cast<size_t>(width) * (y + static_cast<size_t>(layer) * height);
    if (index < store.size()) {
        // Only the low byte is kept, so a code of 256 would be stored as 0.
        store[index] = static_cast<uint8_t>(code & 0xFF);
    }
}

bool TTileMap::IsLaser(int x, int y) const {
    const int t = GetTop(x, y);
    return (t >= 1 && t <= 4) || (t >= 11 && t <= 14);
}
bool TTileMap::IsKey(int x, int y) const {
    const int o = GetObject(x, y);
    return o >= 16 && o <= 19;
}
// The ground stays 129 after something has filled the water; the object code on top decides.
// SinkBlock writes 12, which IsWaterFilled accepts, so the cell no longer counts as deep.
bool TTileMap::IsDeepWater(int x, int y) const {
    return GetGround(x, y) == 129 && !IsWaterFilled(x, y);
}
bool TTileMap::IsWall(int x, int y) const {
    const int o = GetObject(x, y);
    return (o >= 1 && o <= 8) || o == 20 || o == 21 || (o >= 27 && o <= 56);
}
bool TTileMap::IsIceBend(int x, int y) const {
    const int g = GetGround(x, y);
    return g >= 12 && g <= 15;
}
bool TTileMap::IsFlammable(int x, int y) const {
    const int o = GetObject(x, y);
    return o == 13 || o == 22 || o == 23;
}
bool TTileMap::IsWaterFilled(int x, int y) const {
    const int o = GetObject(x, y);
    return o == 11 || o == 12 || o == 14 || o == 15;
}
bool TTileMap::IsDoor(int x, int y) const {
    const int o = GetObject(x, y);
    return o == 9 || o == 10;
}
bool TTileMap::IsLockedDoor(int x, int y) const {
    const int o = GetObject(x, y);
    return o >= 130 && o <= 133;
}
bool TTileMap::IsSolidObject(int x, int y) const {
    return IsFlammable(x, y) || IsWall(x, y) || IsLockedDoor(x, y) || IsDoorClosed(x, y);
}
bool TTileMap::IsPushable(int x, int y) const {
    return IsBlock(x, y) || IsBomb(x, y) || IsLaser(x, y);
}
bool TTileMap::IsBlockedOrDeep(int x, int y, int dir) const {
    return BlockedAt(x, y, dir) || IsDeepWater(x, y);
}

// Cells outside the board count as blocked, which keeps pushed objects on it. Deep water does not
// block here; IsBlockedOrDeep adds that. The direction matters only for the ice bend test.
bool TTileMap::BlockedAt(int x, int y, int dir) const {
    if (!InBounds(x, y)) {
        return true;
    }
    if (IsBlock(x, y) || IsBurnableGround(x, y) || IsBomb(x, y) || IsLaser(x, y) ||
        IsFlammable(x, y) || IsDoorClosed(x, y) || IsLockedDoor(x, y) || IsWall(x, y)) {
        return true;
    }
    // Robots and the player are known only through the level, so without one just the map itself
    // is tested.
    if (CurrentLevel) {
        if (CurrentLevel->GetRobots().AnyRobotNear(x, y)) {
            return true;
        }
        if (TSlideManager::BendBlocks(*this, x, y, dir)) {
            return true;
        }
        const TPlayer& player = CurrentLevel->GetPlayer();
        if (player.GetColumn() == x && player.GetRow() == y) {
            return true;
        }
    } else if (TSlideManager::BendBlocks(*this, x, y, dir)) {
        return true;
    }
    return false;
}

// Bombs, flammable objects, robots and the player are not tested, so a beam runs on across them.
bool TTileMap::StopsBeam(int x, int y) const {
    return IsWall(x, y) || IsLaser(x, y) || IsBlock(x, y) || IsDoorClosed(x, y) ||
           IsLockedDoor(x, y);
}

bool TTileMap::CanPushBlock(int x, int y, int dir) const {
    return !IsBlocked(x + DirX(dir), y + DirY(dir), dir);
}
// Deep water refuses bombs and lasers, whereas PushBlock has a case for a block that sinks.
bool TTileMap::CanPushBomb(int x, int y, int dir) const {
    return !IsBlockedOrDeep(x + DirX(dir), y + DirY(dir), dir);
}
bool TTileMap::CanPushLaser(int x, int y, int dir) const {
    return !IsBlockedOrDeep(x + DirX(dir), y + DirY(dir), dir);
}

// Object 10 is a closed door and 9 an open one. Any code other than 10 becomes 10, so call this
// only on a door cell, or a door would appear there.
void TTileMap::ToggleDoor(int x, int y) {
    if (GetObject(x, y) == 10) {
        Set(x, y, Object, 9);
        if (auto* s = GameSounds()) {
            s->PlayOpenDoor(x, y);
        }
    } else {
        Set(x, y, Object, 10);
        if (auto* s = GameSounds()) {
            s->PlayCloseDoor(x, y);
        }
    }
    if (CurrentLevel) {
        CurrentLevel->SpawnCellEffect(x, y, 129);
    }
}

// In the ground layer 9 is a switch that is on and 10 one that is off; the same numbers in the
// object layer are doors.
void TTileMap::SetSwitchOn(int x, int y) {
    Set(x, y, Ground, 9);
    if (auto* s = GameSounds()) {
        s->PlaySwitchOn(x, y);
    }
}

void TTileMap::SetSwitchOff(int x, int y) {
    Set(x, y, Ground, 10);
    if (auto* s = GameSounds()) {
        s->PlaySwitchOff(x, y);
    }
}

void TTileMap::SinkBlock(int x, int y) {
    Set(x, y, Object, 12);
    if (auto* s = GameSounds()) {
        s->PlayFallIntoWater(x, y);
    }
}

void TTileMap::DestroyDoor(int x, int y) {
    Clear(x, y, Object);
    // A door cell may have no ground of its own, so 0 is replaced once the door is gone; other
    // ground is kept.
    if (GetGround(x, y) == 0) {
        Set(x, y, Ground, 2);
    }
}

void TTileMap::OpenLockedDoor(int x, int y) {
    Clear(x, y, Object);
    Set(x, y, Ground, 4);
}

// Returns 0 for a refused fresh push, 2 if the block lands on ice, 3 on an ice bend and otherwise
// 1. With isContinue set, a blocked step also gives 1, the same answer as coming to rest.
int TTileMap::PushBlock(int x, int y, int dir, bool isContinue) {
    if (!CanPushBlock(x, y, dir)) {
        return isContinue ? 1 : 0;
    }
    Clear(x, y, Top);
    const int x2 = x + DirX(dir);
    const int y2 = y + DirY(dir);
    if (IsDeepWater(x2, y2)) {
        SinkBlock(x2, y2);
        return 1;
    }
    PlaceBlock(x2, y2);
    if (!isContinue) {
        if (auto* s = GameSounds()) {
            s->PlayPushObject(x2, y2);
        }
    }
    if (!CurrentLevel) {
        return IsIce(x2, y2) ? 2 : IsIceBend(x2, y2) ? 3 : 1;
    }
    // Must come after the block is both cleared and placed, since either cell may open or stop a
    // beam.
    CurrentLevel->GetLasers().RecomputeBeams();
    TSlideManager& sliders = CurrentLevel->GetSliders();
    // A fresh push replaces a slide begun from the old cell, so that one is stopped before a new
    // one may start.
    if (!isContinue) {
        sliders.StopBlockSlide(x, y);
    }
    if (IsIce(x2, y2)) {
        if (!isContinue) {
            sliders.StartBlockSlide(x2, y2, dir);
        }
        return 2;
    }
    if (!IsIceBend(x2, y2)) {
        return 1;
    }
    // A continued step only reports the bend; starting a slide here is left to fresh pushes.
    if (isContinue) {
        return 3;
    }
    // The block leaves the bend in a new direction, so the slide starts with the turned one, not
    // with dir.
    sliders.StartBlockSlide(x2, y2, TSlideManager::BendTurn(*this, x2, y2, dir));
    return 3;
}

int TTileMap::PushBomb(int x, int y, int dir, bool isContinue) {
    if (!CanPushBomb(x, y, dir)) {
        return isContinue ? 1 : 0;
    }
    if (!isContinue) {
        if (auto* s = GameSounds()) {
            s->PlayPushObject(x, y);
        }
    }
    if (!CurrentLevel) {
        return isContinue ? 0 : 1;
    }
    // MoveBomb's own result matters only to a continued step; a fresh push that was allowed
    // reports 1 whatever it returns.
    const int r = CurrentLevel->GetBombs().MoveBomb(x, y, dir, isContinue);
    return isContinue ? r : 1;
}

// Follows the same return rule as PushBomb: a blocked step gives 0 for a fresh push and 1 for a
// continued one.
int TTileMap::PushLaser(int x, int y, int dir, bool isContinue) {
    if (!CanPushLaser(x, y, dir)) {
        return isContinue ? 1 : 0;
    }
    if (!isContinue) {
        if (auto* s = GameSounds()) {
            s->PlayPushObject(x, y);
        }
    }
    if (!CurrentLevel) {
        return isContinue ? 0 : 1;
    }
    const int r = CurrentLevel->GetLasers().MoveLaser(x, y, dir, isContinue);
    return isContinue ? r : 1;
}
