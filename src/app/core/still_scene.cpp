/*
 * Decides when a still screen is drawn, from the scene last shown and the times of its last
 * drawings.
 */
#include "app/core/still_scene.h"

bool TStillScene::WholeDue(const std::vector<int64_t>& shown, int64_t now, int64_t wholeEvery) {
    // Drawn whole now and then all the same, whatever was missed.
    if (shown != scene || now < drawn || now - drawnWhole >= wholeEvery) {
        // A redraw that is merely due by time leaves `changed` alone, so MovingDue stays idle.
        if (shown != scene) {
            changed = now;
        }
        scene = shown;
        drawn = now;
        drawnWhole = now;
        return true;
    }
    return false;
}

bool TStillScene::MovingDue(int64_t now, int64_t busyMs, int64_t idleFrameMs) {
    const int64_t period = now - changed < busyMs ? 0 : idleFrameMs;
    if (now - drawn < period) {
        return false;
    }
    drawn = now;
    return true;
}
