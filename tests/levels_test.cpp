// The shipped level sets and their compiler: every level compiles, survives a trip through
// the decompiler, loads in the game as designed, and is won by its solution script.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "app/files/level_set.h"
#include "app/replays/replay.h"
#include "app/replays/solution_script.h"
#include "platform/files.h"
#include "platform/program.h"
#include "scoped_data_dir.h"
#include "test_support.h"
#include "rules/level.h"
#include "rules/player.h"
#include "view/board_view.h"
#include "view/tile_graphics.h"

namespace fs = std::filesystem;

namespace {

// Set 1's sources; set K's are in content/set<K> (tools/levelc/CMakeLists.txt names them).
const std::string kLevelDir = BOTFIELD_SOURCE_DIR "/content/levels";
const std::string kCompiler = BOTFIELD_BINARY_DIR "/botfield-levelc";
const std::string kSim = BOTFIELD_BINARY_DIR "/botfield-sim";
const std::string kShortcuts = BOTFIELD_BINARY_DIR "/botfield-shortcuts";
const std::string kCurve = BOTFIELD_BINARY_DIR "/botfield-curve";
const std::string kProve = BOTFIELD_BINARY_DIR "/botfield-prove";
// The prover's bound in the suite: states of each search (the sanitized build meets a few
// thousand a second), and seconds of the whole run on one level. tools/prove/prove-levels.sh
// runs it deeper.
constexpr int kProveStates = 20000;
constexpr int kProveSeconds = 20;
// The shortcut search looks this many player actions deep (a step, a push or a step's length
// of standing still, about a sixth of a second each; a slide counts as one). Every line of
// play is replayed from the level's start, so the cost grows with the square of the depth.
constexpr int kShortcutDepth = 30;
// Robots that never stop keep the number of distinct moments high on a few levels; the
// suite bounds each search there so that it stays a few minutes in all.
constexpr int kShortcutStates = 5000;
const std::string kBuiltLevels = BOTFIELD_GAME_DIR "/data/newlevels";
const std::string kGoldenDir = BOTFIELD_SOURCE_DIR "/tests/golden";

struct TLevelSource {
    int set = 1;
    int number = 0;
    std::string stem;  // "07-robots"
    bool givesCommands = false;  // the source gives the player a stock of commands to lay
    std::string dir;             // the folder of the set's sources

    // "ls1L7": the level's file name in data/newlevels and data/solutions, without extension.
    std::string FileStem() const {
        return "ls" + std::to_string(set) + "L" + std::to_string(number);
    }
    std::string Path(const std::string& extension) const { return dir + "/" + stem + extension; }
};

// Names the level in test output instead of dumping the struct's bytes.
void PrintTo(const TLevelSource& source, std::ostream* os) {
    *os << source.stem;
}

std::string SetDir(int set) {
    return set == 1 ? kLevelDir : BOTFIELD_SOURCE_DIR "/content/set" + std::to_string(set);
}

std::vector<TLevelSource> LevelSources(int set = 1) {
    std::vector<TLevelSource> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(SetDir(set), ec)) {
        if (entry.path().extension() == ".lvl") {
            const std::string stem = entry.path().stem().string();
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            const bool commands = std::regex_search(text, std::regex(R"((^|\n)stock\s)"));
            out.push_back({set, std::atoi(stem.c_str()), stem, commands, SetDir(set)});
        }
    }
    std::sort(out.begin(), out.end(),
              [](const TLevelSource& a, const TLevelSource& b) { return a.number < b.number; });
    return out;
}

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

// The headless tools draw with the game's pictures and play its sounds, but write their
// progress files in the current folder.
void LinkGameData() {
    fs::create_directory_symlink(BOTFIELD_GAME_DIR "/data/graphics", "data/graphics");
    fs::create_directory_symlink(BOTFIELD_GAME_DIR "/data/sounds", "data/sounds");
}

using test_support::RunCommand;

std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Decompiles bytes and compiles the source again; the second compile must give them back.
void ExpectRoundTrip(const std::vector<uint8_t>& bytes, const std::string& what) {
    WriteBytes("in.dat", bytes);
    std::string out;
    ASSERT_EQ(RunCommand(Quoted(kCompiler) + " --decompile in.dat -o back.lvl", &out), 0)
        << what << out;
    ASSERT_EQ(RunCommand(Quoted(kCompiler) + " back.lvl -o back.dat", &out), 0) << what << out;
    EXPECT_EQ(ReadFileBytes("back.dat"), bytes) << what;
}

class ShippedLevels : public testing::TestWithParam<TLevelSource> {
  protected:
    void SetUp() override { platform::ThrowOnFatalError(); }
    void TearDown() override { platform::SetFatalErrorHandler(nullptr); }
    std::string Source() const { return GetParam().Path(".lvl"); }
    std::string Script() const { return GetParam().Path(".sim"); }
    std::string File() const { return GetParam().FileStem() + ".dat"; }
    std::string Built() const { return kBuiltLevels + "/" + File(); }
    std::string Shipped() const {
        return BOTFIELD_GAME_DIR "/data/solutions/" + GetParam().FileStem() + ".rpl";
    }
};

TEST_P(ShippedLevels, CompilesStrictlyToTheBuiltFileAndBackFromIt) {
    TScopedDataDir dir;
    std::string out;
    ASSERT_EQ(
        RunCommand(Quoted(kCompiler) + " --strict " + Quoted(Source()) + " -o level.dat", &out), 0)
        << out;
    const std::vector<uint8_t> bytes = ReadFileBytes("level.dat");
    EXPECT_EQ(ReadFileBytes(Built()), bytes) << "the build's copy is stale";
    ExpectRoundTrip(bytes, Source());
}

