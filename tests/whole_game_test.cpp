// Whole levels played by the headless runner on the level files and scripts kept in
// fixtures/levels (made by make_levels.py there): the game's own input handling, update
// order, rules and report, end to end.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/files/set_revision.h"
#include "platform/files.h"
#include "scoped_data_dir.h"

namespace {

class WholeGame : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory_symlink(
            std::filesystem::path(BOTFIELD_GAME_DIR) / "data" / "graphics", "data/graphics");
    }
    // Plays level file ls1L<level>.dat with a script, plus extra frames; returns the exit code.
    int Play(int level, const std::string& script, int frames = 0) {
        const std::string dir = std::string(BOTFIELD_FIXTURE_DIR) + "/levels/";
        std::string command = std::string(BOTFIELD_BINARY_DIR) + "/botfield-sim " + dir + "ls1L" +
                              std::to_string(level) + ".dat";
        if (!script.empty()) {
            command += " " + dir + script;
        }
        if (frames > 0) {
            command += " --frames " + std::to_string(frames);
        }
        command += " > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        report = Read("out.txt");
        errors = Read("err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Runs botfield-sim on fixture level `level` with the other arguments as given.
    int Sim(int level, const std::string& arguments) {
        const std::string command = std::string(BOTFIELD_BINARY_DIR) + "/botfield-sim " +
                                    BOTFIELD_FIXTURE_DIR + "/levels/ls1L" +
                                    std::to_string(level) + ".dat " + arguments +
                                    " > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        report = Read("out.txt");
        errors = Read("err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Reports(const std::string& text) const { return report.find(text) != std::string::npos; }
    // The hex bytes of one map row of one layer, as the report prints them.
    std::string LayerRow(int layer, int row) const {
        std::istringstream in(report.substr(report.find("layer " + std::to_string(layer) + "\n")));
        std::string line;
        for (int i = 0; i <= row + 1 && std::getline(in, line); ++i) {
        }
        return line;
    }

    TScopedDataDir scratch;
    std::string report;
    std::string errors;
};

TEST_F(WholeGame, WalkingToTheExit) {
    ASSERT_EQ(Play(1, "walk.txt"), 0) << errors << report;
    EXPECT_TRUE(Reports("player 5 2 facing 2 dead 0 won 1")) << report;
    EXPECT_TRUE(platform::FileExists("data/c.dat"));
}

TEST_F(WholeGame, AKeyOpensTheLockedDoor) {
    ASSERT_EQ(Play(2, "keys.txt"), 0) << errors << report;
    EXPECT_TRUE(Reports("keys 0 0 0 0\n")) << "the key was used up\n" << report;
    // The door cell became an open doorway (ground 4) with nothing in the object layer.
    EXPECT_EQ(LayerRow(0, 2), "02 02 02 02 04 02 02 02 02");
    EXPECT_EQ(LayerRow(1, 2), "14 00 00 00 00 00 86 00 14");
}

TEST_F(WholeGame, ABlockPushedIntoWaterSinksAndIsWalkedOver) {
    ASSERT_EQ(Play(3, "block.txt"), 0) << errors << report;
    EXPECT_EQ(LayerRow(1, 2), "14 00 00 00 0c 00 86 00 14");
    EXPECT_EQ(LayerRow(2, 2), "00 00 00 00 00 00 00 00 00");
}

TEST_F(WholeGame, ARobotTurnsAtAWallAndObeysAPlacedCommand) {
    ASSERT_EQ(Play(4, "robot.txt"), 0) << errors << report;
    EXPECT_TRUE(Reports("tile 10 3 command 4 locked 1\n")) << report;
    EXPECT_TRUE(Reports("stock 0 0 0 0 0 0 0 0 0 0 0\n")) << report;
    EXPECT_TRUE(Reports("robot 2 1 kind 1 facing 4 state 1 x ")) << report;
    EXPECT_TRUE(Reports(" y 144\n")) << report;
}

TEST_F(WholeGame, ASwitchLightsALaserOverThePlayer) {
    ASSERT_EQ(Play(5, "laser.txt"), 0) << errors << report;
    EXPECT_TRUE(Reports("laser 2 1 at 2 1 facing 3 lit 2\n")) << report;
    EXPECT_TRUE(Reports("player 2 3 facing 1 dead 1")) << report;
}

TEST_F(WholeGame, ABombChainBlowsAwayTheWallBehindIt) {
    ASSERT_EQ(Play(6, "bombs.txt"), 0) << errors << report;
    EXPECT_FALSE(Reports("\nbomb ")) << "both bombs went off\n" << report;
    EXPECT_EQ(LayerRow(1, 2), "14 00 00 00 00 00 00 00 00 14");
    EXPECT_EQ(LayerRow(2, 2), "00 00 00 00 00 00 00 00 00 00");
}

TEST_F(WholeGame, FireSpreadsAlongBurnableGroundAndBurnsOut) {
    // The lit beam sets the ground row burning at the start; one second later the fire has
    // reached the cell below the end of the row.
    ASSERT_EQ(Play(7, "", 45), 0) << errors << report;
    for (const char* fire : {"fire 3 1\n", "fire 6 1\n", "fire 6 2\n"}) {
        EXPECT_TRUE(Reports(fire)) << fire << report;
    }
    ASSERT_EQ(Play(7, "", 150), 0) << errors << report;
    EXPECT_FALSE(Reports("\nfire ")) << report;
    EXPECT_EQ(LayerRow(0, 1), "02 02 02 02 02 02 02 02 02 02");
    EXPECT_EQ(LayerRow(0, 2), "02 02 02 02 02 02 02 02 02 02");
}

TEST_F(WholeGame, SlidingOnIceAndRoundABend) {
    ASSERT_EQ(Play(8, "ice.txt"), 0) << errors << report;
    EXPECT_TRUE(Reports("player 5 5 facing 3 dead 0 won 0 sliding 0")) << report;
}

TEST_F(WholeGame, ASavePointIsWrittenToTheProgressFile) {
    ASSERT_EQ(Play(9, "save.txt"), 0) << errors << report;
    platform::TBinaryReader saves;
    ASSERT_TRUE(saves.Open("data/s.dat"));
    EXPECT_GT(saves.GetSize(), 0u);
    // The next run starts at the save point only in the game; the runner starts without
    // one, as the level's start cell.
    ASSERT_EQ(Play(9, ""), 0);
    EXPECT_TRUE(Reports("player 1 2 ")) << report;
}

// A scripted run recorded with --record and played back with --replay ends in exactly the
// same state, robots, bombs and clock included; the exit code says whether it was won.
TEST_F(WholeGame, ARecordedRunPlaysBackToTheSameEnd) {
    const std::string dir = std::string(BOTFIELD_FIXTURE_DIR) + "/levels/";
    const struct {
        int level;
        const char* script;
        int replayExit;
    } runs[] = {{1, "walk.txt", 0}, {4, "robot.txt", 1}, {6, "bombs.txt", 1}, {5, "laser.txt", 1}};
    for (const auto& run : runs) {
        ASSERT_EQ(Sim(run.level, dir + run.script + " --record run.rpl"), 0) << errors;
        const std::string scripted = report;
        EXPECT_EQ(Sim(run.level, "--replay run.rpl"), run.replayExit) << run.script << errors;
        EXPECT_EQ(report, scripted) << run.script;
    }
}

TEST_F(WholeGame, ReplayExitCodesSayWhatIsWrong) {
    const std::string dir = std::string(BOTFIELD_FIXTURE_DIR) + "/levels/";
    ASSERT_EQ(Sim(1, dir + "walk.txt --record walk.rpl"), 0) << errors;
    std::vector<uint8_t> bytes = ReadFileBytes("walk.rpl");
    ASSERT_GT(bytes.size(), 41u);

    EXPECT_EQ(Sim(2, "--replay walk.rpl"), 2) << "made on another level file";
    EXPECT_NE(errors.find("walk.rpl was not made on the level file"), std::string::npos) << errors;

    std::vector<uint8_t> newer = bytes;
    newer[4] = 9;
    WriteFileBytes("newer.rpl", newer);
    EXPECT_EQ(Sim(1, "--replay newer.rpl"), 2);
    EXPECT_NE(errors.find("newer.rpl: replay format 9 comes from a newer Botfield"),
              std::string::npos)
        << errors;

    std::vector<uint8_t> damaged = bytes;
    damaged.back() ^= 0xff;
    WriteFileBytes("damaged.rpl", damaged);
    EXPECT_EQ(Sim(1, "--replay damaged.rpl"), 3);
    EXPECT_NE(errors.find("damaged.rpl: damaged replay"), std::string::npos) << errors;

    EXPECT_EQ(Sim(1, "--replay missing.rpl"), 3);
    EXPECT_NE(errors.find("missing.rpl: cannot be read"), std::string::npos) << errors;
    WriteFileText("text.rpl", "press right\n");
    EXPECT_EQ(Sim(1, "--replay text.rpl"), 3);
    EXPECT_NE(errors.find("text.rpl: not a Botfield replay"), std::string::npos) << errors;
}

// Replays are a file format: runs recorded by an earlier build (fixtures/recorded: every
// shipped level's solution as the build recorded it, and a run kept by the game itself from
// a player's keys) play to the same end, frame for frame: the runner's whole report, the
// board, every robot and the state hash, is what that build reported.
// Each run ends, on the level file it was made on, as it did then. On the level as this build
// ships it, under the number the set's revisions gave it, a run plays the same where the level
// is unchanged, and where the level has changed since (set 1 was revised) it is refused by the
// level's hash, saying so; the levels found changed are those the revisions list as changed.
TEST_F(WholeGame, RunsRecordedByAnEarlierBuildEndAsTheyDidThen) {
    const std::filesystem::path dir = std::filesystem::path(BOTFIELD_FIXTURE_DIR) / "recorded";
    const std::string sim = std::string(BOTFIELD_BINARY_DIR) + "/botfield-sim ";
    int replays = 0;
    std::set<int> changed;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".rpl") {
            continue;
        }
        ++replays;
        const std::string stem = entry.path().stem().string();
        const std::string level = stem.substr(0, stem.find('-'));
        const std::string then = (dir / (level + ".dat")).string();
        const std::string replay = " --replay " + entry.path().string() + " > out.txt 2> err.txt";
        const int status = std::system((sim + then + replay).c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << stem << Read("err.txt");
        EXPECT_EQ(Read("out.txt"), Read((dir / (stem + ".report")).string())) << stem;

        const int number = std::stoi(level.substr(4));
        const int numberNow = set_revision::NumberNow(number);
        if (numberNow == 0) {
            changed.insert(number);  // the level left the set: nothing to play it on
            continue;
        }
        const std::string now = std::string(BOTFIELD_GAME_DIR) + "/data/newlevels/ls1L" +
                                std::to_string(numberNow) + ".dat";
        const bool same = Read(now) == Read(then);
        const int nowStatus = std::system((sim + now + replay).c_str());
        if (same) {
            EXPECT_TRUE(WIFEXITED(nowStatus) && WEXITSTATUS(nowStatus) == 0)
                << stem << Read("err.txt");
            EXPECT_EQ(Read("out.txt"), Read((dir / (stem + ".report")).string())) << stem;
        } else {
            changed.insert(number);
            EXPECT_TRUE(WIFEXITED(nowStatus) && WEXITSTATUS(nowStatus) == 2) << stem;
            EXPECT_NE(Read("err.txt").find("its level hash differs"), std::string::npos)
                << stem << Read("err.txt");
        }
    }
    EXPECT_EQ(replays, 41);
    std::set<int> listed(set_revision::ChangedLevels().begin(),
                         set_revision::ChangedLevels().end());
    for (int number = 1; number <= 40; ++number) {
        const std::vector<int>& since = set_revision::ChangedByReorder();
        const int numberNow = set_revision::NumberNow(number);
        if (numberNow == 0 || std::find(since.begin(), since.end(), numberNow) != since.end()) {
            listed.insert(number);
        }
    }
    EXPECT_EQ(changed, listed);
}

}  // namespace
