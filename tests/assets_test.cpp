/*
 * Checks the asset catalogue against small generated files instead of the real artwork. Most tests
 * start from a complete data tree written by the fixture, damage or extend it, then construct
 * TAssets, which reads the files and records those it could not use. Pictures are recognised by
 * their width or colour. The sounds are copies of one clip, so they can only be told apart by
 * object identity and flags. The picture language is shared state outside TAssets, so whatever a
 * test sets there has to be put back.
 */
#include "assets/assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/image.h"
#include "assets/picture_language.h"
#include "assets/robot_frames.h"
#include "scoped_data_dir.h"

namespace {

// The macro must expand to a string literal, because the two parts are joined at compile time.
const std::string SoundFixture = BOTFIELD_FIXTURE_DIR "/sounds/beep200ms.ogg";

// File names without folder or extension; capitals count where the file system is case-sensitive.
// An effect added to the catalogue needs its name here, or the complete tree is reported as
// incomplete.
const char* const Effects[] = {
    "speedUp",    "slowDown",   "error",    "projector",     "exit",        "pickupcommand",
    "opendoor",   "closedoor",  "switchon", "switchoff",     "laseron",     "fallintowater",
    "pushObject", "runOver",    "iceslide", "waterfreezing", "firecrackle", "winner",
    "drill",      "doorunlock", "hint",     "footstep",      "savePoint",   "dropCommand", "bump",
    "robotdies",  "keyjingle",  "brake",    "morph",         "burnt",       "explosion"};

// A picture whose width (or colour) tells which file it came from.
void WritePicture(const std::string& path, int width, int height = 4,
                  uint32_t colour = 0xFF336699u) {
    // The fill treats the frame as one run of width * height pixels, with no padding between rows.
    // The function must return void for ASSERT_TRUE to compile, and a failed assertion leaves only
    // this function, not its caller.
    const platform::TImagePtr image = platform::CreateImage(width, height);
    uint32_t* pixels = image->LockFrame(0);
    std::fill(pixels, pixels + width * height, colour);
    image->UnlockFrame(0);
    ASSERT_TRUE(platform::SaveImagePng(*image, 0, path, 1));
}

// The whole required tree: pictures (PNG bytes whatever the name says, as the loader goes by
// content), strips of 48-pixel cells, and one short sound copied under every sound name.
void WriteDataTree() {
    std::filesystem::create_directories("data/graphics");
    std::filesystem::create_directories("data/sounds");
    // Goes up by one per picture, so a picture's width is its place in the list below.
    int width = 1;
    // The order matters: the tests expect loading.jpg at width 1, helpscreen1.png at 18 and
    // endofset.jpg at 24. A name inserted in the middle shifts the widths after it; one added at
    // the end disturbs nothing.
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
    // One row of exactly 13 cells, 624 pixels wide. Its size is fixed by the cell count, so the
    // language test tells its copies apart by colour.
    WritePicture("data/graphics/robotcommands.bmp", 48 * 13, 48);
    // copy_file fails when the target already exists, so this relies on a fresh folder and on
    // names that do not repeat.
    for (const char* name : Effects) {
        std::filesystem::copy_file(SoundFixture, std::string("data/sounds/") + name + ".ogg");
    }
    for (const char* name : {"gameplay1", "opening", "closing"}) {
        std::filesystem::copy_file(SoundFixture, std::string("data/sounds/") + name + ".ogg");
    }
}

// The folder member is constructed before SetUp runs, which the relative paths in WriteDataTree
// depend on. If a picture cannot be written, the fatal failure recorded during SetUp keeps the
// test body from running.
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
    // Player pictures are numbered from 1 in the order up, right, down, left: number 3 is the
    // sixth file written, hence width 6.
    EXPECT_EQ(assets.GetPlayerImage(3)->GetWidth(), 6);  // playerdown.bmp
    EXPECT_EQ(assets.GetPlayerImage(1)->GetWidth(), 4);  // playerup.bmp
    ASSERT_TRUE(assets.GetHelpScreen(1));
    EXPECT_EQ(assets.GetHelpScreen(1)->GetWidth(), 18);  // helpscreen1.png
    // Page 6 lies five places after page 1, so 18 + 5 = 23.
    EXPECT_EQ(assets.GetHelpScreen(6)->GetWidth(), 23);
    EXPECT_EQ(assets.GetUncompressingImage()->GetWidth(), 17);
    ASSERT_TRUE(assets.GetEndOfSetScreen());
    EXPECT_EQ(assets.GetEndOfSetScreen()->GetWidth(), 24);
    ASSERT_TRUE(assets.GetRobotImage());
    EXPECT_EQ(assets.GetRobotImage()->GetFrameCount(), robot_frames::Count);
    // The width is that of one cell, not of the 672-pixel sheet it was cut from.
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
    // The 31 effects less the projector, which is checked on its own at the end.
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
        // Must stop here on an empty pointer: the next line dereferences it.
        ASSERT_TRUE(oneShots[i]) << i;
        EXPECT_FALSE(oneShots[i]->IsLooping()) << i;
        // Comparing with the earlier entries only covers each pair once. Since the files have
        // identical bytes, pointers are what shows two getters returning the same entry.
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
    // Renamed before TAssets is constructed, so the first attempt to open it fails.
    std::filesystem::rename("data/sounds/opening.ogg", "data/sounds/moved.ogg");
    TAssets assets;
    ASSERT_EQ(assets.GetMissingFiles(), std::vector<std::string>{"data/sounds/opening.ogg"});
    const platform::TSoundPtr game = assets.GetGameMusic(1);
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->IsLooping());
    EXPECT_TRUE(game->IsStreamed());
    // No sample buffer means the track was not decoded whole into memory.
    EXPECT_EQ(game->GetSamples(), nullptr);
    for (int track = 2; track <= 6; ++track) {
        EXPECT_EQ(assets.GetGameMusic(track), game);
    }
    // Asking while the file is still away gives nothing, and must not stop the later request from
    // succeeding.
    EXPECT_EQ(assets.GetOpeningMusic(), nullptr);
    std::filesystem::rename("data/sounds/moved.ogg", "data/sounds/opening.ogg");
    const platform::TSoundPtr later = assets.GetOpeningMusic();  // an empty entry tries again
    ASSERT_TRUE(later);
    EXPECT_TRUE(later->IsStreamed());
    // Once opened, the track is kept: a second request returns the same object.
    EXPECT_EQ(assets.GetOpeningMusic(), later);
    ASSERT_TRUE(assets.GetClosingMusic());
    // Both files hold the same clip, so this shows that sharing goes by catalogue entry, not by
    // content.
    EXPECT_NE(assets.GetClosingMusic(), game);
}