TEST_P(ShippedLevels, LoadsInTheGameAsAPlayableLevel) {
    TLevel level;
    ASSERT_TRUE(level.Load(Built()));
    EXPECT_FALSE(level.GetName().empty());
    TTileMap& map = level.GetMap();
    ASSERT_GE(map.GetWidth(), 3);
    ASSERT_GE(map.GetHeight(), 3);
    const int px = level.GetPlayer().GetColumn(), py = level.GetPlayer().GetRow();
    EXPECT_TRUE(px >= 1 && py >= 1 && px + 2 <= map.GetWidth() && py + 2 <= map.GetHeight());
    int exits = 0, hints = 0;
    for (int y = 0; y < map.GetHeight(); ++y) {
        for (int x = 0; x < map.GetWidth(); ++x) {
            exits += map.IsExit(x, y) ? 1 : 0;
            if (map.IsHint(x, y)) {
                ++hints;
                ASSERT_NE(level.GetHints().FindAt(x, y), nullptr) << x << " " << y;
                EXPECT_FALSE(level.GetHints().FindAt(x, y)->GetText().empty());
            }
        }
    }
    EXPECT_GE(exits, 1);
    EXPECT_GE(hints, 1) << "every level of the set teaches or nudges with at least one hint";
}

// The frame around the board window covers 40 pixels on each side; the player must be able
// to see every cell it could stand on, the exit and its own start, by scrolling (the view's
// own bounds) or by walking (the view centred on the player).
TEST_P(ShippedLevels, EveryCellInsideTheRimCanBeBroughtIntoTheOpenWindow) {
    constexpr int Border = 40;
    constexpr int Window = 768;
    auto level = std::make_shared<TLevel>();
    ASSERT_TRUE(level->Load(Built()));
    TTileGraphics tiles;
    const TBoardView view(test_support::EmptyCatalogue(), tiles);
    const TTileMap& map = level->GetMap();
    TPlayer& player = level->GetPlayer();
    const int startX = player.GetColumn(), startY = player.GetRow();
    const auto seen = [&](int x, int y) {
        // Centre the view on the cell as a level start does; the setters keep it in bounds.
        player.SetColumn(x);
        player.SetRow(y);
        player.CenterView(*level);
        const int sx = view.MapToScreenX(*level, x * 48);
        const int sy = view.MapToScreenY(*level, y * 48);
        return sx >= Border && sx + 48 <= Window - Border && sy >= Border &&
               sy + 48 <= Window - Border;
    };
    EXPECT_TRUE(seen(startX, startY)) << "the player's start " << startX << "," << startY;
    int exits = 0;
    for (int y = 0; y < map.GetHeight(); ++y) {
        for (int x = 0; x < map.GetWidth(); ++x) {
            const bool rim = x == 0 || y == 0 || x == map.GetWidth() - 1 || y == map.GetHeight() - 1;
            if (map.IsExit(x, y)) {
                ++exits;
                EXPECT_TRUE(seen(x, y)) << "the exit " << x << "," << y;
            } else if (!rim) {
                EXPECT_TRUE(seen(x, y)) << "cell " << x << "," << y;
            }
        }
    }
    EXPECT_GE(exits, 1);
}

