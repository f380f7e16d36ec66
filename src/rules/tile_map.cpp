#include "rules/tile_map.h"

#include <cstddef>


namespace {

// The questions robots, pushes and beams ask of every cell they meet, answered by one table
// look-up per layer instead of a chain of range tests: they are asked millions of times a
// minute on a busy board. Code 0 (also what a read outside the board gives) answers no.
struct TCodeTables {
    bool solidObject[256] = {};
    bool pushableTop[256] = {};
    bool beamStopObject[256] = {};
    bool beamStopTop[256] = {};
};

constexpr bool IsWallCode(int o) {
    return (o >= 1 && o <= 8) || o == 20 || o == 21 || (o >= 27 && o <= 56);
}
constexpr bool IsFlammableCode(int o) {
    return o == 13 || o == 22 || o == 23;
}
constexpr bool IsLockedDoorCode(int o) {
    return o >= 130 && o <= 133;
}
constexpr bool IsLaserCode(int t) {
    return (t >= 1 && t <= 4) || (t >= 11 && t <= 14);
}

constexpr TCodeTables MakeCodeTables() {
    TCodeTables t;
    for (int c = 0; c < 256; ++c) {
        const auto i = static_cast<size_t>(c);
        t.solidObject[i] = IsFlammableCode(c) || IsWallCode(c) || IsLockedDoorCode(c) || c == 10;
        t.pushableTop[i] = c == 5 || c == 6 || IsLaserCode(c);
        t.beamStopObject[i] = IsWallCode(c) || c == 10 || IsLockedDoorCode(c);
        t.beamStopTop[i] = IsLaserCode(c) || c == 5;
    }
    return t;
}

constexpr TCodeTables kCodes = MakeCodeTables();
}  // namespace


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
    ++version;
}

void TTileMap::Set(int x, int y, int layer, int code) {
    if (!InBounds(x, y) || layer < 0 || layer >= layers) {
        return;
    }
    const size_t index = static_cast<size_t>(x) +
                         static_cast<size_t>(width) * (y + static_cast<size_t>(layer) * height);
    if (index < store.size() && store[index] != static_cast<uint8_t>(code & 0xFF)) {
        store[index] = static_cast<uint8_t>(code & 0xFF);
        ++version;
    }
}

bool TTileMap::IsLaser(int x, int y) const {
    return IsLaserCode(GetTop(x, y));
}
bool TTileMap::IsKey(int x, int y) const {
    const int o = GetObject(x, y);
    return o >= 16 && o <= 19;
}
bool TTileMap::IsDeepWater(int x, int y) const {
    return GetGround(x, y) == 129 && !IsWaterFilled(x, y);
}
bool TTileMap::IsWall(int x, int y) const {
    return IsWallCode(GetObject(x, y));
}
bool TTileMap::IsIceBend(int x, int y) const {
    const int g = GetGround(x, y);
    return g >= 12 && g <= 15;
}
bool TTileMap::IsFlammable(int x, int y) const {
    return IsFlammableCode(GetObject(x, y));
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
    return IsLockedDoorCode(GetObject(x, y));
}
// A flammable object, a wall, a locked door or a closed door.
bool TTileMap::IsSolidObject(int x, int y) const {
    return kCodes.solidObject[static_cast<size_t>(GetObject(x, y))];
}
// A block, a bomb or a laser.
bool TTileMap::IsPushable(int x, int y) const {
    return kCodes.pushableTop[static_cast<size_t>(GetTop(x, y))];
}
// A wall, a closed or locked door, a laser or a block.
bool TTileMap::StopsBeam(int x, int y) const {
    return kCodes.beamStopObject[static_cast<size_t>(GetObject(x, y))] ||
           kCodes.beamStopTop[static_cast<size_t>(GetTop(x, y))];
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

