#pragma once
// The wall a wall-laying robot leaves behind: the last three cells it entered, and the
// pieces that join them into one connected line.
#include <array>

class TTileMap;

class TWallTrail {
  public:
    void Visit(TTileMap& map, int x, int y);
    void Remember(int x, int y);
    void Forget();
    int RememberedCount() const;
    int ChoosePiece(TTileMap& map);
    int ShapeTrail(TTileMap& map);
    int MoveSymbol(int a, int b) const;
    static void PlacePiece(TTileMap& map, int x, int y, int piece);

    template <class W>
    void WriteState(W& out) const {
        for (int i = 0; i < 3; ++i) {
            out(trailX[i], trailY[i]);
        }
    }

  private:
    std::array<int, 3> trailX{};
    std::array<int, 3> trailY{};
};
