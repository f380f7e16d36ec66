/*
 * Draws pictures, lines, rectangles, points and text through SDL and reads pixels back from the
 * screen. The setters store their values in one shared state, which a draw call reads as it runs,
 * so a setting must come before the draws it is for and stays until it is changed or reset.
 * Pictures pass through DrawFrame, which picks tint, alpha and blending, and then CopyTexture,
 * which applies origin, scale and rotation; text hands its glyphs to CopyTexture directly. Lines,
 * rectangles and points are set up by PrimitiveRenderer and follow the origin, but neither scale
 * nor rotation. Without a renderer the draw calls do nothing, while settings are still stored for
 * later.
 */
#include "platform/graphics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/builtin_font.h"
#include "platform/utf8.h"
#include "platform/display.h"
#include "platform/image_data.h"
#include "platform/render_context.h"

namespace platform {
namespace {

// The defaults here are what ResetGraphicsState goes back to, except for clear, which it carries
// over. Scale and rotation act about the point where a picture is placed; they do not move that
// point.
struct TGraphicsState {
    TColor color;
    double alpha = 1.0;
    TBlend blend = TBlend::Masked;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double rotation = 0.0;
    double originX = 0.0;
    double originY = 0.0;
    TViewport viewport;
    TColor clear{0, 0, 0};
};
TGraphicsState state;
// Kept apart from the state on purpose: ResetGraphicsState leaves a limit in force, and it takes
// EndDrawingLimit to lift it. LimitDrawing cuts it to the screen, so it never reaches outside.
SDL_Rect drawingLimit{0, 0, ScreenWidth, ScreenHeight};

// The font atlas as a texture, with the RendererGeneration it was made under. A texture belongs to
// one renderer, so it may be used only while the two generations agree.
struct TFontTexture {
    SDL_Texture* texture = nullptr;
    uint64_t generation = 0;
};
TFontTexture fontTexture;

constexpr double Pi = 3.14159265358979323846;

// Clamps before the cast, which would otherwise wrap: 300 gives 255 here, not 44, and -5 gives 0.
uint8_t ToByte(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}
// Rounds to the nearest step, so an alpha of 0.5 (127.5) becomes 128.
uint8_t AlphaByte() {
    return static_cast<uint8_t>(std::lround(std::clamp(state.alpha, 0.0, 1.0) * 255));
}

// Sets SDL's clip to the overlap of the viewport and the drawing limit. It must run again whenever
// either of them or the render target changes, since SDL holds only the resulting rectangle.
void ApplyClip(SDL_Renderer* renderer) {
    SDL_Rect clip{state.viewport.x, state.viewport.y, state.viewport.width, state.viewport.height};
    SDL_Rect visible;
    if (!SDL_IntersectRect(&clip, &drawingLimit, &visible)) {
        // SDL treats an empty clip rectangle as "no clipping"; a 1x1 rectangle off the
        // target clips everything instead.
        visible = SDL_Rect{-2, -2, 1, 1};
    }
    SDL_RenderSetClipRect(renderer, &visible);
}

// How an image is combined with the back buffer. Opaque pictures drawn at full alpha need
// no blending, and skipping it is several times faster in the software renderer.
SDL_BlendMode ImageBlendMode(const TImage& image, int frame) {
    // Solid overwrites the screen even where the picture is transparent. Masked and Alpha are
    // handled alike: they skip blending only if the alpha is full and this very frame is opaque,
    // so one frame of an image may be copied while another is blended.
    switch (state.blend) {
        case TBlend::Solid:
            return SDL_BLENDMODE_NONE;
        case TBlend::Masked:
        case TBlend::Alpha:
            return (state.alpha >= 1.0 && image.IsFrameOpaque(frame)) ? SDL_BLENDMODE_NONE
                                                                      : SDL_BLENDMODE_BLEND;
        case TBlend::Light:
            return SDL_BLENDMODE_ADD;
        case TBlend::Shade:
            // MUL rather than MOD: it multiplies just the same where the picture is opaque,
            // but leaves the screen alone where the picture is transparent and follows alpha.
            return SDL_BLENDMODE_MUL;
    }
    return SDL_BLENDMODE_BLEND;
}

// The same choice for shapes of one plain colour. They have no transparent pixels, so full alpha
// alone is enough to skip blending.
SDL_BlendMode PrimitiveBlendMode() {
    switch (state.blend) {
        case TBlend::Solid:
            return SDL_BLENDMODE_NONE;
        case TBlend::Masked:
        case TBlend::Alpha:
            return state.alpha >= 1.0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        case TBlend::Light:
            return SDL_BLENDMODE_ADD;
        case TBlend::Shade:
            return SDL_BLENDMODE_MUL;
    }
    return SDL_BLENDMODE_BLEND;
}

// Readies the renderer for one shape from the current colour, alpha and blend. It does so on every
// call because the clearing functions leave their own draw colour and blend mode behind. Returns
// null without a renderer, and callers must then stop.
SDL_Renderer* PrimitiveRenderer() {
    SDL_Renderer* renderer = detail::Renderer();
    if (!renderer) {
        return nullptr;
    }
    const SDL_BlendMode mode = PrimitiveBlendMode();
    // Unblended, the alpha byte is written to the target as it is, so 255 keeps the pixels opaque;
    // a Solid shape therefore ignores the current alpha.
    const uint8_t a = mode == SDL_BLENDMODE_NONE ? 255 : AlphaByte();
    SDL_SetRenderDrawBlendMode(renderer, mode);
    SDL_SetRenderDrawColor(renderer, ToByte(state.color.r), ToByte(state.color.g),
                           ToByte(state.color.b), a);
    return renderer;
}

// Draws the rectangle src of a texture so that its point (handleX, handleY), in source
// pixels, lands on (x, y) plus the origin; the picture is sized w x h before the current
// scale and turned by the current rotation about that point.
void CopyTexture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, double x,
                 double y, double w, double h, double handleX, double handleY) {
    // Screen pixels per source pixel, stretching and scale together: a 32 pixel wide source drawn
    // 64 wide at scale 1.5 gives 3. An empty source gives 0 instead of a division by zero, and a
    // factor of 0 ends the draw below.
    const double kx = src.w > 0 ? w / src.w * state.scaleX : 0.0;
    const double ky = src.h > 0 ? h / src.h * state.scaleY : 0.0;
    if (kx == 0.0 || ky == 0.0) {
        return;
    }
    const double ax = x + state.originX;
    const double ay = y + state.originY;
    // The picture's unrotated extent; a negative scale mirrors it about the handle.
    const double x0 = ax - handleX * kx;
    const double x1 = ax + (src.w - handleX) * kx;
    const double y0 = ay - handleY * ky;
    const double y1 = ay + (src.h - handleY) * ky;
    // Position and size are rounded separately, so a moving picture keeps its size: 10 pixels wide
    // at x = 3.7 covers 3 to 13, never 11 pixels. Floor rather than a plain cast keeps the steps
    // even across zero, as -0.5 goes to -1.
    const double left = std::floor(std::min(x0, x1));
    const double top = std::floor(std::min(y0, y1));
    const double width = std::round(std::fabs(x1 - x0));
    const double height = std::round(std::fabs(y1 - y0));
    // The extent is already mirrored, but SDL takes only positive sizes, so the pixels must be
    // flipped as well. With scaleX -1, handle 0, a 32 pixel source and ax = 100, x0 is 100 and x1
    // is 68: the picture fills 68 to 100, flipped.
    int flip = SDL_FLIP_NONE;
    if (kx < 0) {
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (ky < 0) {
        flip |= SDL_FLIP_VERTICAL;
    }
    // The common case, neither turned nor mirrored, is a plain copy to whole pixels.
    if (state.rotation == 0.0 && flip == SDL_FLIP_NONE) {
        const SDL_Rect dst{static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                           static_cast<int>(height)};
        SDL_RenderCopy(renderer, texture, &src, &dst);
        return;
    }
    const SDL_FRect dst{static_cast<float>(left), static_cast<float>(top),
                        static_cast<float>(width), static_cast<float>(height)};
    // SDL wants the turning point relative to the destination's corner, not the screen. In the
    // mirrored example above it is 100 - 68 = 32, the right edge.
    const SDL_FPoint centre{static_cast<float>(ax - left), static_cast<float>(ay - top)};
    SDL_RenderCopyExF(renderer, texture, &src, &dst, state.rotation, &centre,
                      static_cast<SDL_RendererFlip>(flip));
}

// The common path of the image calls. src is in the frame's own pixels, and w and h are the size
// before scaling. With useHandle, (x, y) is where the image's handle lands; otherwise it is where
// the corner of src lands.
void DrawFrame(const TImage& image, int frame, SDL_Rect src, double x, double y, double w, double h,
               bool useHandle) {
    SDL_Renderer* renderer = detail::Renderer();
    if (!renderer) {
        return;
    }
    SDL_Texture* texture = detail::FrameTexture(image, frame);
    if (!texture) {
        return;
    }
    // SDL keeps tint, alpha and blend mode on the texture itself, so they are set for each draw;
    // otherwise values from an earlier draw of the same texture would show.
    SDL_SetTextureColorMod(texture, ToByte(state.color.r), ToByte(state.color.g),
                           ToByte(state.color.b));
    SDL_SetTextureAlphaMod(texture, AlphaByte());
    const SDL_BlendMode mode = ImageBlendMode(image, frame);
    SDL_SetTextureBlendMode(texture, mode);
    // The handle belongs to whole-frame draws; a sub-rectangle is placed by its own corner.
    const double hx = useHandle ? image.GetHandleX() : 0.0;
    const double hy = useHandle ? image.GetHandleY() : 0.0;
    // A frame round something (the board's, the drawer's) is mostly hole. Blended, the
    // hole's pixels leave the screen as it was, so only the four bands around it are drawn:
    // the same picture for a fraction of the work. Only for a whole picture drawn at its own
    // size, unturned, where the bands meet exactly.
    const bool whole = src.x == 0 && src.y == 0 && src.w == image.GetWidth() &&
                       src.h == image.GetHeight() && w == src.w && h == src.h;
    const bool unturned = state.rotation == 0.0 && state.scaleX == 1.0 && state.scaleY == 1.0;
    // An unblended copy has to overwrite the hole's pixels too, so it never takes this shortcut. A
    // width of 0 stands for no hole.
    const SDL_Rect hole = mode != SDL_BLENDMODE_NONE && whole && unturned
                              ? detail::FrameHole(image, frame)
                              : SDL_Rect{0, 0, 0, 0};
    if (hole.w == 0) {
        CopyTexture(renderer, texture, src, x, y, w, h, hx, hy);
        return;
    }
    // Top and bottom run the full width, left and right only the height of the hole, so no pixel
    // is blended twice. A 100x80 picture with a hole at (10, 20) sized 70x40 gives {0,0,100,20},
    // {0,60,100,20}, {0,20,10,40} and {80,20,20,40}.
    const SDL_Rect bands[4] = {
        {0, 0, src.w, hole.y},
        {0, hole.y + hole.h, src.w, src.h - hole.y - hole.h},
        {0, hole.y, hole.x, hole.h},
        {hole.x + hole.w, hole.y, src.w - hole.x - hole.w, hole.h},
    };
    for (const SDL_Rect& band : bands) {
        if (band.w > 0 && band.h > 0) {
            // Shifting the handle by the band's corner puts the band in its place: with handle 0,
            // the band at 80 gets handle -80 and lands 80 pixels to the right. Offsets are whole
            // pixels, so the bands round alike and still meet at a fractional x.
            CopyTexture(renderer, texture, band, x, y, band.w, band.h, hx - band.x, hy - band.y);
        }
    }
}

// A character's glyph in the built-in font; one it lacks shows as its question mark, a
// control character as nothing, as ever.
const detail::TBuiltinGlyph& BuiltinGlyphOf(char32_t c) {
    static const detail::TBuiltinGlyph none{0, 0, 0, 0};
    // An empty slot outside the control ranges counts as missing and falls through to the extra
    // characters, then to the question mark. Control characters return their own slot, so they do
    // not turn into question marks.
    if (c < 256) {
        const detail::TBuiltinGlyph& g = detail::BuiltinFontGlyphs[c];
        if (g.advance > 0 || g.width > 0 || c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            return g;
        }
    }
    for (int i = 0; i < detail::BuiltinFontExtraCount; ++i) {
        if (detail::BuiltinFontExtraCodes[i] == c) {
            return detail::BuiltinFontExtraGlyphs[i];
        }
    }
    // A font without a question mark of its own yields the empty glyph, which draws nothing and
    // has no advance.
    return c == '?' ? none : detail::BuiltinFontGlyphs[static_cast<unsigned char>('?')];
}

// Returns the atlas texture, building it on first use and again when the renderer generation has
// changed. Null if SDL cannot create it; nothing is cached then, so the next call tries again.
SDL_Texture* FontTexture(SDL_Renderer* renderer) {
    if (fontTexture.texture && fontTexture.generation == detail::RendererGeneration()) {
        return fontTexture.texture;
    }
    // The old texture is forgotten, not destroyed: SDL frees a renderer's textures along with the
    // renderer, so the pointer may no longer be valid.
    fontTexture = TFontTexture();
    const int w = detail::BuiltinFontAtlasWidth;
    const int h = detail::BuiltinFontHeight;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Coverage goes into alpha over white, so the colour tint alone decides the text's colour.
        // A coverage of 128 becomes 0x80FFFFFF.
        pixels[i] = (static_cast<uint32_t>(detail::BuiltinFontAtlas[i]) << 24) | 0x00FFFFFFu;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!texture) {
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4);
    fontTexture.texture = texture;
    fontTexture.generation = detail::RendererGeneration();
    return texture;
}

}  // namespace

