/*
 * Writes small picture files, loads them back and checks their pixels, size, transparency and
 * division into frames. PNG files come from the game's own writer, BMP files are built byte by
 * byte and JPEG files come from libjpeg. The last cases follow where a picture's pixels live: in
 * memory, in a texture or in the file alone. They need a display, and the file must stay in place
 * for as long as pixels may have to be read back from it; some cases delete or replace it on
 * purpose to see what happens then.
 */
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/display.h"
#include "platform/image.h"
#include "test_support.h"

namespace {

using test_support::Argb;
using test_support::TempPath;

// Writes a one-frame picture of the given pixels as PNG through the game's own writer.
std::string WritePng(const std::string& name, int w, int h, const std::vector<uint32_t>& pixels) {
    // The copy runs to the end of the vector, so it must not hold more than w * h pixels. Failures
    // are reported with EXPECT because the fatal ASSERT macros cannot be used in a function that
    // returns a value.
    auto image = platform::CreateImage(w, h);
    EXPECT_TRUE(image);
    std::copy(pixels.begin(), pixels.end(), image->LockFrame(0));
    image->UnlockFrame(0);
    const std::string path = TempPath(name);
    EXPECT_TRUE(platform::SaveImagePng(*image, 0, path, 5));
    return path;
}

// A 24-bit BMP, bottom-up rows padded to 4 bytes, pixels given as 0xRRGGBB.
std::vector<uint8_t> MakeBmp(int w, int h, const std::vector<uint32_t>& rgb) {
    // Rounds the row up to a multiple of 4: three pixels take 9 bytes and 9 + 3 = 12 stays 12,
    // while two pixels take 6 and 6 + 3 = 9 drops to 8.
    const int rowBytes = (w * 3 + 3) & ~3;
    const uint32_t dataSize = rowBytes * h;
    std::vector<uint8_t> b;
    // Values go out low byte first, one byte at a time, so the result does not depend on the byte
    // order of the machine or on struct padding.
    auto u16 = [&](uint32_t v) {
        b.push_back(v & 0xFF);
        b.push_back((v >> 8) & 0xFF);
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    b.push_back('B');
    b.push_back('M');
    // 54 is the 14 byte file header plus the 40 byte picture header. The pixels start there, so
    // the same number is written again below as their offset.
    u32(54 + dataSize);
    u32(0);
    u32(54);
    u32(40);
    // Width sits at byte 18 and height at byte 22. The oversized BMP case further down overwrites
    // these bytes, so fields must not be added or moved before them.
    u32(w);
    u32(h);
    u16(1);
    u16(24);
    u32(0);
    u32(dataSize);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    // A positive height in the header means that the bottom row is stored first, so the rows are
    // written from the last to the first.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t p = rgb[y * w + x];
            // BMP stores blue, green, red, the reverse of the way 0xRRGGBB reads.
            b.push_back(p & 0xFF);
            b.push_back((p >> 8) & 0xFF);
            b.push_back((p >> 16) & 0xFF);
        }
        for (int pad = w * 3; pad < rowBytes; ++pad) {
            b.push_back(0);
        }
    }
    return b;
}

std::string WriteJpeg(const std::string& name, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    const std::string path = TempPath(name);
    FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_TRUE(f);
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    // The error handler has to be in place before jpeg_create_compress, which can already report
    // errors. The standard one prints a message and ends the process on a fatal error.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = w;
    info.image_height = h;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Takes its settings from the input colour space, so that must be set first; the quality comes
    // after, or the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // The picture has one colour, so a single row is built and handed over again for every
    // scanline.
    std::vector<uint8_t> row(w * 3);
    for (int x = 0; x < w; ++x) {
        row[x * 3] = r;
        row[x * 3 + 1] = g;
        row[x * 3 + 2] = b;
    }
    // jpeg_write_scanlines moves next_scanline on, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Finishing writes out the data still buffered, so it must come before the file is closed.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(f);
    return path;
}

