// The game program itself, started as a player starts it, where what it says on the way out
// is what matters: no display at all, a level file that is no file, a folder in the place of
// the window settings.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "scoped_data_dir.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Runs the staged game with the environment given before it; its exit code, and what it
// printed on both streams into said.
int RunGame(const std::string& environment, const std::string& args, std::string& said) {
    return test_support::RunCommand(environment + " '" BOTFIELD_GAME_DIR "/botfield' " + args,
                                    &said);
}

// A data folder of its own: the game's pictures, sounds and levels linked in, so a test can
// put something else in the place of one file.
class GameProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory("data/newlevels");
        for (const auto& entry : fs::directory_iterator(BOTFIELD_GAME_DIR "/data")) {
            const std::string name = entry.path().filename().string();
            if (entry.is_directory() && name != "newlevels" && name != "replays") {
                fs::create_directory_symlink(entry.path(), "data/" + name);
            }
        }
        for (const auto& entry : fs::directory_iterator(BOTFIELD_GAME_DIR "/data/newlevels")) {
            fs::create_symlink(entry.path(), "data/newlevels/" + entry.path().filename().string());
        }
    }
    TScopedDataDir dir;
    std::string said;
};

// Started with no display and no driver asked for, SDL fell back to its off-screen driver:
// the game ran unseen and never ended. The tests' own dummy driver is still taken, as asked.
TEST_F(GameProgramTest, WithoutADisplayItSaysSoAndExitsWithOne) {
    EXPECT_EQ(RunGame("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy",
                      "--data data --windowed", said),
              1)
        << said;
    EXPECT_NE(said.find("There is no display to show the game on"), std::string::npos) << said;
    EXPECT_NE(said.find("Botfield cannot start"), std::string::npos) << said;
}

// A level file that is a FIFO, a folder or /dev/zero was reported as a level the set does
// not have.
TEST_F(GameProgramTest, StartingAtALevelWhoseFileIsNoFileNamesTheFile) {
    const std::string level = "data/newlevels/ls1L1.dat";
    const struct {
        const char* what;
        const char* reason;
    } cases[] = {{"fifo", "is not a regular file"},
                 {"folder", "is a folder"},
                 {"/dev/zero", "is not a regular file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(level);
        const std::string what = c.what;
        if (what == "fifo") {
            ASSERT_EQ(mkfifo(level.c_str(), 0600), 0);
        } else if (what == "folder") {
            fs::create_directory(level);
        } else {
            fs::create_symlink(what, level);
        }
        EXPECT_EQ(RunGame("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy",
                          "--data data --windowed --level 1", said),
                  2);
        EXPECT_NE(said.find("botfield: level 1 cannot be played: data/newlevels/ls1L1.dat " +
                            std::string(c.reason)),
                  std::string::npos)
            << said;
        EXPECT_EQ(said.find("there is no level 1"), std::string::npos) << said;
    }
}

}  // namespace
