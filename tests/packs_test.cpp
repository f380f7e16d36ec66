// Level packs and the sets the game can play: the pack file read and written, packs that
// must be refused, installing into the player's packs folder, progress kept apart for each
// set (and the old single-set files found again), and a pack the editor exported installed
// with `botfield --install`, chosen in the set chooser and played.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/editor/editor_screen.h"
#include "app/files/level_set.h"
#include "app/files/level_previews.h"
#include "app/files/level_records.h"
#include "app/files/progress_store.h"
#include "app/files/set_place.h"
#include "app/packs/pack_file.h"
#include "app/packs/set_catalogue.h"
#include "app/par_counter.h"
#include "app/replays/replay_deck.h"
#include "app/replays/replay_library.h"
#include "app/screens/level_selector.h"
#include "app/screens/set_chooser_screen.h"
#include "app_fixture.h"
#include "test_support.h"
#include "platform/display.h"
#include "rules/player.h"

namespace {

namespace fs = std::filesystem;
using app_fixture::LevelBytes;
using Bytes = std::vector<uint8_t>;

const std::vector<std::string> Corridor = {"#####", "#@X.#", "#####"};

Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// A run that walks right onto the exit next to the start.
TReplay WalkRight(const Bytes& level, int number) {
    TReplay walk;
    walk.levelNumber = number;
    walk.levelHash = HashLevelBytes(level);
    walk.frames.resize(90);
    walk.frames[3].events = {{TReplayEvent::KeyPress, platform::KeyRightArrow, 0}};
    walk.frames[30].events = {{TReplayEvent::KeyRelease, platform::KeyRightArrow, 0}};
    return walk;
}

// The smallest picture a pack may carry: a PNG signature and its header, 1 x 1 pixels.
Bytes TinyPng(uint32_t width = 1, uint32_t height = 1) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            png.push_back(static_cast<uint8_t>(v >> shift));
        }
    }
    for (uint8_t b : {8, 6, 0, 0, 0, 0, 0, 0, 0}) {
        png.push_back(b);
    }
    return png;
}

pack_file::TPack TwoLevelPack() {
    pack_file::TPack pack;
    pack.name = "Corridors & Co";
    pack.author = "A. Designer";
    pack.version = "2";
    pack.description = "Two short walks.\nThe second one is longer.";
    pack.picture = TinyPng();
    const Bytes first = LevelBytes("First Walk", Corridor);
    const Bytes second = LevelBytes("Second Walk", {"######", "#@.X.#", "######"});
    pack.levels.push_back({"01-first", first, EncodeReplay(WalkRight(first, 1))});
    pack.levels.push_back({"02-second", second, {}});
    return pack;
}

Bytes Written(const pack_file::TPack& pack) {
    std::string error;
    Bytes bytes = pack_file::WritePack(pack, error);
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}

// A zip archive made member by member, for packs no writer of packs would make.
struct TMember {
    std::string name;
    Bytes bytes;
    uint32_t mode = S_IFREG | 0644;
};

Bytes Zip(const std::vector<TMember>& members) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_TRUNCATE, &error);
    zip_source_keep(source);
    for (const TMember& m : members) {
        zip_source_t* data = zip_source_buffer(archive, m.bytes.data(), m.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, m.name.c_str(), data, ZIP_FL_ENC_UTF_8);
        EXPECT_GE(index, 0) << m.name;
        zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, m.mode << 16);
    }
    EXPECT_EQ(zip_close(archive), 0);
    zip_stat_t st;
    zip_source_stat(source, &st);
    Bytes bytes(st.size);
    zip_source_open(source);
    zip_source_read(source, bytes.data(), bytes.size());
    zip_source_close(source);
    zip_source_free(source);
    zip_error_fini(&error);
    return bytes;
}

std::string Manifest(const std::string& version, const std::vector<std::string>& levels) {
    std::string text = "botfield-pack " + version + "\nname: Test Pack\n";
    for (const std::string& level : levels) {
        text += "level: " + level + "\n";
    }
    return text;
}

TEST(PackFile, WhatIsWrittenReadsBackWholeAndTheSameEveryTime) {
    const pack_file::TPack pack = TwoLevelPack();
    const Bytes bytes = Written(pack);
    EXPECT_EQ(Written(pack), bytes) << "a pack of the same levels is the same bytes";
    const pack_file::TPackReadResult read = pack_file::ReadPack(bytes, "two.bfpack");
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.pack.name, pack.name);
    EXPECT_EQ(read.pack.author, pack.author);
    EXPECT_EQ(read.pack.version, pack.version);
    EXPECT_EQ(read.pack.description, pack.description);
    EXPECT_EQ(read.pack.picture, pack.picture);
    ASSERT_EQ(read.pack.levels.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(read.pack.levels[i].name, pack.levels[i].name);
        EXPECT_EQ(read.pack.levels[i].level, pack.levels[i].level);
        EXPECT_EQ(read.pack.levels[i].solution, pack.levels[i].solution);
    }
    // A pack that breaks the rules is never written.
    pack_file::TPack twice = pack;
    twice.levels[1].name = twice.levels[0].name;
    std::string error;
    EXPECT_TRUE(pack_file::WritePack(twice, error).empty());
    EXPECT_NE(error.find("two levels named"), std::string::npos) << error;
}

