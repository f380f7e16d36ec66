#pragma once
// Where one level set lives and where the player's files of it go. There are three kinds:
// the sets shipped with the game (set K: data/newlevels/ls<K>.dat and ls<K>L<N>.dat, and
// its solutions data/solutions/ls<K>L<N>.rpl), the packs the player installed (a folder of
// the player's packs/ each), and "My levels", the set the editor adds to.
//
// Set 1 keeps the player's files it always had, under the names earlier builds use (c.dat,
// s.dat, replays/ls1L<N>-*.rpl, graphics/*levelpreview<N>.png), so that an earlier build
// run on the same folder still finds its progress. Every other set keeps the same files
// under sets/<key>/ of the player's folder.
#include <string>

struct TSetPlace {
    enum class TKind { Shipped, Pack, Mine };
    TKind kind = TKind::Shipped;
    // A shipped set's number (K).
    int number = 1;
    // An installed pack's folder name.
    std::string id;

    static TSetPlace Shipped(int number);
    static TSetPlace Pack(const std::string& id);
    static TSetPlace Mine();

    // The folder of the set's level files, ending in '/'.
    std::string Folder() const;
    // The set file: its name and its count of levels.
    std::string SetFilePath() const;
    // The name of level N's file in Folder() ("ls1L3.dat", "L3.dat").
    std::string LevelFileName(int level) const;
    std::string LevelPath(int level) const { return Folder() + LevelFileName(level); }
    // The designer's solution of level N.
    std::string SolutionPath(int level) const;
    // A name for the set in the player's files and on the command line: "ls1", "ls2",
    // "pack-<id>", "my-levels".
    std::string Key() const;
    // What goes before the names of the player's files of this set: "" for set 1, else
    // "sets/<key>/".
    std::string PlayerPrefix() const;
    // The path of one of the player's files of this set ("c.dat", "replays/..."); the
    // folder it goes in is made when missing.
    std::string PlayerFile(const std::string& name) const;
    // A pack's and My levels' folders are the player's; a shipped set's is the game's.
    bool IsPlayers() const { return kind != TKind::Shipped; }

    bool operator==(const TSetPlace& o) const {
        return kind == o.kind && number == o.number && id == o.id;
    }
    bool operator!=(const TSetPlace& o) const { return !(*this == o); }
};

// The folder that holds the installed packs, one folder each, in the player's folder.
std::string PacksFolder();
