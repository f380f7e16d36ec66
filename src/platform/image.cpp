/*
 * Loads, cuts, creates and saves pictures, and decides where their data lives: as pixels in
 * memory, as textures of the renderer, or neither. A picture read from a file remembers its
 * source, so ReleasePixels can drop the pixels and EnsurePixels can read them back when something
 * asks for them. FrameTexture uploads a frame when it has no current texture or UnlockFrame marked
 * it stale, then drops the pixels again once all frames are uploaded. Opacity and hole results are
 * cached, and ReleasePixels fills those caches first so that asking for them does not reach for
 * the file. Locking a frame cuts the tie to the file, and the image then keeps its pixels.
 */
#include "platform/image.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/image_codecs.h"
#include "platform/image_data.h"
#include "platform/render_context.h"

namespace platform {
namespace {

// Limits CreateImage only. At the full size one frame has 16384 * 16384 pixels of 4 bytes, which
// is 1 GiB.
constexpr int MaxCreatedSide = 16384;

bool ValidFrame(const TImageData& d, int frame) {
    return frame >= 0 && frame < static_cast<int>(d.frames.size());
}

// The test leaves alpha out, so black of any alpha is cleared: 0xFF000000 becomes 0, while
// 0xFF000001 stays as it is.
void ApplyMask(std::vector<uint32_t>& pixels) {
    for (uint32_t& p : pixels) {
        if ((p & 0x00FFFFFFu) == 0) {
            p = 0;
        }
    }
}

// Declared ahead because EnsurePixels calls both readers to bring released pixels back.
TImagePtr ReadImage(const std::string& path, int flags);
TImagePtr ReadStrip(const std::string& path, int cellWidth, int cellHeight, int first, int count,
                    int flags);

// Each frame must hold width * height pixels. The texture list gets one entry per frame, so any
// valid frame number can index it. The source stays unset here; the file readers fill it in
// afterwards, and without it the pixels are never released.
TImagePtr MakeImage(int width, int height, int flags, std::vector<std::vector<uint32_t>> frames) {
    auto image = std::make_shared<TImage>();
    TImageData& d = image->Data();
    d.width = width;
    d.height = height;
    d.flags = flags;
    d.frames = std::move(frames);
    d.textures.resize(d.frames.size());
    return image;
}

// The mask is applied to the whole picture before any cutting, so a later read with the same flags
// gives the same pixels again.
bool DecodeFile(const std::string& path, int flags, detail::TDecodedImage& decoded) {
    TBinaryReader reader;
    if (!reader.Open(path)) {
        return false;
    }
    if (!detail::DecodeImage(reader.ReadBlock(reader.GetSize()), decoded)) {
        return false;
    }
    if (flags & ImageMasked) {
        ApplyMask(decoded.pixels);
    }
    return true;
}

}  // namespace

TImageData::~TImageData() {
    ReleaseTextures();
}

// Brings released pixels back by repeating the original read with the stored source and flags. All
// frames return together, even when only one is needed. False means the frames are now blank; in
// both cases they have their full size afterwards.
bool TImageData::EnsurePixels() const {
    if (!released) {
        return true;
    }
    released = false;
    TImagePtr again;
    if (source) {
        again = source->strip ? ReadStrip(source->path, source->cellWidth, source->cellHeight,
                                          source->first, source->count, flags)
                              : ReadImage(source->path, flags);
    }
    // Size and frame count must match because the textures and caches are laid out for them. The
    // count is still known here, since releasing empties each frame but keeps its entry in the
    // list.
    if (again && again->GetWidth() == width && again->GetHeight() == height &&
        again->GetFrameCount() == static_cast<int>(frames.size())) {
        // Only the pixels are taken over; this image keeps its own handle, textures and source,
        // and the temporary one is thrown away.
        frames = std::move(again->Data().frames);
        return true;
    }
    // The file is gone, or is another picture now: what cannot be read back is transparent,
    // and the image keeps these pixels from here on.
    for (std::vector<uint32_t>& frame : frames) {
        frame.assign(static_cast<size_t>(width) * height, 0u);
    }
    source.reset();
    return false;
}

// Waits until each frame has a current texture. With a strip of ten frames, nine drawn, the pixels
// stay; dropping them earlier would mean reading the file again for the tenth.
void TImageData::ReleasePixelsIfDrawn() const {
    if (!source || released) {
        return;
    }
    for (const TFrameTexture& t : textures) {
        if (!t.texture || t.stale || t.generation != detail::RendererGeneration()) {
            return;
        }
    }
    ReleasePixels();
}

// Does nothing without a source, because pixels that no file can give back would be lost.
void TImageData::ReleasePixels() const {
    if (!source || released) {
        return;
    }
    // Drawing still asks whether the frames are opaque: that is learnt before the pixels go.
    frameOpaque.assign(frames.size(), 1);
    for (size_t i = 0; i < frames.size(); ++i) {
        frameOpaque[i] = std::all_of(frames[i].begin(), frames[i].end(),
                                     [](uint32_t p) { return (p >> 24) == 0xFF; })
                             ? 1
                             : 0;
    }
    opaque = std::all_of(frameOpaque.begin(), frameOpaque.end(), [](int8_t o) { return o == 1; })
                 ? 1
                 : 0;
    // Found now for the same reason as the opacity: FrameHole can then answer without reading the
    // file.
    frameHoles.assign(frames.size(), std::nullopt);
    for (size_t i = 0; i < frames.size(); ++i) {
        frameHoles[i] = detail::FindHole(frames[i], width, height);
    }
    for (std::vector<uint32_t>& frame : frames) {
        // Swapping with an empty vector gives the memory back, which clear() need not do. The
        // outer list keeps its length, so frame counts and frame checks still work.
        std::vector<uint32_t>().swap(frame);
    }
    released = true;
}

void TImageData::ReleaseTextures() {
    for (TFrameTexture& t : textures) {
        // A texture of an earlier renderer was freed by SDL together with that renderer.
        if (t.texture && t.generation == detail::RendererGeneration() && detail::Renderer()) {
            SDL_DestroyTexture(t.texture);
        }
        // Reset in either case, so the next FrameTexture call makes a new texture.
        t = TFrameTexture();
    }
}

TImage::TImage() : data(std::make_unique<TImageData>()) {}
// Defined here, where TImageData is complete; the header only declares it, and the unique_ptr
// needs the full type to delete it.
TImage::~TImage() = default;

int TImage::GetWidth() const {
    return data->width;
}
int TImage::GetHeight() const {
    return data->height;
}
int TImage::GetFrameCount() const {
    return static_cast<int>(data->frames.size());
}
int TImage::GetFlags() const {
    return data->flags;
}

void TImage::SetHandle(int x, int y) {
    data->handleX = x;
    data->handleY = y;
}
int TImage::GetHandleX() const {
    return data->handleX;
}
int TImage::GetHandleY() const {
    return data->handleY;
}

// The cached value is -1 for unknown, 0 for no and 1 for yes. A single pixel with alpha 0xFE is
// enough for no.
bool TImage::IsOpaque() const {
    if (data->opaque < 0) {
        data->EnsurePixels();
        data->opaque = 1;
        for (const auto& frame : data->frames) {
            if (std::any_of(frame.begin(), frame.end(),
                            [](uint32_t p) { return (p >> 24) != 0xFF; })) {
                data->opaque = 0;
                break;
            }
        }
    }
    return data->opaque == 1;
}

bool TImage::IsFrameOpaque(int frame) const {
    if (!ValidFrame(*data, frame)) {
        return false;
    }
    // New entries start as unknown (-1), and answers already found are kept.
    data->frameOpaque.resize(data->frames.size(), -1);
    int8_t& known = data->frameOpaque[frame];
    if (known < 0) {
        data->EnsurePixels();
        const auto& pixels = data->frames[frame];
        known =
            std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) == 0xFF; })
                ? 1
                : 0;
    }
    return known == 1;
}

