#pragma once
// The robot strip (data/graphics/robots.png, cells of 48 pixels): for each kind 1..7 its
// four facings (up, right, down, left) of six walking frames, then one picture of every kind
// and facing standing still. The board view, the editor and the picture generator all find
// a robot's picture here.

namespace robot_frames {

constexpr int Kinds = 7;
constexpr int Facings = 4;
constexpr int WalkFrames = 6;
constexpr int StoppedFirst = Kinds * Facings * WalkFrames;
constexpr int Count = StoppedFirst + Kinds * Facings;

// A stopped robot shows no walking frame: it is told apart from a moving one at a glance.
constexpr int Index(int kind, int facing, int walkFrame, bool stopped) {
    return stopped ? StoppedFirst + (kind - 1) * Facings + (facing - 1)
                   : (kind - 1) * Facings * WalkFrames + (facing - 1) * WalkFrames + walkFrame;
}

struct TPose {
    int kind = 1;
    int facing = 1;
    int walkFrame = 0;
    bool stopped = false;
};

// What picture `index` of the strip shows.
constexpr TPose PoseOf(int index) {
    if (index >= StoppedFirst) {
        const int i = index - StoppedFirst;
        return TPose{i / Facings + 1, i % Facings + 1, 0, true};
    }
    return TPose{index / (Facings * WalkFrames) + 1,
                 (index % (Facings * WalkFrames)) / WalkFrames + 1, index % WalkFrames, false};
}

}  // namespace robot_frames
