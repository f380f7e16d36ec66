#pragma once
// Records the player's input game frame by game frame, or plays a replay back by feeding
// its input to the game in place of the devices. Whoever steps the game (the application,
// the headless runner) calls BeforeFrame and AfterFrame around each game frame; the game
// itself reads its input through the platform as always and never knows which it gets.
#include <cstdint>

#include "platform/input.h"
#include "app/replays/replay.h"

// What the devices brought between two input states (the state left after one frame and
// the state before the next). The pointer's position is not part of it: see TReplayDeck.
TReplayFrame DiffInput(const platform::TInputState& before, const platform::TInputState& after);
// Feeds one frame's events into the platform input state, as the devices would.
void ApplyInput(const TReplayFrame& frame);

class TReplayDeck {
  public:
    enum Mode { Idle, Recording, Playing };

    Mode GetMode() const { return mode; }
    bool IsRecording() const { return mode == Recording; }
    bool IsPlaying() const { return mode == Playing; }

    // Starts a new recording; the header fields of `header` are kept, its frames dropped.
    // Leftover hits and held keys are forgotten, so that the attempt starts from the same
    // input state that playback starts from.
    void StartRecording(const TReplay& header);
    // Starts playing a replay from its first frame.
    void StartPlayback(TReplay replay);
    void Stop();
    // Stops playback where it is and records from there on, keeping the frames played so
    // far as the start of the new recording.
    void TakeOver();
    // Rewinding: the game went back to the state before frame `frame`, whose input state
    // (as the frames before it left it) is `input`. Playback goes on from there; a recording
    // forgets the frames from there on, so that the future rewound away never comes back.
    void Seek(int64_t frame, const platform::TInputState& input);
    // The input state the frames so far left behind (the replay's own, never the devices').
    const platform::TInputState& GetInput() const { return between; }
    // Rewinding to a frame between two saved states runs the recorded frames again from the
    // earlier one: the recording is played back meanwhile, without losing its frames.
    void ReplayRecorded();
    void ResumeRecording();

    // Around each game frame. While playing, BeforeFrame swaps the devices' input out for
    // the replay's and AfterFrame swaps it back, so that nothing the player does while
    // watching reaches the game and the devices' own hits stay for the watching controls.
    void BeforeFrame();
    void AfterFrame();

    // The replay being recorded or played (header and frames).
    const TReplay& GetReplay() const { return replay; }
    // Game frames recorded or played so far in this attempt.
    int64_t GetFrame() const { return frame; }
    // Playback has fed every frame of its replay.
    bool IsAtEnd() const {
        return mode == Playing && frame >= static_cast<int64_t>(replay.frames.size());
    }

  private:
    static constexpr int NoPosition = -1;

    Mode mode = Idle;
    TReplay replay;
    int64_t frame = 0;
    // Recording: the input state the last frame left behind, and the pointer position the
    // recording last gave. Playing: the replay's own input state between frames.
    platform::TInputState between;
    int lastMouseX = NoPosition;
    int lastMouseY = NoPosition;
    // Recording: the events found before the current frame. Playing: the devices' state.
    TReplayFrame pending;
    platform::TInputState devices;
    bool inFrame = false;
    // An attempt that began during the current frame (a restart) records from the next.
    bool startedInFrame = false;
    // Playing the recording's own frames again (ReplayRecorded), to record on afterwards.
    bool resuming = false;
};
