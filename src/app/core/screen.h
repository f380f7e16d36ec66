#pragma once
// A screen of the game: the loading sequence, the menu, the level selector, play, the
// editor and the rest. The application keeps them on a stack and runs the top one, one
// frame per call: Update takes the frame's input, advances and says what comes next;
// Redraw says how much of the frame needs drawing, and Draw draws that much.
#include <cstdint>
#include <memory>

class TScreen;

// Which screen this is, for the application's bookkeeping and for tests that follow the
// game from screen to screen.
enum class TScreenId {
    Loading,
    Menu,
    Options,
    Help,
    LevelSelector,
    LevelStart,
    Playing,
    EndOfSet,
    Closing,
    Editor,
    SetChooser
};

// What the frame's Update asks of the application.
struct TScreenChange {
    enum class TKind {
        Stay,     // this screen stays on top
        Push,     // next goes on top; this one waits under it
        Pop,      // this screen ends; the one under it is on top again
        Replace   // this screen ends and next takes its place
    };
    TKind kind = TKind::Stay;
    std::unique_ptr<TScreen> next;

    static TScreenChange Stay() { return {}; }
    static TScreenChange Pop() { return {TKind::Pop, nullptr}; }
    static TScreenChange Push(std::unique_ptr<TScreen> screen) {
        return {TKind::Push, std::move(screen)};
    }
    static TScreenChange Replace(std::unique_ptr<TScreen> screen) {
        return {TKind::Replace, std::move(screen)};
    }
};

// How much of a frame is drawn: nothing (nothing changed, and nothing is flipped), only
// what moves, the whole screen, or only the side panel's column.
enum class TRedraw { None, Moving, Whole, Panel };

class TScreen {
  public:
    virtual ~TScreen() = default;
    virtual TScreenId Id() const = 0;
    // On top from now on: pushed, put in another's place, or uncovered by a pop.
    virtual void Enter() {}
    // No longer on top: popped, replaced, or covered by a screen pushed over it.
    virtual void Leave() {}
    // One frame: reads the frame's input and advances.
    virtual TScreenChange Update() = 0;
    // How much of this frame must be drawn; asked once per frame, before Draw.
    virtual TRedraw Redraw(int64_t /*now*/) { return TRedraw::Whole; }
    // Draws what Redraw asked for (never called with None) and flips.
    virtual void Draw(TRedraw how) = 0;
    // The pictures with words have been read again in another language: a screen that
    // outlives the change (the menu, at the foot of the stack) takes its own again.
    virtual void PicturesChanged() {}
};