namespace detail {
// SDL's clip does not carry over from one render target to another, so it is set again after the
// switch. This also applies a viewport or limit chosen before there was a renderer.
void SelectBackBuffer() {
    SDL_Renderer* renderer = Renderer();
    if (!renderer) {
        return;
    }
    SDL_SetRenderTarget(renderer, BackBuffer());
    ApplyClip(renderer);
}
}  // namespace detail

void SetColor(int r, int g, int b) {
    state.color = TColor{r, g, b};
}
TColor GetColor() {
    return state.color;
}
void SetAlpha(double alpha) {
    state.alpha = std::clamp(alpha, 0.0, 1.0);
}
double GetAlpha() {
    return state.alpha;
}
void SetBlend(TBlend blend) {
    state.blend = blend;
}
TBlend GetBlend() {
    return state.blend;
}

// Scales pictures and text about their placing point. A negative factor mirrors, and 0 on either
// axis draws nothing.
void SetScale(double sx, double sy) {
    state.scaleX = sx;
    state.scaleY = sy;
}
double GetScaleX() {
    return state.scaleX;
}
double GetScaleY() {
    return state.scaleY;
}
// Clockwise, as SDL turns.
void SetRotation(double degrees) {
    state.rotation = degrees;
}
double GetRotation() {
    return state.rotation;
}

