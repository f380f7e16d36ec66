#include "app/hotspot.h"

#include <gtest/gtest.h>

#include "platform/input.h"

namespace {

struct TMouseCase {
    int x, y;
    int over;
};

TEST(Hotspot, BothEdgesAreInclusive) {
    THotspot play(364, 150, 296, 71);
    const TMouseCase cases[] = {
        {364, 150, 1}, {660, 221, 1}, {500, 180, 1}, {661, 221, 0},
        {363, 150, 0}, {660, 222, 0}, {364, 149, 0},
    };
    for (const auto& c : cases) {
        platform::MoveMouse(c.x, c.y);
        EXPECT_EQ(play.IsMouseOver(), c.over) << "mouse at " << c.x << ", " << c.y;
    }
}

TEST(Hotspot, ThePictureOutsideTheRectangleIsNotSensitive) {
    // The Exit button's picture starts 15 pixels above its rectangle.
    THotspot exit(364, 420, 296, 71);
    platform::MoveMouse(500, 410);
    EXPECT_EQ(exit.IsMouseOver(), 0);
    platform::MoveMouse(500, 480);
    EXPECT_EQ(exit.IsMouseOver(), 1);
}

}  // namespace
