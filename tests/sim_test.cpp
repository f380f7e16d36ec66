/*
 * Checks the headless level runner in two layers. The script parser and the level-number rule are
 * called directly, while the program itself is started as a separate process by a fixture that
 * writes levels and scripts into a scratch folder. Everything learned from such a run comes back
 * through its exit code, its captured output and error text, and the files it leaves behind. Paths
 * are relative, so these tests depend on the scratch folder being the working directory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app_fixture.h"
#include "scoped_data_dir.h"
#include "sim_runner.h"
#include "sim_script.h"
#include "platform/files.h"

namespace {

// Comment lines and text after # yield no step, so ten lines give nine steps.
TEST(SimScript, ReadsEveryInstruction) {
    const TSimScript script = ParseSimScript(
        "# walk to the door\n"
        "wait 3\n"
        "press right   # one step\n"
        "hold up 10\n"
        "type x\n"
        "click 100 200\n"
        "place 5 7 3\n"
        "until won 300\n"
        "expect alive\n"
        "press q\n");
    ASSERT_TRUE(script.error.empty()) << script.error;
    ASSERT_EQ(script.steps.size(), 9u);
    EXPECT_EQ(script.steps[0].kind, TSimStep::Wait);
    EXPECT_EQ(script.steps[0].count, 3);
    // A step holds both a key code and the character typed. Right is key 39 with character 0,
    // while q below is key 'Q' with character 'q'.
    EXPECT_EQ(script.steps[1].key, 39);
    EXPECT_EQ(script.steps[1].character, 0) << "arrows type nothing";
    EXPECT_EQ(script.steps[2].kind, TSimStep::Hold);
    EXPECT_EQ(script.steps[2].count, 10);
    EXPECT_EQ(script.steps[3].character, 'x');
    EXPECT_EQ(script.steps[4].x, 100);
    EXPECT_EQ(script.steps[4].y, 200);
    // The order in the script is command, column, row: "place 5 7 3" puts command 5 at x 7, y 3.
    EXPECT_EQ(script.steps[5].command, 5);
    EXPECT_EQ(script.steps[5].x, 7);
    EXPECT_EQ(script.steps[5].y, 3);
    EXPECT_EQ(script.steps[6].state, "won");
    EXPECT_EQ(script.steps[6].count, 300);
    EXPECT_EQ(script.steps[7].state, "alive");
    EXPECT_EQ(script.steps[8].key, 'Q');
    EXPECT_EQ(script.steps[8].character, 'q');
}

TEST(SimScript, NamesTheLineItCannotRead) {
    // These cover an unknown verb, missing and negative counts, an unknown key, a command number
    // out of range, an unknown state and a surplus word.
    const char* bad[] = {"jump 3",       "wait",           "wait -2",        "press banana",
                         "place 12 1 1", "until asleep 4", "expect won now", "hold left"};
    for (const char* line : bad) {
        const TSimScript script = ParseSimScript(std::string("wait 1\n") + line + "\n");
        EXPECT_EQ(script.error.rfind("line 2:", 0), 0u) << line << " gave: " << script.error;
    }
}

// Only digits after ls1L count; any other name, even one from ls2, falls back to level 1.
TEST(SimScript, LevelNumberComesFromTheFileName) {
    EXPECT_EQ(SimLevelNumberFromPath("levels/ls1L12.dat"), 12);
    EXPECT_EQ(SimLevelNumberFromPath("ls1L3.dat"), 3);
    EXPECT_EQ(SimLevelNumberFromPath("walk.dat"), 1);
    EXPECT_EQ(SimLevelNumberFromPath("ls1Lx.dat"), 1);
    EXPECT_EQ(SimLevelNumberFromPath("ls2L4.dat"), 1);
}

// Runs the real program in a scratch folder that links to the generated pictures.
class SimProgramTest : public ::testing::Test {
  protected:
    // The scratch member is constructed before SetUp runs, so its data folder already exists to
    // take the link.
    void SetUp() override {
        std::filesystem::create_directory_symlink(
            std::filesystem::path(BOTFIELD_GAME_DIR) / "data" / "graphics", "data/graphics");
        // The player starts at column 1, row 2, counted from 0, and the exit is at column 4, so
        // three steps right win.
        WriteFileBytes("ls1L3.dat", app_fixture::LevelBytes("Walk", {
                                                                        "######",
                                                                        "#....#",
                                                                        "#@..X#",
                                                                        "#....#",
                                                                        "######",
                                                                    }));
    }
    // The arguments reach the shell unquoted, so spaces separate them. Each run overwrites both
    // text files, and output and errors hold the latest run only.
    int Run(const std::string& args) {
        const std::string command =
            std::string(BOTFIELD_BINARY_DIR) + "/botfield-sim " + args + " > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        output = ReadText("out.txt");
        errors = ReadText("err.txt");
        // std::system returns a wait status, not the exit code itself. A run ended by a signal
        // gives -1, which matches no expected code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string ReadText(const std::string& path) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    TScopedDataDir scratch;
    std::string output;
    std::string errors;
};

TEST_F(SimProgramTest, WalksToTheExitAndReportsTheBoard) {
    WriteFileText("walk.txt", "press right\npress right\npress right\nuntil won 5\nexpect won\n");
    ASSERT_EQ(Run("ls1L3.dat walk.txt"), 0) << errors;
    EXPECT_NE(output.find("frame 3\nclock 1000066\n"), std::string::npos) << output;
    EXPECT_NE(output.find("player 4 2 facing 2 dead 0 won 1 sliding 0 scrolling 0 paused 0\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("keys 0 0 0 0\nstock 0 0 0 0 0 0 0 0 0 0 0\nview 0 0 0 0\n"),
              std::string::npos)
        << output;
    // The wall reads as 14 and the exit as 86. Only the top three rows are compared.
    EXPECT_NE(output.find("layer 1\n14 14 14 14 14 14\n14 00 00 00 00 14\n14 00 00 00 86 14\n"),
              std::string::npos)
        << output;
    // The completion of level 3 was stored as in the game.
    EXPECT_EQ(ReadFileBytes("data/c.dat"), (std::vector<uint8_t>{3, 1}));
}

// Code 1 means the script ran but a condition failed, 2 an unreadable level, 3 an unreadable
// script.
TEST_F(SimProgramTest, ExitCodesTellFailureFromUnreadableInput) {
    WriteFileText("short.txt", "press right\nuntil won 10\n");
    EXPECT_EQ(Run("ls1L3.dat short.txt"), 1);
    EXPECT_NE(errors.find("line 2: not won within 10 frames"), std::string::npos) << errors;
    // One frame for the press plus the ten waited for make 11.
    EXPECT_NE(output.find("frame 11\n"), std::string::npos) << "the report still comes";
    EXPECT_EQ(Run("missing.dat"), 2);
    WriteFileText("bad.txt", "fly away\n");
    EXPECT_EQ(Run("ls1L3.dat bad.txt"), 3);
}

// The script was read without bound: a FIFO blocked the run and /dev/zero grew it to
// gigabytes. It is read as the game reads its files, and what it is not is said.
TEST_F(SimProgramTest, AScriptThatIsNoFileOrTooLargeIsRefusedAtOnce) {
    // Run has no time limit of its own, so a program that opened this pipe for reading would hang
    // the test instead of failing it.
    ASSERT_EQ(mkfifo("pipe.sim", 0600), 0);
    {
        // The temporary stream closes at the end of this statement, before the resize. The content
        // begins with a valid instruction, leaving size as the reason for refusal: one byte over
        // 67108864.
        std::ofstream("huge.sim", std::ios::binary) << "press right\n";
        std::filesystem::resize_file("huge.sim", platform::TBinaryReader::DefaultMaxBytes + 1);
    }
    const struct {
        const char* script;
        const char* said;
    } cases[] = {
        {"pipe.sim", "the script pipe.sim is not a regular file, so it is not read"},
        {"/dev/zero", "the script /dev/zero is not a regular file, so it is not read"},
        {"huge.sim", "the script huge.sim is 67108865 bytes, more than the 67108864"},
        {"missing.sim", "cannot read the script missing.sim"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(std::string("ls1L3.dat ") + c.script), 3) << c.script;
        EXPECT_NE(errors.find(c.said), std::string::npos) << errors;
    }
}

// Proving a level needs no pictures and no sounds: without data/ at all the report is the
// same; only a screenshot asks for the pictures.
TEST_F(SimProgramTest, NeedsTheGamesPicturesOnlyForAScreenshot) {
    WriteFileText("walk.txt", "press right\npress right\npress right\nuntil won 5\n");
    ASSERT_EQ(Run("ls1L3.dat walk.txt"), 0) << errors;
    const std::string withData = output;
    // remove_all deletes the symbolic link without following it, so the real pictures survive.
    std::filesystem::remove_all("data");
    ASSERT_EQ(Run("ls1L3.dat walk.txt"), 0) << errors;
    EXPECT_EQ(output, withData);
    EXPECT_EQ(Run("ls1L3.dat walk.txt --screenshot shot.png"), 3);
    EXPECT_NE(errors.find("data/graphics"), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists("shot.png"));
}

TEST_F(SimProgramTest, PlacesACommandWhilePausedAndFramesRunAfterTheScript) {
    std::vector<int> stock(11, 0);
    // Stock is indexed from 0 but commands count from 1, so index 4 holds command 5. Placing one
    // of the two leaves the 1 expected below.
    stock[4] = 2;
    WriteFileBytes("ls1L3.dat",
                   app_fixture::LevelBytes("Stop", {"######", "#@...#", "######"}, stock));
    WriteFileText("place.txt", "press space\nplace 5 3 1\nexpect alive\n");
    ASSERT_EQ(Run("ls1L3.dat place.txt --frames 4"), 0) << errors;
    // The four extra frames follow the three the script took, and frames are counted even while
    // paused.
    EXPECT_NE(output.find("frame 7\n"), std::string::npos) << output;
    EXPECT_NE(output.find("stock 0 0 0 0 1 0 0 0 0 0 0\n"), std::string::npos) << output;
    EXPECT_NE(output.find("tile 3 1 command 5 locked 0\n"), std::string::npos) << output;
    EXPECT_NE(output.find("paused 1\n"), std::string::npos) << output;
}

}  // namespace
