#pragma once
// A game left running in a window the player has turned away from is a game lost: when the
// window loses the keyboard focus during play, the game pauses and says why. Coming back
// leaves it paused until the player resumes.
#include <functional>

#include "platform/language.h"

class TLevel;
class TSidePanel;

class TFocusPause {
  public:
    static constexpr const char* Message = N_("Paused: the window lost focus. Space goes on.");

    // Once per game frame, before the game's update: pauses `level`, the level played
    // (by togglePause, as Space does) and says so on the panel. Also takes its message away
    // once the game runs again.
    void Update(TLevel& level, TSidePanel& panel, const std::function<void()>& togglePause);
    // True while a focus loss waits for the command drawer to stop moving before pausing.
    bool IsPending() const { return pending; }
    void Reset() { pending = false; }
    void SetPending(bool value) { pending = value; }

  private:
    bool pending = false;
};
