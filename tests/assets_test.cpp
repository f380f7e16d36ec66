#include "assets/assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/globals.h"
#include "platform/image.h"
#include "assets/robot_frames.h"
#include "scoped_data_dir.h"

namespace {

const std::string SoundFixture = BOTFIELD_FIXTURE_DIR "/sounds/beep200ms.ogg";

const char* const Effects[] = {
    "speedUp",    "slowDown",   "error",    "projector",     "exit",        "pickupcommand",
    "opendoor",   "closedoor",  "switchon", "switchoff",     "laseron",     "fallintowater",
    "pushObject", "runOver",    "iceslide", "waterfreezing", "firecrackle", "winner",
    "drill",      "doorunlock", "hint",     "footstep",      "savePoint",   "dropCommand", "bump",
    "robotdies",  "keyjingle",  "brake",    "morph",         "burnt",       "explosion"};

// A picture whose width tells which file it came from.
void WritePicture(const std::string& path, int width, int height = 4) {
    const platform::TImagePtr image = platform::CreateImage(width, height);
    uint32_t* pixels = image->LockFrame(0);
    std::fill(pixels, pixels + width * height, 0xFF336699u);
    image->UnlockFrame(0);
    ASSERT_TRUE(platform::SaveImagePng(*image, 0, path, 1));
}

// The whole required tree: pictures (PNG bytes whatever the name says, as the loader goes by
// content), strips of 48-pixel cells, and one short sound copied under every sound name.
void WriteDataTree() {
    std::filesystem::create_directories("data/graphics");
    std::filesystem::create_directories("data/sounds");
    int width = 1;
    for (const char* name : {"loading.jpg",
                             "opening.jpg",
                             "closing.jpg",
                             "playerup.bmp",
                             "playerright.bmp",
                             "playerdown.bmp",
                             "playerleft.bmp",
                             "mousecursor.bmp",
                             "gameframe.png",
                             "ufo.bmp",
                             "jet.bmp",
                             "madcloud.bmp",
                             "cloud.png",
                             "scrollbutton.png",
                             "completed.bmp",
                             "static.png",
                             "uncompressingImage.png",
                             "helpscreen1.png",
                             "helpscreen2.png",
                             "helpscreen3.png",
                             "helpscreen4.png",
                             "helpscreen5.png",
                             "helpscreen6.png",
                             "endofset.jpg",
                             "helpscreen7.png"}) {
        WritePicture(std::string("data/graphics/") + name, width++);
    }
    WritePicture("data/graphics/robots.png", 48 * 14, 48 * 14);  // 196 cells
    WritePicture("data/graphics/robotcommands.bmp", 48 * 13, 48);
    for (const char* name : Effects) {
        std::filesystem::copy_file(SoundFixture, std::string("data/sounds/") + name + ".ogg");
    }
    for (const char* name : {"gameplay1", "opening", "closing"}) {
        std::filesystem::copy_file(SoundFixture, std::string("data/sounds/") + name + ".ogg");
    }
}

class AssetsTest : public testing::Test {
  protected:
    void SetUp() override {
        WriteDataTree();
    }
    TScopedDataDir dir;
};

TEST_F(AssetsTest, ACompleteTreeLoadsEveryEntry) {
    TAssets assets;
    EXPECT_TRUE(assets.GetMissingFiles().empty());
    // Pictures were written with widths 1, 2, 3 ... in the order listed above.
    ASSERT_TRUE(assets.GetLoadingScreen());
    EXPECT_EQ(assets.GetLoadingScreen()->GetWidth(), 1);
    ASSERT_TRUE(assets.GetPlayerImage(3));
    EXPECT_EQ(assets.GetPlayerImage(3)->GetWidth(), 6);  // playerdown.bmp
    EXPECT_EQ(assets.GetPlayerImage(1)->GetWidth(), 4);  // playerup.bmp
    ASSERT_TRUE(assets.GetHelpScreen(1));
    EXPECT_EQ(assets.GetHelpScreen(1)->GetWidth(), 18);  // helpscreen1.png
    EXPECT_EQ(assets.GetHelpScreen(6)->GetWidth(), 23);
    EXPECT_EQ(assets.GetUncompressingImage()->GetWidth(), 17);
    ASSERT_TRUE(assets.GetEndOfSetScreen());
    EXPECT_EQ(assets.GetEndOfSetScreen()->GetWidth(), 24);
    ASSERT_TRUE(assets.GetRobotImage());
    EXPECT_EQ(assets.GetRobotImage()->GetFrameCount(), robot_frames::Count);
    EXPECT_EQ(assets.GetRobotImage()->GetWidth(), 48);
    ASSERT_TRUE(assets.GetCommandImage());
    EXPECT_EQ(assets.GetCommandImage()->GetFrameCount(), 13);
    // Masked pictures are masked, the full screens are not.
    EXPECT_TRUE(assets.GetGameFrame()->GetFlags() & platform::ImageMasked);
    EXPECT_FALSE(assets.GetOpeningScreen()->GetFlags() & platform::ImageMasked);
    EXPECT_TRUE(assets.GetRobotImage()->GetFlags() & platform::ImageMasked);
    // Directions and page numbers the game never passes give nothing.
    EXPECT_EQ(assets.GetPlayerImage(0), nullptr);
    EXPECT_EQ(assets.GetPlayerImage(5), nullptr);
    EXPECT_EQ(assets.GetHelpScreen(TAssets::HelpPageCount + 1), nullptr);
}

TEST_F(AssetsTest, OnlyTheProjectorHumLoops) {
    TAssets assets;
    const std::vector<platform::TSoundPtr> oneShots = {
        assets.GetSpeedUpSound(),       assets.GetSlowDownSound(),
        assets.GetErrorSound(),         assets.GetExitSound(),
        assets.GetPickupCommandSound(), assets.GetOpenDoorSound(),
        assets.GetCloseDoorSound(),     assets.GetSwitchOnSound(),
        assets.GetSwitchOffSound(),     assets.GetLaserOnSound(),
        assets.GetFallIntoWaterSound(), assets.GetPushObjectSound(),
        assets.GetRunOverSound(),       assets.GetIceSlideSound(),
        assets.GetWaterFreezingSound(), assets.GetFireCrackleSound(),
        assets.GetWinnerSound(),        assets.GetDrillSound(),
        assets.GetDoorUnlockSound(),    assets.GetHintSound(),
        assets.GetFootstepSound(),      assets.GetSavePointSound(),
        assets.GetDropCommandSound(),   assets.GetRobotDiesSound(),
        assets.GetKeyJingleSound(),     assets.GetBrakeSound(),
        assets.GetMorphSound(),         assets.GetBurntSound(),
        assets.GetExplosionSound(),     assets.GetBumpSound()};
    for (size_t i = 0; i < oneShots.size(); ++i) {
        ASSERT_TRUE(oneShots[i]) << i;
        EXPECT_FALSE(oneShots[i]->IsLooping()) << i;
        for (size_t k = 0; k < i; ++k) {
            EXPECT_NE(oneShots[i], oneShots[k]) << "two effects share one sound";
        }
    }
    ASSERT_TRUE(assets.GetProjectorSound());
    EXPECT_TRUE(assets.GetProjectorSound()->IsLooping());
}

// The tracks are opened for streaming when the assets load (headers only, no samples),
// kept, and shared by the six game tracks; one missing at start is tried again later.
TEST_F(AssetsTest, MusicIsOpenedForStreamingOnceAndAMissingTrackIsTriedAgain) {
    std::filesystem::rename("data/sounds/opening.ogg", "data/sounds/moved.ogg");
    TAssets assets;
    ASSERT_EQ(assets.GetMissingFiles(), std::vector<std::string>{"data/sounds/opening.ogg"});
    const platform::TSoundPtr game = assets.GetGameMusic(1);
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->IsLooping());
    EXPECT_TRUE(game->IsStreamed());
    EXPECT_EQ(game->GetSamples(), nullptr);
    for (int track = 2; track <= 6; ++track) {
        EXPECT_EQ(assets.GetGameMusic(track), game);
    }
    EXPECT_EQ(assets.GetOpeningMusic(), nullptr);
    std::filesystem::rename("data/sounds/moved.ogg", "data/sounds/opening.ogg");
    const platform::TSoundPtr later = assets.GetOpeningMusic();  // an empty entry tries again
    ASSERT_TRUE(later);
    EXPECT_TRUE(later->IsStreamed());
    EXPECT_EQ(assets.GetOpeningMusic(), later);
    ASSERT_TRUE(assets.GetClosingMusic());
    EXPECT_NE(assets.GetClosingMusic(), game);
}

