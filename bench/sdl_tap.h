#pragma once
// A tap on the SDL drawing calls of a program: it keeps, in order, every call that draws or
// sets how the next draw looks, and plays such a record back straight to SDL. Played back,
// a record is the rawest loop that draws exactly the pictures of the frame it was taken
// from: the same textures, places, blend modes, colours and clipping, and none of the work
// that decided them.
//
// The tap replaces SDL's own entry points for the program it is linked into (the calls go
// on to SDL's), so it belongs in benchmarks only.
#include <SDL.h>

#include <vector>

namespace sdltap {

struct TCall {
    enum TKind {
        Clear,
        Copy,
        CopyF,
        CopyExF,
        Line,
        Point,
        Fill,
        Clip,
        DrawBlend,
        DrawColor,
        TextureAlpha,
        TextureBlend,
        TextureColor,
        Target,
    };
    TKind kind;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool hasSrc = false, hasDst = false;  // a null rectangle means the whole texture or target
    SDL_Rect src{}, dst{};
    SDL_FRect dstF{};
    double angle = 0;
    bool hasCentre = false;
    SDL_FPoint centre{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
};
struct TLog {
    std::vector<TCall> calls;
    // How many textures SDL had destroyed when the recording began.
    unsigned long destroyedBefore = 0;
};

// From now on every drawing call is also added to log; nullptr stops the recording.
void RecordInto(TLog* log);

// Makes the recorded calls again, in the same order, straight to SDL. False, having drawn
// nothing, when a texture has been destroyed since the recording began: it might be one of
// the log's.
bool Replay(const TLog& log);

}  // namespace sdltap
