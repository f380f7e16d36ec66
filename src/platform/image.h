#pragma once
// Images: still pictures and animation strips, held as 32-bit ARGB pixels in memory.
// Images can be loaded before the display is opened; the drawing code makes and caches
// whatever the renderer needs on first use.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum TImageFlags : int {
    ImageDefault = 0,
    ImageMasked = 1,    // pure black (0,0,0) pixels become fully transparent
    ImageFiltered = 2,  // smooth (linear) filtering when scaled or rotated
};

struct TImageData;

class TImage {
  public:
    TImage();
    ~TImage();
    TImage(const TImage&) = delete;
    TImage& operator=(const TImage&) = delete;

    int GetWidth() const;   // of one frame
    int GetHeight() const;  // of one frame
    int GetFrameCount() const;
    int GetFlags() const;

    // The drawing handle: the point of the image that lands on the drawing position.
    void SetHandle(int x, int y);
    int GetHandleX() const;
    int GetHandleY() const;

    // True when no pixel of any frame is transparent or translucent (such images are
    // drawn without blending, which is far faster).
    bool IsOpaque() const;
    // The same for one frame: a tile strip mixes solid floors with see-through objects,
    // and each tile is drawn by itself.
    bool IsFrameOpaque(int frame) const;

    // Direct access to one frame's pixels, 0xAARRGGBB, row by row, GetWidth() per row.
    // Unlock after writing so the drawing code picks up the change.
    uint32_t* LockFrame(int frame);
    void UnlockFrame(int frame);
    uint32_t GetPixel(int frame, int x, int y) const;
    // Whether the pixels are in memory now: a picture read from a file lets them go while
    // its textures (or nothing yet) show it, and reads them again when they are asked for.
    bool HoldsPixels() const;
    // Lets go of the textures, and of the pixels of a picture read from a file (an image
    // whose pixels were changed keeps them): for a screen's pictures while that screen is
    // not shown. Drawn again, the picture is read back and its textures made anew.
    void LetGo() const;
    // Whether any frame has a texture now.
    bool HoldsTextures() const;

    TImageData& Data() { return *data; }
    const TImageData& Data() const { return *data; }

  private:
    std::unique_ptr<TImageData> data;
};

using TImagePtr = std::shared_ptr<TImage>;

// PNG (libpng), JPEG (libjpeg) or BMP (SDL), chosen by content. nullptr when the file is
// missing or cannot be decoded.
// Whether pictures are read at all: a run that shows nothing (the headless runner) switches
// it off, and every load then gives nullptr without touching the disk.
void SetImageLoading(bool on);
bool IsImageLoading();
TImagePtr LoadImage(const std::string& path, int flags);
// Cuts a picture into cells of cellWidth x cellHeight, left to right then top to bottom
// (whole cells only), and keeps count cells starting at first. nullptr when the picture
// holds fewer whole cells than first + count, or cannot be loaded.
TImagePtr LoadAnimImage(const std::string& path, int cellWidth, int cellHeight, int first,
                        int count, int flags);
// The paths that LoadImage and LoadAnimImage could not give an image for, in order, since
// the last call; the list is emptied. Start-up checks every picture it loaded with it.
std::vector<std::string> TakeFailedImageLoads();
// A new image of transparent black pixels.
TImagePtr CreateImage(int width, int height, int frames = 1, int flags = ImageDefault);
// Copies a rectangle of the back buffer (screen coordinates) into a new image.
TImagePtr GrabImage(int x, int y, int width, int height);
// Copies the back buffer, from (x, y) on, into one frame of an existing image (its size).
// Parts that lie off the screen become transparent black. False when no display is open.
bool GrabIntoImage(TImage& image, int x, int y, int frame = 0);
// Writes one frame as PNG with the given zlib compression level (0..9). False on failure.
bool SaveImagePng(const TImage& image, int frame, const std::string& path, int compressionLevel);

}  // namespace platform
