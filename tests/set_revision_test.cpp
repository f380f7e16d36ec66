#include "app/files/set_revision.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <utility>

#include "app/files/level_previews.h"
#include "app/files/level_records.h"
#include "app/files/progress_store.h"
#include "app/files/save_file.h"
#include "app/replays/replay_library.h"
#include "platform/files.h"
#include "scoped_data_dir.h"

namespace {

namespace fs = std::filesystem;

class SetRevisionTest : public testing::Test {
  protected:
    void SetUp() override {
        TSaveFile::ResetWarning();
        // Progress as an earlier build left it: levels 22, 27 and 30 won, a save point on 27
        // (no old level 27 had one, but a file may say anything), previews of 8 and 23.
        TProgressStore earlier;
        for (int level : {22, 27, 30}) {
            earlier.SetCompletion(level, 1);
        }
        earlier.WriteCompletions();
        earlier.SetSavePoint(27, 3, 4);
        earlier.SetSavePoint(23, 16, 4);
        earlier.WriteSavePoints();
        fs::create_directories("data/graphics");
        for (int level : {8, 23}) {
            WriteFileText(TLevelPreviews::ColourPath(TSetPlace::Shipped(1), level), "png");
            WriteFileText(TLevelPreviews::GreyPath(TSetPlace::Shipped(1), level), "png");
        }
    }
    TScopedDataDir dir;
};

// The replaced puzzles' records and the changed pictures go; everything else stays, in the
// files as well as in the store the game goes on with.
TEST_F(SetRevisionTest, TheFirstStartForgetsOnlyWhatWasOfTheOldPuzzles) {
    TProgressStore progress;
    EXPECT_TRUE(set_revision::Apply(progress));
    EXPECT_TRUE(progress.FindCompletion(22));
    EXPECT_FALSE(progress.FindCompletion(27));
    EXPECT_FALSE(progress.FindCompletion(30));
    EXPECT_FALSE(progress.FindSavePoint(27));
    EXPECT_TRUE(progress.FindSavePoint(23));
    EXPECT_FALSE(fs::exists(TLevelPreviews::ColourPath(TSetPlace::Shipped(1), 8)));
    EXPECT_FALSE(fs::exists(TLevelPreviews::GreyPath(TSetPlace::Shipped(1), 8)));
    EXPECT_TRUE(fs::exists(TLevelPreviews::ColourPath(TSetPlace::Shipped(1), 23)));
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
    EXPECT_TRUE(fs::exists(TLevelPreviews::ColourPath(TSetPlace::Shipped(1), 8)));
}

// A player's folder as a build before the set was reordered left it: Haystack (12), Wildfire
// (18) and Skating Rink (21, which left the set) each won, a save point on Short Fuse (15),
// Wildfire won with a hint, records of Heavy Lifting (16) and Wildfire, kept runs of Wildfire
// (best), Haystack (last) and Skating Rink, the pictures of 12 and 23, and a win of the old
// puzzle 27.
class SetReorderTest : public testing::Test {
  protected:
    void WriteEarlierFolder(int revision) {
        if (revision > 0) {
            WriteFileBytes("data/ls1rev.dat", {static_cast<uint8_t>(revision)});
        }
        TProgressStore earlier;
        earlier.NoteWin(18, true);
        earlier.WriteHintMarks();
        for (int level : {12, 18, 21, 27}) {
            earlier.SetCompletion(level, 1);
        }
        earlier.WriteCompletions();
        earlier.SetSavePoint(15, 3, 2);
        earlier.WriteSavePoints();
        TLevelRecords records(TSetPlace::Shipped(1));
        records.Win(16, 400, 1);
        records.Win(18, 300, 0);
        ASSERT_TRUE(records.Write());
        fs::create_directories("data/replays");
        for (const auto& [level, which] : {std::pair{18, replay_library::TWhich::Best},
                                           std::pair{12, replay_library::TWhich::Last},
                                           std::pair{21, replay_library::TWhich::Best}}) {
            TReplay run;
            run.levelNumber = level;
            run.levelHash = 0x1234500 + level;
            run.seed = 77;
            run.frames.resize(40);
            run.frames[3].events.push_back({TReplayEvent::KeyPress, 79, 0});
            ASSERT_TRUE(replay_library::Save(Kept(level, which), run));
            runs[level] = run;
        }
        fs::create_directories("data/graphics");
        for (int level : {12, 23}) {
            WriteFileText(TLevelPreviews::ColourPath(TSetPlace::Shipped(1), level), "png");
        }
    }
    static std::string Kept(int level, replay_library::TWhich which) {
        return replay_library::PlayerReplayPath(TSetPlace::Shipped(1), level, which);
    }
    std::map<int, TReplay> runs;
    TScopedDataDir dir;
};

// Every file kept of a level that moved is found under its new number, and nothing of it
// under the old; a run of a level moved unchanged still fits it (the level's file, which its
// hash names, is the same); nothing is left of a level that left the set. Whatever revision
// the folder had, it comes out the same but for what the earlier revision forgot.
TEST_F(SetReorderTest, EveryFileOfAMovedLevelGoesWithIt) {
    using replay_library::TWhich;
    for (int revision : {0, 2}) {
        SCOPED_TRACE(revision);
        TScopedDataDir fresh;
        WriteEarlierFolder(revision);
        TProgressStore progress;
        ASSERT_TRUE(set_revision::Apply(progress));

        for (const TProgressStore& store : {progress, TProgressStore()}) {
            EXPECT_TRUE(store.FindCompletion(13));  // Wildfire
            EXPECT_TRUE(store.FindCompletion(14));  // Haystack
            EXPECT_EQ(store.FindCompletion(27).has_value(), revision == 2);
            EXPECT_EQ(store.GetCompletions().size(), revision == 2 ? 3u : 2u);
            ASSERT_EQ(store.GetSavePoints().size(), 1u);
            EXPECT_EQ(store.GetSavePoints()[0].level, 17);
            EXPECT_EQ(store.GetSavePoints()[0].x, 3);
            EXPECT_TRUE(store.IsWonWithHint(13));
            EXPECT_FALSE(store.IsWonWithHint(18));
        }
        const TLevelRecords records(TSetPlace::Shipped(1));
        ASSERT_EQ(records.GetRecords().size(), 2u);
        EXPECT_EQ(records.Find(18)->frames, 400);
        EXPECT_EQ(records.Find(13)->frames, 300);

        const TReplayReadResult wildfire = replay_library::Load(Kept(13, TWhich::Best));
        ASSERT_TRUE(wildfire.IsOk()) << wildfire.error;
        TReplay expected = runs[18];
        expected.levelNumber = 13;
        EXPECT_EQ(wildfire.replay, expected);
        EXPECT_TRUE(replay_library::Fits(wildfire, 13, runs[18].levelHash));
        const TReplayReadResult haystack = replay_library::Load(Kept(14, TWhich::Last));
        EXPECT_TRUE(replay_library::Fits(haystack, 14, runs[12].levelHash)) << haystack.error;
        EXPECT_FALSE(fs::exists(Kept(18, TWhich::Best)));
        EXPECT_FALSE(fs::exists(Kept(12, TWhich::Last)));
        EXPECT_FALSE(fs::exists(Kept(21, TWhich::Best)));

        EXPECT_FALSE(fs::exists(TLevelPreviews::ColourPath(TSetPlace::Shipped(1), 12)));
        EXPECT_TRUE(fs::exists(TLevelPreviews::ColourPath(TSetPlace::Shipped(1), 23)));
        EXPECT_FALSE(fs::exists("data/ls1move.dat"));

        // Moved once: at the next start Haystack's win stays at 14 and Wildfire's at 13.
        TProgressStore again;
        EXPECT_FALSE(set_revision::Apply(again));
        EXPECT_TRUE(again.FindCompletion(13));
        EXPECT_TRUE(again.FindCompletion(14));
        EXPECT_FALSE(again.FindCompletion(15));
        EXPECT_TRUE(fs::exists(Kept(13, TWhich::Best)));
        EXPECT_TRUE(fs::exists(Kept(14, TWhich::Last)));
    }
}

// A start that stops after the revision is recorded but before every file is written (here a
// kept run's place cannot be written) finishes from its journal at the next start, and only
// then: what was carried already is not carried a second time.
TEST_F(SetReorderTest, AStartCutShortIsFinishedFromItsJournal) {
    using replay_library::TWhich;
    WriteEarlierFolder(2);
    fs::create_directories(Kept(13, TWhich::Best));
    {
        TProgressStore progress;
        EXPECT_TRUE(set_revision::Apply(progress));
        EXPECT_TRUE(progress.FindCompletion(14));
    }
    EXPECT_TRUE(fs::exists("data/ls1move.dat"));
    fs::remove(Kept(13, TWhich::Best));
    TProgressStore progress;
    EXPECT_FALSE(set_revision::Apply(progress));
    EXPECT_FALSE(fs::exists("data/ls1move.dat"));
    EXPECT_TRUE(replay_library::Fits(replay_library::Load(Kept(13, TWhich::Best)), 13,
                                     runs[18].levelHash));
    EXPECT_TRUE(progress.FindCompletion(13));
    EXPECT_TRUE(progress.FindCompletion(14));
    EXPECT_FALSE(progress.FindCompletion(15));
    EXPECT_EQ(TProgressStore().GetCompletions().size(), 3u);
}

}  // namespace
