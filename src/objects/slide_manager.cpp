/*
 * Holds the list of running slides and the rules for ice bends. Start methods append a slide that
 * names what moves, Update lets each slide take its own step, and Stop methods find the first
 * matching slide and end it through StopSlide. Directions are 1 up, 2 right, 3 down and 4 left.
 * The bend rules keep no state and can be used without a manager.
 */
#include "objects/slide_manager.h"

#include "platform/input.h"
#include "world/level.h"

void TSlideManager::StopSlide(const TSlide& slide) {
    // Only a player slide has a flag outside the list. It is set by StartPlayerSlide and cleared
    // here, so removing such a slide by another route would leave the player marked as sliding.
    if (slide.GetKind() == TSlide::Player) {
        platform::FlushKeys();
        if (CurrentLevel) {
            CurrentLevel->GetPlayer().SetSliding(0);
        }
    }
    slides.Remove(&slide);
}

// True for the two directions of travel that a bend does not let in. Ground 12, for example, stops
// a mover going up or right, while one going down or left enters and is turned by BendTurn. The
// two methods must stay complementary: each direction blocked here has a 0 in the turn table.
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
    // Guards the table index and makes 0 the answer for ground that is no bend; a closed side also
    // gives 0.
    if (code < 12 || code > 15 || direction < 1 || direction > 4) {
        return 0;
    }
    // Ground 14 entered going up reads row 2, column 1 and gives 2, so the mover leaves to the
    // right.
    return turns[code - 12][direction];
}

bool TSlideManager::BendBlocks(int column, int row, int direction) {
    return BendBlocks(CurrentLevel->GetMap(), column, row, direction);
}

int TSlideManager::BendTurn(int column, int row, int direction) {
    return BendTurn(CurrentLevel->GetMap(), column, row, direction);
}

// Does not look for a slide already running; a second call adds a second entry, and
// StopPlayerSlide ends one per call.
void TSlideManager::StartPlayerSlide(int direction) {
    auto slide = std::make_shared<TSlide>();
    slide->SetKind(TSlide::Player);
    slide->SetDirection(direction);
    slides.Append(slide);
    CurrentLevel->GetPlayer().SetSliding(1);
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
    // A block is known by its cell alone, so StopBlockSlide must be given the cell the slide
    // records at that moment.
    slide->SetBlockCell(column, row);
    slides.Append(slide);
}

template <class P>
void TSlideManager::StopFirst(P&& pred) {
    // The local pointer keeps the slide alive while StopSlide takes it off the list. No match
    // means nothing to do.
    if (auto slide = slides.FindFirst(pred)) {
        StopSlide(*slide);
    }
}

void TSlideManager::StopPlayerSlide() {
    StopFirst([](const TSlide& s) { return s.GetKind() == TSlide::Player; });
}

void TSlideManager::StopLaserSlide(const std::shared_ptr<TLaser>& laser) {
    StopFirst([&laser](const TSlide& s) {
        // The kind is tested first, so a null laser cannot match a slide of another kind.
        return s.GetKind() == TSlide::Laser && s.GetLaser() == laser;
    });
}

void TSlideManager::StopBombSlide(const std::shared_ptr<TBomb>& bomb) {
    StopFirst(
        [&bomb](const TSlide& s) { return s.GetKind() == TSlide::Bomb && s.GetBomb() == bomb; });
}

void TSlideManager::StopBlockSlide(int column, int row) {
    StopFirst([column, row](const TSlide& s) {
        return s.GetKind() == TSlide::Block && s.GetBlockColumn() == column &&
               s.GetBlockRow() == row;
    });
}

void TSlideManager::Update() {
    slides.ForEach([](const std::shared_ptr<TSlide>& slide) { slide->Update(); });
}