// The proof that a level can be won: its script, run by the headless runner in a folder of
// its own (the runner writes progress files there), must end with the level won.
TEST_P(ShippedLevels, IsWonByItsSolutionScript) {
    ASSERT_TRUE(fs::exists(Script())) << "a level without a proven solution does not ship";
    ASSERT_TRUE(fs::exists(kSim)) << "botfield-sim is needed to prove the levels";
    std::ifstream script(Script());
    const std::string text((std::istreambuf_iterator<char>(script)),
                           std::istreambuf_iterator<char>());
    ASSERT_TRUE(std::regex_search(text, std::regex(R"((^|\n)\s*(until|expect) won\b)")))
        << "the script must itself require the win";
    TScopedDataDir dir;
    LinkGameData();
    fs::copy_file(Built(), File());
    std::string out;
    const int code = RunCommand(Quoted(kSim) + " " + File() + " " + Quoted(Script()), &out);
    EXPECT_EQ(code, 0) << out;
    if (GetParam().set != 1) {
        return;  // set 1's reports pin the rules; the later sets' wins are checked above
    }
    // Byte for byte what the rules gave when the golden reports were written
    // (tools/sim/make-goldens.sh): any change in any level shows here first.
    const std::string golden = kGoldenDir + "/" + GetParam().stem + ".report";
    ASSERT_TRUE(fs::exists(golden)) << golden;
    std::ifstream in(golden, std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    EXPECT_TRUE(out == expected) << "the report differs from " << golden << ":\n" << out;
}

// The designer's solution as the game ships it, a replay recorded at build time, must win
// its level when botfield-sim plays it back.
TEST_P(ShippedLevels, ShipsItsSolutionAsAReplayThatWins) {
    const std::string shipped = Shipped();
    ASSERT_TRUE(fs::exists(shipped)) << "the build records every solution";
    TScopedDataDir dir;
    fs::create_directory_symlink(BOTFIELD_GAME_DIR "/data/graphics", "data/graphics");
    fs::copy_file(Built(), File());
    std::string out;
    const int code =
        RunCommand(Quoted(kSim) + " " + File() + " --quiet --replay " + Quoted(shipped), &out);
    EXPECT_EQ(code, 0) << out;
}

// What the editor keeps from a won play-test is a replay and the script written from it.
// Every shipped solution, read back from its replay and written out as a script, must win
// its level as the hand-written script does.
TEST_P(ShippedLevels, ItsSolutionReplayWrittenAsAScriptWinsToo) {
    std::ifstream in(Shipped(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    const TReplayReadResult read = DecodeReplay(bytes, GetParam().FileStem() + ".rpl");
    ASSERT_TRUE(read.IsOk()) << read.error;
    const TSolutionScript script = ReplayToScript(read.replay, GetParam().stem);
    ASSERT_TRUE(script.ok) << script.why;
    TScopedDataDir dir;
    fs::copy_file(Built(), File());
    std::ofstream("written.sim") << script.text;
    std::string out;
    EXPECT_EQ(RunCommand(Quoted(kSim) + " " + File() + " written.sim", &out), 0)
        << out << "\n" << script.text;
}

// Level 13 is about burning the dry scrub away; walking straight over it must not win.
TEST(LevelSetOneShortcuts, Level13IsNotWonByWalkingOverTheScrub) {
    TScopedDataDir dir;
    LinkGameData();
    fs::copy_file(kBuiltLevels + "/ls1L13.dat", "ls1L13.dat");
    std::ofstream("shortcut.sim") << "press down\nwait 5\npress down\nwait 5\npress down\n"
                                     "wait 5\npress right\nwait 5\nexpect alive\nwait 60\n"
                                     "until won 1\n";
    std::string out;
    EXPECT_EQ(RunCommand(Quoted(kSim) + " ls1L13.dat shortcut.sim", &out), 1) << out;
    EXPECT_NE(out.find("not won within"), std::string::npos) << out;
}

// Level 17's second hint promises that a robot sent into the pocket unchanged, and shut in
// there for good, can be taken back with Backspace: the mistake made, run back, and the
// level won from there.
TEST(LevelSetOneShortcuts, Level17sRobotShutInIsTakenBackByRunningTimeBack) {
    TScopedDataDir dir;
    LinkGameData();
    fs::copy_file(kBuiltLevels + "/ls1L17.dat", "ls1L17.dat");
    const std::string mistake =
        "press space\nwait 40\nplace 1 7 5\nwait 1\npress space\nwait 40\nwait 200\n";
    const std::string win =
        "press space\nwait 40\nplace 9 6 5\nwait 1\npress space\nwait 40\n"
        "press right\nwait 5\npress right\nwait 5\npress right\nwait 5\npress right\n"
        "wait 5\nwait 260\npress right\nwait 5\npress down\nwait 5\npress right\nwait 5\n"
        "press right\nwait 5\npress right\nwait 5\npress right\nwait 5\npress right\n"
        "wait 5\npress right\nwait 5\npress up\nwait 5\nuntil won 60\n";
    std::string out;
    std::ofstream("shut-in.sim") << mistake << win;
    EXPECT_EQ(RunCommand(Quoted(kSim) + " ls1L17.dat shut-in.sim", &out), 1) << out;
    std::ofstream("taken-back.sim") << mistake << "rewind 200\n" << win;
    EXPECT_EQ(RunCommand(Quoted(kSim) + " ls1L17.dat taken-back.sim", &out), 0) << out;
}

// ---- the shortcut search ----

// A level whose idea needs a command must not be won by walking and pushing alone. The
// search plays the level through the game's own code, robots moving in real time.
class LevelSetOneCommandLevels : public testing::TestWithParam<TLevelSource> {};

TEST_P(LevelSetOneCommandLevels, AreNotWonByThePlayerAlone) {
    TScopedDataDir dir;
    LinkGameData();
    const std::string file = "ls1L" + std::to_string(GetParam().number) + ".dat";
    fs::copy_file(kBuiltLevels + "/" + file, file);
    std::string out;
    const int code = RunCommand(Quoted(kShortcuts) + " " + file + " --depth " +
                                    std::to_string(kShortcutDepth) + " --states " +
                                    std::to_string(kShortcutStates) + " --script shortcut.sim",
                                &out);
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find(file + ": no player-only win"), std::string::npos) << out;
    // The search's own summary goes to the test log, whence the README's table is taken.
    std::printf("%s", out.c_str());
}

// The search itself, on small levels made for it: it must find the wins that exist, as
// scripts that the headless runner replays to the same win, and say how far it looked.
TEST(ShortcutSearch, FindsPlayerOnlyWinsAndSaysHowFarItLooked) {
    TScopedDataDir dir;
    LinkGameData();
    const struct {
        const char* what;
        const char* source;
        int depth;
        int code;
        const char* said;
    } cases[] = {
        {"a walk to the exit", "name \"Walk\"\nmap\n######\n#@..X#\n######\nend\n", 10, 1,
         "WON by the player alone in 3 actions"},
        {"a block pushed onto a hold switch opens the door",
         "name \"Push\"\nmap\n#######\n#@o.s.#\n#.....#\n####D##\n#..X..#\n#######\nend\n"
         "switch 4 1 hold door 4 3\n",
         12, 1, "WON by the player alone in 9 actions"},
        {"a robot walked into, which drowns and leaves a wreck to cross on",
         "name \"Wreck\"\nmap\n#######\n#@..~X#\n#######\nend\n"
         "robot 3 1 kind=plain facing=right speed=100 stopped\n",
         12, 1, "WON by the player alone"},
        {"a sealed room, searched to the end",
         "name \"Sealed\"\nmap\n#######\n#@.#.X#\n#..#..#\n#######\nend\n", 30, 0,
         "all 4 reachable states seen"},
        {"an exit too far for the depth", "name \"Far\"\nmap\n#########\n#@.....X#\n#########\nend\n",
         4, 0, "no player-only win within 4 actions"},
    };
    for (const auto& c : cases) {
        WriteBytes("ls1L1.lvl", Bytes(c.source));
        std::string out;
        ASSERT_EQ(RunCommand(Quoted(kCompiler) + " ls1L1.lvl -o ls1L1.dat", &out), 0) << out;
        fs::remove("found.sim");
        EXPECT_EQ(RunCommand(Quoted(kShortcuts) + " ls1L1.dat --depth " +
                                 std::to_string(c.depth) + " --script found.sim",
                             &out),
                  c.code)
            << c.what << "\n" << out;
        EXPECT_NE(out.find(c.said), std::string::npos) << c.what << "\n" << out;
        if (c.code == 1) {
            EXPECT_EQ(RunCommand(Quoted(kSim) + " ls1L1.dat found.sim", &out), 0)
                << c.what << ": the line of play found does not replay to a win\n" << out;
        }
    }
}

// ---- the prover ----

// Small levels made for it: the prover must find the cheapest wins that exist, say how far
// it looked where there are none, tell a win cheaper than meant by its exit code, and write
// each win as a script that botfield-sim plays to the same win.
TEST(LevelProver, FindsTheCheapestWinsAndSaysHowFarItLooked) {
    TScopedDataDir dir;
    LinkGameData();
    // A robot runs to and fro along the bottom corridor; only an up command laid in its way
    // sends it over the switch, which opens the door, and into the water.
    const char* turn =
        "name \"Turn\"\nmap\n##########\n#@..D..X##\n##########\n####~#####\n####s#####\n"
        "#........#\n##########\nend\nrobot 1 5 kind=plain facing=right speed=100 moving\n"
        "switch 4 4 toggle door 4 1\nstock up=1\n";
    const char* hold = "name \"Push\"\nmap\n#######\n#@o.s.#\n#.....#\n####D##\n#..X..#\n#######\nend\n"
                       "switch 4 1 hold door 4 3\n";
    const struct {
        const char* what;
        const char* source;
        const char* arguments;
        int code;
        std::vector<const char*> said;
    } cases[] = {
        {"a walk to the exit", "name \"Walk\"\nmap\n######\n#@..X#\n######\nend\n", "", 0,
         {"no command: WON in 3 actions", "proven to the end"}},
        {"a sealed room, searched to the end",
         "name \"Sealed\"\nmap\n#######\n#@.#.X#\n#..#..#\n#######\nend\n", "", 0,
         {"no command: no win, every reachable state seen", "proven to the end"}},
        {"the block is the only way onto the hold switch", hold, " --idea blocks", 0,
         {"no command: WON", "no blocks touched: no win, every reachable state seen",
          "won without the idea: no"}},
        {"an exit reached around the block", "name \"Around\"\nmap\n#######\n#@o.s.#\n#.....#\n"
         "####D.#\n#..X..#\n#######\nend\nswitch 4 1 hold door 4 3\n", " --idea blocks", 1,
         {"no blocks touched: WON", "won without the idea: yes (won without touching blocks"}},
        {"a command level won with its one command", turn, "", 0,
         {"no command: no win", "at most 1 command: WON", "1 commands",
          "fewest commands found 1 (solution ?)"}},
        {"a command level won with fewer commands than its solution", turn,
         " --solution two.sim", 1,
         {"at most 1 command: WON", "fewest commands found 1 (solution 2)"}},
    };
    std::ofstream("two.sim") << "press space\nwait 40\nplace 1 4 5\nwait 1\nplace 1 3 5\nwait 1\n"
                                "press space\nuntil won 300\n";
    for (const auto& c : cases) {
        WriteBytes("ls1L1.lvl", Bytes(c.source));
        std::string out;
        ASSERT_EQ(RunCommand(Quoted(kCompiler) + " ls1L1.lvl -o ls1L1.dat", &out), 0) << out;
        for (const auto& entry : fs::directory_iterator(".")) {
            if (entry.path().extension() == ".sim" && entry.path().filename() != "two.sim") {
                fs::remove(entry.path());
            }
        }
        EXPECT_EQ(RunCommand(Quoted(kProve) + " ls1L1.dat --states 20000 --quiet --scripts found" +
                                 c.arguments,
                             &out),
                  c.code)
            << c.what << "\n" << out;
        for (const char* said : c.said) {
            EXPECT_NE(out.find(said), std::string::npos) << c.what << ": " << said << "\n" << out;
        }
        // Every win it reports, it has played again; botfield-sim must agree.
        int wins = 0;
        for (size_t at = out.find(": WON"); at != std::string::npos;
             at = out.find(": WON", at + 1)) {
            ++wins;
        }
        if (wins > 0) {
            EXPECT_NE(out.find("its script wins in botfield-sim"), std::string::npos)
                << c.what << "\n" << out;
        }
        for (int k = 1; k <= wins; ++k) {
            const std::string script = "found-" + std::to_string(k) + ".sim";
            ASSERT_TRUE(fs::exists(script)) << c.what << "\n" << out;
            EXPECT_EQ(RunCommand(Quoted(kSim) + " ls1L1.dat " + script, &out), 0)
                << c.what << ": " << script << " does not play to a win\n" << out;
        }
    }
}

TEST(LevelProver, RefusesWhatItCannotUse) {
    TScopedDataDir dir;
    LinkGameData();
    std::string out;
    EXPECT_EQ(RunCommand(Quoted(kProve) + " missing.dat", &out), 2) << out;
    EXPECT_NE(out.find("cannot read the level file missing.dat"), std::string::npos) << out;
    WriteBytes("ls1L1.dat", Bytes("not a level"));
    EXPECT_EQ(RunCommand(Quoted(kProve) + " ls1L1.dat --idea doors", &out), 3) << out;
    EXPECT_NE(out.find("not \"doors\""), std::string::npos) << out;
    EXPECT_EQ(RunCommand(Quoted(kProve) + " ls1L1.dat --states many", &out), 3) << out;
    EXPECT_EQ(RunCommand(Quoted(kProve) + " ls1L1.dat --solution none.sim", &out), 3) << out;
    EXPECT_NE(out.find("cannot read the solution none.sim"), std::string::npos) << out;
}

// Each shipped level at the suite's bound. A level listed here was shown at that bound to be
// winnable more cheaply than meant (with fewer commands than its solution, or without what
// its idea names); the revision of those levels takes it off the list, and a listed level
// the prover no longer wins cheaply fails here until it is taken off. It is empty since the
// boards of levels 6, 7 and 22 were changed so that their ideas are needed (and that of level
// 32, whose win with one command fewer only the deep run found).
const std::vector<int> kCheaperThanMeant = {};

std::string ProveIdea(const TLevelSource& source) {
    std::ifstream in(source.dir + "/prove-ideas.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        int n = 0;
        std::string names;
        if (line.empty() || line[0] == '#' || !(words >> n >> names)) {
            continue;
        }
        if (n == source.number) {
            return names;
        }
    }
    return "";
}

class ShippedLevelProofs : public testing::TestWithParam<TLevelSource> {};

TEST_P(ShippedLevelProofs, AreWonOnlyAsMeantWithinTheSuitesBound) {
    TScopedDataDir dir;
    LinkGameData();
    const int number = GetParam().number;
    const std::string file = GetParam().FileStem() + ".dat";
    fs::copy_file(kBuiltLevels + "/" + file, file);
    const std::string idea = ProveIdea(GetParam());
    std::string out;
    const int code = RunCommand(
        Quoted(kProve) + " " + file + " --quiet --scripts found --states " +
            std::to_string(kProveStates) + " --seconds " + std::to_string(kProveSeconds) +
            " --memory 256 --solution " + Quoted(GetParam().Path(".sim")) +
            (idea.empty() ? "" : " --idea " + idea),
        &out);
    const bool listed = GetParam().set == 1 &&
                        std::count(kCheaperThanMeant.begin(), kCheaperThanMeant.end(), number) > 0;
    EXPECT_EQ(code, listed ? 1 : 0) << out;
    EXPECT_NE(out.find(file + ": proven "), std::string::npos) << out;
    for (int k = 1; fs::exists("found-" + std::to_string(k) + ".sim"); ++k) {
        std::string played;
        EXPECT_EQ(RunCommand(Quoted(kSim) + " " + file + " found-" + std::to_string(k) + ".sim",
                             &played),
                  0)
            << "found-" << k << ".sim does not play to a win\n" << played;
    }
    // The prover's own summary goes to the test log, whence the README's table is taken.
    std::printf("%s", out.c_str());
}

// ---- the difficulty table ----

TEST(DifficultyTable, MeasuresEachSolutionAndNamesTheLevelsItCannotMeasure) {
    TScopedDataDir dir;
    LinkGameData();
    fs::create_directories("sources");
    fs::create_directories("built");
    // Level 9 as level 1, and level 10's solution given to level 9's board as level 2.
    for (const char* ext : {".lvl", ".sim"}) {
        fs::copy_file(kLevelDir + "/09-pause-and-place" + ext,
                      std::string("sources/01-pause") + ext);
    }
    fs::copy_file(kLevelDir + "/09-pause-and-place.lvl", "sources/02-wrong.lvl");
    fs::copy_file(kLevelDir + "/10-stop.sim", "sources/02-wrong.sim");
    fs::copy_file(kBuiltLevels + "/ls1L9.dat", "built/ls1L1.dat");
    fs::copy_file(kBuiltLevels + "/ls1L9.dat", "built/ls1L2.dat");
    std::string out;
    EXPECT_EQ(RunCommand(Quoted(kCurve) + " sources built", &out), 1) << out;
    // One command laid (the turn), and water, the switch, the robot and the turn at work.
    EXPECT_TRUE(std::regex_search(
        out, std::regex(R"(\| 1 \| Pause and Place \| [1-9][0-9]*\.[0-9] \| 1 \| 4 \| 5 \| )"
                        R"(water, switches, robots, turns \|)")))
        << out;
    EXPECT_NE(out.find("level 2: the solution does not win"), std::string::npos) << out;
    EXPECT_EQ(out.find("| 2 |"), std::string::npos) << out;
}

std::string LevelName(const testing::TestParamInfo<TLevelSource>& info) {
    std::string name = (info.param.set == 1 ? "L" : "S" + std::to_string(info.param.set) + "L") +
                       std::to_string(info.param.number);
    for (char c : info.param.stem.substr(info.param.stem.find('-') + 1)) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevels, testing::ValuesIn(LevelSources()), LevelName);
INSTANTIATE_TEST_SUITE_P(SetTwo, ShippedLevels, testing::ValuesIn(LevelSources(2)), LevelName);

std::vector<TLevelSource> LevelsThatGiveCommands() {
    std::vector<TLevelSource> out;
    for (const TLevelSource& source : LevelSources()) {
        if (source.givesCommands) {
            out.push_back(source);
        }
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSetOneCommandLevels, testing::ValuesIn(LevelsThatGiveCommands()),
                         LevelName);
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelProofs, testing::ValuesIn(LevelSources()), LevelName);
INSTANTIATE_TEST_SUITE_P(SetTwo, ShippedLevelProofs, testing::ValuesIn(LevelSources(2)), LevelName);

// Each shipped set as the game loads it: its set file counts every source, under a name of
// its own, and every level loads. Set 1 has a board that scrolls; set 2 may or may not.
TEST(ShippedLevelSetFiles, TheSetFileNamesEveryLevelAndTheGameLoadsThemAll) {
    struct TCase {
        int set;
        size_t atLeast;
        bool someScroll;
    };
    TScopedDataDir dir;
    fs::create_directories("data/newlevels");
    for (const auto& entry : fs::directory_iterator(kBuiltLevels)) {
        fs::copy_file(entry.path(), "data/newlevels/" + entry.path().filename().string());
    }
    platform::ThrowOnFatalError();
    std::vector<std::string> names;
    for (const TCase& c : {TCase{1, 30, true}, TCase{2, 20, false}}) {
        SCOPED_TRACE("set " + std::to_string(c.set));
        const std::vector<TLevelSource> sources = LevelSources(c.set);
        ASSERT_GE(sources.size(), c.atLeast);
        for (size_t i = 0; i < sources.size(); ++i) {
            EXPECT_EQ(sources[i].number, int(i) + 1) << "level numbers run 1..count without gaps";
        }
        TLevelSet set;
        set.Load(c.set);
        EXPECT_EQ(set.GetCount(), int(sources.size()));
        EXPECT_NE(set.GetName(), "Default Level Set");
        EXPECT_EQ(std::count(names.begin(), names.end(), set.GetName()), 0) << set.GetName();
        names.push_back(set.GetName());
        bool scrolls = false;
        for (int m = 1; m <= set.GetCount(); ++m) {
            ASSERT_NE(set.GetLevel(m), nullptr) << "level " << m;
            TTileMap& map = set.GetLevel(m)->GetMap();
            scrolls = scrolls || map.GetWidth() > 16 || map.GetHeight() > 16;
        }
        if (c.someScroll) {
            EXPECT_TRUE(scrolls) << "some boards are bigger than the 16 x 16 window";
        }
    }
    platform::SetFatalErrorHandler(nullptr);
}

// ---- the compiler on files the set does not contain ----

// A level file put together field by field.
std::vector<uint8_t> LevelBytes(const std::string& nameLine, std::vector<uint8_t> rest) {
    std::vector<uint8_t> bytes = Bytes(nameLine);
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

TEST(LevelCompiler, DecompilesOddFilesToSourceThatGivesTheSameBytes) {
    TScopedDataDir dir;
    std::vector<uint8_t> full = LevelBytes("  Odd one \r\n", {2, 2, 3});
    full.resize(full.size() + 12, 2);
    const std::vector<uint8_t> counts = {1, 0, 0, 0, 1, 1, 1, 2, 50, 0, 1};  // one robot
    full.insert(full.end(), counts.begin(), counts.end());
    for (int i = 0; i < 4; ++i) {
        full.push_back(0);  // no lasers
    }
    for (uint8_t b : {0xff, 0xff, 0xff, 0xff}) {
        full.push_back(b);  // hint count -1
    }
    for (int i = 0; i < 4 + 2 + 11 + 4; ++i) {
        full.push_back(i % 3 == 0 ? 7 : 0);
    }
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty file", {}},
        {"name only, ended by NUL", Bytes(std::string("Nul\0", 4))},
        {"Latin-1 name and control bytes", Bytes("Caf\xe9 \x01\x7f\x9f\n")},
        {"odd counts and fields", full},
        {"two layers", LevelBytes("Two\n", {1, 1, 2, 7, 9, 0, 0, 0, 0})},
        {"no layers", LevelBytes("None\n", {5, 5, 0, 1, 0, 0, 0})},
    };
    for (const auto& c : cases) {
        ExpectRoundTrip(c.bytes, c.what);
    }
    // Every prefix of a file is a file the game reads; each must survive too, except those
    // that end inside the map block (name 12 bytes, header 3, map 12): the decompiler refuses
    // to write out the map bytes they lack (see RefusesAMapBlockTheFileDoesNotHold).
    for (size_t n = 0; n <= full.size(); n += 3) {
        const std::vector<uint8_t> cut(full.begin(), full.begin() + long(n));
        if (n < 15 || n >= 27) {
            ExpectRoundTrip(cut, "cut after " + std::to_string(n));
            continue;
        }
        WriteBytes("in.dat", cut);
        std::string out;
        EXPECT_EQ(RunCommand(Quoted(kCompiler) + " --decompile in.dat -o back.lvl", &out), 1) << n;
        EXPECT_NE(out.find("not decompiled"), std::string::npos) << n << out;
    }
    std::vector<uint8_t> trailing = full;
    trailing.insert(trailing.end(), {1, 2, 3});
    ExpectRoundTrip(trailing, "bytes after the last record");
}

TEST(LevelCompiler, DecompilesRandomBytesToSourceThatGivesTheSameBytes) {
    TScopedDataDir dir;
    std::mt19937 random(20261215);
    for (int i = 0; i < 16; ++i) {
        std::vector<uint8_t> bytes(random() % 200);
        for (uint8_t& b : bytes) {
            b = uint8_t(random());
        }
        // A small believable header makes the map and the records reachable; the file then
        // holds at least its map block, as any file the decompiler accepts does.
        const uint8_t w = uint8_t(1 + random() % 5), h = uint8_t(1 + random() % 5);
        bytes.resize(std::max(bytes.size(), size_t(5) + w * h * 3), uint8_t(random()));
        bytes[0] = 'n';
        bytes[1] = i % 2 == 0 ? '\n' : '\0';
        bytes[2] = w;
        bytes[3] = h;
        bytes[4] = 3;
        ExpectRoundTrip(bytes, "random file " + std::to_string(i));
    }
}

TEST(LevelCompiler, ReportsErrorsWithFileLineAndColumn) {
    TScopedDataDir dir;
    const struct {
        const char* source;
        const char* expected;
    } cases[] = {
        {"name \"A\"\nmap\n#@Q#\nend\n", "bad.lvl:3:3: error: the character 'Q' is not in"},
        {"name \"A\"\nmap\n#@#\nend\nrobot 1 1 kind=flying facing=up\n",
         "bad.lvl:5:11: error: unknown kind 'flying'"},
        {"name \"A\"\nmap\n#@#\nend\nlaser 300 1 facing=up on\n",
         "bad.lvl:5:7: error: expected a number from 0 to 255"},
        {"name \"A\nmap\n#@#\nend\n", "bad.lvl:1:6: error: the text has no closing quote"},
        {"name \"A\"\nmap\n#@#\n", "bad.lvl:2:1: error: the map has no 'end' line"},
        {"name \"\xe2\x82\xac\"\nmap\n#@#\nend\n", "bad.lvl:1:7: error: this character has no"},
        {"name \"A\"\nmap\n#@#\nend\nteleport 1 1\n", "bad.lvl:5:1: error: unknown statement"},
        {"map\n#@#\nend\n", "bad.lvl: error: the level has no name line"},
        // Texts the game could not read back: a line feed or a zero byte would end the line
        // early and the rest of the file would be read out of step.
        {"name \"A\\x0aB\"\nmap\n#@#\nend\n", "bad.lvl:1:8: error: a text cannot hold a line feed"},
        {"name \"A\"\nmap\n#@#\nend\nhint 1 0 \"Go\\x00on\"\n",
         "bad.lvl:5:13: error: a text cannot hold a zero byte"},
        {"name \"A\"\nmap\n#@#\nend\nhint 1 0 \"Go\\x0Aon\"\n",
         "bad.lvl:5:13: error: a text cannot hold a line feed"},
        {"name \"A\"\nmap\n#@#\nend\nhint 1 0 \"Go\\0on\"\n", "nothing may follow \\0"},
    };
    for (const auto& c : cases) {
        WriteBytes("bad.lvl", Bytes(c.source));
        std::string out;
        EXPECT_EQ(RunCommand(Quoted(kCompiler) + " bad.lvl -o bad.dat", &out), 1) << c.source;
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.source << "\n" << out;
        EXPECT_FALSE(fs::exists("bad.dat"));
    }
    // A raw zero byte in a text is refused as its escape is.
    WriteBytes("bad.lvl", Bytes(std::string("name \"A\0B\"\nmap\n#@#\nend\n", 23)));
    std::string out;
    EXPECT_EQ(RunCommand(Quoted(kCompiler) + " bad.lvl -o bad.dat", &out), 1);
    EXPECT_NE(out.find("bad.lvl:1:8: error: a text cannot hold a zero byte"), std::string::npos)
        << out;
}

// The compiler reads only regular files: a folder once aborted it, a FIFO would block it.
// A level file whose header promises a map block far beyond its bytes is not decompiled:
// five bytes once came out as 33 MB of source.
TEST(LevelCompiler, RefusesWhatIsNoFileAndAMapBlockTheFileDoesNotHold) {
    TScopedDataDir dir;
    fs::create_directory("folder.lvl");
    std::string out;
    EXPECT_EQ(RunCommand(Quoted(kCompiler) + " folder.lvl -o out.dat", &out), 1) << out;
    EXPECT_NE(out.find("folder.lvl is a folder, so it is not read"), std::string::npos) << out;
    EXPECT_EQ(RunCommand(Quoted(kCompiler) + " --decompile folder.lvl -o out.lvl", &out), 1);
    EXPECT_NE(out.find("folder.lvl is a folder"), std::string::npos) << out;
    ASSERT_EQ(mkfifo("pipe.lvl", 0600), 0);
    EXPECT_EQ(RunCommand(Quoted(kCompiler) + " pipe.lvl -o out.dat", &out), 1) << out;
    EXPECT_NE(out.find("pipe.lvl is not a regular file"), std::string::npos) << out;
    // A source of gigabytes once hung it while it filled the memory; /dev/zero never ends.
    // The limit is the one the game's reader keeps; a sparse file just over it costs no disk.
    {
        std::ofstream("huge.lvl", std::ios::binary).put('#');
        fs::resize_file("huge.lvl", platform::TBinaryReader::DefaultMaxBytes + 1);
    }
    for (const std::string args : {"huge.lvl -o out.dat", "--decompile huge.lvl -o out.lvl"}) {
        EXPECT_EQ(RunCommand(Quoted(kCompiler) + " " + args, &out), 1) << args;
        EXPECT_NE(out.find("huge.lvl is " +
                           std::to_string(platform::TBinaryReader::DefaultMaxBytes + 1) +
                           " bytes, more than the"),
                  std::string::npos)
            << out;
    }
    EXPECT_EQ(RunCommand(Quoted(kCompiler) + " /dev/zero -o out.dat", &out), 1) << out;
    EXPECT_NE(out.find("/dev/zero is not a regular file"), std::string::npos) << out;

    WriteBytes("tiny.dat", {'\n', 255, 255, 255, 7});
    EXPECT_EQ(RunCommand(Quoted(kCompiler) + " --decompile tiny.dat -o tiny.lvl", &out), 1);
    EXPECT_NE(out.find("tiny.dat: the header declares a map of 255 x 255 x 255 = 16581375 "
                       "bytes, but only 1 bytes follow it; not decompiled"),
              std::string::npos)
        << out;
    EXPECT_FALSE(fs::exists("tiny.lvl"));
    EXPECT_FALSE(fs::exists("out.dat"));
}

// The compiler wrote through the fixed name OUT.tmp and followed a link planted there,
// overwriting whatever it pointed to. It writes as the game does now: a temporary file of a
// new name that is never an existing link, renamed over the target.
TEST(LevelCompiler, WritesThroughAFreshTemporaryAndLeavesAPlantedLinkAlone) {
    TScopedDataDir dir;
    WriteBytes("victim.txt", Bytes("keep me\n"));
    WriteBytes("a.lvl", Bytes("name \"A\"\nmap\n####\n#@X#\n####\nend\n"));
    std::string out;
    for (const std::string target : {"out.dat", "ls1.dat", "out.lvl"}) {
        SCOPED_TRACE(target);
        fs::create_symlink("victim.txt", target + ".tmp");
        const std::string args = target == "out.dat"   ? "a.lvl -o out.dat"
                                 : target == "ls1.dat" ? "--set Name 3 -o ls1.dat"
                                                       : "--decompile out.dat -o out.lvl";
        ASSERT_EQ(RunCommand(Quoted(kCompiler) + " " + args, &out), 0) << out;
        EXPECT_EQ(ReadFileBytes("victim.txt"), Bytes("keep me\n"));
        EXPECT_TRUE(fs::is_symlink(target + ".tmp"));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
        EXPECT_FALSE(fs::file_size(target) == 0);
    }
    // No temporary is left beside the outputs.
    for (const auto& entry : fs::directory_iterator(".")) {
        EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos)
            << entry.path();
    }
}

TEST(LevelCompiler, StrictModeTurnsDesignSlipsIntoErrors) {
    TScopedDataDir dir;
    const struct {
        const char* records;
        const char* expected;
    } cases[] = {
        {"hint 2 1 \"Hello\"\n", "there is no hint marker"},
        {"laser 2 1 facing=up on\n", "there is no laser emitter"},
        {"switch 2 1 toggle door 3 1\n", "there is no switch tile"},
        {"robot 2 1 kind=plain facing=up\nrobot 2 1 kind=fire facing=up\n",
         "a second robot on the same cell"},
        // The game drops carriage returns: the text shown would not be the text written.
        {"hint 1 1 \"Mind\\rthe gap\"\n", "slip.lvl:8:15: error: the game drops carriage returns"},
    };
    for (const auto& c : cases) {
        WriteBytes(
            "slip.lvl",
            Bytes(std::string("name \"A\"\nmap\n#####\n#@..#\n#..X#\n#####\nend\n") + c.records));
        std::string out;
        EXPECT_EQ(RunCommand(Quoted(kCompiler) + " slip.lvl -o slip.dat", &out), 0) << out;
        EXPECT_NE(out.find("warning: "), std::string::npos) << c.records;
        EXPECT_EQ(RunCommand(Quoted(kCompiler) + " --strict slip.lvl -o strict.dat", &out), 1);
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.records << "\n" << out;
    }
}

TEST(LevelCompiler, JoinsSteelWallsAndReadsRecordsByName) {
    TScopedDataDir dir;
    WriteBytes("a.lvl", Bytes("# a comment\n"
                              "name \"  Joined  \"\n"
                              "legend T ground=grass object=tree\n"
                              "map\n"
                              "###\n"
                              "#@T\n"
                              "#\n"
                              "end\n"
                              "robot 1 2 kind=driller facing=left speed=60 stopped\n"
                              "switch 1 1 hold=3 robot 1 2 9 0 0\n"
                              "stock up=2 waller=4\n"
                              "tile 2 2 bomber\n"));
    std::string out;
    ASSERT_EQ(RunCommand(Quoted(kCompiler) + " a.lvl -o a.dat", &out), 0) << out;
    TLevel level;
    ASSERT_TRUE(level.Load("a.dat"));
    EXPECT_EQ(level.GetName(), "Joined");
    TTileMap& map = level.GetMap();
    ASSERT_EQ(map.GetWidth(), 3);
    ASSERT_EQ(map.GetHeight(), 3);
    // Joined sides: 1 up, 2 right, 4 down, 8 left, added to 27.
    EXPECT_EQ(map.GetObject(0, 0), 27 + 2 + 4);
    EXPECT_EQ(map.GetObject(1, 0), 27 + 2 + 8);
    EXPECT_EQ(map.GetObject(0, 1), 27 + 1 + 4);
    EXPECT_EQ(map.GetObject(0, 2), 27 + 1);
    EXPECT_EQ(map.GetGround(2, 1), 11);
    EXPECT_EQ(map.GetObject(2, 1), 55);
    EXPECT_EQ(map.GetGround(1, 2), 0) << "short rows are filled with empty ground";
    EXPECT_EQ(level.GetPlayer().GetColumn(), 1);
    EXPECT_EQ(level.GetPlayer().GetRow(), 1);
    EXPECT_EQ(level.GetCommandStock(1), 2);
    EXPECT_EQ(level.GetCommandStock(8), 4);
    EXPECT_EQ(level.GetCommandStock(2), 0);
    ASSERT_NE(level.GetCommandTiles().FindAt(2, 2), nullptr);
    EXPECT_EQ(level.GetCommandTiles().FindAt(2, 2)->GetCommand(), 9);
    const std::vector<uint8_t> bytes = ReadFileBytes("a.dat");
    // The robot record follows the 27-byte map: x, y, kind, facing, speed (LE), state.
    const size_t robots = std::string("  Joined  \n").size() + 3 + 27;
    ASSERT_GT(bytes.size(), robots + 11);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + long(robots), bytes.begin() + long(robots) + 11),
              (std::vector<uint8_t>{1, 0, 0, 0, 1, 2, 7, 4, 60, 0, 2}));
    ExpectRoundTrip(bytes, "a.lvl");
}

}  // namespace