// Added to draw positions after they are given and not scaled: with scale 2 and origin 10, a
// picture at x = 5 lands at 15.
void SetOrigin(double x, double y) {
    state.originX = x;
    state.originY = y;
}
double GetOriginX() {
    return state.originX;
}
double GetOriginY() {
    return state.originY;
}

// A viewport only cuts; coordinates still count from the screen's corner plus the origin. A
// negative size becomes 0, which hides everything drawn through the clip.
void SetViewport(int x, int y, int width, int height) {
    state.viewport = TViewport{x, y, std::max(0, width), std::max(0, height)};
    if (SDL_Renderer* renderer = detail::Renderer()) {
        ApplyClip(renderer);
    }
}
TViewport GetViewport() {
    return state.viewport;
}

// The viewport goes back to its default too, so the clip has to be set again.
void ResetGraphicsState() {
    const TColor clear = state.clear;
    state = TGraphicsState();
    state.clear = clear;
    if (SDL_Renderer* renderer = detail::Renderer()) {
        ApplyClip(renderer);
    }
}

void SetClearColor(int r, int g, int b) {
    state.clear = TColor{r, g, b};
}

void LimitDrawing(int x, int y, int width, int height) {
    const SDL_Rect wanted{x, y, std::max(0, width), std::max(0, height)};
    const SDL_Rect screen{0, 0, ScreenWidth, ScreenHeight};
    // With no overlap SDL's result is not a usable rectangle, so an empty one is stored. Otherwise
    // the limit is the part on the screen: x = -10 with width 50 becomes x = 0 with width 40.
    if (!SDL_IntersectRect(&wanted, &screen, &drawingLimit)) {
        drawingLimit = SDL_Rect{0, 0, 0, 0};
    }
    if (SDL_Renderer* renderer = detail::Renderer()) {
        ApplyClip(renderer);
    }
}

