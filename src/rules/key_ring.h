#pragma once
// The player's four key slots. Key k (16..19) opens locked door k + 114.
#include <array>

class TLevel;

class TKeyRing {
  public:
    void PickUp(TLevel& level, int x, int y);
    bool HasKey(int code) const;
    bool TryUnlock(TLevel& level, int x, int y);
    void UseKey(int code);
    void Clear() { keys.fill(0); }
    int GetKey(int slot) const { return keys[slot]; }

    template <class W>
    void WriteState(W& out) const {
        out(keys[0], keys[1], keys[2], keys[3]);
    }

  private:
    std::array<int, 4> keys{};
};