TEST(PackFile, BadPacksAreRefusedWithAMessageNamingTheFile) {
    const Bytes level = LevelBytes("Walk", Corridor);
    const Bytes good = Written(TwoLevelPack());
    Bytes damaged = good;
    // Inside the first member's data, past its local header: the check sum no longer fits.
    for (size_t i = 60; i < 90; ++i) {
        damaged[i] ^= 0x5A;
    }
    std::vector<std::string> many;
    for (int i = 0; i <= pack_file::MostLevels; ++i) {
        many.push_back("l" + std::to_string(i));
    }
    TReplay other = WalkRight(LevelBytes("Another", Corridor), 1);
    struct TCase {
        const char* what;
        Bytes bytes;
        const char* says;
    };
    const std::vector<TCase> cases = {
        {"not a pack", Text("just some words, not an archive"), "not a level pack"},
        {"empty", {}, "not a level pack"},
        {"a zip without pack.txt", Zip({{"levels/a.dat", level}}), "no pack.txt"},
        {"cut short", Bytes(good.begin(), good.begin() + good.size() / 2), "damaged or cut short"},
        {"damaged", damaged, "damaged"},
        {"a newer format", Zip({{"pack.txt", Text(Manifest("2.0", {"a"}))}, {"levels/a.dat", level}}),
         "newer build"},
        {"too many levels", Zip({{"pack.txt", Text(Manifest("1.0", many))}}), "more than 255"},
        {"a level too large",
         Zip({{"pack.txt", Text(Manifest("1.0", {"a"}))},
              {"levels/a.dat", Bytes(pack_file::MostLevelBytes + 1, 0)}}),
         "too large"},
        {"a name climbing out",
         Zip({{"pack.txt", Text(Manifest("1.0", {"a"}))}, {"levels/a.dat", level}, {"../evil", level}}),
         "outside the pack's folder"},
        {"an absolute name",
         Zip({{"pack.txt", Text(Manifest("1.0", {"a"}))}, {"levels/a.dat", level}, {"/tmp/evil", level}}),
         "outside the pack's folder"},
        {"a link",
         Zip({{"pack.txt", Text(Manifest("1.0", {"a"}))},
              {"levels/a.dat", Text("/etc/passwd"), S_IFLNK | 0777}}),
         "is a link"},
        {"two levels of one name",
         Zip({{"pack.txt", Text(Manifest("1.0", {"a", "a"}))}, {"levels/a.dat", level}}),
         "two levels named \"a\""},
        {"a level name with a slash",
         Zip({{"pack.txt", Text(Manifest("1.0", {"x/../../a"}))}}), "not a level name"},
        {"a level missing", Zip({{"pack.txt", Text(Manifest("1.0", {"a"}))}}), "has no levels/a.dat"},
        {"a level that is none",
         Zip({{"pack.txt", Text(Manifest("1.0", {"a"}))}, {"levels/a.dat", Text("junk")}}),
         "cannot be played"},
        {"a solution of another level",
         Zip({{"pack.txt", Text(Manifest("1.0", {"a"}))},
              {"levels/a.dat", level},
              {"solutions/a.rpl", EncodeReplay(other)}}),
         "another version"},
        {"a par that is no count",
         Zip({{"pack.txt", Text(Manifest("1.1", {"a"}) + "par: a many\n")}, {"levels/a.dat", level}}),
         "is not \"par: <level> <commands>\""},
        {"a par of a level it does not hold",
         Zip({{"pack.txt", Text(Manifest("1.1", {"a"}) + "par: b 3\n")}, {"levels/a.dat", level}}),
         "not one of its levels"},
        {"a huge picture",
         Zip({{"pack.txt", Text(Manifest("1.0", {"a"}))},
              {"levels/a.dat", level},
              {"picture.png", TinyPng(5000, 2)}}),
         "5000 x 2"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const pack_file::TPackReadResult read = pack_file::ReadPack(c.bytes, "bad.bfpack");
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.error.rfind("bad.bfpack: ", 0), 0u) << read.error;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << read.error;
    }
    // A later minor version's keys are passed over.
    const pack_file::TPackReadResult later = pack_file::ReadPack(
        Zip({{"pack.txt", Text(Manifest("1.7", {"a"}) + "colour: blue\n")}, {"levels/a.dat", level}}),
        "later.bfpack");
    EXPECT_TRUE(later.ok) << later.error;
}

class PackInstallTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::ThrowOnFatalError(); }
    void TearDown() override { platform::SetFatalErrorHandler(nullptr); }
    // Everything under the test's folder, as relative paths.
    std::vector<std::string> AllFiles() const {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir.GetPath())) {
            files.push_back(fs::relative(entry.path(), dir.GetPath()).string());
        }
        std::sort(files.begin(), files.end());
        return files;
    }
    TScopedDataDir dir;
};