void EndDrawingLimit() {
    drawingLimit = SDL_Rect{0, 0, ScreenWidth, ScreenHeight};
    if (SDL_Renderer* renderer = detail::Renderer()) {
        ApplyClip(renderer);
    }
}

// Clears the whole screen, or just the drawing limit while one is set. The viewport does not
// narrow either case.
void ClearScreen() {
    SDL_Renderer* renderer = detail::Renderer();
    if (!renderer) {
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, ToByte(state.clear.r), ToByte(state.clear.g),
                           ToByte(state.clear.b), 255);
    // SDL's clear ignores the clipping, so a limit is cleared as a rectangle.
    if (drawingLimit.w < ScreenWidth || drawingLimit.h < ScreenHeight) {
        // The limit lies within the screen, so full width and height can only mean the whole
        // screen. The clip is widened to the limit because the viewport may be smaller, and
        // ApplyClip then brings the viewport back.
        if (drawingLimit.w > 0 && drawingLimit.h > 0) {
            SDL_RenderSetClipRect(renderer, &drawingLimit);
            SDL_RenderFillRect(renderer, &drawingLimit);
            ApplyClip(renderer);
        }
        return;
    }
    if (!detail::FillBackBuffer(ToByte(state.clear.r), ToByte(state.clear.g),
                                ToByte(state.clear.b))) {
        SDL_RenderClear(renderer);
    }
}

