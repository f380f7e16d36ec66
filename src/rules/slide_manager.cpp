/*
 * Keeps the list of running slides and answers how ice bends treat a mover. The start methods
 * append a slide, Update lets each one step when it is due, and every stop goes through StopSlide,
 * whether Step asks for it or a caller names the object. A player's slide also sets a sliding flag
 * on the player, which must be raised and cleared together with the list entry.
 */
#include "rules/slide_manager.h"

#include "rules/level.h"

namespace {
// The object at the same place of the new list as `item` has in the old one; an object no
// longer in its list (a laser blown up while it slid) gets a copy of its own.
template <class T>
std::shared_ptr<T> Counterpart(const std::shared_ptr<T>& item, const TObjectList<T>& oldList,
                               const TObjectList<T>& newList) {
    if (!item) {
        return nullptr;
    }
    // Matches by index, so both lists must hold their objects in the same order.
    for (size_t i = 0; i < oldList.Size() && i < newList.Size(); ++i) {
        if (oldList[i] == item) {
            return newList[i];
        }
    }
    return std::make_shared<T>(*item);
}
}  // namespace

TSlideManager TSlideManager::Clone(const TObjectList<TBomb>& oldBombs,
                                   const TObjectList<TBomb>& newBombs,
                                   const TObjectList<TLaser>& oldLasers,
                                   const TObjectList<TLaser>& newLasers) const {
    TSlideManager copy;
    copy.stepInterval = stepInterval;
    copy.slides = slides.Clone();
    // Until this loop has run, the copied slides still point at the old bombs and lasers. It
    // relies on the list's Clone having made new slides: otherwise the setters would redirect the
    // live ones.
    for (const auto& slide : copy.slides) {
        slide->SetBomb(Counterpart(slide->GetBomb(), oldBombs, newBombs));
        slide->SetLaser(Counterpart(slide->GetLaser(), oldLasers, newLasers));
    }
    return copy;
}

void TSlideManager::StopSlide(TLevel& level, const TSlide& slide) {
    // Undoes the SetSliding(1) of StartPlayerSlide; the other kinds need only leave the list.
    if (slide.GetKind() == TSlide::Player) {
        TLevelEvent e;
        e.kind = TLevelEvent::PlayerSlideEnded;
        level.Emit(e);
        level.GetPlayer().SetSliding(0);
    }
    // Removal goes by address, so the caller must pass the listed slide itself, not a copy.
    slides.Remove(&slide);
}

// The direction is the way the mover travels, not the side it comes from: going up onto
// BendUpRight means entering from below, which is closed. The two directions blocked for each bend
// are the two for which BendTurn gives None, so the two must be changed together.
bool TSlideManager::BendBlocks(const TTileMap& map, int column, int row, TDirection direction) {
    using D = TDirection;
    switch (map.GetGround(column, row)) {
        case tiles::ground::BendUpRight:
            return direction == D::Up || direction == D::Right;
        case tiles::ground::BendLeftUp:
            return direction == D::Up || direction == D::Left;
        case tiles::ground::BendDownRight:
            return direction == D::Right || direction == D::Down;
        case tiles::ground::BendDownLeft:
            return direction == D::Down || direction == D::Left;
        default:
            return false;
    }
}

TDirection TSlideManager::BendTurn(const TTileMap& map, int column, int row, TDirection direction) {
    using D = TDirection;
    // Rows: bend codes 12..15; columns: the direction of entry, in the directions' order.
    static const TDirection turns[4][5] = {
        {D::None, D::None, D::None, D::Right, D::Up},    // 12: down -> right, left -> up
        {D::None, D::None, D::Up, D::Left, D::None},     // 13: right -> up, down -> left
        {D::None, D::Right, D::None, D::None, D::Down},  // 14: up -> right, left -> down
        {D::None, D::Left, D::Down, D::None, D::None},   // 15: up -> left, right -> down
    };
    const int code = map.GetGround(column, row);
    // Must come before the lookup: any other ground code would index outside the table.
    if (code < tiles::ground::FirstBend || code > tiles::ground::LastBend || direction == D::None) {
        return D::None;
    }
    // Going right onto code 13 reads row 1, column 2, and gives up.
    return turns[code - tiles::ground::FirstBend][DirectionNumber(direction)];
}

void TSlideManager::StartPlayerSlide(TPlayer& player, TDirection direction) {
    auto slide = std::make_shared<TSlide>();
    slide->SetKind(TSlide::Player);
    slide->SetDirection(direction);
    // Nothing here looks for a slide already running, and StopFirst ends just one.
    slides.Append(slide);
    player.SetSliding(1);
}

void TSlideManager::StartBombSlide(const std::shared_ptr<TBomb>& bomb, TDirection direction) {
    auto slide = std::make_shared<TSlide>();
    slide->SetKind(TSlide::Bomb);
    slide->SetDirection(direction);
    slide->SetBomb(bomb);
    slides.Append(slide);
}

void TSlideManager::StartLaserSlide(const std::shared_ptr<TLaser>& laser, TDirection direction) {
    auto slide = std::make_shared<TSlide>();
    slide->SetKind(TSlide::Laser);
    slide->SetDirection(direction);
    slide->SetLaser(laser);
    slides.Append(slide);
}

void TSlideManager::StartBlockSlide(int column, int row, TDirection direction) {
    auto slide = std::make_shared<TSlide>();
    slide->SetKind(TSlide::Block);
    slide->SetDirection(direction);
    slide->SetBlockCell(column, row);
    slides.Append(slide);
}

// Ends the first slide that matches and does nothing when none does, so callers need not ask first
// whether the object is sliding.
template <class P>
void TSlideManager::StopFirst(TLevel& level, P&& pred) {
    if (auto slide = slides.FindFirst(pred)) {
        StopSlide(level, *slide);
    }
}

void TSlideManager::StopPlayerSlide(TLevel& level) {
    StopFirst(level, [](const TSlide& s) { return s.GetKind() == TSlide::Player; });
}

void TSlideManager::StopLaserSlide(TLevel& level, const std::shared_ptr<TLaser>& laser) {
    StopFirst(level, [&laser](const TSlide& s) {
        // Compares the object, not its cell, so the match holds however far the laser has slid.
        return s.GetKind() == TSlide::Laser && s.GetLaser() == laser;
    });
}

void TSlideManager::StopBombSlide(TLevel& level, const std::shared_ptr<TBomb>& bomb) {
    StopFirst(level, [&bomb](const TSlide& s) {
        return s.GetKind() == TSlide::Bomb && s.GetBomb() == bomb;
    });
}

// Needs the block's present cell: one started at column 4 going right is found at column 5 after
// its first step.
void TSlideManager::StopBlockSlide(TLevel& level, int column, int row) {
    StopFirst(level, [column, row](const TSlide& s) {
        return s.GetKind() == TSlide::Block && s.GetBlockColumn() == column &&
               s.GetBlockRow() == row;
    });
}

void TSlideManager::Update(TLevel& level) {
    // A slide can remove itself during this walk, through Step and StopSlide, so the walk has to
    // bear changes to the list.
    slides.ForEach([&level](const std::shared_ptr<TSlide>& slide) { slide->Update(level); });
}