TEST_F(PackInstallTest, APackIsUnpackedIntoThePacksFolderOnceAndListedWithItsDetails) {
    fs::create_directory("data/newlevels");
    WriteFileBytes("data/newlevels/ls1.dat", Text("Shipped\n\x01"));
    WriteFileBytes("corridors.bfpack", Written(TwoLevelPack()));

    const std::vector<std::string> beforeInstall = AllFiles();
    const TInstallResult result = InstallPack("corridors.bfpack");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.place, TSetPlace::Pack("corridors-co"));
    // All it wrote is the pack's folder, whole (no temporary folder left beside it).
    for (const std::string& file : AllFiles()) {
        if (std::find(beforeInstall.begin(), beforeInstall.end(), file) == beforeInstall.end()) {
            EXPECT_EQ(file.rfind("data/packs", 0), 0u) << file;
            EXPECT_EQ(file.find("/."), std::string::npos) << file;
        }
    }
    const std::vector<TSetInfo> sets = ListSets();
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[0].place, TSetPlace::Shipped(1));
    EXPECT_EQ(sets[2].place, TSetPlace::Mine());
    const TSetInfo& pack = sets[1];
    EXPECT_EQ(pack.place, result.place);
    EXPECT_EQ(pack.name, "Corridors & Co");
    EXPECT_EQ(pack.author, "A. Designer");
    EXPECT_EQ(pack.version, "2");
    EXPECT_EQ(pack.description, "Two short walks.\nThe second one is longer.");
    EXPECT_EQ(pack.levelCount, 2);
    EXPECT_FALSE(pack.picturePath.empty());

    TLevelSet set;
    set.Load(pack.place);
    ASSERT_EQ(set.GetCount(), 2);
    EXPECT_EQ(set.GetLevel(2)->GetName(), "Second Walk");
    // The solution came along, renumbered to its place in the set.
    EXPECT_TRUE(replay_library::Fits(replay_library::Load(pack.place.SolutionPath(1)), 1,
                                     replay_library::HashLevelFile(set.GetLevelPath(1))));
    EXPECT_FALSE(fs::exists(pack.place.SolutionPath(2)));

    // Twice is refused, and so is a bad pack; neither leaves anything behind.
    const std::vector<std::string> before = AllFiles();
    const TInstallResult again = InstallPack("corridors.bfpack");
    EXPECT_FALSE(again.ok);
    EXPECT_NE(again.message.find("installed already"), std::string::npos) << again.message;
    WriteFileText("bad.bfpack", "PK but nothing more");
    const TInstallResult bad = InstallPack("bad.bfpack");
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.message.rfind("bad.bfpack: ", 0), 0u) << bad.message;
    const TInstallResult missing = InstallPack("nowhere.bfpack");
    EXPECT_NE(missing.message.find("nowhere.bfpack"), std::string::npos) << missing.message;
    std::vector<std::string> after = AllFiles();
    after.erase(std::remove(after.begin(), after.end(), "bad.bfpack"), after.end());
    EXPECT_EQ(after, before);
}

TEST(LevelRecords, WhatIsWrittenReadsBackAndBadFilesAreTold) {
    const std::vector<TLevelRecord> records = {{1, 300, 4, -1}, {7, 95, -1, 2}};
    std::string error;
    bool newer = false;
    const std::vector<TLevelRecord> back =
        TLevelRecords::Decode(TLevelRecords::Encode(records), "r.dat", error, newer);
    EXPECT_TRUE(error.empty()) << error;
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].level, 7);
    EXPECT_EQ(back[1].frames, 95);
    EXPECT_EQ(back[1].commands, -1);
    EXPECT_EQ(back[1].parCommands, 2);
    Bytes newerFile = TLevelRecords::Encode(records);
    newerFile[4] = TLevelRecords::Version + 1;
    Bytes cut = TLevelRecords::Encode(records);
    cut.resize(cut.size() - 3);
    const struct {
        Bytes bytes;
        const char* says;
        bool newer;
    } bad[] = {{Text("not records"), "is not a file of level records", false},
               {cut, "cut short", false},
               {newerFile, "newer build", true}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.says);
        EXPECT_TRUE(TLevelRecords::Decode(c.bytes, "r.dat", error, newer).empty());
        EXPECT_NE(error.find("r.dat"), std::string::npos);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(newer, c.newer);
    }
    // A win betters what it beats, and a newer build's file is never written over.
    TScopedDataDir dir;
    TLevelRecords kept(TSetPlace::Shipped(1));
    EXPECT_TRUE(kept.Win(3, 200, 5).time);
    const TLevelRecords::TImproved slower = kept.Win(3, 250, 2);
    EXPECT_FALSE(slower.time);
    EXPECT_TRUE(slower.commands);
    EXPECT_TRUE(kept.Write());
    EXPECT_EQ(TLevelRecords(TSetPlace::Shipped(1)).Find(3)->frames, 200);
    EXPECT_EQ(TLevelRecords(TSetPlace::Shipped(1)).Find(3)->commands, 2);
    WriteFileBytes("data/r.dat", newerFile);
    TLevelRecords fromNewer(TSetPlace::Shipped(1));
    fromNewer.Win(1, 10, 0);
    EXPECT_FALSE(fromNewer.Write());
    EXPECT_EQ(ReadFileBytes("data/r.dat"), newerFile);
}

TEST_F(PackInstallTest, AReadOnlyDataFolderGetsItsPacksInThePlayersFolder) {
    TScopedDataDir readOnly(false);
    WriteFileBytes("p.bfpack", Written(TwoLevelPack()));
    const TInstallResult result = InstallPack("p.bfpack");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_TRUE(fs::exists(readOnly.GetXdgDataHome() + "/botfield/packs/corridors-co/set.dat"));
    EXPECT_FALSE(fs::exists("data"));
}

// A shipped level whose built solution drops commands, as a pack's level: its par (the
// build's count) in `par`.
pack_file::TPackLevel ShippedLevelWithPar(int& par) {
    const std::string built = std::string(BOTFIELD_GAME_DIR) + "/data/";
    for (int n = 1; n <= 255; ++n) {
        const std::string solution = built + "solutions/ls1L" + std::to_string(n) + ".rpl";
        if (!fs::exists(solution)) {
            break;
        }
        par = replay_library::ReadPar(solution);
        if (par > 0) {
            return {"01-shipped", ReadFileBytes(built + "newlevels/ls1L" + std::to_string(n) + ".dat"),
                    ReadFileBytes(solution), -1};
        }
    }
    ADD_FAILURE() << "the build counted no shipped par above 0";
    return {};
}

