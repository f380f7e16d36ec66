#pragma once
// The program's command line: what to do and how to start.
#include <optional>
#include <string>
#include <vector>

struct TCommandLine {
    enum Action { Play, ShowHelp, ShowVersion, Fail };
    Action action = Play;
    // Set by --windowed or --fullscreen; otherwise the remembered choice holds.
    std::optional<bool> fullscreen;
    // --data DIR: the data folder to use instead of looking for one.
    std::string dataFolder;
    // --level N: the level of the set to start straight into; 0 for the main menu.
    int level = 0;
    // --edit [FILE]: start in the level editor, on FILE or on a new level when FILE is "".
    bool edit = false;
    std::string editFile;
    // --install FILE (more than one may be given): install level packs, then end.
    std::vector<std::string> install;
    // --remove-pack NAME (more than one may be given): remove installed packs, by their key
    // ("pack-<id>"), folder or set name, then end. Their progress is kept.
    std::vector<std::string> removePacks;
    // --list-sets: print the sets there are to play, then end.
    bool listSets = false;
    // --export-pack FILE: write a pack of the set --set names (My levels when none), of
    // the levels --levels lists ("1,3,4"; all when none), by --author; then end.
    std::string exportPack;
    std::vector<int> levels;
    std::string author;
    // --name NAME: the set's name in the pack (the set's own name when none).
    std::string packName;
    // --set KEY: the set played ("ls2", "pack-<id>", "my-levels"; see --list-sets).
    std::string set;
    // Why the command line was refused (action Fail).
    std::string error;
};

// Reads the arguments after the program name. Options may be given as "--data DIR" or
// "--data=DIR"; anything unknown, a missing value or a bad number gives action Fail.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The --help text, and the short hint printed after a refused command line.
std::string UsageText();
std::string ShortUsage();
std::string VersionText();
// Exit codes: 0 for --help and --version, 2 for a refused command line.
constexpr int CommandLineExitCode = 2;
