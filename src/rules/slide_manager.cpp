/*
 * Keeps the list of running slides, and starts, finds and ends them. A new slide joins the list
 * with no step time, Update lets each one step itself, and slides end through StopSlide, which
 * also clears the player's sliding flag. The bend rules read only the map and number directions 1
 * up, 2 right, 3 down, 4 left.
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
    // The match is by identity, not content: the item at index 2 of the old list becomes the one
    // at index 2 of the new, so both lists must be in the same order.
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
    // The copied slides still point at the old level's objects; left so, the snapshot would take
    // its positions from the live bombs and lasers.
    for (const auto& slide : copy.slides) {
        slide->SetBomb(Counterpart(slide->GetBomb(), oldBombs, newBombs));
        slide->SetLaser(Counterpart(slide->GetLaser(), oldLasers, newLasers));
    }
    return copy;
}

void TSlideManager::StopSlide(TLevel& level, const TSlide& slide) {
    if (slide.GetKind() == TSlide::Player) {
        TLevelEvent e;
        e.kind = TLevelEvent::PlayerSlideEnded;
        level.Emit(e);
        level.GetPlayer().SetSliding(0);
    }
    // Removal comes last: the list may hold the last reference to the slide, whose kind is needed
    // above.
    slides.Remove(&slide);
}

// True when a mover heading in this direction meets a closed side. Code 12 turns movers going down
// or left, so up (1) and right (2) are blocked; on each bend the two blocked directions are those
// for which BendTurn gives 0.
bool TSlideManager::BendBlocks(const TTileMap& map, int column, int row, int direction) {
    switch (map.GetGround(column, row)) {
        case 12:
            return direction == 1 || direction == 2;
        case 13:
            return direction == 1 || direction == 4;
        case 14:
            return direction == 2 || direction == 3;
        case 15:
            return direction == 3 || direction == 4;
        default:
            return false;
    }
}

int TSlideManager::BendTurn(const TTileMap& map, int column, int row, int direction) {
    // Rows: bend codes 12..15; columns: the direction of entry 1..4.
    static const int turns[4][5] = {
        {0, 0, 0, 2, 1},  // 12: down -> right, left -> up
        {0, 0, 1, 4, 0},  // 13: right -> up, down -> left
        {0, 2, 0, 0, 3},  // 14: up -> right, left -> down
        {0, 4, 3, 0, 0},  // 15: up -> left, right -> down
    };
    const int code = map.GetGround(column, row);
    // Keeps both table indexes in range; 0 means no turn.
    if (code < 12 || code > 15 || direction < 1 || direction > 4) {
        return 0;
    }
    return turns[code - 12][direction];
}

void TSlideManager::StartPlayerSlide(TPlayer& player, int direction) {
    auto slide = std::make_shared<TSlide>();
    slide->SetKind(TSlide::Player);
    slide->SetDirection(direction);
    slides.Append(slide);
    player.SetSliding(1);
}

void TSlideManager::StartBombSlide(const std::shared_ptr<TBomb>& bomb, int direction) {
    auto slide = std::make_shared<TSlide>();
    slide->SetKind(TSlide::Bomb);
    slide->SetDirection(direction);
    slide->SetBomb(bomb);
    slides.Append(slide);
}

void TSlideManager::StartLaserSlide(const std::shared_ptr<TLaser>& laser, int direction) {
    auto slide = std::make_shared<TSlide>();
    slide->SetKind(TSlide::Laser);
    slide->SetDirection(direction);
    slide->SetLaser(laser);
    slides.Append(slide);
}

void TSlideManager::StartBlockSlide(int column, int row, int direction) {
    auto slide = std::make_shared<TSlide>();
    slide->SetKind(TSlide::Block);
    slide->SetDirection(direction);
    slide->SetBlockCell(column, row);
    slides.Append(slide);
}

template <class P>
void TSlideManager::StopFirst(TLevel& level, P&& pred) {
    // Ends one slide at most; finding none is no error.
    if (auto slide = slides.FindFirst(pred)) {
        StopSlide(level, *slide);
    }
}

void TSlideManager::StopPlayerSlide(TLevel& level) {
    StopFirst(level, [](const TSlide& s) { return s.GetKind() == TSlide::Player; });
}

void TSlideManager::StopLaserSlide(TLevel& level, const std::shared_ptr<TLaser>& laser) {
    StopFirst(level, [&laser](const TSlide& s) {
        return s.GetKind() == TSlide::Laser && s.GetLaser() == laser;
    });
}

void TSlideManager::StopBombSlide(TLevel& level, const std::shared_ptr<TBomb>& bomb) {
    StopFirst(level, [&bomb](const TSlide& s) {
        return s.GetKind() == TSlide::Bomb && s.GetBomb() == bomb;
    });
}

// The cell is the one the slide has reached, not where it began: after a step right from (5, 3),
// only (6, 3) finds it. While PushBlock is still running, the old cell is the one that matches.
void TSlideManager::StopBlockSlide(TLevel& level, int column, int row) {
    StopFirst(level, [column, row](const TSlide& s) {
        return s.GetKind() == TSlide::Block && s.GetBlockColumn() == column &&
               s.GetBlockRow() == row;
    });
}

// A slide that ends during its step leaves this list in the middle of the walk, so ForEach has to
// allow removal.
void TSlideManager::Update(TLevel& level) {
    slides.ForEach([&level](const std::shared_ptr<TSlide>& slide) { slide->Update(level); });
}
