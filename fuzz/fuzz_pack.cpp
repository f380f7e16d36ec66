// A level pack of any bytes: it is read or refused with a message naming the file, never a
// fault, a hang or an allocation beyond the pack's limits. A pack that is read is written
// again, and what is written reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/packs/pack_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    const pack_file::TPackReadResult read = pack_file::ReadPack(bytes, "fuzz.bfpack");
    if (!read.ok) {
        if (read.error.rfind("fuzz.bfpack: ", 0) != 0) {
            __builtin_trap();
        }
        return 0;
    }
    const pack_file::TPack& pack = read.pack;
    if (pack.levels.empty() || pack.levels.size() > size_t(pack_file::MostLevels) ||
        pack.name.empty()) {
        __builtin_trap();
    }
    std::string error;
    const std::vector<uint8_t> again = pack_file::WritePack(pack, error);
    if (again.empty()) {
        __builtin_trap();
    }
    const pack_file::TPackReadResult back = pack_file::ReadPack(again, "again.bfpack");
    if (!back.ok || back.pack.name != pack.name || back.pack.author != pack.author ||
        back.pack.version != pack.version || back.pack.description != pack.description ||
        back.pack.picture != pack.picture || back.pack.levels.size() != pack.levels.size()) {
        __builtin_trap();
    }
    for (size_t i = 0; i < pack.levels.size(); ++i) {
        if (back.pack.levels[i].name != pack.levels[i].name ||
            back.pack.levels[i].level != pack.levels[i].level ||
            back.pack.levels[i].solution != pack.levels[i].solution ||
            back.pack.levels[i].parCommands != pack.levels[i].parCommands) {
            __builtin_trap();
        }
    }
    return 0;
}
