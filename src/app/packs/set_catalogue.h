#pragma once
// Every level set the player can choose, installing packs among them, and making a pack
// from levels: the shipped sets (every data/newlevels/ls<K>.dat), the packs installed in the
// player's packs/ folder (one folder each, unpacked there when installed), and My levels.
#include <string>
#include <vector>

#include "app/files/set_place.h"
#include "app/packs/pack_file.h"
#include "app/replays/replay_library.h"

class TLevelSet;
class TLevelPreviews;
class TProgressStore;

struct TSetInfo {
    TSetPlace place;
    std::string name;
    std::string author;
    std::string version;
    std::string description;
    int levelCount = 0;
    // The picture the pack brought for the set chooser, or "".
    std::string picturePath;
};

// The shipped sets by number, then the installed packs by name, then My levels (always
// there, so that the player sees where the editor's levels go).
std::vector<TSetInfo> ListSets();
// What ListSets says of one set.
TSetInfo DescribeSet(const TSetPlace& place);
// The set a command line or a file name means: "ls2", "pack-<id>", "my-levels". False when
// no set of that key is there.
bool FindSet(const std::string& key, TSetPlace& place);

// Makes `place` the set the game plays: its levels, its progress and its pictures.
void SwitchSet(TLevelSet& set, TProgressStore& progress, TLevelPreviews& previews,
               const TSetPlace& place);

struct TInstallResult {
    bool ok = false;
    // What happened, naming the file: what was installed, or why nothing was.
    std::string message;
    TSetPlace place;
};
// Reads and checks the pack in `path` whole, then unpacks it into a folder of the packs
// folder under a temporary name and renames that into place: nothing is written outside
// the packs folder, and a refused or failed install leaves nothing behind. Each solution's
// par is kept beside it: as the pack gives it, else counted with `countPar` when given.
TInstallResult InstallPack(const std::string& path,
                           const replay_library::TParCounter& countPar = nullptr);
// The same for a pack's bytes already read.
TInstallResult InstallPackBytes(const std::vector<uint8_t>& bytes, const std::string& path,
                                const replay_library::TParCounter& countPar = nullptr);

struct TRemoveResult {
    bool ok = false;
    // What happened, naming the set: removed, or why not.
    std::string message;
};
// Removes an installed pack's folder from the packs folder: only a pack (never a shipped
// set or My levels), and only what lies inside its folder (a link in it is removed, never
// followed; a pack folder that is itself a link is refused). The player's progress in it
// (its records, replays, completions) is kept, so that installing the pack again brings
// them back.
TRemoveResult RemovePack(const TSetPlace& place);
// The installed pack a player names: by its key ("pack-<id>"), its folder ("<id>") or its
// set's name. False when no installed pack is named so.
bool FindPack(const std::string& name, TSetPlace& place);

// A pack of levels `numbers` of the set `set` (all its levels when empty), with the set's
// name and the author given. A level that is missing, fails the editor's checks or has no
// kept solution that wins it is refused: false, with `error` naming it.
// The levels a list names, in its order: numbers and ranges between commas or spaces
// ("1,3-5" is 1, 3, 4, 5), each from 1 to `count`, none twice; an empty list names none
// (which MakePackOfSet takes for all). False, with the reason, for anything else.
bool ParseLevelList(const std::string& list, int count, std::vector<int>& numbers,
                    std::string& error);
// Each solution's par goes into the pack: as kept beside it, else counted with `countPar`
// (which also refuses a solution that does not win), else left for the installer to count.
bool MakePackOfSet(const TLevelSet& set, const std::vector<int>& numbers, const std::string& author,
                   pack_file::TPack& pack, std::string& error,
                   const replay_library::TParCounter& countPar = nullptr);
// Writes a pack to `path` (through a temporary file and a rename).
bool ExportPack(const pack_file::TPack& pack, const std::string& path, std::string& error);

// The lines `botfield --list-sets` prints: one a set, its key, name, author and counts.
std::string ListSetsText(const std::vector<TSetInfo>& sets);
