#pragma once
// The wall a wall-laying robot leaves behind: the last three cells it entered, and the
// pieces that join them into one connected line.
#include <array>

class TWallTrail {
  public:
    void Visit(int x, int y);
    void Remember(int x, int y);
    void Forget();
    int RememberedCount() const;
    int ChoosePiece();
    int ShapeTrail();
    int MoveSymbol(int a, int b) const;
    void PlacePiece(int x, int y, int piece);

  private:
    std::array<int, 3> trailX{};
    std::array<int, 3> trailY{};
};