// Fills with the clear colour at full opacity, whatever the current alpha and blend. The clip
// still holds, so nothing outside a drawing limit is touched.
void ClearViewport() {
    SDL_Renderer* renderer = detail::Renderer();
    if (!renderer) {
        return;
    }
    const SDL_Rect rect{state.viewport.x, state.viewport.y, state.viewport.width,
                        state.viewport.height};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, ToByte(state.clear.r), ToByte(state.clear.g),
                           ToByte(state.clear.b), 255);
    SDL_RenderFillRect(renderer, &rect);
}

void DrawImage(const TImage& image, double x, double y, int frame) {
    DrawFrame(image, frame, SDL_Rect{0, 0, image.GetWidth(), image.GetHeight()}, x, y,
              image.GetWidth(), image.GetHeight(), true);
}

// The handle stretches with the picture: a 32 pixel wide image with handle 16, drawn 64 wide, has
// its handle 32 pixels from the left edge.
void DrawImageStretched(const TImage& image, double x, double y, double width, double height,
                        int frame) {
    DrawFrame(image, frame, SDL_Rect{0, 0, image.GetWidth(), image.GetHeight()}, x, y, width,
              height, true);
}

void DrawImageRect(const TImage& image, double x, double y, int sx, int sy, int sw, int sh,
                   int frame) {
    // Only the part of the rectangle that lies on the picture is drawn, where it would be.
    SDL_Rect want{sx, sy, sw, sh};
    const SDL_Rect whole{0, 0, image.GetWidth(), image.GetHeight()};
    SDL_Rect src;
    if (!SDL_IntersectRect(&want, &whole, &src)) {
        return;
    }
    // The cut-off part moves the corner by scaled pixels. With sx = -4, sw = 10 and scale 2,
    // source pixels 0 to 5 are drawn, starting at x + 8.
    DrawFrame(image, frame, src, x + (src.x - sx) * state.scaleX, y + (src.y - sy) * state.scaleY,
              src.w, src.h, false);
}