TEST(ImagePng, SavedAtLevelFiveAndReadBackIdentical) {
    // Width and height differ, so a mix-up of the two would be seen.
    const int w = 37;
    const int h = 23;
    std::vector<uint32_t> pixels(w * h);
    for (int i = 0; i < w * h; ++i) {
        // Every channel varies, alpha included, so a swapped or dropped channel shows.
        pixels[i] = Argb((i * 7) & 0xFF, (i * 13) & 0xFF, (i * 29) & 0xFF, (i * 3 + 1) & 0xFF);
    }
    const std::string path = WritePng("roundtrip.png", w, h, pixels);
    auto loaded = platform::LoadImage(path, platform::ImageDefault);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetWidth(), w);
    ASSERT_EQ(loaded->GetHeight(), h);
    ASSERT_EQ(loaded->GetFrameCount(), 1);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // PNG is lossless and ImageDefault does not mask, so the values must match exactly.
            ASSERT_EQ(loaded->GetPixel(0, x, y), pixels[y * w + x]) << x << "," << y;
        }
    }
}

TEST(ImagePng, CompressionLevelIsApplied) {
    auto image = platform::CreateImage(128, 128);
    uint32_t* p = image->LockFrame(0);
    for (int i = 0; i < 128 * 128; ++i) {
        // i / 128 is the row, and the mask rounds it down to a multiple of 16, which gives 8 bands
        // of one colour. Such a picture packs very well, so level 9 must come out at less than a
        // quarter of the size of level 0.
        p[i] = Argb(255, (i / 128) & 0xF0, 40, 80);
    }
    image->UnlockFrame(0);
    const std::string stored = TempPath("level0.png");
    const std::string packed = TempPath("level9.png");
    ASSERT_TRUE(platform::SaveImagePng(*image, 0, stored, 0));
    ASSERT_TRUE(platform::SaveImagePng(*image, 0, packed, 9));
    EXPECT_GT(test_support::ReadBytes(stored).size(), 4 * test_support::ReadBytes(packed).size());
}

TEST(ImagePng, SaveFailsCleanlyForABadFrameOrFolder) {
    auto image = platform::CreateImage(4, 4);
    // The image has one frame, numbered 0, so frame 1 is the first that does not exist. The next
    // line shows that saving does not create missing folders.
    EXPECT_FALSE(platform::SaveImagePng(*image, 1, TempPath("frame1.png"), 5));
    EXPECT_FALSE(platform::SaveImagePng(*image, 0, TempPath("no/such/folder/x.png"), 5));
}

TEST(ImageMask, OnlyPureBlackBecomesTransparent) {
    struct Case {
        uint32_t in;
        uint32_t masked;
    };
    const std::vector<Case> cases = {
        {Argb(255, 0, 0, 0), 0},                   // pure black goes
        {Argb(255, 1, 0, 0), Argb(255, 1, 0, 0)},  // near black stays
        {Argb(255, 0, 1, 0), Argb(255, 0, 1, 0)},
        {Argb(255, 0, 0, 1), Argb(255, 0, 0, 1)},
        {Argb(128, 10, 20, 30), Argb(128, 10, 20, 30)},  // file alpha is kept
        {Argb(0, 200, 100, 50), Argb(0, 200, 100, 50)},
        {Argb(255, 255, 255, 255), Argb(255, 255, 255, 255)},
    };
    std::vector<uint32_t> pixels;
    for (const Case& c : cases) {
        pixels.push_back(c.in);
    }
    const std::string path = WritePng("mask.png", static_cast<int>(cases.size()), 1, pixels);
    // The same file is loaded with and without the mask flag, so a difference between the two can
    // only come from loading and not from how the file was written.
    auto masked = platform::LoadImage(path, platform::ImageMasked);
    auto plain = platform::LoadImage(path, platform::ImageDefault);
    ASSERT_TRUE(masked && plain);
    EXPECT_EQ(masked->GetFlags(), platform::ImageMasked);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(masked->GetPixel(0, static_cast<int>(i), 0), cases[i].masked) << i;
        EXPECT_EQ(plain->GetPixel(0, static_cast<int>(i), 0), cases[i].in) << i;
    }
}

