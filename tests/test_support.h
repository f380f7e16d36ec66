#pragma once
// Helpers shared by the test suites: a headless display and throw-away files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/graphics.h"

class TAssets;

namespace test_support {

// A catalogue that found none of its files, made once: for the parts that are handed one
// but whose test draws or plays nothing of it.
TAssets& EmptyCatalogue();

// A test fixture with a headless 1024x768 display: the drawing state is reset and the back
// buffer cleared to black before each test, and the display is closed after it.
class THeadlessDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::OpenDisplay(platform::TDisplayOptions{.headless = true}));
        platform::ResetGraphicsState();
        platform::SetClearColor(0, 0, 0);
        platform::ClearScreen();
    }
    void TearDown() override { platform::CloseDisplay(); }
};

// A path in a fresh per-process temporary folder; the file is not created.
std::string TempPath(const std::string& name);
// Writes bytes to path, replacing any file there.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);

// Runs a command line; gives its exit code (-1 when it did not exit) and what it printed on
// both streams.
int RunCommand(const std::string& command, std::string* output = nullptr);

// 0xAARRGGBB from parts.
constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace test_support
