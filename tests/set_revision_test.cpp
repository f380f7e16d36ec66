#include "app/files/set_revision.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/files/level_previews.h"
#include "app/files/progress_store.h"
#include "app/files/save_file.h"
#include "platform/files.h"
#include "scoped_data_dir.h"

namespace {

namespace fs = std::filesystem;

class SetRevisionTest : public testing::Test {
  protected:
    void SetUp() override {
        TSaveFile::ResetWarning();
        // Progress as an earlier build left it: levels 26, 27 and 30 won, a save point on 27
        // (no old level 27 had one, but a file may say anything), previews of 8 and 9.
        TProgressStore earlier;
        for (int level : {26, 27, 30}) {
            earlier.SetCompletion(level, 1);
        }
        earlier.WriteCompletions();
        earlier.SetSavePoint(27, 3, 4);
        earlier.SetSavePoint(20, 16, 4);
        earlier.WriteSavePoints();
        fs::create_directories("data/graphics");
        for (int level : {8, 9}) {
            WriteFileText(TLevelPreviews::ColourPath(level), "png");
            WriteFileText(TLevelPreviews::GreyPath(level), "png");
        }
    }
    TScopedDataDir dir;
};

// The replaced puzzles' records and the changed pictures go; everything else stays, in the
// files as well as in the store the game goes on with.
TEST_F(SetRevisionTest, TheFirstStartForgetsOnlyWhatWasOfTheOldPuzzles) {
    TProgressStore progress;
    EXPECT_TRUE(set_revision::Apply(progress));
    EXPECT_TRUE(progress.FindCompletion(26));
    EXPECT_FALSE(progress.FindCompletion(27));
    EXPECT_FALSE(progress.FindCompletion(30));
    EXPECT_FALSE(progress.FindSavePoint(27));
    EXPECT_TRUE(progress.FindSavePoint(20));
    EXPECT_FALSE(fs::exists(TLevelPreviews::ColourPath(8)));
    EXPECT_FALSE(fs::exists(TLevelPreviews::GreyPath(8)));
    EXPECT_TRUE(fs::exists(TLevelPreviews::ColourPath(9)));
    const TProgressStore reread;
    EXPECT_EQ(reread.GetCompletions().size(), 1u);
    EXPECT_EQ(reread.GetSavePoints().size(), 1u);
}

// Once applied, a win of the new puzzle under the old number is the player's to keep.
TEST_F(SetRevisionTest, ItIsAppliedOnceAndLaterWinsOfTheNewPuzzlesStay) {
    {
        TProgressStore progress;
        ASSERT_TRUE(set_revision::Apply(progress));
        progress.SetCompletion(27, 1);
        progress.WriteCompletions();
    }
    TProgressStore progress;
    EXPECT_FALSE(set_revision::Apply(progress));
    EXPECT_TRUE(progress.FindCompletion(27));
}

// Without a record of having done it, forgetting would repeat at every start and take the new
// puzzles' wins with it: so nothing is forgotten.
TEST_F(SetRevisionTest, WhereTheRecordCannotBeWrittenNothingIsForgotten) {
    fs::create_directories("data/ls1rev.dat");
    TProgressStore progress;
    EXPECT_FALSE(set_revision::Apply(progress));
    EXPECT_TRUE(progress.FindCompletion(27));
    EXPECT_TRUE(progress.FindSavePoint(27));
    EXPECT_TRUE(fs::exists(TLevelPreviews::ColourPath(8)));
}

}  // namespace