TEST(ImageMask, AppliesToBmpAndStrips) {
    const std::string bmp = TempPath("mask.bmp");
    // One black pixel and one with red 1. The format has no alpha here, so the loader must supply
    // 255 for the pixel that stays.
    test_support::WriteBytes(bmp, MakeBmp(2, 1, {0x000000, 0x010000}));
    auto image = platform::LoadImage(bmp, platform::ImageMasked);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixel(0, 0, 0), 0u);
    EXPECT_EQ(image->GetPixel(0, 1, 0), Argb(255, 1, 0, 0));
    // The masked pixel is see-through, and one such pixel is enough to make the picture not
    // opaque.
    EXPECT_FALSE(image->IsOpaque());
    // The same two pixels cut into two frames of 1 x 1: masking must reach strips too, with the
    // black one in frame 0.
    auto strip = platform::LoadAnimImage(bmp, 1, 1, 0, 2, platform::ImageMasked);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->GetPixel(0, 0, 0), 0u);
    EXPECT_EQ(strip->GetPixel(1, 0, 0), Argb(255, 1, 0, 0));
}

// A picture of 3 x 2 cells of 48 x 48, each cell filled with its own number in the red channel.
std::string WriteCellPicture(const std::string& name, int w, int h) {
    std::vector<uint32_t> pixels(w * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Cells are numbered three to a row. Pixel (100, 50) is in cell 1 * 3 + 2 = 5, so it
            // gets red 15, green 4 and blue 2.
            const int cell = (y / 48) * 3 + (x / 48);
            pixels[y * w + x] = Argb(255, 10 + cell, x % 48, y % 48);
        }
    }
    return WritePng(name, w, h, pixels);
}

TEST(ImageStrip, CellsAreCutLeftToRightThenTopToBottom) {
    const std::string path = WriteCellPicture("cells.png", 144, 96);
    auto strip = platform::LoadAnimImage(path, 48, 48, 0, 6, platform::ImageDefault);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->GetWidth(), 48);
    EXPECT_EQ(strip->GetHeight(), 48);
    ASSERT_EQ(strip->GetFrameCount(), 6);
    for (int frame = 0; frame < 6; ++frame) {
        // Both corners of each frame come from the same cell, at the right place within it.
        EXPECT_EQ(strip->GetPixel(frame, 0, 0), Argb(255, 10 + frame, 0, 0)) << frame;
        EXPECT_EQ(strip->GetPixel(frame, 47, 47), Argb(255, 10 + frame, 47, 47)) << frame;
    }
    // Frame numbers count from the first cell asked for, so frames 0 and 1 are cells 4 and 5, with
    // red 14 and 15.
    auto tail = platform::LoadAnimImage(path, 48, 48, 4, 2, platform::ImageDefault);
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->GetPixel(0, 5, 5), Argb(255, 14, 5, 5));
    EXPECT_EQ(tail->GetPixel(1, 5, 5), Argb(255, 15, 5, 5));
}

TEST(ImageStrip, TooFewWholeCellsGiveNoImage) {
    struct Case {
        int width, height, first, count;
        bool loads;
    };
    // The whole cells number (width / 48) * (height / 48) in integer division, and first + count
    // may not exceed that. At 143 x 96 this is 2 * 2 = 4, at 144 x 95 it is 3 * 1 = 3, and in the
    // third row 5 + 2 = 7 is more than 6. A strip that falls short gives no image at all, not a
    // shorter one.
    const std::vector<Case> cases = {
        {144, 96, 0, 6, true},   // exactly enough
        {144, 96, 0, 7, false},  // one cell short
        {144, 96, 5, 2, false},  // the start counts too
        {143, 96, 0, 6, false},  // a partial column is not a cell: 2 x 2 only
        {143, 96, 0, 4, true},  {144, 95, 0, 4, false},  // a partial row neither: 3 x 1 only
        {144, 95, 0, 3, true},  {47, 47, 0, 1, false},   // smaller than one cell
    };
    for (const Case& c : cases) {
        const std::string path = WriteCellPicture("strip.png", c.width, c.height);
        auto strip = platform::LoadAnimImage(path, 48, 48, c.first, c.count, platform::ImageMasked);
        EXPECT_EQ(strip != nullptr, c.loads)
            << c.width << "x" << c.height << " first " << c.first << " count " << c.count;
    }
}

