// The progress and settings files with any bytes: the game reads them without faults, keeps
// at most one save point and one completion per level, and what it writes back reads back
// the same. The input is cut into the three files at its first two 0xFF 0xFE marks.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/files/progress_store.h"
#include "app/files/settings.h"
#include "platform/files.h"

namespace {

void Put(const char* path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path, "wb");
    if (f == nullptr) {
        std::abort();
    }
    if (size > 0) {
        std::fwrite(data, 1, size, f);
    }
    std::fclose(f);
}

template <class T>
void ExpectOnePerLevel(const std::vector<T>& records) {
    std::set<int> levels;
    for (const T& r : records) {
        if (!levels.insert(r.level).second) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The store prints a line per completion it reads; a million runs of that is noise.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        return 0;
    }
    // Every save syncs its file and folder; on a disk that holds the fuzzer to a few runs a
    // second, so fuzz/run.sh points TMPDIR at a memory file system where one exists.
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                         "/botfield_fuzz_progress_XXXXXX";
    if (mkdtemp(folder.data()) == nullptr || chdir(folder.c_str()) != 0 ||
        mkdir("data", 0755) != 0) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t cuts[2] = {size, size};
    int found = 0;
    for (size_t i = 0; i + 1 < size && found < 2; ++i) {
        if (data[i] == 0xFF && data[i + 1] == 0xFE) {
            cuts[found++] = i;
            ++i;
        }
    }
    const size_t secondStart = cuts[0] < size ? cuts[0] + 2 : size;
    const size_t thirdStart = cuts[1] < size ? cuts[1] + 2 : size;
    Put("data/s.dat", data, cuts[0]);
    Put("data/c.dat", data + secondStart, cuts[1] - secondStart);
    Put("data/cf.dat", data + thirdStart, size - thirdStart);

    TProgressStore store;
    ExpectOnePerLevel(store.GetSavePoints());
    ExpectOnePerLevel(store.GetCompletions());
    TSettings settings;
    store.WriteSavePoints();
    store.WriteCompletions();
    settings.Save();

    TProgressStore again;
    TSettings settingsAgain;
    if (again.GetSavePoints().size() != store.GetSavePoints().size() ||
        again.GetCompletions().size() != store.GetCompletions().size() ||
        settingsAgain.GetMusic() != settings.GetMusic() ||
        settingsAgain.GetSound() != settings.GetSound() ||
        settingsAgain.GetPreviewsDone() != settings.GetPreviewsDone()) {
        __builtin_trap();
    }
    for (size_t i = 0; i < again.GetSavePoints().size(); ++i) {
        const TSavePoint& a = again.GetSavePoints()[i];
        const TSavePoint& b = store.GetSavePoints()[i];
        if (a.level != b.level || a.x != b.x || a.y != b.y) {
            __builtin_trap();
        }
    }
    return 0;
}