// Does not wait for all frames to be drawn, unlike ReleasePixelsIfDrawn. An image without a source
// loses only its textures, which are rebuilt from the pixels it still holds.
void TImage::LetGo() const {
    data->ReleasePixels();
    data->ReleaseTextures();
}

bool TImage::HoldsTextures() const {
    return std::any_of(data->textures.begin(), data->textures.end(),
                       [](const TFrameTexture& t) { return t.texture != nullptr; });
}

uint32_t* TImage::LockFrame(int frame) {
    if (!ValidFrame(*data, frame)) {
        return nullptr;
    }
    // Pixels that may change are the image's own: its file no longer tells them.
    data->EnsurePixels();
    // Must come after EnsurePixels, which needs the source to read released pixels back. From here
    // ReleasePixels does nothing, so drawing cannot empty the frame under the returned pointer.
    data->source.reset();
    return data->frames[frame].data();
}

void TImage::UnlockFrame(int frame) {
    if (!ValidFrame(*data, frame)) {
        return;
    }
    // Makes the next FrameTexture call upload the pixels again into the existing texture.
    data->textures[frame].stale = true;
    data->opaque = -1;
    // The per-frame caches grow only when first asked or on release, so they may be shorter than
    // the frame list.
    if (static_cast<size_t>(frame) < data->frameOpaque.size()) {
        data->frameOpaque[frame] = -1;
    }
    if (static_cast<size_t>(frame) < data->frameHoles.size()) {
        data->frameHoles[frame].reset();
    }
}

