/*
 * Stands between a program and SDL: it defines drawing functions under SDL's own names, which copy
 * their arguments into a log while one is set and then pass the call on to the real SDL.
 * RecordInto chooses the log, and Replay walks it and repeats the calls through the same table of
 * real functions. The log holds raw renderer and texture handles, so a count of destroyed textures
 * decides whether it may still be played.
 */
#include "sdl_tap.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace sdltap {
namespace {

// Null means not recording. The log belongs to the caller and must stay alive until RecordInto is
// given another log or null.
TLog* recording = nullptr;
// Counts from program start, whether or not a recording is on. Only a change in it matters, not
// its size.
unsigned long destroyed = 0;

// SDL's own functions, found past this program's replacements. Replay calls these
// directly, so a played-back frame pays nothing for the tap.
template <typename F>
F Find(const char* name) {
    // RTLD_NEXT starts the search after this program's own module. An ordinary lookup could find
    // the replacement of the same name, which would then call itself without end.
    auto f = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
    if (!f) {
        std::fprintf(stderr, "sdl_tap: SDL has no %s\n", name);
        std::abort();
    }
    return f;
}

// The :: picks SDL's global declaration, because inside the struct the bare name is the member
// itself. SDLTAP_FIND(SDL_RenderClear) gives a pointer member of that name, with the type of SDL's
// function, set by Find("SDL_RenderClear").
#define SDLTAP_FIND(name) decltype(&::name) name = Find<decltype(&::name)>(#name)
// All the lookups happen when the one object is built, so a missing function stops the program at
// the first tapped call, even if that call needs another function.
struct TSdl {
    SDLTAP_FIND(SDL_RenderClear);
    SDLTAP_FIND(SDL_RenderCopy);
    SDLTAP_FIND(SDL_RenderCopyF);
    SDLTAP_FIND(SDL_RenderCopyExF);
    SDLTAP_FIND(SDL_RenderDrawLine);
    SDLTAP_FIND(SDL_RenderDrawPoint);
    SDLTAP_FIND(SDL_RenderFillRect);
    SDLTAP_FIND(SDL_RenderSetClipRect);
    SDLTAP_FIND(SDL_SetRenderDrawBlendMode);
    SDLTAP_FIND(SDL_SetRenderDrawColor);
    SDLTAP_FIND(SDL_SetTextureAlphaMod);
    SDLTAP_FIND(SDL_SetTextureBlendMode);
    SDLTAP_FIND(SDL_SetTextureColorMod);
    SDLTAP_FIND(SDL_SetRenderTarget);
    SDLTAP_FIND(SDL_DestroyTexture);
};
#undef SDLTAP_FIND

// Built on first use rather than at program start, so a call made from another file's static
// initialiser still finds the table filled.
const TSdl& Sdl() {
    static const TSdl sdl;
    return sdl;
}

// Does not test recording itself; the caller must have found it non-null.
void Keep(const TCall& call) {
    recording->calls.push_back(call);
}

// What a pointer points at, or nothing.
template <typename T>
T Or(const T* p) {
    // A null pointer gives an all-zero value, which looks like a real rectangle of zeros. That is
    // why callers also store a has... flag beside it.
    return p ? *p : T{};
}

}  // namespace
}  // namespace sdltap

using sdltap::TCall;

extern "C" {

// Each of SDL's drawing calls, kept while recording and then made as asked.
#define SDLTAP_KEEP(...)                  \
    if (sdltap::recording) {              \
        sdltap::Keep(TCall{__VA_ARGS__}); \
    }

int SDL_RenderClear(SDL_Renderer* renderer) {
    // Designated initialisers must follow the order in which TCall declares its fields; those left
    // out keep its defaults. The call is logged before SDL runs it, so it is kept even if SDL
    // returns an error.
    SDLTAP_KEEP(.kind = TCall::Clear, .renderer = renderer);
    return sdltap::Sdl().SDL_RenderClear(renderer);
}

int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                   const SDL_Rect* dst) {
    // The rectangles are copied, not their addresses, since the caller's may be gone by the time
    // of replay.
    SDLTAP_KEEP(.kind = TCall::Copy, .renderer = renderer, .texture = texture,
                .hasSrc = src != nullptr, .hasDst = dst != nullptr, .src = sdltap::Or(src),
                .dst = sdltap::Or(dst));
    return sdltap::Sdl().SDL_RenderCopy(renderer, texture, src, dst);
}