TEST(ImageFormats, BmpLoadsWithItsColours) {
    const std::string path = TempPath("pic.bmp");
    test_support::WriteBytes(
        path, MakeBmp(3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x102030, 0x000000, 0xFFFFFF}));
    auto image = platform::LoadImage(path, platform::ImageDefault);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 3);
    EXPECT_EQ(image->GetHeight(), 2);
    EXPECT_EQ(image->GetPixel(0, 0, 0), Argb(255, 255, 0, 0));
    EXPECT_EQ(image->GetPixel(0, 2, 0), Argb(255, 0, 0, 255));
    // The fourth colour given is the start of the second row, so rows stored bottom up must be
    // turned over on loading. Three pixels to a row also mean 3 bytes of padding, which must be
    // skipped.
    EXPECT_EQ(image->GetPixel(0, 0, 1), Argb(255, 0x10, 0x20, 0x30));
    EXPECT_EQ(image->GetPixel(0, 1, 1), Argb(255, 0, 0, 0));  // not masked: black stays
    EXPECT_TRUE(image->IsOpaque());
}

TEST(ImageFormats, JpegLoadsWithItsColours) {
    const std::string path = WriteJpeg("pic.jpg", 40, 24, 200, 100, 50);
    auto image = platform::LoadImage(path, platform::ImageDefault);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 40);
    EXPECT_EQ(image->GetHeight(), 24);
    // JPEG has no alpha, so the loader must fill in full opacity.
    EXPECT_TRUE(image->IsOpaque());
    const uint32_t p = image->GetPixel(0, 20, 12);
    // JPEG is lossy, so even a picture of one colour may come back a little off; 4 either way is
    // accepted.
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 200, 4);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 100, 4);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 50, 4);
}