// The damage is done in a different order from the expected list, so the list can only match if it
// follows the catalogue. A file that exists but cannot be decoded is listed just like an absent
// one.
TEST_F(AssetsTest, MissingOrBrokenFilesAreListedInLoadOrder) {
    std::filesystem::remove("data/graphics/ufo.bmp");
    std::filesystem::remove("data/sounds/hint.ogg");
    std::filesystem::remove("data/sounds/closing.ogg");
    WriteFileText("data/graphics/opening.jpg", "not a picture");
    WriteFileText("data/sounds/drill.ogg", "not a sound");
    // 167 whole cells are one too few for the robot strip.
    WritePicture("data/graphics/robots.png", 48 * 167, 48 + 47);
    // The sheet is 95 pixels high, which is one whole row and 47 pixels over. Counting the partial
    // row would give 2 * 167 = 334 cells and let the sheet through.
    TAssets assets;
    EXPECT_EQ(assets.GetMissingFiles(),
              (std::vector<std::string>{"data/graphics/opening.jpg", "data/graphics/robots.png",
                                        "data/graphics/ufo.bmp", "data/sounds/drill.ogg",
                                        "data/sounds/hint.ogg", "data/sounds/closing.ogg"}));
    EXPECT_EQ(assets.GetRobotImage(), nullptr);
    EXPECT_EQ(assets.GetUfoImage(), nullptr);
    EXPECT_EQ(assets.GetHintSound(), nullptr);
    // One bad file does not stop the others: the jet still loads although the ufo, its neighbour
    // in the tree, is gone.
    EXPECT_TRUE(assets.GetJetImage());
}

