#pragma once
// A level pack: one file that carries a level set from one player to another, with its
// name, author, version and description, its levels in order, and for each level the
// designer's solution when there is one, and a picture of the set. It is a zip archive
// (read and written with libzip) laid out as docs/pack-format.md describes.
//
// Reading is a pure function of bytes and checks everything before it says yes: a pack
// that is not one, damaged, cut short, of a newer format, too large, with names that climb
// out of its folder or links, or with two levels of one name, gives an error naming the
// file and never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pack_file {

// The format written. A pack of a newer major version is refused; a newer minor version
// only adds what this build may pass over.
constexpr int FormatMajor = 1;
// 1.1 added the solutions' par ("par:" lines), which a 1.0 reader passes over.
constexpr int FormatMinor = 1;

// What a pack may hold at most: a set counts its levels in a byte, and nothing a player
// makes comes near the sizes.
constexpr int MostLevels = 255;
constexpr size_t MostPackBytes = size_t{64} << 20;
constexpr size_t MostLevelBytes = size_t{1} << 20;
constexpr size_t MostSolutionBytes = size_t{8} << 20;
constexpr size_t MostPictureBytes = size_t{2} << 20;
constexpr size_t MostUnpackedBytes = size_t{256} << 20;
constexpr int MostPicturePixels = 1024;
constexpr size_t MostTextBytes = 64 * 1024;
constexpr size_t MostMembers = 4 * MostLevels + 16;
constexpr size_t MostNameBytes = 64;
// A par is kept in 16 bits, as the player's records keep counts of commands.
constexpr int MostParCommands = 0xFFFE;

struct TPackLevel {
    // Its name inside the pack: letters, digits, '-' and '_' (the stem of its members).
    std::string name;
    std::vector<uint8_t> level;
    // A replay made on exactly these level bytes, or empty.
    std::vector<uint8_t> solution;
    // The commands the solution drops by its win, as the pack's maker counted them; -1 when
    // the pack does not say (a 1.0 pack, or a level without a solution).
    int parCommands = -1;
};

struct TPack {
    std::string name;
    std::string author;
    std::string version;
    std::string description;
    // A PNG shown for the set in the set chooser, or empty.
    std::vector<uint8_t> picture;
    std::vector<TPackLevel> levels;
};

struct TPackReadResult {
    bool ok = false;
    TPack pack;
    // When not ok: what is wrong, naming the file.
    std::string error;
};

// `fileName` is only used in the error message.
TPackReadResult ReadPack(const std::vector<uint8_t>& bytes, const std::string& fileName);
// The pack's bytes; empty with `error` set when the pack breaks a rule ReadPack checks (so
// that a pack written is always one that reads back).
std::vector<uint8_t> WritePack(const TPack& pack, std::string& error);

// Whether `name` may name a level in a pack.
bool IsLevelName(const std::string& name);
// The name a pack is installed under: its set's name in lower case, letters and digits
// kept, anything else a single '-'; "pack" when nothing is left.
std::string PackId(const std::string& setName);

// A description as the manifest keeps it: a "description: " line for each of its lines.
std::string DescriptionLines(const std::string& description);

}  // namespace pack_file
