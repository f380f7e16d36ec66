// The code is layered: application over editor over level files, view over rules, with
// the assets beside the rules and the platform under everything. This test reads the includes of
// src/ and fails when a folder reaches up or sideways, when two folders include each other, or when
// a rule file reaches the machine beyond files (no clock, no random generator, no display, no
// sound, no input: the rules get all of that from the calls into the level).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::map<std::string, int> kLayers = {
    {"platform", 0}, {"rules", 1},  {"assets", 1}, {"levelfile", 2},
    {"view", 2},     {"editor", 3}, {"app", 4},
};
// What a rule file may take from the platform.
const std::set<std::string> kRulesPlatform = {"platform/files.h", "platform/program.h"};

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

}  // namespace