bool TImage::HoldsPixels() const {
    return !data->released;
}

// Positions outside the frame read as 0, the same as transparent black. Asking a released picture
// reads its file, and the pixels then stay until a later upload or LetGo drops them.
uint32_t TImage::GetPixel(int frame, int x, int y) const {
    if (!ValidFrame(*data, frame) || x < 0 || y < 0 || x >= data->width || y >= data->height) {
        return 0;
    }
    data->EnsurePixels();
    return data->frames[frame][static_cast<size_t>(y) * data->width + x];
}

namespace detail {

// Finds a clear rectangle around the centre of a frame. Its width comes from the middle row alone,
// so it need not be the largest one. For a 10x8 frame with a solid border 2 pixels thick, the
// search starts at (5, 4) and gives (2, 2, 6, 4). An empty rectangle means no hole.
SDL_Rect FindHole(const std::vector<uint32_t>& pixels, int width, int height) {
    const SDL_Rect none{0, 0, 0, 0};
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) {
        return none;
    }
    // Only alpha 0 counts as clear; a translucent pixel ends the hole.
    auto clear = [&](int x, int y) {
        return (pixels[static_cast<size_t>(y) * width + x] >> 24) == 0;
    };
    const int cx = width / 2;
    const int cy = height / 2;
    if (!clear(cx, cy)) {
        return none;
    }
    // The run through the middle row, then as many rows above and below as are clear along
    // all of it.
    int x0 = cx;
    // x1 and y1 lie one past the last clear column and row, so the differences below are the width
    // and height.
    int x1 = cx + 1;
    while (x0 > 0 && clear(x0 - 1, cy)) {
        --x0;
    }
    while (x1 < width && clear(x1, cy)) {
        ++x1;
    }
    auto rowClear = [&](int y) {
        for (int x = x0; x < x1; ++x) {
            if (!clear(x, y)) {
                return false;
            }
        }
        return true;
    };
    int y0 = cy;
    int y1 = cy + 1;
    while (y0 > 0 && rowClear(y0 - 1)) {
        --y0;
    }
    while (y1 < height && rowClear(y1)) {
        ++y1;
    }
    const SDL_Rect hole{x0, y0, x1 - x0, y1 - y0};
    // A hole under a quarter of the frame is dropped. In the 10x8 example 24 * 4 = 96 is at least
    // 80, so it is kept; a border of 3 leaves 4x2, and 32 is too little. The 64-bit products
    // cannot overflow.
    if (int64_t{hole.w} * hole.h * 4 < int64_t{width} * height) {
        return none;
    }
    return hole;
}

