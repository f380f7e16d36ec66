// Decoding PNG, JPEG and BMP, and encoding PNG. Every decoder works on bytes already in
// memory, so a file is read once and a broken file can only fail here, never crash.
#include "platform/image_codecs.h"

#include <SDL.h>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace platform::detail {
namespace {

// Anything larger than this is a corrupt header rather than game artwork; refusing it keeps a
// bad file from asking for gigabytes.
// The biggest picture the game has is a screen of 1024 x 768; 2^24 pixels (64 MB decoded)
// leaves ample room while keeping a few hundred bytes of JPEG header from costing seconds
// and a quarter of a gigabyte.
constexpr int64_t MaxPixels = int64_t{1} << 24;
// Both limits count: 16384 x 1024 is exactly 2^24 pixels and passes, while 16384 x 16384 keeps to
// the side limit but is refused for its pixel count.
constexpr int MaxSide = 16384;

// Takes 64-bit values so that unsigned header sizes and products fit; with both sides checked
// first, w * h is at most 2^28. A size that passes has at least one pixel, which the decoders rely
// on when they take the address of a row.
bool SaneSize(int64_t w, int64_t h) {
    return w > 0 && h > 0 && w <= MaxSide && h <= MaxSide && w * h <= MaxPixels;
}

// The arguments are unsigned so that an alpha of 128 or more can be shifted into the top byte. Red
// 0x12, green 0x34, blue 0x56 and alpha 0xFF give 0xFF123456.
uint32_t Argb(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Uses libpng's simplified reading interface, which reports errors by return value, so no setjmp
// is needed here as it is for JPEG.
bool DecodePng(const std::vector<uint8_t>& bytes, TDecodedImage& out) {
    png_image image;
    // libpng needs the structure zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return false;
    }
    if (!SaneSize(image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    // Asking for RGBA makes libpng turn palette, grey and 16-bit pictures into four bytes a pixel.
    // It must be set before PNG_IMAGE_SIZE, which works out the buffer size from the format.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    // The row stride of 0 means rows packed without gaps, so pixel i starts at byte i * 4.
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        out.pixels[i] = Argb(p[0], p[1], p[2], p[3]);
    }
    return true;
}

// The manager must stay the first member: libjpeg knows only a pointer to it, and JpegFail casts
// that pointer back to the whole structure to find the jump buffer.
struct TJpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg does not expect error_exit to return, and its standard version ends the process. Jumping
// back to DecodeJpeg turns the error into a plain false.
void JpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<TJpegError*>(info->err)->jump, 1);
}

void JpegQuiet(j_common_ptr, int) {}

