#pragma once
// Runs a test in a fresh, empty working directory (with an empty "data" folder unless asked
// otherwise) and goes back to the previous directory afterwards, so tests that write the
// game's files never touch the staged game folder or each other. XDG_DATA_HOME points into
// the same folder meanwhile: a test without a writable data folder must not write into
// the home folder of whoever runs the tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/files/player_files.h"

class TScopedDataDir {
  public:
    explicit TScopedDataDir(bool withDataFolder = true) {
        previous = std::filesystem::current_path();
        std::string pattern = testing::TempDir() + "botfield_XXXXXX";
        char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        path = pattern;
        std::filesystem::current_path(path);
        if (withDataFolder) {
            std::filesystem::create_directory("data");
        }
        const char* old = std::getenv("XDG_DATA_HOME");
        hadXdg = old != nullptr;
        oldXdg = old ? old : "";
        setenv("XDG_DATA_HOME", GetXdgDataHome().c_str(), 1);
        ResetPlayerFolder();
    }
    ~TScopedDataDir() {
        if (hadXdg) {
            setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        ResetPlayerFolder();
        std::error_code ignored;
        std::filesystem::current_path(previous, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    TScopedDataDir(const TScopedDataDir&) = delete;
    TScopedDataDir& operator=(const TScopedDataDir&) = delete;

    const std::filesystem::path& GetPath() const { return path; }
    // Where the player's files go when the data folder cannot be written.
    std::string GetXdgDataHome() const { return (path / "xdg data").string(); }
    // Makes the player's folder impossible to create, as a full or read-only home would.
    void BlockPlayerFolder() const {
        std::ofstream(GetXdgDataHome()) << "not a folder";
        ResetPlayerFolder();
    }

  private:
    std::filesystem::path previous;
    std::filesystem::path path;
    bool hadXdg = false;
    std::string oldXdg;
};

// Whole-file helpers for checking the bytes the game writes.
inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline void WriteFileText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}
