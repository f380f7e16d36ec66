#include "sim/bomb.h"

#include "world/level.h"

void TBomb::Light(int64_t time) {
    if (state != 1) {
        return;
    }
    state = 2;
    litTime = time;
    if (CurrentLevel) {
        CurrentLevel->SpawnCellEffect(column, row, 131);
    }
}

void TBomb::Draw() const {}