void DrawLine(double x1, double y1, double x2, double y2) {
    SDL_Renderer* renderer = PrimitiveRenderer();
    if (!renderer) {
        return;
    }
    // The origin is added before the floor, so fractions of both count together: 1.5 with origin
    // 0.5 is pixel 2.
    const int ax = static_cast<int>(std::floor(x1 + state.originX));
    const int ay = static_cast<int>(std::floor(y1 + state.originY));
    const int bx = static_cast<int>(std::floor(x2 + state.originX));
    const int by = static_cast<int>(std::floor(y2 + state.originY));
    SDL_RenderDrawLine(renderer, ax, ay, bx, by);
}

// The corner is floored and the size rounded apart from it, so the size does not change with the
// position. A zero or negative size draws nothing.
void FillRect(double x, double y, double width, double height) {
    SDL_Renderer* renderer = PrimitiveRenderer();
    if (!renderer || width <= 0 || height <= 0) {
        return;
    }
    const SDL_Rect rect{static_cast<int>(std::floor(x + state.originX)),
                        static_cast<int>(std::floor(y + state.originY)),
                        static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))};
    SDL_RenderFillRect(renderer, &rect);
}

void Plot(double x, double y) {
    SDL_Renderer* renderer = PrimitiveRenderer();
    if (!renderer) {
        return;
    }
    SDL_RenderDrawPoint(renderer, static_cast<int>(std::floor(x + state.originX)),
                        static_cast<int>(std::floor(y + state.originY)));
}

void DrawText(double x, double y, const std::string& text) {
    SDL_Renderer* renderer = detail::Renderer();
    if (!renderer || text.empty()) {
        return;
    }
    SDL_Texture* texture = FontTexture(renderer);
    if (!texture) {
        return;
    }
    SDL_SetTextureColorMod(texture, ToByte(state.color.r), ToByte(state.color.g),
                           ToByte(state.color.b));
    SDL_SetTextureAlphaMod(texture, AlphaByte());
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;  // glyph edges are soft whatever the mode
    if (state.blend == TBlend::Light) {
        mode = SDL_BLENDMODE_ADD;
    } else if (state.blend == TBlend::Shade) {
        mode = SDL_BLENDMODE_MUL;
    }
    SDL_SetTextureBlendMode(texture, mode);
    // The pen walks along the rotated, scaled writing direction; each glyph turns about its
    // own top-left corner, so a whole line turns about the text's start.
    const double radians = state.rotation * Pi / 180.0;
    const double dx = std::cos(radians);
    const double dy = std::sin(radians);
    double pen = 0.0;
    // NextCharacter moves at past the character it decodes, so the loop has no step of its own;
    // text is walked by characters, not bytes.
    for (size_t at = 0; at < text.size();) {
        const detail::TBuiltinGlyph& g = BuiltinGlyphOf(NextCharacter(text, at));
        if (g.width > 0) {
            // The pen counts unscaled font pixels and is scaled once here: pen 10, offset 1 and
            // scaleX 2 give 22. At 90 degrees dx is about 0 and dy is 1, so the line runs down the
            // screen.
            const double along = (pen + g.offsetX) * state.scaleX;
            const SDL_Rect src{g.x, 0, g.width, detail::BuiltinFontHeight};
            CopyTexture(renderer, texture, src, x + dx * along, y + dy * along, g.width,
                        detail::BuiltinFontHeight, 0.0, 0.0);
        }
        pen += g.advance;
    }
}