TEST_F(PackInstallTest, TheParAPackGivesIsKeptAndOneItLacksIsCountedWhenInstalled) {
    int counted = -1;
    const pack_file::TPackLevel shipped = ShippedLevelWithPar(counted);
    ASSERT_FALSE(shipped.solution.empty());
    auto packOf = [&shipped](const std::string& name, int par) {
        pack_file::TPack pack;
        pack.name = name;
        pack.levels.push_back(shipped);
        pack.levels.back().parCommands = par;
        return pack;
    };
    // Given: written as a 1.1 manifest line, read back, and installed as it says (not
    // counted again: 7 is not what the solution drops).
    const Bytes stored = Written(packOf("Stored", 7));
    const pack_file::TPackReadResult read = pack_file::ReadPack(stored, "stored.bfpack");
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.pack.levels[0].parCommands, 7);
    ASSERT_TRUE(InstallPackBytes(stored, "stored.bfpack").ok);
    EXPECT_EQ(replay_library::ParOf(TSetPlace::Pack("stored"), 1, nullptr), 7);

    // Not given, as in a pack of format 1.0: counted when installed, or, installed without a
    // counter, when it is first asked for (the selector asks), and kept then.
    auto earlier = [&shipped](const std::string& name) {
        return Zip({{"pack.txt", Text("botfield-pack 1.0\nname: " + name + "\nlevel: " +
                                      shipped.name + "\n")},
                    {"levels/" + shipped.name + ".dat", shipped.level},
                    {"solutions/" + shipped.name + ".rpl", shipped.solution}});
    };
    const Bytes lacking = earlier("Lacking");
    EXPECT_EQ(pack_file::ReadPack(lacking, "l").pack.levels[0].parCommands, -1);
    ASSERT_TRUE(InstallPackBytes(lacking, "lacking.bfpack", ParCounter()).ok);
    EXPECT_EQ(replay_library::ParOf(TSetPlace::Pack("lacking"), 1, nullptr), counted);
    const Bytes later = earlier("Later");
    ASSERT_TRUE(InstallPackBytes(later, "later.bfpack").ok);
    const TSetPlace place = TSetPlace::Pack("later");
    EXPECT_EQ(replay_library::ParOf(place, 1, nullptr), -1);
    EXPECT_EQ(replay_library::ParOf(place, 1, ParCounter()), counted);
    EXPECT_EQ(replay_library::ReadPar(place.SolutionPath(1)), counted);

    // A solution that stops short of the exit has none, and is played through once only:
    // the selector asks again at each visit of the level.
    TReplay cut = DecodeReplay(shipped.solution, "s").replay;
    cut.frames.resize(cut.frames.size() / 2);
    pack_file::TPack shortOne = packOf("Short", -1);
    shortOne.levels[0].solution = EncodeReplay(cut);
    int plays = 0;
    const replay_library::TParCounter counting = [&plays](const Bytes& level, const TReplay& run) {
        ++plays;
        return CountParCommands(level, run);
    };
    ASSERT_TRUE(InstallPackBytes(Written(shortOne), "short.bfpack", counting).ok);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(replay_library::ParOf(TSetPlace::Pack("short"), 1, counting), -1);
    EXPECT_EQ(plays, 1);
}

TEST_F(PackInstallTest, MakingAPackCountsEachParAndRefusesASolutionThatDoesNotWin) {
    const TSetPlace mine = TSetPlace::Mine();
    const Bytes level = LevelBytes("Designer Walk", Corridor);
    fs::create_directories(mine.Folder());
    WriteFileBytes(mine.SetFilePath(), Text("My levels\n\x01"));
    WriteFileBytes(mine.LevelPath(1), level);
    // Made on these very bytes, but it never presses a key.
    TReplay standing = WalkRight(level, 1);
    standing.frames.assign(90, TReplayFrame());
    ASSERT_TRUE(replay_library::Save(mine.SolutionPath(1), standing));
    TLevelSet set;
    set.Load(mine);
    pack_file::TPack pack;
    std::string error;
    EXPECT_FALSE(MakePackOfSet(set, {}, "", pack, error, ParCounter()));
    EXPECT_NE(error.find("Level 1 (Designer Walk): its solution does not reach the exit"),
              std::string::npos)
        << error;
    // Without a way to count, the pack is made and its installer counts (and checks) then.
    EXPECT_TRUE(MakePackOfSet(set, {}, "", pack, error)) << error;
    EXPECT_EQ(pack.levels[0].parCommands, -1);

    ASSERT_TRUE(replay_library::Save(mine.SolutionPath(1), WalkRight(level, 1)));
    ASSERT_TRUE(MakePackOfSet(set, {}, "", pack, error, ParCounter())) << error;
    EXPECT_EQ(pack.levels[0].parCommands, 0);
    const Bytes bytes = Written(pack);
    EXPECT_EQ(pack_file::ReadPack(bytes, "p").pack.levels[0].parCommands, 0);
}

// Every set keeps its own completions, save points, kept replays and pictures; set 1 keeps
// the files and names it always had, so that a folder of the old layout is found again
// whole, and an earlier build run on the new folder finds its progress where it left it.
class SetProgressTest : public app_fixture::TAppTest {};

