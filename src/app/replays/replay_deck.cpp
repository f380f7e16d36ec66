#include "app/replays/replay_deck.h"

#include <utility>

namespace {

void AddButtonEvents(TReplayFrame& frame, TReplayEvent::Kind press, TReplayEvent::Kind release,
                     int code, int hitsBefore, int hitsAfter, bool downBefore, bool downAfter) {
    const int presses = hitsAfter > hitsBefore ? hitsAfter - hitsBefore : 0;
    for (int i = 0; i < presses; ++i) {
        frame.events.push_back({press, static_cast<uint16_t>(code), 0});
    }
    // A press leaves the key held; only a let-go has to be said after it.
    const bool heldAfterPresses = presses > 0 || downBefore;
    if (heldAfterPresses && !downAfter) {
        frame.events.push_back({release, static_cast<uint16_t>(code), 0});
    }
}

// Nothing carried over from before the attempt: no hits, nothing held, nothing typed.
void ForgetLeftovers(platform::TInputState& s) {
    for (int i = 0; i < platform::KeyCodeCount; ++i) {
        s.hits[i] = 0;
        s.down[i] = false;
    }
    s.chars.clear();
    s.focusLost = 0;
    for (int b = 0; b < 4; ++b) {
        s.mouseHits[b] = 0;
        s.mouseDown[b] = false;
    }
}

}  // namespace

TReplayFrame DiffInput(const platform::TInputState& before, const platform::TInputState& after) {
    TReplayFrame frame;
    for (int code = 0; code < platform::KeyCodeCount; ++code) {
        AddButtonEvents(frame, TReplayEvent::KeyPress, TReplayEvent::KeyRelease, code,
                        before.hits[code], after.hits[code], before.down[code], after.down[code]);
    }
    // Between frames characters are only ever added behind those still waiting.
    if (after.chars.size() > before.chars.size()) {
        for (size_t i = before.chars.size(); i < after.chars.size(); ++i) {
            frame.events.push_back(
                {TReplayEvent::Char, static_cast<uint16_t>(after.chars[i] & 0xff), 0});
        }
    }
    for (int b = 1; b <= 3; ++b) {
        AddButtonEvents(frame, TReplayEvent::MousePress, TReplayEvent::MouseRelease, b,
                        before.mouseHits[b], after.mouseHits[b], before.mouseDown[b],
                        after.mouseDown[b]);
    }
    // A focus loss lets go of the keys, which the let-gos above already say.
    for (int i = before.focusLost; i < after.focusLost; ++i) {
        frame.events.push_back({TReplayEvent::FocusLost, 0, 0});
    }
    return frame;
}

void ApplyInput(const TReplayFrame& frame) {
    for (const TReplayEvent& e : frame.events) {
        switch (e.kind) {
            case TReplayEvent::KeyPress:
                platform::PressKey(e.a);
                break;
            case TReplayEvent::KeyRelease:
                platform::ReleaseKey(e.a);
                break;
            case TReplayEvent::Char:
                platform::TypeChar(e.a);
                break;
            case TReplayEvent::MouseMove:
                platform::MoveMouse(static_cast<int16_t>(e.a), static_cast<int16_t>(e.b));
                break;
            case TReplayEvent::MousePress:
                platform::PressMouse(e.a);
                break;
            case TReplayEvent::MouseRelease:
                platform::ReleaseMouse(e.a);
                break;
            case TReplayEvent::FocusLost:
                platform::LoseFocus();
                break;
        }
    }
}

void TReplayDeck::StartRecording(const TReplay& header) {
    if (mode == Playing && inFrame) {
        // The replay itself restarted the level: the devices are the player's again.
        platform::RestoreInput(devices);
    }
    replay = header;
    replay.frames.clear();
    mode = Recording;
    resuming = false;
    frame = 0;
    platform::TInputState live = platform::SaveInput();
    ForgetLeftovers(live);
    platform::RestoreInput(live);
    between = live;
    lastMouseX = lastMouseY = NoPosition;
    startedInFrame = inFrame;
}

