#pragma once
// The four ways on the board, numbered once for the whole game: the player's step, a
// robot's or a laser's facing, a slide, a push, the window's scroll and the frame's arrows
// all count them the same way. The numbers are the ones level files store for robots' and
// lasers' facings, pushes and the turning command tiles (1 up, 2 right, 3 down, 4 left), so
// reading a direction from a file is one checked conversion.
#include <cstdint>

enum class TDirection : uint8_t { None = 0, Up = 1, Right = 2, Down = 3, Left = 4 };

// In the order of their numbers: loops over the four ways visit them as the files count.
constexpr TDirection kDirections[4] = {TDirection::Up, TDirection::Right, TDirection::Down,
                                       TDirection::Left};

// A stored number (level file, replay, a command tile's kind) as a direction; anything
// outside 1..4 is no direction, never a step.
constexpr TDirection DirectionFromNumber(int n) {
    return n >= 1 && n <= 4 ? static_cast<TDirection>(n) : TDirection::None;
}
// The number a file or the state's bytes hold for a direction (0 for none).
constexpr int DirectionNumber(TDirection d) {
    return static_cast<int>(d);
}

// The step of a direction in cells; none steps nowhere. In the header: every robot asks
// at every pass.
constexpr int StepX(TDirection d) {
    return d == TDirection::Right ? 1 : d == TDirection::Left ? -1 : 0;
}
constexpr int StepY(TDirection d) {
    return d == TDirection::Down ? 1 : d == TDirection::Up ? -1 : 0;
}
constexpr bool IsVertical(TDirection d) {
    return d == TDirection::Up || d == TDirection::Down;
}
// A quarter turn to the right (up, right, down, left, up); none stays none.
constexpr TDirection TurnedClockwise(TDirection d) {
    return d == TDirection::None ? d : DirectionFromNumber(DirectionNumber(d) % 4 + 1);
}

// The eight cells around one: the four directions' steps in their order, then the
// diagonals clockwise from up-right. A blast and a spreading fire visit them in this order,
// and what they change depends on it.
struct TCellStep {
    int dx, dy;
};
constexpr TCellStep kAround[8] = {{0, -1}, {1, 0}, {0, 1},  {-1, 0},
                                  {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