TEST_F(SetProgressTest, TheOldLayoutIsFoundAgainAndEverySetKeepsItsOwn) {
    const Bytes first = LevelBytes("One", Corridor);
    WriteLevels({first, LevelBytes("Two", Corridor), LevelBytes("Three", Corridor)});
    // A player's folder as the single-set builds left it.
    const Bytes completions = {1, 1, 3, 1};
    const Bytes savePoints = {2, 1, 1};
    WriteFileBytes("data/c.dat", completions);
    WriteFileBytes("data/s.dat", savePoints);
    fs::create_directories("data/replays");
    ASSERT_TRUE(replay_library::Save("data/replays/ls1L1-best.rpl", WalkRight(first, 1)));
    fs::create_directories("data/packs");
    WriteFileBytes("corridors.bfpack", Written(TwoLevelPack()));
    ASSERT_TRUE(InstallPack("corridors.bfpack").ok);

    app.reset();
    app = std::make_unique<TGameApp>();
    app->GetLevelSet().Load(1);
    TProgressStore& progress = app->GetProgress();
    EXPECT_TRUE(progress.FindCompletion(1));
    EXPECT_FALSE(progress.FindCompletion(2));
    EXPECT_TRUE(progress.FindCompletion(3));
    ASSERT_TRUE(progress.FindSavePoint(2));
    EXPECT_EQ(progress.FindSavePoint(2)->x, 1);
    app->GetSelector().CheckReplays();
    EXPECT_TRUE(app->GetSelector().HasBestReplay());
    // The kept best run gives the level's record time, kept from then on beside c.dat.
    EXPECT_EQ(app->GetSelector().GetRecordsShown().bestFrames, 90);
    EXPECT_TRUE(fs::exists("data/r.dat"));

    // Progress in the pack goes to its own files.
    TServices& services = app->GetServices();
    const TSetPlace pack = TSetPlace::Pack("corridors-co");
    SwitchSet(services.levelSet, services.progress, services.previews, pack);
    EXPECT_FALSE(progress.FindCompletion(1)) << "the pack's level 1 is not set 1's";
    // Won with a hint, as play notes it before the completion.
    progress.NoteWin(2, true);
    progress.WriteHintMarks();
    EXPECT_TRUE(fs::exists("data/sets/pack-corridors-co/h.dat"));
    EXPECT_FALSE(fs::exists("data/h.dat")) << "set 1 won nothing with a hint";
    progress.SetCompletion(2, 1);
    progress.WriteCompletions();
    progress.SetSavePoint(1, 2, 1);
    progress.WriteSavePoints();

    replay_library::KeepWin(pack, WalkRight(pack_file::ReadPack(Written(TwoLevelPack()), "p")
                                                .pack.levels[0].level, 1));
    EXPECT_EQ(ReadFileBytes("data/c.dat"), completions);
    EXPECT_EQ(ReadFileBytes("data/s.dat"), savePoints);
    EXPECT_TRUE(fs::exists("data/sets/pack-corridors-co/c.dat"));
    EXPECT_TRUE(fs::exists("data/sets/pack-corridors-co/replays/L1-best.rpl"));
    EXPECT_EQ(TLevelPreviews::ColourPath(pack, 1),
              "data/sets/pack-corridors-co/graphics/clevelpreview1.png");
    app->GetSelector().CheckReplays();
    EXPECT_TRUE(app->GetSelector().HasBestReplay());
    EXPECT_EQ(TProgressStore::ReadCompletionsOf(pack).size(), 1u);

    // And back: set 1 as it was.
    SwitchSet(services.levelSet, services.progress, services.previews, TSetPlace::Shipped(1));
    EXPECT_TRUE(progress.FindCompletion(1));
    EXPECT_FALSE(progress.FindCompletion(2));
    EXPECT_TRUE(progress.FindSavePoint(2));
    EXPECT_FALSE(progress.FindSavePoint(1));
    EXPECT_FALSE(progress.IsWonWithHint(2));
    SwitchSet(services.levelSet, services.progress, services.previews, pack);
    EXPECT_TRUE(progress.IsWonWithHint(2));
}

// The way a designer's levels reach a player: added to My levels and exported by the
// editor, installed with `botfield --install`, chosen in the set chooser and played there.
class PackJourneyTest : public app_fixture::TAppTest {
  protected:
    TSetChooserScreen& Chooser() {
        EXPECT_EQ(app->TopScreen(), TScreenId::SetChooser);
        return *static_cast<TSetChooserScreen*>(app->Top());
    }
};