TEST_F(AssetsTest, MissingOrBrokenFilesAreListedInLoadOrder) {
    std::filesystem::remove("data/graphics/ufo.bmp");
    std::filesystem::remove("data/sounds/hint.ogg");
    std::filesystem::remove("data/sounds/closing.ogg");
    WriteFileText("data/graphics/opening.jpg", "not a picture");
    WriteFileText("data/sounds/drill.ogg", "not a sound");
    // 167 whole cells are one too few for the robot strip.
    WritePicture("data/graphics/robots.png", 48 * 167, 48 + 47);
    TAssets assets;
    EXPECT_EQ(assets.GetMissingFiles(),
              (std::vector<std::string>{"data/graphics/opening.jpg", "data/graphics/robots.png",
                                        "data/graphics/ufo.bmp", "data/sounds/drill.ogg",
                                        "data/sounds/hint.ogg", "data/sounds/closing.ogg"}));
    EXPECT_EQ(assets.GetRobotImage(), nullptr);
    EXPECT_EQ(assets.GetUfoImage(), nullptr);
    EXPECT_EQ(assets.GetHintSound(), nullptr);
    EXPECT_TRUE(assets.GetJetImage());
}

TEST(AssetsEmptyFolder, EveryRequiredFileIsListed) {
    TScopedDataDir dir;
    TAssets assets;
    // 25 pictures, 2 strips, 31 effects and 3 music tracks.
    EXPECT_EQ(assets.GetMissingFiles().size(), 61u);
    EXPECT_EQ(assets.GetMissingFiles().front(), "data/graphics/loading.jpg");
    EXPECT_EQ(assets.GetGameMusic(3), nullptr);
}

}  // namespace