TEST(ImageFormats, UndecodableFilesGiveNullptr) {
    const std::string png = WritePng("good.png", 8, 8, std::vector<uint32_t>(64, 0xFF123456u));
    const std::vector<uint8_t> good = test_support::ReadBytes(png);
    // Over 40 bytes, the half kept by the truncated case is at least 20 bytes. It still has the
    // whole 8 byte signature and looks like a PNG until the data runs out.
    ASSERT_GT(good.size(), 40u);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"png signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
        {"truncated png", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"jpeg marker then junk", {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"bmp marker then junk", {'B', 'M', 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},
        // A header that claims a picture far larger than any artwork.
        {"huge bmp",
         [] {
             auto b = MakeBmp(1, 1, {0});
             // Bytes 18 to 20 are the low three of the width and 22 to 24 those of the height.
             // Both become 0xFFFFFF, or 16777215, while the file still holds the data of one
             // pixel.
             b[18] = 0xFF;
             b[19] = 0xFF;
             b[20] = 0xFF;
             b[22] = 0xFF;
             b[23] = 0xFF;
             b[24] = 0xFF;
             return b;
         }()},
    };
    for (const Case& c : cases) {
        const std::string path = TempPath("bad.img");
        test_support::WriteBytes(path, c.bytes);
        EXPECT_EQ(platform::LoadImage(path, platform::ImageMasked), nullptr) << c.name;
        // A 1 x 1 cell at the start is the least a strip can ask for, so it is the file that is
        // refused here and not the cell count.
        EXPECT_EQ(platform::LoadAnimImage(path, 1, 1, 0, 1, platform::ImageDefault), nullptr)
            << c.name;
    }
    // A file that does not exist gives the same answer as one that cannot be decoded.
    EXPECT_EQ(platform::LoadImage(TempPath("missing.png"), 0), nullptr);
}

TEST(ImagePixels, CreatedImagesAreTransparentAndLockedWritesStick) {
    auto image = platform::CreateImage(5, 4, 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetFrameCount(), 2);
    // Pixel (4, 3) is the last of the second frame, so new images are cleared to the very end.
    EXPECT_EQ(image->GetPixel(1, 4, 3), 0u);
    EXPECT_FALSE(image->IsOpaque());
    for (int f = 0; f < 2; ++f) {
        uint32_t* p = image->LockFrame(f);
        ASSERT_TRUE(p);
        // 20 is 5 * 4, one whole frame. The frame number goes into the blue channel, so the two
        // frames differ while both stay opaque.
        std::fill(p, p + 20, 0xFF000000u | f);
        image->UnlockFrame(f);
    }
    EXPECT_TRUE(image->IsOpaque());
    EXPECT_TRUE(image->IsFrameOpaque(1));
    // Index 5 * 3 + 4 = 19 is row 3, column 4, the last pixel of the frame.
    image->LockFrame(1)[5 * 3 + 4] = Argb(10, 1, 2, 3);
    image->UnlockFrame(1);
    EXPECT_EQ(image->GetPixel(1, 4, 3), Argb(10, 1, 2, 3));
    EXPECT_FALSE(image->IsOpaque());
    // One see-through pixel makes only its own frame blended.
    EXPECT_TRUE(image->IsFrameOpaque(0));
    EXPECT_FALSE(image->IsFrameOpaque(1));
    // There is no frame 2. Asking about it is answered with false, locking it with nullptr, and
    // neither may crash.
    EXPECT_FALSE(image->IsFrameOpaque(2));
    EXPECT_EQ(image->LockFrame(2), nullptr);
    EXPECT_EQ(image->GetPixel(0, 5, 0), 0u);  // off the picture
    image->SetHandle(2, 3);
    EXPECT_EQ(image->GetHandleX(), 2);
    EXPECT_EQ(image->GetHandleY(), 3);
}

TEST(ImagePixels, CreateRefusesImpossibleSizes) {
    EXPECT_EQ(platform::CreateImage(0, 5), nullptr);
    EXPECT_EQ(platform::CreateImage(5, -1), nullptr);
    EXPECT_EQ(platform::CreateImage(5, 5, 0), nullptr);
    // That would be 10 000 000 000 pixels, more than a 32-bit count can hold, so the size has to
    // be checked without overflowing.
    EXPECT_EQ(platform::CreateImage(100000, 100000), nullptr);
}

// A picture read from a file is held as its texture alone once drawn; its pixels come back
// from the file when asked for, and a picture whose pixels were changed keeps them.
class ImageMemory : public test_support::THeadlessDisplayTest {};

TEST_F(ImageMemory, PixelsOfAFilePictureAreLetGoAndReadBackWhenNeeded) {
    std::vector<uint32_t> pixels(16, Argb(255, 200, 10, 10));
    // Index 5 is pixel (1, 1) in a picture 4 wide. It makes the picture not opaque, which must
    // still be known after the pixels are let go.
    pixels[5] = Argb(128, 1, 2, 3);
    const std::string path = WritePng("kept.png", 4, 4, pixels);
    auto image = platform::LoadImage(path, platform::ImageDefault);
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->HoldsPixels()) << "read and checked, then let go until drawn";
    EXPECT_FALSE(image->IsOpaque());
    // Nothing is held at this point, so the answer has to come from reading the file again.
    EXPECT_EQ(image->GetPixel(0, 1, 1), Argb(128, 1, 2, 3));
    platform::DrawImage(*image, 10, 10);
    EXPECT_FALSE(image->HoldsPixels()) << "the texture holds the picture";
    EXPECT_EQ(platform::ReadPixel(10, 10), Argb(255, 200, 10, 10));
    EXPECT_EQ(image->GetPixel(0, 0, 0), Argb(255, 200, 10, 10));

    // A new renderer needs the pixels again: read back from the file for the new texture.
    platform::CloseDisplay();
    ASSERT_TRUE(platform::OpenDisplay(platform::TDisplayOptions{.headless = true}));
    platform::ClearScreen();
    platform::DrawImage(*image, 10, 10);
    // The bottom right pixel of the picture, which covers 10 to 13, so the whole of it came back.
    EXPECT_EQ(platform::ReadPixel(13, 13), Argb(255, 200, 10, 10));

    // Gone, or another picture now: nothing to read back, so transparent, and no crash.
    std::remove(path.c_str());
    EXPECT_EQ(image->GetPixel(0, 0, 0), 0u);
    // The path now holds a 2 x 2 picture, which gives a strip of four 1 x 1 frames. The file is
    // then swapped for a single pixel, so frame 3 has no source and reads as transparent, while
    // the strip still reports four frames.
    WritePng("kept.png", 2, 2, std::vector<uint32_t>(4, Argb(255, 1, 1, 1)));
    auto strip = platform::LoadAnimImage(path, 1, 1, 0, 4, platform::ImageDefault);
    ASSERT_TRUE(strip);
    WritePng("kept.png", 1, 1, std::vector<uint32_t>(1, Argb(255, 1, 1, 1)));
    EXPECT_EQ(strip->GetPixel(3, 0, 0), 0u) << "a smaller picture cannot fill the strip";
    EXPECT_EQ(strip->GetFrameCount(), 4);
}