TEST_F(PackJourneyTest, EditorExportInstalledByTheCommandThenChosenAndPlayed) {
    WriteLevels({LevelBytes("Shipped", Corridor)});
    // My levels as F8 leaves it: a level with its kept solution, and one without.
    const TSetPlace mine = TSetPlace::Mine();
    const Bytes level = LevelBytes("Designer Walk", Corridor);
    fs::create_directories(mine.Folder());
    WriteFileBytes(mine.SetFilePath(), Text("My levels\n\x01"));
    WriteFileBytes(mine.LevelPath(1), level);
    ASSERT_TRUE(replay_library::Save(mine.SolutionPath(1), WalkRight(level, 1)));

    app->OpenEditor("");
    ASSERT_EQ(app->TopScreen(), TScreenId::Editor);
    // F9 asks which levels; none named is all of them.
    auto exportList = [&](const std::string& list) {
        Tap(120);  // F9
        for (char c : list + "\r") {
            platform::TypeChar(c);
        }
        Frame();
        return app->GetEditor().GetStatus();
    };
    exportList("");
    const std::string exported = "mylevels/my-levels.bfpack";
    ASSERT_TRUE(fs::exists(exported)) << app->GetEditor().GetStatus();

    // A level without a winning solution is refused by name; a list that leaves it out
    // exports the rest, and a list that names no level of the set is refused as it is.
    WriteFileBytes(mine.SetFilePath(), Text("My levels\n\x02"));
    WriteFileBytes(mine.LevelPath(2), LevelBytes("Unproven", Corridor));
    EXPECT_NE(exportList("").find("Level 2 (Unproven) has no winning solution"),
              std::string::npos)
        << app->GetEditor().GetStatus();
    EXPECT_NE(exportList("1").find("Exported 1 level of"), std::string::npos)
        << app->GetEditor().GetStatus();
    for (const char* bad : {"3", "1-x", "2-1", "1,1"}) {
        EXPECT_NE(exportList(bad).find("Not exported"), std::string::npos)
            << bad << ": " << app->GetEditor().GetStatus();
    }
    std::vector<int> none;
    std::string why;
    EXPECT_FALSE(ParseLevelList("1", 0, none, why));
    EXPECT_EQ(why, "there is no level yet to name");
    Tap(platform::KeyEscape);

    const std::string command = "'" + std::string(BOTFIELD_GAME_DIR) +
                                "/botfield' --data data --install " + exported + " >install.out 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << std::ifstream("install.out").rdbuf();
    const std::string twice = "'" + std::string(BOTFIELD_GAME_DIR) + "/botfield' --data data --install " +
                              exported + " >twice.out 2>&1";
    EXPECT_NE(std::system(twice.c_str()), 0) << "installing it again is refused";
    const std::string list = "'" + std::string(BOTFIELD_GAME_DIR) +
                             "/botfield' --data data --list-sets >list.out 2>&1";
    ASSERT_EQ(std::system(list.c_str()), 0);
    std::stringstream listed;
    listed << std::ifstream("list.out").rdbuf();
    EXPECT_NE(listed.str().find("pack-my-levels\tMy levels"), std::string::npos) << listed.str();

    // Three sets to play now: the menu's Play leads to the chooser.
    app->ShowScreenForTest(TScreenId::Menu);
    Click(500, 180);
    TSetChooserScreen& chooser = Chooser();
    int index = -1;
    for (size_t i = 0; i < chooser.GetSets().size(); ++i) {
        if (chooser.GetSets()[i].place == TSetPlace::Pack("my-levels")) {
            index = static_cast<int>(i);
        }
    }
    ASSERT_EQ(index, 1) << "after the shipped set";
    // The keyboard walks down to it and opens it.
    Tap(platform::KeyDownArrow);
    Tap(platform::KeyDownArrow);
    EXPECT_EQ(chooser.GetShownSet(), index);
    Tap(platform::KeyEnter);
    ASSERT_EQ(app->TopScreen(), TScreenId::LevelSelector);
    EXPECT_EQ(app->GetLevelSet().GetPlace(), TSetPlace::Pack("my-levels"));
    ASSERT_EQ(app->GetLevelSet().GetCount(), 1);
    EXPECT_EQ(Level().GetName(), "Designer Walk");
    app->GetSelector().CheckReplays();
    EXPECT_TRUE(app->GetSelector().HasSolution()) << "its solution came with it";

    // Its level plays, and the win is kept as the pack's.
    Play();
    platform::PressKey(platform::KeyRightArrow);
    for (int i = 0; i < 60 && Player().GetWon() == 0; ++i) {
        Frame();
    }
    platform::ReleaseKey(platform::KeyRightArrow);
    EXPECT_EQ(Player().GetWon(), 1);
    for (int i = 0; i < 30 && !fs::exists("data/sets/pack-my-levels/c.dat"); ++i) {
        Frame();
    }
    EXPECT_EQ(TProgressStore::ReadCompletionsOf(TSetPlace::Pack("my-levels")).size(), 1u);
    EXPECT_TRUE(TProgressStore::ReadCompletionsOf(TSetPlace::Shipped(1)).empty());
    // The win set both records of the level, with the runs behind them.
    const std::optional<TLevelRecord> record =
        TLevelRecords(TSetPlace::Pack("my-levels")).Find(1);
    ASSERT_TRUE(record);
    EXPECT_GT(record->frames, 0);
    EXPECT_EQ(record->commands, 0);
    EXPECT_TRUE(fs::exists(replay_library::PlayerReplayPath(TSetPlace::Pack("my-levels"), 1,
                                                            replay_library::TWhich::Fewest)));

    // The selector shows them beside the par, known at once: the editor here had nothing to
    // count it with, so the pack came without it and its install counted it.
    app->ToSelector();
    ASSERT_EQ(app->TopScreen(), TScreenId::LevelSelector);
    TLevelSelector& selector = app->GetSelector();
    selector.CheckReplays();
    EXPECT_EQ(selector.GetRecordsShown().bestFrames, record->frames);
    EXPECT_EQ(selector.GetRecordsShown().parFrames, 90);
    EXPECT_EQ(selector.GetRecordsShown().parCommands, 0);
    EXPECT_TRUE(fs::exists(
        replay_library::ParPath(TSetPlace::Pack("my-levels").SolutionPath(1))));
    // Watching the solution to its win tells the same par, kept in the records as before.
    EXPECT_TRUE(selector.HasFewestReplay());
    app->Draw();
    const THotspot& show = selector.GetSolutionButton();
    Click(show.GetX() + 10, show.GetY() + 10);
    for (int i = 0; i < 200 && app->TopScreen() != TScreenId::Playing; ++i) {
        Frame();
        app->Draw();
    }
    ASSERT_TRUE(app->IsWatching());
    for (int i = 0; i < 300 && Player().GetWon() == 0; ++i) {
        Frame();
    }
    EXPECT_EQ(Player().GetWon(), 1) << "the pack's solution wins its level";
    EXPECT_EQ(TLevelRecords(TSetPlace::Pack("my-levels")).Find(1)->parCommands, 0);
    app->ToSelector();
    selector.CheckReplays();
    EXPECT_EQ(selector.GetRecordsShown().parCommands, 0);
    const std::vector<std::string> lines = selector.RecordLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "Commands: 0  (0)");

    // Escape goes back from the selector to the chooser, and from there to the menu.
    Tap(platform::KeyEscape);
    EXPECT_EQ(app->TopScreen(), TScreenId::SetChooser);
    Tap(platform::KeyEscape);
    EXPECT_EQ(app->TopScreen(), TScreenId::Menu);
}

