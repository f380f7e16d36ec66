#pragma once
// The player's four key slots. Key k (16..19) opens locked door k + 114.
#include <array>

class TKeyRing {
  public:
    void DrawKeys() const;
    void DrawKey(int slot, int code) const;
    void PickUp(int x, int y);
    bool HasKey(int code) const;
    bool TryUnlock(int x, int y);
    void UseKey(int code);
    void Clear() { keys.fill(0); }
    int GetKey(int slot) const { return keys[slot]; }

  private:
    std::array<int, 4> keys{};
};
