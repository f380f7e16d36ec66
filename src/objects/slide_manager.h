#pragma once
// Everything sliding on ice, one cell per step, and the two ice-bend rules every mover
// uses (which sides of a bend are closed, and which way a bend turns a mover).
#include <memory>

#include "objects/slide.h"
#include "world/object_list.h"

class TTileMap;

class TSlideManager {
  public:
    int GetStepInterval() const { return stepInterval; }
    void StopSlide(const TSlide& slide);
    // The bend rules on a given map, and on the current level's map.
    static bool BendBlocks(const TTileMap& map, int column, int row, int direction);
    static int BendTurn(const TTileMap& map, int column, int row, int direction);
    static bool BendBlocks(int column, int row, int direction);
    static int BendTurn(int column, int row, int direction);
    void StartPlayerSlide(int direction);
    void StartBombSlide(const std::shared_ptr<TBomb>& bomb, int direction);
    void StartLaserSlide(const std::shared_ptr<TLaser>& laser, int direction);
    void StartBlockSlide(int column, int row, int direction);
    void StopPlayerSlide();
    void StopLaserSlide(const std::shared_ptr<TLaser>& laser);
    void StopBombSlide(const std::shared_ptr<TBomb>& bomb);
    void StopBlockSlide(int column, int row);
    void Update();

    const TObjectList<TSlide>& GetList() const { return slides; }

  private:
    template <class P>
    void StopFirst(P&& pred);

    int stepInterval = 175;
    TObjectList<TSlide> slides;
};