int SDL_RenderCopyF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                    const SDL_FRect* dst) {
    SDLTAP_KEEP(.kind = TCall::CopyF, .renderer = renderer, .texture = texture,
                .hasSrc = src != nullptr, .hasDst = dst != nullptr, .src = sdltap::Or(src),
                .dstF = sdltap::Or(dst));
    return sdltap::Sdl().SDL_RenderCopyF(renderer, texture, src, dst);
}

int SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                      const SDL_FRect* dst, const double angle, const SDL_FPoint* centre,
                      const SDL_RendererFlip flip) {
    SDLTAP_KEEP(.kind = TCall::CopyExF, .renderer = renderer, .texture = texture,
                .hasSrc = src != nullptr, .hasDst = dst != nullptr, .src = sdltap::Or(src),
                .dstF = sdltap::Or(dst), .angle = angle, .hasCentre = centre != nullptr,
                .centre = sdltap::Or(centre), .flip = flip);
    return sdltap::Sdl().SDL_RenderCopyExF(renderer, texture, src, dst, angle, centre, flip);
}

int SDL_RenderDrawLine(SDL_Renderer* renderer, int x1, int y1, int x2, int y2) {
    SDLTAP_KEEP(.kind = TCall::Line, .renderer = renderer, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2);
    return sdltap::Sdl().SDL_RenderDrawLine(renderer, x1, y1, x2, y2);
}

int SDL_RenderDrawPoint(SDL_Renderer* renderer, int x, int y) {
    SDLTAP_KEEP(.kind = TCall::Point, .renderer = renderer, .x1 = x, .y1 = y);
    return sdltap::Sdl().SDL_RenderDrawPoint(renderer, x, y);
}

int SDL_RenderFillRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    SDLTAP_KEEP(.kind = TCall::Fill, .renderer = renderer, .hasDst = rect != nullptr,
                .dst = sdltap::Or(rect));
    return sdltap::Sdl().SDL_RenderFillRect(renderer, rect);
}

int SDL_RenderSetClipRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    // Null switches clipping off, which a zero-sized rectangle would not do, so hasDst has to
    // survive into the replay.
    SDLTAP_KEEP(.kind = TCall::Clip, .renderer = renderer, .hasDst = rect != nullptr,
                .dst = sdltap::Or(rect));
    return sdltap::Sdl().SDL_RenderSetClipRect(renderer, rect);
}

int SDL_SetRenderDrawBlendMode(SDL_Renderer* renderer, SDL_BlendMode blend) {
    SDLTAP_KEEP(.kind = TCall::DrawBlend, .renderer = renderer, .blend = blend);
    return sdltap::Sdl().SDL_SetRenderDrawBlendMode(renderer, blend);
}

int SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    SDLTAP_KEEP(.kind = TCall::DrawColor, .renderer = renderer, .r = r, .g = g, .b = b, .a = a);
    return sdltap::Sdl().SDL_SetRenderDrawColor(renderer, r, g, b, a);
}

int SDL_SetTextureAlphaMod(SDL_Texture* texture, Uint8 alpha) {
    SDLTAP_KEEP(.kind = TCall::TextureAlpha, .texture = texture, .a = alpha);
    return sdltap::Sdl().SDL_SetTextureAlphaMod(texture, alpha);
}

int SDL_SetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode blend) {
    SDLTAP_KEEP(.kind = TCall::TextureBlend, .texture = texture, .blend = blend);
    return sdltap::Sdl().SDL_SetTextureBlendMode(texture, blend);
}