// Adds up the same advances as DrawText's pen, without the scale; a caller drawing scaled text
// must multiply by GetScaleX itself.
int TextWidth(const std::string& text) {
    int width = 0;
    for (size_t at = 0; at < text.size();) {
        width += BuiltinGlyphOf(NextCharacter(text, at)).advance;
    }
    return width;
}

int TextHeight() {
    return detail::BuiltinFontHeight;
}

// Takes screen coordinates, without the origin. A pixel that was read has 0xFF as its top byte, so
// 0 can only mean off the screen or a failed read.
uint32_t ReadPixel(int x, int y) {
    SDL_Renderer* renderer = detail::Renderer();
    if (!renderer || x < 0 || y < 0 || x >= ScreenWidth || y >= ScreenHeight) {
        return 0;
    }
    uint32_t pixel = 0;
    const SDL_Rect rect{x, y, 1, 1};
    if (SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) {
        return 0;
    }
    // The screen has no transparency, whatever a solid copy left in the alpha channel.
    return pixel | 0xFF000000u;
}

// Copies the screen area at (x, y), as large as the image, into one of its frames. Parts off the
// screen become transparent.
bool GrabIntoImage(TImage& image, int x, int y, int frame) {
    SDL_Renderer* renderer = detail::Renderer();
    uint32_t* pixels = image.LockFrame(frame);
    if (!renderer || !pixels) {
        return false;
    }
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    SDL_Rect want{x, y, w, h};
    const SDL_Rect screen{0, 0, ScreenWidth, ScreenHeight};
    SDL_Rect part;
    // Cleared first, because the copy below touches only the part on the screen; the frame's old
    // pixels would remain elsewhere, even after a failed read.
    std::fill(pixels, pixels + static_cast<size_t>(w) * h, 0u);
    if (SDL_IntersectRect(&want, &screen, &part)) {
        std::vector<uint32_t> read(static_cast<size_t>(part.w) * part.h);
        if (SDL_RenderReadPixels(renderer, &part, SDL_PIXELFORMAT_ARGB8888, read.data(),
                                 part.w * 4) != 0) {
            image.UnlockFrame(frame);
            return false;
        }
        for (int row = 0; row < part.h; ++row) {
            // Places the part where it belongs in the frame: for x = -5 and an image 20 wide,
            // part.x is 0 and 15 wide, so it fills columns 5 to 19.
            uint32_t* dst = pixels + static_cast<size_t>(part.y - y + row) * w + (part.x - x);
            const uint32_t* src = &read[static_cast<size_t>(row) * part.w];
            for (int col = 0; col < part.w; ++col) {
                dst[col] = src[col] | 0xFF000000u;
            }
        }
    }
    image.UnlockFrame(frame);
    return true;
}

// Null without a renderer, when the image cannot be made or when the screen cannot be read, so
// callers must check the result.
TImagePtr GrabImage(int x, int y, int width, int height) {
    if (!detail::Renderer()) {
        return nullptr;
    }
    TImagePtr image = CreateImage(width, height);
    if (!image || !GrabIntoImage(*image, x, y, 0)) {
        return nullptr;
    }
    return image;
}

}  // namespace platform