// An unset entry means not looked for yet, while a stored empty rectangle means there is no hole,
// so a frame without one is not searched again.
SDL_Rect FrameHole(const TImage& image, int frame) {
    const TImageData& d = image.Data();
    if (!ValidFrame(d, frame)) {
        return SDL_Rect{0, 0, 0, 0};
    }
    d.frameHoles.resize(d.frames.size());
    std::optional<SDL_Rect>& known = d.frameHoles[frame];
    if (!known) {
        d.EnsurePixels();
        known = FindHole(d.frames[frame], d.width, d.height);
    }
    return *known;
}

}  // namespace detail

namespace {
std::vector<std::string> failedLoads;
bool imageLoading = true;

// Failed read-backs are noted here too, since EnsurePixels goes through the same readers.
TImagePtr Failed(const std::string& path) {
    // Bounded: a caller that never asks must not make this grow for ever.
    if (failedLoads.size() < 1000) {
        failedLoads.push_back(path);
    }
    return nullptr;
}
}  // namespace

std::vector<std::string> TakeFailedImageLoads() {
    std::vector<std::string> out;
    out.swap(failedLoads);
    return out;
}

// Read-backs obey this switch as well: a released picture asked for its pixels while it is off
// becomes transparent and loses its source.
void SetImageLoading(bool on) {
    imageLoading = on;
}

bool IsImageLoading() {
    return imageLoading;
}

namespace {
// As LoadImage and LoadAnimImage, the pixels kept.
TImagePtr ReadImage(const std::string& path, int flags) {
    // Not noted as a failure, so a run with loading off leaves the failed list alone.
    if (!imageLoading) {
        return nullptr;
    }
    detail::TDecodedImage decoded;
    if (!DecodeFile(path, flags, decoded)) {
        return Failed(path);
    }
    std::vector<std::vector<uint32_t>> frames;
    frames.push_back(std::move(decoded.pixels));
    TImagePtr image = MakeImage(decoded.width, decoded.height, flags, std::move(frames));
    image->Data().source = TImageSource{path};
    return image;
}

TImagePtr ReadStrip(const std::string& path, int cellWidth, int cellHeight, int first, int count,
                    int flags) {
    if (!imageLoading) {
        return nullptr;
    }
    if (cellWidth <= 0 || cellHeight <= 0 || first < 0 || count <= 0) {
        return nullptr;
    }
    detail::TDecodedImage decoded;
    if (!DecodeFile(path, flags, decoded)) {
        return Failed(path);
    }
    // Whole-number division drops partial cells: a 100x70 picture with 32x32 cells has 3 columns
    // and 2 rows, so 6 cells. First 4 with count 2 fits, count 3 does not. A picture narrower than
    // one cell gives 0 cells and is turned away here, before the division by columns below.
    const int columns = decoded.width / cellWidth;
    const int64_t cells = static_cast<int64_t>(columns) * (decoded.height / cellHeight);
    if (static_cast<int64_t>(first) + count > cells) {
        return Failed(path);
    }
    std::vector<std::vector<uint32_t>> frames(count);
    for (int i = 0; i < count; ++i) {
        // With 3 columns of 32x32 cells, cell 4 starts at left (4 % 3) * 32 = 32 and top (4 / 3) *
        // 32 = 32.
        const int cell = first + i;
        const int left = (cell % columns) * cellWidth;
        const int top = (cell / columns) * cellHeight;
        std::vector<uint32_t>& frame = frames[i];
        frame.resize(static_cast<size_t>(cellWidth) * cellHeight);
        for (int y = 0; y < cellHeight; ++y) {
            // Rows lie decoded.width apart in the picture but cellWidth apart in the frame, so
            // each row is copied by itself.
            const uint32_t* src =
                &decoded.pixels[static_cast<size_t>(top + y) * decoded.width + left];
            std::copy(src, src + cellWidth, &frame[static_cast<size_t>(y) * cellWidth]);
        }
    }
    TImagePtr image = MakeImage(cellWidth, cellHeight, flags, std::move(frames));
    // Keeps the whole cut, not just the path, so that EnsurePixels can repeat it exactly.
    image->Data().source = TImageSource{path, true, cellWidth, cellHeight, first, count};
    return image;
}
}  // namespace