TEST_F(PackJourneyTest, APackDroppedOnTheMenuIsInstalledAndTheChooserSaysSo) {
    WriteLevels({LevelBytes("Shipped", Corridor)});
    WriteFileBytes("dropped.bfpack", Written(TwoLevelPack()));
    WriteFileText("junk.bfpack", "nothing of a pack");
    platform::DropFile("junk.bfpack");
    Frame();
    EXPECT_NE(Chooser().GetNotice().find("junk.bfpack: it is not a level pack"), std::string::npos)
        << Chooser().GetNotice();
    platform::DropFile("dropped.bfpack");
    Frame();
    EXPECT_NE(Chooser().GetNotice().find("Installed \"Corridors & Co\""), std::string::npos)
        << Chooser().GetNotice();
    EXPECT_EQ(Chooser().GetSets().size(), 3u);
    // My levels has nothing yet: it says so instead of opening an empty selector.
    const THotspot& mine = Chooser().GetRows().back();
    Click(mine.GetX() + 20, mine.GetY() + 20);
    EXPECT_EQ(app->TopScreen(), TScreenId::SetChooser);
    EXPECT_NE(Chooser().GetNotice().find("no level yet"), std::string::npos);
    // A click opens the pack.
    const THotspot& pack = Chooser().GetRows()[1];
    Click(pack.GetX() + 20, pack.GetY() + 20);
    ASSERT_EQ(app->TopScreen(), TScreenId::LevelSelector);
    EXPECT_EQ(Level().GetName(), "First Walk");

    // Dropped in the editor, its status line says what came of it at once; dropped in play,
    // the chooser says it when it next shows. (Here: the pack is installed already.)
    app->OpenEditor("");
    platform::DropFile("dropped.bfpack");
    Frame();
    EXPECT_NE(app->GetEditor().GetStatus().find("dropped.bfpack"), std::string::npos)
        << app->GetEditor().GetStatus();
    app->ShowScreenForTest(TScreenId::LevelSelector);
    Play();
    platform::DropFile("dropped.bfpack");
    Frame();
    EXPECT_EQ(app->TopScreen(), TScreenId::Playing) << "play goes on";
    app->ShowScreenForTest(TScreenId::Menu);
    Click(500, 180);
    Frame();
    ASSERT_EQ(app->TopScreen(), TScreenId::SetChooser);
    EXPECT_NE(Chooser().GetNotice().find("dropped.bfpack"), std::string::npos)
        << Chooser().GetNotice();
}

