#pragma once
// Everything sliding on ice, one cell per step, and the two ice-bend rules every mover
// uses (which sides of a bend are closed, and which way a bend turns a mover).
#include <memory>

#include "rules/bomb.h"
#include "rules/laser.h"
#include "rules/object_list.h"
#include "rules/slide.h"

class TTileMap;
class TLevel;
class TPlayer;

class TSlideManager {
  public:
    TSlideManager() = default;
    TSlideManager(TSlideManager&&) = default;
    TSlideManager& operator=(TSlideManager&&) = default;
    // A copy for a snapshot whose slides hold the snapshot's own bombs and lasers: each
    // object of the old lists is replaced by the one at the same place in the new lists.
    TSlideManager Clone(const TObjectList<TBomb>& oldBombs, const TObjectList<TBomb>& newBombs,
                        const TObjectList<TLaser>& oldLasers,
                        const TObjectList<TLaser>& newLasers) const;

    int GetStepInterval() const { return stepInterval; }
    void StopSlide(TLevel& level, const TSlide& slide);
    static bool BendBlocks(const TTileMap& map, int column, int row, TDirection direction);
    static TDirection BendTurn(const TTileMap& map, int column, int row, TDirection direction);
    void StartPlayerSlide(TPlayer& player, TDirection direction);
    void StartBombSlide(const std::shared_ptr<TBomb>& bomb, TDirection direction);
    void StartLaserSlide(const std::shared_ptr<TLaser>& laser, TDirection direction);
    void StartBlockSlide(int column, int row, TDirection direction);
    void StopPlayerSlide(TLevel& level);
    void StopLaserSlide(TLevel& level, const std::shared_ptr<TLaser>& laser);
    void StopBombSlide(TLevel& level, const std::shared_ptr<TBomb>& bomb);
    void StopBlockSlide(TLevel& level, int column, int row);
    void Update(TLevel& level);

    const TObjectList<TSlide>& GetList() const { return slides; }

    template <class W>
    void WriteState(W& out) const {
        out(static_cast<int32_t>(slides.Size()));
        for (const auto& s : slides) {
            out(s->GetKind(), DirectionNumber(s->GetDirection()), s->GetLastStep(),
                s->GetBlockColumn(), s->GetBlockRow(), s->GetBomb() != nullptr,
                s->GetLaser() != nullptr);
            if (s->GetBomb()) {
                s->GetBomb()->WriteState(out);
            }
            if (s->GetLaser()) {
                s->GetLaser()->WriteState(out);
            }
        }
    }

  private:
    template <class P>
    void StopFirst(TLevel& level, P&& pred);

    int stepInterval = 175;
    TObjectList<TSlide> slides;
};
