#pragma once
// A game left running in a window the player has turned away from is a game lost: when the
// window loses the keyboard focus during play, the game pauses and says why. Coming back
// leaves it paused until the player resumes.
class TLevel;

class TFocusPause {
  public:
    static constexpr const char* Message = "Paused: the window lost focus. Space goes on.";

    // Once per frame, before the state's update. Also takes its message away once the game
    // runs again. `level` is the level on screen.
    void Update(TLevel& level);
    // True while a focus loss waits for the command drawer to stop moving before pausing.
    bool IsPending() const { return pending; }
    void Reset() { pending = false; }
    void SetPending(bool value) { pending = value; }

  private:
    bool pending = false;
};