bool DecodeJpeg(const std::vector<uint8_t>& bytes, TDecodedImage& out) {
    jpeg_decompress_struct info;
    TJpegError error;
    // The error manager is set before jpeg_create_decompress, since creating the decompressor can
    // already report an error.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    error.manager.emit_message = JpegQuiet;
    // Everything that must survive a longjmp is declared before setjmp.
    std::vector<uint8_t> row;
    // The first pass gets 0 and goes on; an error in a later libjpeg call comes back here with 1.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Checked before jpeg_start_decompress, which allocates its working buffers from these sizes.
    if (!SaneSize(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Has to be set after the header is read, which picks a default, and before decompression
    // starts. A colour space that libjpeg cannot convert to RGB ends in JpegFail.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // The row buffer has exactly three bytes a pixel, so a different component count would make
    // libjpeg write outside it.
    if (!SaneSize(info.output_width, info.output_height) || info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    row.resize(static_cast<size_t>(out.width) * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        // Taken before the read, because jpeg_read_scanlines moves output_scanline on to the next
        // row.
        const size_t y = info.output_scanline;
        jpeg_read_scanlines(&info, rows, 1);
        uint32_t* dst = &out.pixels[y * out.width];
        for (int x = 0; x < out.width; ++x) {
            // JPEG has no alpha, so each pixel is made opaque.
            dst[x] = Argb(row[x * 3], row[x * 3 + 1], row[x * 3 + 2], 255);
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// The caller must make sure that at + 3 is inside b. The top byte is made unsigned before its
// shift, so the sign bit comes out right: bytes 00 FF FF FF give -256.
int32_t ReadLe32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                (static_cast<uint32_t>(b[at + 3]) << 24));
}

// SDL allocates the whole surface from the header before reading a pixel, so an absurd size
// is refused here first.
bool BmpHeaderSane(const std::vector<uint8_t>& bytes) {
    // The height of the longer header is the last field read, in bytes 22 to 25, so 26 bytes cover
    // both layouts.
    if (bytes.size() < 26) {
        return false;
    }
    const int32_t headerSize = ReadLe32(bytes, 14);
    int64_t w = 0;
    int64_t h = 0;
    // The 12-byte header stores its sizes as unsigned 16-bit numbers: bytes 40 01 (hex) mean 320.
    if (headerSize == 12) {
        w = bytes[18] | (bytes[19] << 8);
        h = bytes[20] | (bytes[21] << 8);
    } else if (headerSize >= 40) {
        // Held in 64 bits so that negating the lowest 32-bit height cannot overflow. A negative
        // width is not turned round and fails in SaneSize.
        w = ReadLe32(bytes, 18);
        h = ReadLe32(bytes, 22);
        h = h < 0 ? -h : h;  // negative height: rows stored top-down
    } else {
        return false;
    }
    return SaneSize(w, h);
}

bool DecodeBmp(const std::vector<uint8_t>& bytes, TDecodedImage& out) {
    if (!BmpHeaderSane(bytes)) {
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        return false;
    }
    // The 1 makes SDL close rw whether or not the load succeeds, so it must not be closed again
    // here.
    SDL_Surface* loaded = SDL_LoadBMP_RW(rw, 1);
    if (!loaded) {
        return false;
    }
    SDL_Surface* argb = nullptr;
    if (SaneSize(loaded->w, loaded->h)) {
        // Brings every bit depth and palette to the 0xAARRGGBB values that TDecodedImage holds.
        argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    }
    // Freed before argb is tested, so the failure path needs no release of its own.
    SDL_FreeSurface(loaded);
    if (!argb) {
        return false;
    }
    out.width = argb->w;
    out.height = argb->h;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    SDL_LockSurface(argb);
    for (int y = 0; y < out.height; ++y) {
        // Copied row by row because the surface's pitch may be more than width * 4 bytes.
        std::memcpy(
            &out.pixels[static_cast<size_t>(y) * out.width],
            static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
            static_cast<size_t>(out.width) * 4);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
}

// libpng hands over the file in many pieces, so each is added at the end of the vector given to
// png_set_write_fn.
void PngWriteToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A vector has nothing to flush, but with a null here libpng would use its own flush, which takes
// the io pointer for a FILE.
void PngFlush(png_structp) {}

void PngQuietWarning(png_structp, png_const_charp) {}

}  // namespace

// Picks the decoder by signature alone; if that one fails, no other is tried. Each length test
// comes before the bytes it guards.
bool DecodeImage(const std::vector<uint8_t>& bytes, TDecodedImage& out) {
    out = TDecodedImage();
    bool ok = false;
    if (bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0) {
        ok = DecodePng(bytes, out);
    } else if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        ok = DecodeJpeg(bytes, out);
    } else if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        ok = DecodeBmp(bytes, out);
    }
    if (!ok) {
        // A decoder can fail after filling in part of the result, as a JPEG that breaks off with
        // an error halfway does, so the result is emptied again.
        out = TDecodedImage();
    }
    return ok;
}

// The caller must supply width * height pixels in 0xAARRGGBB form, rows packed from the top.
bool EncodePng(const uint32_t* pixels, int width, int height, int compressionLevel,
               std::vector<uint8_t>& out) {
    out.clear();
    if (!pixels || !SaneSize(width, height)) {
        return false;
    }
    if (compressionLevel < 0) {
        compressionLevel = 0;
    } else if (compressionLevel > 9) {
        compressionLevel = 9;
    }
    // With no error function given, libpng reports errors by jumping to png_jmpbuf, which is set
    // below.
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, PngQuietWarning);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Declared before setjmp so that a longjmp out of libpng leaves them intact.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    std::vector<png_bytep> rows(height);
    // A missing info is tested first, so both failures share one clean-up. The output is emptied
    // because part of the file may already have been written to it.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        out.clear();
        return false;
    }
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        const uint32_t p = pixels[i];
        // PNG wants the bytes in the order R, G, B, A: 0x80FF0000 becomes FF 00 00 80.
        rgba[i * 4] = static_cast<uint8_t>(p >> 16);
        rgba[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
        rgba[i * 4 + 2] = static_cast<uint8_t>(p);
        rgba[i * 4 + 3] = static_cast<uint8_t>(p >> 24);
    }
    for (int y = 0; y < height; ++y) {
        // These pointers lead into rgba, so it must not be resized until the image is written.
        rows[y] = &rgba[static_cast<size_t>(y) * width * 4];
    }
    // The output function must be in place before png_write_info, which writes the first bytes.
    png_set_write_fn(png, &out, PngWriteToVector, PngFlush);
    png_set_compression_level(png, compressionLevel);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace platform::detail
