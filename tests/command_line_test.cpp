/*
 * Feeds argument lists to ParseCommandLine and compares the TCommandLine it returns, mostly from
 * tables of cases. Accepted lines are checked field by field. Refused ones must give the action
 * Fail, and one table also checks the error text. The usage and version texts are checked at the
 * end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

// One accepted line and the fields it must produce. An empty data folder or level 0 means the
// option was not given; 0 cannot be confused with a real choice, as --level 0 is refused.
struct TAccepted {
    std::vector<std::string> args;
    TCommandLine::Action action;
    int fullscreen;  // -1 unset, 0 window, 1 full screen
    std::string data;
    int level;
};

TEST(CommandLine, AcceptedLines) {
    const std::vector<TAccepted> cases = {
        {{}, TCommandLine::Play, -1, "", 0},
        {{"--windowed"}, TCommandLine::Play, 0, "", 0},
        {{"--fullscreen"}, TCommandLine::Play, 1, "", 0},
        // The last of two contradicting choices wins, as with most programs.
        {{"--fullscreen", "--windowed"}, TCommandLine::Play, 0, "", 0},
        {{"--data", "/opt/bf data"}, TCommandLine::Play, -1, "/opt/bf data", 0},
        {{"--data=rel/dir", "--level=12"}, TCommandLine::Play, -1, "rel/dir", 12},
        {{"--level", "8", "--windowed"}, TCommandLine::Play, 0, "", 8},
        {{"--version"}, TCommandLine::ShowVersion, -1, "", 0},
        {{"--version", "--help"}, TCommandLine::ShowHelp, -1, "", 0},
        {{"-h"}, TCommandLine::ShowHelp, -1, "", 0},
    };
    for (const TAccepted& c : cases) {
        const TCommandLine line = ParseCommandLine(c.args);
        // Joins the arguments so that a failure names the line that caused it.
        std::string shown;
        for (const auto& a : c.args) {
            shown += a + " ";
        }
        SCOPED_TRACE(shown);
        EXPECT_EQ(line.action, c.action);
        // Folds the optional flag into one number, so that "not given" stays distinct from an
        // explicit choice of window.
        EXPECT_EQ(line.fullscreen.has_value() ? (*line.fullscreen ? 1 : 0) : -1, c.fullscreen);
        EXPECT_EQ(line.dataFolder, c.data);
        EXPECT_EQ(line.level, c.level);
        EXPECT_TRUE(line.error.empty());
    }
}

// --edit takes a file when one follows it, and none when an option or nothing follows.
TEST(CommandLine, EditOpensTheEditorOnAFileOrANewLevel) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--edit"}, ""},
        {{"--edit", "my level.lvl"}, "my level.lvl"},
        {{"--edit=levels/ls1L3.dat"}, "levels/ls1L3.dat"},
        {{"--edit", "--windowed"}, ""},
        {{"--data", "d", "--edit", "x.lvl"}, "x.lvl"},
    };
    for (const auto& [args, file] : cases) {
        const TCommandLine line = ParseCommandLine(args);
        SCOPED_TRACE(args.size() > 1 ? args[1] : args[0]);
        // Editing is a flag beside the action, which stays Play, so code that looks at the action
        // alone cannot tell the two apart.
        EXPECT_EQ(line.action, TCommandLine::Play);
        EXPECT_TRUE(line.edit);
        EXPECT_EQ(line.editFile, file);
    }
    EXPECT_FALSE(ParseCommandLine({"--level", "3"}).edit);
    // A bare --edit means a new level, but an equals sign with nothing after it is refused. Only
    // one file is taken, so a second one fails the line.
    EXPECT_EQ(ParseCommandLine({"--edit="}).action, TCommandLine::Fail);
    EXPECT_EQ(ParseCommandLine({"--edit", "a.lvl", "b.lvl"}).action, TCommandLine::Fail);
}

// The sets and packs: any number of packs to install, a set to play, and a pack to export
// of the levels listed.
TEST(CommandLine, SetsAndPacks) {
    // Repeated --install options add up in the order given, in both the spaced and the joined
    // form. A space inside an argument is part of the file name.
    const TCommandLine install =
        ParseCommandLine({"--install", "a.bfpack", "--install=b c.bfpack", "--list-sets"});
    EXPECT_EQ(install.action, TCommandLine::Play);
    EXPECT_EQ(install.install, (std::vector<std::string>{"a.bfpack", "b c.bfpack"}));
    EXPECT_TRUE(install.listSets);
    const TCommandLine exported = ParseCommandLine(
        {"--set", "pack-tour", "--export-pack", "out.bfpack", "--levels", "3,1,12", "--author",
         "Me", "--name", "Tour"});
    EXPECT_EQ(exported.set, "pack-tour");
    EXPECT_EQ(exported.exportPack, "out.bfpack");
    // The levels keep the order they were typed in; they are not sorted.
    EXPECT_EQ(exported.levels, (std::vector<int>{3, 1, 12}));
    EXPECT_EQ(exported.author, "Me");
    EXPECT_EQ(exported.packName, "Tour");
    // The first entry spells out its type so that the plain braces after it are read as the same
    // vector type. The cases cover a missing value, empty values, an empty or non-numeric list
    // item, level 0 and a value given to a plain switch.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--install"}, {"--install="}, {"--set="}, {"--levels", "1,,2"},
          {"--levels", "1,x"}, {"--levels", "0"}, {"--list-sets=yes"}}) {
        SCOPED_TRACE(bad[0]);
        EXPECT_EQ(ParseCommandLine(bad).action, TCommandLine::Fail);
    }
}

TEST(CommandLine, RefusedLinesSayWhatIsWrong) {
    // Each line is paired with a piece of its message. The value after --level is taken even when
    // it starts with a dash, so -3 is reported as a bad number and not as a missing value. The
    // longest number does not fit a 32-bit int and must be refused, not wrapped.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"level8"}, "unexpected argument"},
        {{"--data"}, "--data needs a value"},
        {{"--data="}, "--data needs a folder"},
        {{"--level"}, "--level needs a value"},
        {{"--level", "0"}, "level number"},
        {{"--level", "-3"}, "level number"},
        {{"--level", "8x"}, "level number"},
        {{"--level", "99999999999"}, "level number"},
        {{"--windowed=1"}, "takes no value"},
        // A refusal wins over a help asked for earlier: the line is wrong either way.
        {{"--help", "--nope"}, "unknown option --nope"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        const TCommandLine line = ParseCommandLine(c.first);
        EXPECT_EQ(line.action, TCommandLine::Fail);
        // Looks for the piece anywhere in the message, so the wording round it may change.
        EXPECT_NE(line.error.find(c.second), std::string::npos) << line.error;
    }
    EXPECT_EQ(CommandLineExitCode, 2);
}

TEST(CommandLine, HelpNamesEveryOption) {
    const std::string help = UsageText();
    for (const char* option :
         {"--help", "--version", "--windowed", "--fullscreen", "--data DIR", "--level N",
          "--set NAME", "--install FILE", "--list-sets", "--export-pack FILE"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(VersionText().rfind("Botfield ", 0), 0u);
}

}  // namespace
