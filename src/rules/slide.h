/*
 * Holds what a slide needs between steps: its kind, its heading, the time of its last step and
 * what moves, kept as a shared bomb or laser or as a bare block cell.
 */
#pragma once
// One object sliding over ice: the player, a bomb, a laser or a block.
#include <cstdint>
#include <memory>

#include "rules/direction.h"

class TBomb;
class TLaser;
class TLevel;

class TSlide {
  public:
    enum Kind { Player = 1, Bomb = 3, Laser = 4, Block = 5 };

    int GetKind() const { return kind; }
    void SetKind(int v) { kind = v; }
    const std::shared_ptr<TBomb>& GetBomb() const { return bomb; }
    void SetBomb(std::shared_ptr<TBomb> b) { bomb = std::move(b); }
    const std::shared_ptr<TLaser>& GetLaser() const { return laser; }
    void SetLaser(std::shared_ptr<TLaser> l) { laser = std::move(l); }
    TDirection GetDirection() const { return direction; }
    void SetDirection(TDirection v) { direction = v; }
    int GetBlockColumn() const { return blockColumn; }
    int GetBlockRow() const { return blockRow; }
    void SetBlockCell(int c, int r) { blockColumn = c, blockRow = r; }
    int64_t GetLastStep() const { return lastStep; }

    void Update(TLevel& level);
    void Step(TLevel& level);

  private:
    TDirection direction = TDirection::None;
    // Zero matches no Kind: Step ends such a slide.
    int kind = 0;
    std::shared_ptr<TBomb> bomb;
    std::shared_ptr<TLaser> laser;
    // Zero until the first Update stamps it.
    int64_t lastStep = 0;
    // The block's current cell, moved on by Step; the other kinds do not use it there.
    int blockColumn = 0;
    int blockRow = 0;
};