int SDL_SetTextureColorMod(SDL_Texture* texture, Uint8 r, Uint8 g, Uint8 b) {
    SDLTAP_KEEP(.kind = TCall::TextureColor, .texture = texture, .r = r, .g = g, .b = b);
    return sdltap::Sdl().SDL_SetTextureColorMod(texture, r, g, b);
}

int SDL_SetRenderTarget(SDL_Renderer* renderer, SDL_Texture* texture) {
    // A null texture means the default target and is logged as it is, so no flag is needed.
    SDLTAP_KEEP(.kind = TCall::Target, .renderer = renderer, .texture = texture);
    return sdltap::Sdl().SDL_SetRenderTarget(renderer, texture);
}

#undef SDLTAP_KEEP

void SDL_DestroyTexture(SDL_Texture* texture) {
    // Destroying is counted but not logged, so a replay never destroys a texture.
    ++sdltap::destroyed;
    sdltap::Sdl().SDL_DestroyTexture(texture);
}

}  // extern "C"

namespace sdltap {

// Calls already in the log stay and new ones go after them, so start with an empty log to hold a
// single frame.
void RecordInto(TLog* log) {
    recording = log;
    if (log) {
        log->destroyedBefore = destroyed;
    }
}

bool Replay(const TLog& log) {
    // Which texture went is not known, so one destruction anywhere is enough to refuse: with 4 at
    // the start of recording and 5 now, nothing is drawn.
    if (destroyed != log.destroyedBefore) {
        return false;
    }
    // Going round the replacements also keeps this loop from appending to log.calls while walking
    // it, should the log still be recording.
    const TSdl& sdl = Sdl();
    for (const TCall& c : log.calls) {
        const SDL_Rect* src = c.hasSrc ? &c.src : nullptr;
        // There is no default case, so a new kind needs its own case here or its calls are
        // silently skipped. Colours, clipping or a target set before recording began are not in
        // the log and must already be in place.
        switch (c.kind) {
            case TCall::Clear:
                sdl.SDL_RenderClear(c.renderer);
                break;
            case TCall::Copy:
                sdl.SDL_RenderCopy(c.renderer, c.texture, src, c.hasDst ? &c.dst : nullptr);
                break;
            case TCall::CopyF:
                sdl.SDL_RenderCopyF(c.renderer, c.texture, src, c.hasDst ? &c.dstF : nullptr);
                break;
            case TCall::CopyExF:
                sdl.SDL_RenderCopyExF(c.renderer, c.texture, src, c.hasDst ? &c.dstF : nullptr,
                                      c.angle, c.hasCentre ? &c.centre : nullptr, c.flip);
                break;
            case TCall::Line:
                sdl.SDL_RenderDrawLine(c.renderer, c.x1, c.y1, c.x2, c.y2);
                break;
            case TCall::Point:
                sdl.SDL_RenderDrawPoint(c.renderer, c.x1, c.y1);
                break;
            case TCall::Fill:
                sdl.SDL_RenderFillRect(c.renderer, c.hasDst ? &c.dst : nullptr);
                break;
            case TCall::Clip:
                sdl.SDL_RenderSetClipRect(c.renderer, c.hasDst ? &c.dst : nullptr);
                break;
            case TCall::DrawBlend:
                sdl.SDL_SetRenderDrawBlendMode(c.renderer, c.blend);
                break;
            case TCall::DrawColor:
                sdl.SDL_SetRenderDrawColor(c.renderer, c.r, c.g, c.b, c.a);
                break;
            case TCall::TextureAlpha:
                sdl.SDL_SetTextureAlphaMod(c.texture, c.a);
                break;
            case TCall::TextureBlend:
                sdl.SDL_SetTextureBlendMode(c.texture, c.blend);
                break;
            case TCall::TextureColor:
                sdl.SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
                break;
            case TCall::Target:
                sdl.SDL_SetRenderTarget(c.renderer, c.texture);
                break;
        }
    }
    return true;
}

}  // namespace sdltap