TEST_F(PackJourneyTest, APackIsRemovedFromTheChooserOnceAskedAndOnlyItsOwnFilesGo) {
    WriteLevels({LevelBytes("Shipped", Corridor)});
    pack_file::TPack other = TwoLevelPack();
    other.name = "Other Pack";
    ASSERT_TRUE(InstallPackBytes(Written(TwoLevelPack()), "corridors.bfpack").ok);
    ASSERT_TRUE(InstallPackBytes(Written(other), "other.bfpack").ok);
    // Progress in each set of the game.
    TServices& services = app->GetServices();
    for (const TSetPlace& place :
         {TSetPlace::Pack("corridors-co"), TSetPlace::Pack("other-pack"), TSetPlace::Shipped(1)}) {
        SwitchSet(services.levelSet, services.progress, services.previews, place);
        services.progress.SetCompletion(1, 1);
        services.progress.WriteCompletions();
    }
    const Bytes shippedProgress = ReadFileBytes("data/c.dat");
    const Bytes otherProgress = ReadFileBytes("data/sets/pack-other-pack/c.dat");

    app->ShowScreenForTest(TScreenId::Menu);
    Click(500, 180);
    ASSERT_EQ(Chooser().GetSets().size(), 4u);
    // Neither a shipped set nor My levels is asked about.
    Tap(platform::KeyDownArrow);
    ASSERT_EQ(Chooser().GetShownSet(), 0);
    Tap(46);  // Delete
    EXPECT_FALSE(Chooser().IsAskingToRemove());
    Chooser().AskToRemove(3);
    EXPECT_FALSE(Chooser().IsAskingToRemove()) << "My levels";
    EXPECT_FALSE(RemovePack(TSetPlace::Shipped(1)).ok);
    EXPECT_FALSE(RemovePack(TSetPlace::Mine()).ok);

    // Asked, Escape keeps the pack and stays in the chooser; asked again, Enter removes it.
    Tap(platform::KeyDownArrow);
    ASSERT_EQ(Chooser().GetSets()[Chooser().GetShownSet()].name, "Corridors & Co");
    Tap(46);
    ASSERT_TRUE(Chooser().IsAskingToRemove());
    Tap(platform::KeyEscape);
    EXPECT_EQ(app->TopScreen(), TScreenId::SetChooser);
    EXPECT_FALSE(Chooser().IsAskingToRemove());
    EXPECT_TRUE(fs::exists("data/packs/corridors-co/set.dat"));
    Tap(46);
    Tap(platform::KeyEnter);
    EXPECT_EQ(app->TopScreen(), TScreenId::SetChooser);
    EXPECT_NE(Chooser().GetNotice().find("Removed \"Corridors & Co\""), std::string::npos)
        << Chooser().GetNotice();
    EXPECT_EQ(Chooser().GetSets().size(), 3u);
    EXPECT_FALSE(fs::exists("data/packs/corridors-co"));
    EXPECT_EQ(TProgressStore::ReadCompletionsOf(TSetPlace::Pack("corridors-co")).size(), 1u)
        << "its progress stays for a new install";

    // By the mouse: the shown pack's Remove button, then the question's Remove. The pack the
    // game plays is removed, and the game plays the first set instead.
    SwitchSet(services.levelSet, services.progress, services.previews,
              TSetPlace::Pack("other-pack"));
    const THotspot& row = Chooser().GetRows()[1];
    platform::MoveMouse(row.GetX() + 20, row.GetY() + 20);
    Frame();
    ASSERT_EQ(Chooser().GetSets()[Chooser().GetShownSet()].name, "Other Pack");
    app->Draw();
    const THotspot& remove = Chooser().GetRemoveButton();
    Click(remove.GetX() + 10, remove.GetY() + 10);
    ASSERT_TRUE(Chooser().IsAskingToRemove());
    app->Draw();
    const THotspot& yes = Chooser().GetRemoveYesButton();
    Click(yes.GetX() + 10, yes.GetY() + 10);
    EXPECT_FALSE(fs::exists("data/packs/other-pack"));
    EXPECT_EQ(app->GetLevelSet().GetPlace(), TSetPlace::Shipped(1));
    EXPECT_EQ(Chooser().GetSets().size(), 2u);

    EXPECT_EQ(ReadFileBytes("data/c.dat"), shippedProgress);
    EXPECT_EQ(ReadFileBytes("data/sets/pack-other-pack/c.dat"), otherProgress);
    std::string listed;
    ASSERT_EQ(test_support::RunCommand("'" + std::string(BOTFIELD_GAME_DIR) +
                                           "/botfield' --data data --list-sets",
                                       &listed),
              0);
    EXPECT_EQ(listed.find("pack-"), std::string::npos) << listed;

    // Installed again, it finds its progress; the pictures made of the old copy's levels
    // are made again from the new one's.
    const std::string picture = TLevelPreviews::ColourPath(TSetPlace::Pack("corridors-co"), 1);
    WriteFileText(picture, "a picture of the level as it was");
    ASSERT_TRUE(InstallPackBytes(Written(TwoLevelPack()), "corridors.bfpack").ok);
    EXPECT_EQ(TProgressStore::ReadCompletionsOf(TSetPlace::Pack("corridors-co")).size(), 1u);
    EXPECT_FALSE(fs::exists(picture));
}

// Removing goes no further than the packs folder: a pack folder that is a link loses the
// link, and a link inside a pack is removed as a link; what they point to stays.
TEST_F(PackInstallTest, RemovingAPackFollowsNoLinkOutOfThePacksFolder) {
    fs::create_directory("data/newlevels");
    ASSERT_TRUE(InstallPackBytes(Written(TwoLevelPack()), "corridors.bfpack").ok);
    fs::create_directories("outside/kept");
    fs::copy("data/packs/corridors-co", "outside/linked", fs::copy_options::recursive);
    WriteFileText("outside/kept/precious.txt", "mine");
    fs::create_directory_symlink(fs::absolute("outside/linked"), "data/packs/linked");
    fs::create_directory_symlink(fs::absolute("outside/kept"), "data/packs/corridors-co/escape");
    ASSERT_EQ(ListSets().size(), 3u) << "the linked folder is listed as a pack, beside My levels";
    const std::vector<std::string> linkedFiles = [] {
        std::vector<std::string> files;
        for (const auto& e : fs::recursive_directory_iterator("outside")) {
            files.push_back(e.path().string());
        }
        std::sort(files.begin(), files.end());
        return files;
    }();

    const std::string botfield = "'" + std::string(BOTFIELD_GAME_DIR) + "/botfield' --data data ";
    std::string said;
    EXPECT_EQ(test_support::RunCommand(botfield + "--remove-pack linked", &said), 0) << said;
    EXPECT_EQ(test_support::RunCommand(botfield + "--remove-pack 'Corridors & Co'", &said), 0)
        << said;
    EXPECT_NE(said.find("Removed \"Corridors & Co\""), std::string::npos) << said;
    for (const char* notAPack : {"ls1", "my-levels", "nothing"}) {
        EXPECT_NE(test_support::RunCommand(botfield + "--remove-pack " + notAPack, &said), 0)
            << notAPack;
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status("data/packs/linked")));
    EXPECT_FALSE(fs::exists("data/packs/corridors-co"));
    std::vector<std::string> after;
    for (const auto& e : fs::recursive_directory_iterator("outside")) {
        after.push_back(e.path().string());
    }
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, linkedFiles);
    EXPECT_EQ(ReadFileBytes("outside/kept/precious.txt"), Text("mine"));
    EXPECT_EQ(ListSets().size(), 1u);
}

}  // namespace