// Read to be checked, the pixels let go; read again for the first drawing.
TImagePtr LoadImage(const std::string& path, int flags) {
    TImagePtr image = ReadImage(path, flags);
    if (image) {
        // The pixels are in memory at this point, so this also settles opacity and holes before
        // the first drawing.
        image->Data().ReleasePixels();
    }
    return image;
}

TImagePtr LoadAnimImage(const std::string& path, int cellWidth, int cellHeight, int first,
                        int count, int flags) {
    TImagePtr image = ReadStrip(path, cellWidth, cellHeight, first, count, flags);
    if (image) {
        image->Data().ReleasePixels();
    }
    return image;
}

// The result has no source, so its pixels stay in memory for as long as the image lives.
TImagePtr CreateImage(int width, int height, int frames, int flags) {
    if (width <= 0 || height <= 0 || frames <= 0 || width > MaxCreatedSide ||
        height > MaxCreatedSide) {
        return nullptr;
    }
    std::vector<std::vector<uint32_t>> pixels(
        frames, std::vector<uint32_t>(static_cast<size_t>(width) * height, 0u));
    return MakeImage(width, height, flags, std::move(pixels));
}

bool SaveImagePng(const TImage& image, int frame, const std::string& path, int compressionLevel) {
    const TImageData& d = image.Data();
    if (!ValidFrame(d, frame)) {
        return false;
    }
    d.EnsurePixels();
    std::vector<uint8_t> bytes;
    // Encoded fully in memory first, so a failed encoding leaves an existing file at path
    // untouched.
    if (!detail::EncodePng(d.frames[frame].data(), d.width, d.height, compressionLevel, bytes)) {
        return false;
    }
    return WriteFileReplacing(path, bytes);
}

namespace detail {

// Gives the current texture of one frame, making or refreshing it as needed, or nullptr without a
// renderer or for a bad frame number. The image keeps ownership: ReleaseTextures destroys it, so
// callers must not.
SDL_Texture* FrameTexture(const TImage& image, int frame) {
    const TImageData& d = image.Data();
    SDL_Renderer* renderer = Renderer();
    if (!renderer || !ValidFrame(d, frame)) {
        return nullptr;
    }
    TFrameTexture& t = d.textures[frame];
    if (t.generation != RendererGeneration()) {
        t = TFrameTexture();  // the old renderer took its textures with it
    }
    if (!t.texture) {
        t.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      d.width, d.height);
        if (!t.texture) {
            return nullptr;
        }
        t.generation = RendererGeneration();
        // A new texture has no picture yet; marking it stale sends it through the upload below.
        t.stale = true;
        SDL_SetTextureScaleMode(
            t.texture, (d.flags & ImageFiltered) ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    if (t.stale) {
        d.EnsurePixels();
        // The last argument is the length of a row in bytes, 4 per pixel: 128 for a frame 32 wide.
        // SDL copies the pixels during the call, so they may be released right after it.
        SDL_UpdateTexture(t.texture, nullptr, d.frames[frame].data(), d.width * 4);
        t.stale = false;
        // Must follow the clearing of stale, or this frame would still count as not uploaded and
        // the pixels would stay.
        d.ReleasePixelsIfDrawn();
    }
    return t.texture;
}

}  // namespace detail
}  // namespace platform
