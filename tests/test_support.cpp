/*
 * Gives the suites one shared empty catalogue, paths in a per-process temporary folder, raw byte
 * files and shell commands. The catalogue and the folder are function-local statics, made at the
 * first call that needs them and kept until the process ends.
 */
#include "test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "assets/assets.h"
#include "scoped_data_dir.h"

namespace test_support {

TAssets& EmptyCatalogue() {
    static const std::unique_ptr<TAssets> assets = [] {
        // Must exist before the catalogue is built, so that its constructor finds no files.
        TScopedDataDir empty;
        return std::make_unique<TAssets>();
    }();
    return *assets;
}

namespace {
// One folder per test process, removed when the process ends.
struct TTempFolder {
    std::filesystem::path path;
    TTempFolder()
        : path(std::filesystem::temp_directory_path() /
               ("botfield_tests_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~TTempFolder() {
        // With an error code a failed removal is reported rather than thrown, and a throw from a
        // destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};
}  // namespace

std::string TempPath(const std::string& name) {
    static const TTempFolder folder;
    return (folder.path / name).string();
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

int RunCommand(const std::string& command, std::string* output) {
    std::string text;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        return -1;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) {
        text.append(buf, n);
    }
    // pclose waits for the shell and returns a wait status, which has to be unpacked to get the
    // exit code.
    const int status = pclose(pipe);
    if (output) {
        *output = text;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace test_support
