#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/data_folder.h"

namespace {

TEST(DataFolder, TheStagedFolderComesBeforeTheInstalledOneAndTheWorkingFolderLast) {
    EXPECT_EQ(DataFolderCandidates("/usr/games", "../share/botfield"),
              (std::vector<std::string>{"/usr/games/data", "/usr/games/../share/botfield",
                                        "data"}));
    // When the system does not say where the program is, only the working folder is left.
    EXPECT_EQ(DataFolderCandidates("", "../share/botfield"), (std::vector<std::string>{"data"}));
}

TEST(DataFolder, TheFirstFolderWithLevelsWins) {
    const std::vector<std::string> candidates =
        DataFolderCandidates("/p/bin", "../share/botfield");
    struct TCase {
        std::set<std::string> present;
        std::string expected;
    };
    const std::vector<TCase> cases = {
        {{"/p/bin/data/newlevels", "/p/bin/../share/botfield/newlevels"}, "/p/bin/data"},
        {{"/p/bin/../share/botfield/newlevels", "data/newlevels"}, "/p/bin/../share/botfield"},
        {{"data/newlevels"}, "data"},
        // A folder without levels is not a data folder, whatever else it holds.
        {{"/p/bin/data", "/p/bin/data/graphics"}, ""},
        {{}, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FindDataFolder(candidates,
                                 [&](const std::string& p) { return c.present.count(p) != 0; }),
                  c.expected);
    }
}

}  // namespace
