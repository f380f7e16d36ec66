#pragma once
// Plays one level through the game's own application code without a window: the level is
// loaded as a set of its own, started as a level start does, and stepped frame by frame on
// a hand-set clock with scripted keyboard and mouse input.
#include <cstdint>
#include <memory>
#include <string>

#include "sim_script.h"

class TLevel;

class TGameApp;
struct TReplay;

class TSimRunner {
  public:
    static constexpr int64_t StartClock = 1000000;

    TSimRunner();
    ~TSimRunner();

    // Whether the game saves a state to rewind to every frame, as it does in play. Off by
    // default: a run that never rewinds only pays for the copies, and `rewind N` still
    // goes back exactly (from the attempt's start). Set before Begin.
    void SetKeepRewindStates(bool keep) { keepRewindStates = keep; }
    // Loads the level file and begins it; false when the file cannot be read.
    bool Begin(const std::string& levelPath, uint64_t seed);
    // Loads the level file and starts watching the replay on it, the way the game's level
    // selector does; false when the level file cannot be read.
    bool BeginReplay(const std::string& levelPath, const TReplay& replay);
    // Plays the replay begun by BeginReplay to its last frame.
    void RunReplay();
    // What the game recorded of the current attempt (the input of every frame so far).
    const TReplay& GetRecording() const;
    // Reads the level file again and begins it afresh, as Begin did, in the same application:
    // every restart plays the same inputs to the same game states.
    bool Restart();
    // Begins another level file in the same application, as Restart does.
    bool Switch(const std::string& levelPath);
    // Runs one scripted step. False when an `until` or `expect` failed (see GetFailure).
    bool Run(const TSimStep& step);
    void RunFrames(int count);
    // The end-of-run report, one fact per line.
    std::string Report() const;
    // Draws the current frame headless and writes it as PNG. False with a reason on failure.
    bool Screenshot(const std::string& path, std::string& error);

    // The application the runner drives.
    TGameApp& GetApp() { return *app; }
    int GetFrame() const { return frame; }
    // Frames since the level was last begun (by Begin or Restart).
    int GetFramesSinceStart() const { return frame - startFrame; }
    const std::string& GetFailure() const { return failure; }
    // The level played: the play screen's own (once play has been left, the set's current
    // level, which the screens then show).
    const TLevel& GetLevel() const;
    // Puts another state of the level in the one played (a copy, to show one is as good).
    void SetLevel(const TLevel& level);
    bool IsWon() const;
    bool IsDead() const;
    bool IsPaused() const;
    // True while the player cannot take a step: sliding on ice or waiting for the view.
    bool IsPlayerBusy() const;

  private:
    // A fresh application on the hand-set clock with the level file loaded as a set of its
    // own, not yet begun; false when the file cannot be read.
    bool StartApp(const std::string& levelPath, uint64_t seed);
    void Frame();
    void ClickAt(int x, int y);

    std::unique_ptr<TGameApp> app;
    std::string path;
    uint64_t randomSeed = 1;
    bool keepRewindStates = false;
    int frame = 0;
    int startFrame = 0;
    std::string failure;
};

// The level number a file name gives (ls1L<M>.dat), else 1.
int SimLevelNumberFromPath(const std::string& path);