// A language has copies of the pictures whose words it translates, under the English names;
// the rest, and every picture of a language without a folder, are the English ones.
TEST_F(AssetsTest, PicturesWithWordsComeFromTheChosenLanguageElseFromEnglish) {
    // the choice outlives a test: English again whatever happens below
    struct TBackToEnglish {
        // A destructor also runs when a failed ASSERT leaves the test early, which a reset on the
        // last line would not.
        ~TBackToEnglish() { picture_language::Set(""); }
    } backToEnglish;
    std::filesystem::create_directories("data/graphics/de");
    WritePicture("data/graphics/de/loading.jpg", 91);
    WritePicture("data/graphics/de/helpscreen3.png", 92);
    const uint32_t english = 0xFF336699u, german = 0xFF993366u;
    WritePicture("data/graphics/de/robotcommands.bmp", 48 * 13, 48, german);
    struct TCase {
        std::string code;
        int loading, help3, help1;
        uint32_t commands;
    };
    // "de" mixes its own pictures with the English page 1, and "fr" has no folder at all. The last
    // code would reach the German folder if it were pasted into a path, yet must give English.
    for (const TCase& c : std::vector<TCase>{{"", 1, 20, 18, english},
                                             {"de", 91, 92, 18, german},
                                             {"fr", 1, 20, 18, english},
                                             {"../graphics/de", 1, 20, 18, english}}) {
        SCOPED_TRACE(c.code);
        // Set before the construction below, since that is when the pictures are read.
        picture_language::Set(c.code);
        TAssets assets;
        // Falling back to English does not count as a missing file.
        EXPECT_TRUE(assets.GetMissingFiles().empty());
        EXPECT_EQ(assets.GetLoadingScreen()->GetWidth(), c.loading);
        EXPECT_EQ(assets.GetHelpScreen(3)->GetWidth(), c.help3);
        EXPECT_EQ(assets.GetHelpScreen(1)->GetWidth(), c.help1);
        EXPECT_EQ(assets.GetCommandImage()->GetPixel(5, 10, 10), c.commands);
    }
    // buttons and panels open their files through the same choice
    picture_language::Set("de");
    // No German copy exists yet, so the English path comes back. The same call after the copy is
    // written gives the German path, so the answer follows the files present at the time of the
    // call.
    EXPECT_EQ(picture_language::PathOf("data/graphics/playup.png"), "data/graphics/playup.png");
    WritePicture("data/graphics/de/playup.png", 5);
    EXPECT_EQ(picture_language::PathOf("data/graphics/playup.png"), "data/graphics/de/playup.png");
    // A path outside data/graphics is left alone, even though the German folder has a picture of
    // that name.
    EXPECT_EQ(picture_language::PathOf("data/levels/playup.png"), "data/levels/playup.png");
    // a change of language reads the catalogue's pictures with words again
    picture_language::Set("");
    TAssets assets;
    ASSERT_EQ(assets.GetLoadingScreen()->GetWidth(), 1);
    // Changes the shared choice and reloads within the same object, where the cases above built a
    // new one for each language.
    assets.UseLanguage("de");
    EXPECT_EQ(picture_language::Get(), "de");
    EXPECT_EQ(assets.GetLoadingScreen()->GetWidth(), 91);
    EXPECT_EQ(assets.GetHelpScreen(3)->GetWidth(), 92);
    assets.UseLanguage("");
    EXPECT_EQ(assets.GetLoadingScreen()->GetWidth(), 1);
    EXPECT_TRUE(assets.GetMissingFiles().empty());
}

// Uses plain TEST rather than the fixture, so no tree is written.
TEST(AssetsEmptyFolder, EveryRequiredFileIsListed) {
    TScopedDataDir dir;
    TAssets assets;
    // 25 pictures, 2 strips, 31 effects and 3 music tracks.
    EXPECT_EQ(assets.GetMissingFiles().size(), 61u);
    EXPECT_EQ(assets.GetMissingFiles().front(), "data/graphics/loading.jpg");
    EXPECT_EQ(assets.GetGameMusic(3), nullptr);
}

}  // namespace