void TReplayDeck::StartPlayback(TReplay played) {
    replay = std::move(played);
    mode = Playing;
    resuming = false;
    frame = 0;
    between = platform::TInputState();
    lastMouseX = lastMouseY = NoPosition;
    startedInFrame = inFrame;
    platform::FlushKeys();
    if (inFrame) {
        devices = platform::SaveInput();
    }
}

void TReplayDeck::Stop() {
    if (mode == Playing && inFrame) {
        platform::RestoreInput(devices);
    }
    mode = Idle;
    inFrame = false;
}

void TReplayDeck::TakeOver() {
    if (mode != Playing || inFrame) {
        return;
    }
    if (frame < static_cast<int64_t>(replay.frames.size())) {
        replay.frames.resize(frame);
    }
    mode = Recording;
    // The game goes on from the replay's own input state, less what was held in it: the
    // recording then says the let-go, so that playing the new recording back gives the same
    // input as live play did. The pointer is where the player's really is.
    platform::TInputState live = between;
    for (int i = 0; i < platform::KeyCodeCount; ++i) {
        live.down[i] = false;
    }
    for (int b = 0; b < 4; ++b) {
        live.mouseDown[b] = false;
    }
    live.mouseX = platform::MouseX();
    live.mouseY = platform::MouseY();
    platform::RestoreInput(live);
}

void TReplayDeck::BeforeFrame() {
    inFrame = true;
    if (mode == Recording) {
        platform::TInputState now = platform::SaveInput();
        pending = DiffInput(between, now);
        now.mouseRead = false;
        platform::RestoreInput(now);
    } else if (mode == Playing) {
        devices = platform::SaveInput();
        platform::RestoreInput(between);
        if (frame < static_cast<int64_t>(replay.frames.size())) {
            const TReplayFrame& f = replay.frames[static_cast<size_t>(frame)];
            ApplyInput(f);
            for (const TReplayEvent& e : f.events) {
                if (e.kind == TReplayEvent::MouseMove) {
                    lastMouseX = e.a;
                    lastMouseY = e.b;
                }
            }
        }
    }
}

void TReplayDeck::AfterFrame() {
    if (!inFrame) {
        return;
    }
    inFrame = false;
    if (startedInFrame) {
        // The frame that began this attempt belongs to the one before it.
        startedInFrame = false;
        if (mode == Recording) {
            between = platform::SaveInput();
        } else if (mode == Playing) {
            between = platform::SaveInput();
            platform::RestoreInput(devices);
        }
        return;
    }
    if (mode == Recording) {
        const platform::TInputState now = platform::SaveInput();
        // The pointer's position is only kept when the game looked at it and it moved since
        // the recording last gave it: a minute of play with the mouse waved about stays small.
        if (now.mouseRead && (now.mouseX != lastMouseX || now.mouseY != lastMouseY)) {
            pending.events.insert(pending.events.begin(),
                                  {TReplayEvent::MouseMove, static_cast<uint16_t>(now.mouseX),
                                   static_cast<uint16_t>(now.mouseY)});
            lastMouseX = now.mouseX;
            lastMouseY = now.mouseY;
        }
        replay.frames.push_back(std::move(pending));
        pending = TReplayFrame();
        between = now;
        ++frame;
    } else if (mode == Playing) {
        between = platform::SaveInput();
        platform::RestoreInput(devices);
        if (frame < static_cast<int64_t>(replay.frames.size())) {
            ++frame;
        }
    }
}

void TReplayDeck::Seek(int64_t at, const platform::TInputState& input) {
    if (inFrame) {
        return;
    }
    const int64_t last = static_cast<int64_t>(replay.frames.size());
    frame = at < 0 ? 0 : (at > last ? last : at);
    between = input;
    if (mode == Recording) {
        replay.frames.resize(static_cast<size_t>(frame));
        // The pointer's position is said again when the game next looks at it.
        lastMouseX = lastMouseY = NoPosition;
    }
}

void TReplayDeck::ReplayRecorded() {
    if (mode == Recording && !inFrame) {
        mode = Playing;
        resuming = true;
    }
}

void TReplayDeck::ResumeRecording() {
    if (mode == Playing && resuming && !inFrame) {
        mode = Recording;
        resuming = false;
        replay.frames.resize(static_cast<size_t>(frame));
        lastMouseX = lastMouseY = NoPosition;
    }
}
