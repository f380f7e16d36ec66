#include "app/play_snapshot.h"

size_t SnapshotBytes(const TPlaySnapshot& snapshot) {
    const TLevel& level = snapshot.level;
    // The level's canonical form holds every value of its state once; in memory each robot,
    // laser, bomb and fire adds its allocation and its shared pointer's count block, and the
    // robots' cell buckets a pointer each (counted generously).
    constexpr size_t PerObject = 96;
    const size_t objects = level.GetRobots().GetList().Size() * 2 +
                           level.GetLasers().GetItems().Size() + level.GetBombs().GetList().Size() +
                           level.GetFires().GetList().Size();
    return sizeof(TPlaySnapshot) + level.StateBytes().size() + objects * PerObject +
           snapshot.message.size();
}
