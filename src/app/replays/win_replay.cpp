/*
 * Turns the prover's list of moves into replay frames holding the key and mouse events a player
 * would make. WinToReplay chooses the events of each move, while TFrames appends the frames and
 * carries each release over into the following one. The frames made for a move must add up to its
 * length, or all later input would come at the wrong time.
 */
#include "app/replays/win_replay.h"

#include "platform/input.h"

namespace {

// Frames built one after the other; a key or button pressed in one is let go at the start of
// the next, as a script's press is.
class TFrames {
  public:
    explicit TFrames(std::vector<TReplayFrame>& out) : frames(out) {}
    TReplayFrame& Next() {
        frames.emplace_back();
        TReplayFrame& f = frames.back();
        // The new frame starts empty, so the swap both puts the waiting releases at its front and
        // clears pending. A key pressed in two frames running is thus let go before it goes down
        // again.
        f.events.swap(pending);
        return f;
    }
    void Empty(int count) {
        for (int i = 0; i < count; ++i) {
            Next();
        }
    }
    void Key(int code, int character) {
        TReplayFrame& f = Next();
        f.events.push_back({TReplayEvent::KeyPress, static_cast<uint16_t>(code), 0});
        if (character != 0) {
            f.events.push_back({TReplayEvent::Char, static_cast<uint16_t>(character), 0});
        }
        pending.push_back({TReplayEvent::KeyRelease, static_cast<uint16_t>(code), 0});
    }
    void Click(int x, int y) {
        TReplayFrame& f = Next();
        f.events.push_back(
            {TReplayEvent::MouseMove, static_cast<uint16_t>(x), static_cast<uint16_t>(y)});
        f.events.push_back({TReplayEvent::MousePress, 1, 0});
        pending.push_back({TReplayEvent::MouseRelease, 1, 0});
    }
    void Flush() {
        if (!pending.empty()) {
            Next();
        }
    }

  private:
    std::vector<TReplayFrame>& frames;
    std::vector<TReplayEvent> pending;
};

}  // namespace

TReplay WinToReplay(const TProveWin& win, const TReplay& header, const TWinClicks& clicks) {
    TReplay replay = header;
    replay.frames.clear();
    TFrames frames(replay.frames);
    // Indexed by the action's value, so the order here must match Right, Left, Up and Down as 0 to
    // 3.
    const int keys[4] = {platform::KeyRightArrow, platform::KeyLeftArrow, platform::KeyUpArrow,
                         platform::KeyDownArrow};
    for (const TProveMove& m : win.moves) {
        switch (m.action) {
            case TProveAction::Right:
            case TProveAction::Left:
            case TProveAction::Up:
            case TProveAction::Down:
                frames.Key(keys[static_cast<int>(m.action)], 0);
                // Key has used one frame already: a step of 8 frames is the press and 7 empty
                // ones.
                frames.Empty(m.frames - 1);
                break;
            case TProveAction::Wait:
                frames.Empty(m.frames);
                break;
            case TProveAction::PauseAndLay:
            case TProveAction::Lay: {
                if (m.action == TProveAction::PauseAndLay) {
                    // Space, then the drawer's opening: the lay's frames less the lay's own
                    // three (the two clicks and one to spare) and Space's.
                    frames.Key(platform::KeySpace, ' ');
                    // For a length of 10: Space takes 1, then 6 empty frames, 2 clicks and 1 to
                    // spare.
                    frames.Empty(m.frames - 4);
                }
                int x = 0, y = 0;
                clicks.slot(m.command, x, y);
                frames.Click(x, y);
                clicks.cell(m, x, y);
                frames.Click(x, y);
                frames.Empty(1);
                break;
            }
            case TProveAction::Resume:
                frames.Key(platform::KeySpace, ' ');
                break;
        }
    }
    // A press in the last frame still has its release waiting, which takes one more frame; after a
    // closing wait nothing is added.
    frames.Flush();
    return replay;
}
