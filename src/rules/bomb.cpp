/*
 * Lights a bomb only from state 1, so relighting cannot restart its fuse.
 */
#include "rules/bomb.h"

#include "rules/level.h"

void TBomb::Light(TLevel& level, int64_t time) {
    if (state != 1) {
        return;
    }
    state = 2;
    litTime = time;
    level.SpawnCellEffect(column, row, tiles::effect::Fuse);
}
