/*
 * Turns a level set's kind, number and id into the paths of its files. Folder gives the place of
 * the level files, while Key feeds PlayerPrefix, and PlayerFile passes the prefixed name to
 * PlayerFilePath. No path is kept between calls, so each follows the folder PlayerFolder has
 * chosen at that moment.
 */
#include "app/files/set_place.h"

#include "app/files/player_files.h"
#include "platform/paths.h"

TSetPlace TSetPlace::Shipped(int number) {
    TSetPlace place;
    place.number = number;
    return place;
}

TSetPlace TSetPlace::Pack(const std::string& id) {
    TSetPlace place;
    place.kind = TKind::Pack;
    // operator== compares the number for every kind, so packs all carry 0 and differ by id alone.
    place.number = 0;
    place.id = id;
    return place;
}

TSetPlace TSetPlace::Mine() {
    TSetPlace place;
    place.kind = TKind::Mine;
    place.number = 0;
    return place;
}

std::string PacksFolder() {
    return PlayerFolder() + "/packs/";
}

std::string TSetPlace::Folder() const {
    switch (kind) {
        case TKind::Shipped:
            return "data/newlevels/";
        case TKind::Pack:
            return PacksFolder() + id + "/";
        case TKind::Mine:
            return PlayerFolder() + "/my-levels/";
    }
    return "data/newlevels/";
}

std::string TSetPlace::SetFilePath() const {
    return kind == TKind::Shipped ? Folder() + "ls" + std::to_string(number) + ".dat"
                                  : Folder() + "set.dat";
}

std::string TSetPlace::LevelFileName(int level) const {
    return kind == TKind::Shipped
               ? "ls" + std::to_string(number) + "L" + std::to_string(level) + ".dat"
               : "L" + std::to_string(level) + ".dat";
}

std::string TSetPlace::SolutionPath(int level) const {
    // A shipped solution lies outside Folder(); any other set keeps it beside the level, L3.rpl
    // next to L3.dat.
    return kind == TKind::Shipped ? "data/solutions/ls" + std::to_string(number) + "L" +
                                        std::to_string(level) + ".rpl"
                                  : Folder() + "L" + std::to_string(level) + ".rpl";
}

std::string TSetPlace::Key() const {
    switch (kind) {
        case TKind::Shipped:
            return "ls" + std::to_string(number);
        case TKind::Pack:
            return "pack-" + id;
        case TKind::Mine:
            return "my-levels";
    }
    return "";
}

std::string TSetPlace::PlayerPrefix() const {
    // The && binds before the ?:, so only shipped set 1 gets the empty prefix; shipped set 2 gets
    // "sets/ls2/".
    return kind == TKind::Shipped && number == 1 ? "" : "sets/" + Key() + "/";
}

std::string TSetPlace::PlayerFile(const std::string& name) const {
    const std::string path = PlayerFilePath(PlayerPrefix() + name);
    // PlayerFilePath makes only the player's own folder; a set's subfolders are made here,
    // beside the data too.
    const size_t slash = path.find_last_of('/');
    // Set 1's empty prefix skips this step, and slash > 0 keeps a file directly under the root
    // from yielding an empty folder name.
    if (!PlayerPrefix().empty() && slash != std::string::npos && slash > 0 &&
        !platform::IsDirectory(path.substr(0, slash))) {
        platform::MakeDirectories(path.substr(0, slash));
    }
    return path;
}
