#pragma once
// What the rules tell the outside. A level appends events while it runs; the application
// drains them after every call into the level and turns them into sounds, panel messages,
// screen effects and progress writes. A level run headless (tests, tools, solution checks)
// simply lets them pile up or clears them.
#include <cstdint>

enum class TSoundCue : uint8_t {
    Footstep,
    KeyJingle,
    DoorUnlock,
    OpenDoor,
    CloseDoor,
    SwitchOn,
    SwitchOff,
    LaserOn,
    FallIntoWater,
    PushObject,
    RunOver,
    IceSlide,
    WaterFreezing,
    FireCrackle,
    Winner,
    Drill,
    Hint,
    SavePoint,
    RobotDies,
    Morph,
    Brake,
    Explosion,
    Burnt,
    Bump,  // the player walked into something that does not give way
};

struct TLevelEvent {
    enum Kind : uint8_t {
        Sound,            // cue at cell (x, y); inView: the cell was in the board window
        HintShown,        // the player stepped onto the hint marker at (x, y)
        SavePoint,        // the player reached the save point at (x, y)
        Completed,        // the player stepped onto the exit: the level counts as done
        Won,              // the level is won (after Completed and the Winner cue)
        Died,             // the player died
        KeyTaken,         // key `code` went onto the key ring from (x, y)
        PlayerSlideEnded  // the player stopped sliding: keys pressed meanwhile are void
    };
    Kind kind = Sound;
    TSoundCue cue = TSoundCue::Footstep;
    bool inView = false;
    int x = 0;
    int y = 0;
    int code = 0;

    bool operator==(const TLevelEvent& o) const {
        return kind == o.kind && cue == o.cue && inView == o.inView && x == o.x && y == o.y &&
               code == o.code;
    }
};