// A screen's pictures let go of everything while that screen is away, and come back alike;
// an image whose pixels are its own keeps them (nothing could give them back).
TEST_F(ImageMemory, ALetGoPictureComesBackFromItsFileWhenDrawnAgain) {
    std::vector<uint32_t> pixels(16, Argb(255, 30, 140, 220));
    // The last pixel is the corner (3, 3), which makes the picture see-through in one place.
    pixels[15] = Argb(0, 0, 0, 0);
    const std::string path = WritePng("screen.png", 4, 4, pixels);
    auto image = platform::LoadImage(path, platform::ImageDefault);
    ASSERT_TRUE(image);
    // Drawing is what creates the texture, so without this there would be nothing for LetGo to
    // release.
    platform::DrawImage(*image, 0, 0);
    ASSERT_TRUE(image->HoldsTextures());
    image->LetGo();
    EXPECT_FALSE(image->HoldsTextures());
    EXPECT_FALSE(image->HoldsPixels());
    EXPECT_FALSE(image->IsOpaque()) << "what drawing asks is still known";
    platform::ClearScreen();
    platform::DrawImage(*image, 20, 20);
    EXPECT_TRUE(image->HoldsTextures());
    EXPECT_EQ(platform::ReadPixel(21, 21), Argb(255, 30, 140, 220));
    // Drawn at (20, 20), the see-through corner falls on (23, 23), where the cleared black must
    // show through. The texture made from the file has therefore kept its alpha.
    EXPECT_EQ(platform::ReadPixel(23, 23), Argb(255, 0, 0, 0)) << "its see-through corner";

    auto own = platform::CreateImage(2, 2, 1, platform::ImageDefault);
    ASSERT_TRUE(own);
    // This writes one pixel of an image that has no file behind it; the other three stay
    // transparent.
    own->LockFrame(0)[0] = Argb(255, 9, 8, 7);
    own->UnlockFrame(0);
    platform::DrawImage(*own, 0, 0);
    // LetGo may release the texture, but the pixels have to stay, since the draw that follows has
    // no other source for them.
    own->LetGo();
    EXPECT_TRUE(own->HoldsPixels());
    platform::DrawImage(*own, 40, 40);
    EXPECT_EQ(platform::ReadPixel(40, 40), Argb(255, 9, 8, 7));
}

TEST_F(ImageMemory, ChangedPixelsAreTheImagesOwnForGood) {
    const std::string path =
        WritePng("changed.png", 2, 2, std::vector<uint32_t>(4, Argb(255, 50, 50, 50)));
    auto image = platform::LoadImage(path, platform::ImageDefault);
    ASSERT_TRUE(image);
    // The pixels of a loaded picture have been let go, so locking must first bring them back from
    // the file for the change to be made on top of them.
    uint32_t* p = image->LockFrame(0);
    ASSERT_TRUE(p);
    p[0] = Argb(255, 9, 8, 7);
    image->UnlockFrame(0);
    platform::DrawImage(*image, 0, 0);
    // An untouched file picture holds no pixels after a draw. This one must, because the file
    // still has the old colour and reading it back would lose the change.
    EXPECT_TRUE(image->HoldsPixels());
    // With the file gone, the value checked next can only come from the pixels in memory.
    std::remove(path.c_str());
    EXPECT_EQ(image->GetPixel(0, 0, 0), Argb(255, 9, 8, 7));
    EXPECT_EQ(platform::ReadPixel(0, 0), Argb(255, 9, 8, 7));
}

}  // namespace
