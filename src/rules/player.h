#pragma once
// The character the user walks over the board, and the level's outcome (dead, won) with
// the flags that lock walking (sliding, scrolling, paused).

#include "rules/direction.h"
#include "rules/level_event.h"
#include "platform/language.h"

class TLevel;

class TPlayer {
  public:
    int GetColumn() const { return column; }
    void SetColumn(int v) { column = v; }
    int GetRow() const { return row; }
    void SetRow(int v) { row = v; }
    int GetSliding() const { return sliding; }
    void SetSliding(int v) { sliding = v; }
    int GetScrolling() const { return scrolling; }
    void SetScrolling(int v) { scrolling = v; }
    int GetDead() const { return dead; }
    void SetDead(int v) { dead = v; }
    int GetWon() const { return won; }
    void SetWon(int v) { won = v; }
    int GetPaused() const { return paused; }
    void SetPaused(int v) { paused = v; }
    TDirection GetFacing() const { return facing; }
    void SetFacing(TDirection v) { facing = v; }

    // Puts the player near the middle of the level's board window.
    void CenterView(TLevel& level) const;
    // Results: 0 refused at the edge of the playable area, 1 stopped, 2 entered ice,
    // 3 entered an ice bend.
    int Move(TLevel& level, TDirection direction, int byKey);
    int Arrive(TLevel& level, TDirection direction, int byKey);
    bool AtScrollColumn(const TLevel& level) const;
    bool AtScrollRow(const TLevel& level) const;
    bool CanEnter(TLevel& level, int c, int r, TDirection direction);
    // A cell the player cannot step into and that nothing there reacts to (no push, no
    // unlock, no robot started): walls, deep water, fire, a lit beam and the like.
    bool IsBarred(const TLevel& level, int c, int r, TDirection direction) const;
    void Win(TLevel& level);
    // The Died event carries the cause, for the panel and the player's picture.
    void Die(TLevel& level, TDeathCause cause = TDeathCause::None);

    template <class W>
    void WriteState(W& out) const {
        out(column, row, sliding, scrolling, dead, paused, won, DirectionNumber(facing));
    }

    // Marked for translation; whoever shows them translates them.
    static constexpr const char* ExitMessage =
        N_("You found the exit! Press any key to play the next level.");
    static constexpr const char* DeathMessage =
        N_("You died! Click the Restart button or press R to restart.");
    static constexpr const char* SavePointMessage =
        N_("Save point reached: the level starts here next time.");

  private:
    int column = 0;
    int row = 0;
    int sliding = 0;
    int scrolling = 0;
    int dead = 0;
    int paused = 0;
    int won = 0;
    TDirection facing = TDirection::Down;
};
