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
    using namespace tiles::object;
    return o == Crate || o == Hay || o == Barrel;
}
constexpr bool IsLockedDoorCode(int o) {
    return o >= tiles::object::LockRed && o <= tiles::object::LockYellow;
}
constexpr bool IsLaserCode(int t) {
    return tiles::top::IsLaser(t);
}

constexpr TCodeTables MakeCodeTables() {
    TCodeTables t;
    for (int c = 0; c < 256; ++c) {
        const auto i = static_cast<size_t>(c);
        const bool door = c == tiles::object::Door;
        t.solidObject[i] = IsFlammableCode(c) || IsWallCode(c) || IsLockedDoorCode(c) || door;
        t.pushableTop[i] = c == tiles::top::Block || c == tiles::top::Bomb || IsLaserCode(c);
        t.beamStopObject[i] = IsWallCode(c) || door || IsLockedDoorCode(c);
        t.beamStopTop[i] = IsLaserCode(c) || c == tiles::top::Block;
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
    return o >= tiles::object::KeyRed && o <= tiles::object::KeyYellow;
}
bool TTileMap::IsDeepWater(int x, int y) const {
    return GetGround(x, y) == tiles::ground::Water && !IsWaterFilled(x, y);
}
bool TTileMap::IsWall(int x, int y) const {
    return IsWallCode(GetObject(x, y));
}
bool TTileMap::IsIceBend(int x, int y) const {
    const int g = GetGround(x, y);
    return g >= tiles::ground::FirstBend && g <= tiles::ground::LastBend;
}
bool TTileMap::IsWaterFilled(int x, int y) const {
    using namespace tiles::object;
    const int o = GetObject(x, y);
    return o == Wreck || o == SunkBlock || o == Bridge || o == BridgeAlong;
}
bool TTileMap::IsDoor(int x, int y) const {
    const int o = GetObject(x, y);
    return o == tiles::object::DoorOpen || o == tiles::object::Door;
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
    if (GetGround(x, y) == tiles::ground::Empty) {
        Set(x, y, Ground, tiles::ground::Floor);
    }
}

void TTileMap::OpenLockedDoor(int x, int y) {
    Clear(x, y, Object);
    Set(x, y, Ground, tiles::ground::Doorway);
}

