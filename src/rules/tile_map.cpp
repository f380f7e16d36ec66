#include "rules/tile_map.h"

#include <cstddef>


namespace {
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

void TTileMap::ResizeStore() {
    const int64_t size =
        width > 0 && height > 0 && layers > 0 ? static_cast<int64_t>(width) * height * layers : 0;
    store.resize(static_cast<size_t>(size), 0);
}

int TTileMap::Get(int x, int y, int layer) const {
    if (!InBounds(x, y) || layer < 0 || layer >= layers) {
        return 0;
    }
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
bool TTileMap::StopsBeam(int x, int y) const {
    return IsWall(x, y) || IsLaser(x, y) || IsBlock(x, y) || IsDoorClosed(x, y) ||
           IsLockedDoor(x, y);
}

void TTileMap::DestroyDoor(int x, int y) {
    Clear(x, y, Object);
    if (GetGround(x, y) == 0) {
        Set(x, y, Ground, 2);
    }
}

void TTileMap::OpenLockedDoor(int x, int y) {
    Clear(x, y, Object);
    Set(x, y, Ground, 4);
}

