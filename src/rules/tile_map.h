#pragma once
// The board of one level: three byte layers per cell (0 ground, 1 object, 2 top), the
// names of every cell code. What needs more than the map (pushing, the entry rule) is the
// level's.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rules/tile_codes.h"

class TTileMap {
  public:
    // The values are used as plane numbers when Get computes an index, so renumbering them changes
    // which bytes a layer refers to.
    enum Layer { Ground = 0, Object = 1, Top = 2 };

    int GetWidth() const { return width; }
    void SetWidth(int n);
    int GetHeight() const { return height; }
    void SetHeight(int n);
    int GetLayers() const { return layers; }
    void SetLayers(int n);
    void ResizeStore();
    // Writing through the store is a change of the map like any other.
    std::vector<uint8_t>& GetStore() {
        ++version;
        return store;
    }
    const std::vector<uint8_t>& GetStore() const { return store; }

    // Outside the store a read gives 0 and a write is ignored, whatever the sizes say.
    int Get(int x, int y, int layer) const {
        if (!InBounds(x, y) || layer < 0 || layer >= layers) {
            return 0;
        }
        // Cells lie row by row, one whole layer after another. On a map 10 wide and 8 high, cell
        // (3, 2) of layer 1 is at 3 + 10 * (2 + 1 * 8) = 103.
        const size_t index = static_cast<size_t>(x) +
                             static_cast<size_t>(width) * (y + static_cast<size_t>(layer) * height);
        // The sizes and the vector are separate fields, so an index inside the sizes can still lie
        // past the end of the bytes.
        return index < store.size() ? store[index] : 0;
    }
    void Set(int x, int y, int layer, int code);
    // Code 0 is also what Get returns outside the map, so a cleared cell and a missing one read
    // alike.
    void Clear(int x, int y, int layer) { Set(x, y, layer, 0); }

    bool IsLaser(int x, int y) const;
    bool IsFire(int x, int y) const { return GetTop(x, y) == tiles::top::Fire; }
    bool IsKey(int x, int y) const;
    bool IsDeepWater(int x, int y) const;
    bool IsHint(int x, int y) const { return GetObject(x, y) == tiles::object::Hint; }
    bool IsIce(int x, int y) const { return GetGround(x, y) == tiles::ground::Ice; }
    bool IsWall(int x, int y) const;
    bool IsBlock(int x, int y) const { return GetTop(x, y) == tiles::top::Block; }
    bool IsIceBend(int x, int y) const;
    // Asked by every fire robot at every pass: in the header, so it costs no call.
    bool IsFlammable(int x, int y) const {
        using namespace tiles::object;
        const int o = GetObject(x, y);
        return o == Crate || o == Hay || o == Barrel;
    }
    bool IsExit(int x, int y) const { return GetObject(x, y) == tiles::object::Exit; }
    bool IsBurnableGround(int x, int y) const { return GetGround(x, y) == tiles::ground::Burnable; }
    bool IsBomb(int x, int y) const { return GetTop(x, y) == tiles::top::Bomb; }
    bool IsSwitchOn(int x, int y) const { return GetGround(x, y) == tiles::ground::SwitchOn; }
    bool IsWaterFilled(int x, int y) const;
    bool IsDoor(int x, int y) const;
    bool IsDoorClosed(int x, int y) const { return GetObject(x, y) == tiles::object::Door; }
    bool IsLockedDoor(int x, int y) const;
    bool IsSavePoint(int x, int y) const { return GetObject(x, y) == tiles::object::SavePoint; }
    int GetTop(int x, int y) const { return Get(x, y, Top); }
    int GetGround(int x, int y) const { return Get(x, y, Ground); }
    int GetObject(int x, int y) const { return Get(x, y, Object); }
    bool IsSolidObject(int x, int y) const;
    bool IsPushable(int x, int y) const;
    bool StopsBeam(int x, int y) const;
    bool InBounds(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }

    void PlaceFire(int x, int y) { Set(x, y, Top, tiles::top::Fire); }
    void PlaceWater(int x, int y) { Set(x, y, Ground, tiles::ground::Water); }
    void PlaceIce(int x, int y) { Set(x, y, Ground, tiles::ground::Ice); }
    void PlaceWreck(int x, int y) { Set(x, y, Object, tiles::object::Wreck); }
    void PlacePlainFloor(int x, int y) { Set(x, y, Ground, tiles::ground::Floor); }
    void PlaceBlock(int x, int y) { Set(x, y, Top, tiles::top::Block); }
    void PlaceBomb(int x, int y) { Set(x, y, Top, tiles::top::Bomb); }
    void SetTop(int x, int y, int code) { Set(x, y, Top, code); }
    void OpenDoor(int x, int y) { Set(x, y, Object, tiles::object::DoorOpen); }
    void CloseDoor(int x, int y) { Set(x, y, Object, tiles::object::Door); }
    void RemoveLaserCode(int x, int y) { Clear(x, y, Top); }
    void RemoveFireCode(int x, int y) { Clear(x, y, Top); }
    void RemoveBlockCode(int x, int y) { Clear(x, y, Top); }
    void RemoveBombCode(int x, int y) { Clear(x, y, Top); }
    void RemoveWall(int x, int y) { Clear(x, y, Object); }
    void RemoveKey(int x, int y) { Clear(x, y, Object); }
    void RemoveFlammable(int x, int y) { Clear(x, y, Object); }
    void DestroyDoor(int x, int y);
    void OpenLockedDoor(int x, int y);

    // Counts the changes of the map (any cell, or its sizes): a question answered for a
    // version of the map holds for as long as the version stays. Not part of the state: a
    // copy keeps the count of the map it copied, and equal maps may count differently.
    uint64_t GetVersion() const { return version; }

  private:
    int width = 0;
    int height = 0;
    int layers = 0;
    std::vector<uint8_t> store;
    uint64_t version = 0;
};
