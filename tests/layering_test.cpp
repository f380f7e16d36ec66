// The code is layered: application over editor and prover over level files, view over rules, with
// the assets beside the rules and the platform under everything. This test reads the includes of
// src/ and fails when a folder reaches up or sideways, when two folders include each other, or when
// a rule file reaches the machine beyond files (no clock, no random generator, no display, no
// sound, no input: the rules get all of that from the calls into the level).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The prover searches copies of levels (the rules) read from level files, for the editor's
// checks and for a hint in play, and draws nothing.
const std::map<std::string, int> kLayers = {
    {"platform", 0}, {"rules", 1},  {"assets", 1}, {"levelfile", 2},
    {"view", 2},     {"editor", 3}, {"prove", 3},  {"app", 4},
};
// Within the application, each folder is a layer of its own too: the screen interface and
// the services at the bottom; the parts every screen shares and the stored files; replays;
// the level sets and their packs; play and the editor; the screens; and the application
// object with its screen stack.
const std::map<std::string, int> kAppLayers = {
    {"app/core", 0}, {"app/widgets", 1}, {"app/files", 1},   {"app/replays", 2},
    {"app/packs", 3}, {"app/play", 4},    {"app/editor", 4}, {"app/screens", 5},
    {"app", 6},
};
// What a rule file may take from the platform (the language module only marks the texts the
// rules hand out; the application translates them where it shows them).
const std::set<std::string> kRulesPlatform = {"platform/files.h", "platform/language.h",
                                              "platform/program.h"};

struct TInclude {
    std::string file;    // "rules/robot.cpp"
    std::string target;  // "rules/level.h"
};

std::vector<TInclude> ReadIncludes(const fs::path& src) {
    std::vector<TInclude> out;
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) {
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            if (std::regex_search(line, m, include)) {
                out.push_back({fs::relative(entry.path(), src).generic_string(), m[1]});
            }
        }
    }
    return out;
}

std::string Folder(const std::string& path) {
    const size_t slash = path.find('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

TEST(Layering, EachFolderIncludesOnlyItselfAndTheLayersBelow) {
    const std::vector<TInclude> includes = ReadIncludes(BOTFIELD_SOURCE_DIR "/src");
    ASSERT_GT(includes.size(), 100u);
    std::set<std::pair<std::string, std::string>> edges;
    for (const TInclude& inc : includes) {
        const std::string from = Folder(inc.file);
        const std::string to = Folder(inc.target);
        if (from.empty()) {
            continue;  // main.cpp puts the program together
        }
        ASSERT_TRUE(kLayers.count(from)) << inc.file << ": the folder " << from
                                         << " has no place in the layers";
        if (to.empty() || to == from) {
            continue;
        }
        ASSERT_TRUE(kLayers.count(to)) << inc.file << " includes " << inc.target;
        edges.insert({from, to});
        EXPECT_LT(kLayers.at(to), kLayers.at(from))
            << inc.file << " includes " << inc.target << ": " << from << " may not use " << to;
        if (from == "rules" && to == "platform") {
            EXPECT_TRUE(kRulesPlatform.count(inc.target))
                << inc.file << " includes " << inc.target
                << ": the rules take time, randomness and everything they show from outside";
        }
    }
    for (const auto& [from, to] : edges) {
        EXPECT_FALSE(edges.count({to, from})) << from << " and " << to << " include each other";
    }
}

std::string AppFolder(const std::string& path) {
    const size_t slash = path.rfind('/');
    return path.substr(0, slash);
}

TEST(Layering, EachApplicationFolderUsesOnlyItselfAndTheFoldersBelow) {
    const std::vector<TInclude> includes = ReadIncludes(BOTFIELD_SOURCE_DIR "/src");
    std::set<std::pair<std::string, std::string>> edges;
    for (const TInclude& inc : includes) {
        if (Folder(inc.file) != "app" || Folder(inc.target) != "app") {
            continue;
        }
        const std::string from = AppFolder(inc.file);
        const std::string to = AppFolder(inc.target);
        ASSERT_TRUE(kAppLayers.count(from)) << inc.file << ": the folder " << from
                                            << " has no place in the application's layers";
        ASSERT_TRUE(kAppLayers.count(to)) << inc.file << " includes " << inc.target;
        if (from != to) {
            edges.insert({from, to});
            EXPECT_LT(kAppLayers.at(to), kAppLayers.at(from))
                << inc.file << " includes " << inc.target << ": " << from << " may not use "
                << to;
        }
    }
    EXPECT_GE(edges.size(), 10u) << "the application's folders were not found";
}

// A file and its header are one unit ("app/play/play_screen"). Within src/app and src/view
// no unit reaches, through the includes of its files, back to itself: each can be read, and
// changed, from the units below it alone.
TEST(Layering, NoCircleOfIncludesInTheApplicationOrTheView) {
    const std::vector<TInclude> includes = ReadIncludes(BOTFIELD_SOURCE_DIR "/src");
    auto unit = [](const std::string& path) { return path.substr(0, path.rfind('.')); };
    std::map<std::string, std::set<std::string>> uses;
    for (const TInclude& inc : includes) {
        const std::string from = unit(inc.file);
        const std::string to = unit(inc.target);
        const std::string folder = Folder(inc.file);
        if ((folder == "app" || folder == "view") && Folder(inc.target) == folder && from != to) {
            uses[from].insert(to);
        }
    }
    // Depth first; a unit met again while it is still open closes a circle.
    std::map<std::string, int> state;  // 1 open, 2 done
    std::vector<std::string> path;
    std::string circle;
    std::function<void(const std::string&)> visit = [&](const std::string& u) {
        state[u] = 1;
        path.push_back(u);
        for (const std::string& v : uses[u]) {
            if (!circle.empty()) {
                break;
            }
            if (state[v] == 1) {
                for (auto it = std::find(path.begin(), path.end(), v); it != path.end(); ++it) {
                    circle += *it + " -> ";
                }
                circle += v;
            } else if (state[v] == 0) {
                visit(v);
            }
        }
        path.pop_back();
        state[u] = 2;
    };
    for (const auto& [u, targets] : uses) {
        if (state[u] == 0 && circle.empty()) {
            visit(u);
        }
    }
    EXPECT_TRUE(circle.empty()) << "a circle of includes: " << circle;
}

}  // namespace
