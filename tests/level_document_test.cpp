// The level editor without a window: edits, undo and redo, the checks before saving, and
// loading, saving and compiling every shipped level.
#include "editor/level_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "levelfile/legend.h"
#include "levelfile/level_model.h"
#include "levelfile/level_source.h"
#include "scoped_data_dir.h"

namespace fs = std::filesystem;
using levelfile::TRobotRecord;

namespace {

// Binary mode keeps the line ends as they are on disk, so a comparison with SourceText is exact to
// the byte.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An error is reported with the whole source but does not stop the helper: it still returns the
// bytes of whatever level was made, and the caller's own comparison runs too.
std::vector<uint8_t> Compile(const std::string& source) {
    const levelfile::TCompileResult result = levelfile::CompileSource(source);
    EXPECT_TRUE(result.errors.empty())
        << source << (result.errors.empty() ? "" : result.errors[0].text);
    return levelfile::WriteLevel(result.level);
}

// The casts narrow to the record's field widths, so callers must pass values that fit: positions,
// kind, facing and state in 0..255. State 1 is the default; state 2 is written to the source as
// "stopped".
TRobotRecord Robot(int x, int y, int kind, int facing, int speed = 50, int state = 1) {
    TRobotRecord r;
    r.x = uint8_t(x);
    r.y = uint8_t(y);
    r.kind = uint8_t(kind);
    r.facing = uint8_t(facing);
    r.speed = uint16_t(speed);
    r.state = uint8_t(state);
    return r;
}

// A small level made by the editor's operations, as a designer would click it together.
void BuildSmallLevel(TLevelDocument& doc) {
    // New clears the undo history, so each call after it counts as a step on top of an empty
    // walled board. The order matters: the door replaces one brick of the wall, and both the
    // switch and the door must stand before ToggleTarget can link them. A failed assertion here
    // leaves only this helper, and the calling test runs on.
    doc.New(8, 6);
    doc.SetName("Switch It");
    doc.SetStart(1, 1);
    doc.Paint(6, 4, 1, tiles::object::Exit);
    doc.FillRect(4, 1, 4, 4, 1, 7);                    // a brick wall across the room
    doc.Paint(4, 3, 1, 10);                            // a closed door in it
    doc.Paint(2, 3, 0, tiles::ground::SwitchOff);
    ASSERT_TRUE(doc.ToggleTarget(2, 3, 4, 3));
    doc.SetHintText(1, 4, "Step on the switch.");
    doc.PlaceRobot(Robot(6, 1, 2, 3, 80, 2));
    doc.Paint(5, 4, 2, 4);                             // an emitter facing left
    doc.SetStock(5, 2);
    doc.PlaceTile(3, 1, 3);
}

}  // namespace

TEST(LevelDocument, AScriptedSeriesOfEditsWritesThisSource) {
    TLevelDocument doc;
    BuildSmallLevel(doc);
    // The records come out in a fixed order, not in the order of the edits: the stock was set
    // before the command tile but is written after it. The robot and the command tile show as
    // plain floor in the map and exist only as records, while the laser record comes from painting
    // the emitter alone.
    const std::string expected =
        "name \"Switch It\"\n"
        "map\n"
        "########\n"
        "#@..%..#\n"
        "#...%..#\n"
        "#.s.D..#\n"
        "#?..%<X#\n"
        "########\n"
        "end\n"
        "robot 6 1 kind=fire facing=down speed=80 stopped\n"
        "laser 5 4 facing=left on\n"
        "hint 1 4 \"Step on the switch.\"\n"
        "switch 2 3 toggle door 4 3\n"
        "tile 3 1 down\n"
        "stock stop=2\n";
    EXPECT_EQ(doc.SourceText(), expected);
    // The compiler makes of it exactly the level the editor holds.
    EXPECT_EQ(Compile(expected), doc.LevelBytes());
    // The level has a start, an exit and a switch with a live target, so it passes the checks;
    // other tests break one of these at a time.
    EXPECT_FALSE(TLevelDocument::HasErrors(doc.Check()));
}

TEST(LevelDocument, EveryKindOfEditIsOneStepThatUndoesAndRedoes) {
    using Edit = std::function<void(TLevelDocument&)>;
    // Each edit runs on its own copy of the small level, so it may rely on what stands there: the
    // robot at (6, 1), the emitter at (5, 4), the door at (4, 3) and the command tile at (3, 1).
    // An edit added here must change the source text, or the test fails.
    const std::vector<std::pair<std::string, Edit>> edits = {
        {"paint ground", [](TLevelDocument& d) { d.Paint(3, 2, 0, 8); }},
        {"paint steel", [](TLevelDocument& d) { d.Paint(3, 2, 1, tiles::object::SteelFirst); }},
        {"paint top", [](TLevelDocument& d) { d.Paint(3, 2, 2, 5); }},
        {"paint switch", [](TLevelDocument& d) { d.Paint(5, 2, 0, 9); }},
        {"paint emitter", [](TLevelDocument& d) { d.Paint(3, 2, 2, 2); }},
        {"paint over emitter", [](TLevelDocument& d) { d.Paint(5, 4, 2, 0); }},
        {"fill", [](TLevelDocument& d) { d.FillRect(1, 1, 3, 2, 0, 16); }},
        {"erase", [](TLevelDocument& d) { d.Erase(6, 1); }},
        {"name", [](TLevelDocument& d) { d.SetName("Renamed"); }},
        {"start", [](TLevelDocument& d) { d.SetStart(2, 2); }},
        {"robot", [](TLevelDocument& d) { d.PlaceRobot(Robot(2, 2, 7, 1)); }},
        {"robot facing", [](TLevelDocument& d) { d.PlaceRobot(Robot(6, 1, 2, 4, 80, 2)); }},
        {"remove robot", [](TLevelDocument& d) { d.RemoveRobot(6, 1); }},
        {"command tile", [](TLevelDocument& d) { d.PlaceTile(2, 2, 11); }},
        {"remove command tile", [](TLevelDocument& d) { d.RemoveTile(3, 1); }},
        {"hint text", [](TLevelDocument& d) { d.SetHintText(1, 4, "Other words."); }},
        {"new hint", [](TLevelDocument& d) { d.SetHintText(2, 1, "Here too."); }},
        {"laser off",
         [](TLevelDocument& d) {
             // A copy is changed and handed back through SetLaser, so that the change goes through
             // the document and can be undone.
             levelfile::TLaserRecord l = d.GetLevel().lasers[0];
             l.lit = 1;
             l.push = 2;
             d.SetLaser(l);
         }},
        {"hold switch", [](TLevelDocument& d) { d.SetSwitchHold(2, 3, true); }},
        {"link", [](TLevelDocument& d) { d.ToggleTarget(2, 3, 5, 4); }},
        {"unlink", [](TLevelDocument& d) { d.ToggleTarget(2, 3, 4, 3); }},
        {"stock", [](TLevelDocument& d) { d.SetStock(9, 3); }},
        {"grow left", [](TLevelDocument& d) { d.Grow(TEdge::Left, 2); }},
        {"grow bottom", [](TLevelDocument& d) { d.Grow(TEdge::Bottom); }},
        {"shrink top", [](TLevelDocument& d) { d.Shrink(TEdge::Top, 2); }},
        {"shrink right", [](TLevelDocument& d) { d.Shrink(TEdge::Right); }},
    };
    for (const auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        TLevelDocument doc;
        BuildSmallLevel(doc);
        const std::string before = doc.SourceText();
        // The small level already has steps of its own, so the count is compared with this one and
        // not with zero.
        const size_t steps = doc.UndoCount();
        edit(doc);
        const std::string after = doc.SourceText();
        // Without a visible change the undo and redo checks below would pass for an edit that did
        // nothing.
        ASSERT_NE(after, before);
        // One step even where an edit touches more than one thing, as when painting over the
        // emitter removes both the tile and its laser record.
        EXPECT_EQ(doc.UndoCount(), steps + 1);
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(doc.SourceText(), before);
        ASSERT_TRUE(doc.Redo());
        EXPECT_EQ(doc.SourceText(), after);
        // Besides the text, the bytes must agree: what the compiler makes of the source is what
        // the document itself holds after the redo.
        EXPECT_EQ(Compile(after), doc.LevelBytes());
    }
}

TEST(LevelDocument, UndoGoesBackThroughTheWholeHistoryAndANewEditDropsTheRedo) {
    TLevelDocument doc;
    BuildSmallLevel(doc);  // starts with New(8, 6), which clears the history
    TLevelDocument fresh;
    fresh.New(8, 6);
    const std::string empty = fresh.SourceText();
    const std::string built = doc.SourceText();
    EXPECT_TRUE(doc.IsModified());
    // Undo returns false once nothing is left. As New cleared the history, the bottom is the empty
    // 8 by 6 board and not what the document held before it.
    while (doc.Undo()) {
    }
    EXPECT_EQ(doc.SourceText(), empty);
    // Going back to the starting state also makes the document unmodified again, although many
    // edits were made on the way.
    EXPECT_FALSE(doc.IsModified());
    while (doc.Redo()) {
    }
    EXPECT_EQ(doc.SourceText(), built);
    // One step back leaves something to redo, so the paint that follows has a redo to drop.
    doc.Undo();
    doc.Paint(1, 2, 0, 8);
    EXPECT_FALSE(doc.CanRedo());
}

TEST(LevelDocument, AGroupIsOneStepAndAnEditThatChangesNothingIsNone) {
    TLevelDocument doc;
    // The five paints up to EndGroup collapse into a single step that carries the group's label.
    doc.BeginGroup("stroke");
    for (int x = 1; x < 6; ++x) {
        doc.Paint(x, 2, 0, 8);
    }
    doc.EndGroup();
    EXPECT_EQ(doc.UndoCount(), 1u);
    EXPECT_EQ(doc.UndoLabel(), "stroke");
    doc.Paint(1, 2, 0, 8);  // already ice
    doc.Paint(40, 2, 0, 8); // off the board
    // Both paints leave the board as it was, one because the cell already holds code 8 and one
    // because x 40 lies outside, so neither adds a step.
    EXPECT_EQ(doc.UndoCount(), 1u);
    doc.Undo();
    // A cell from the middle of the stroke is floor again after a single Undo, so the group is
    // taken back as a whole.
    EXPECT_EQ(doc.Get(3, 2, 0), tiles::ground::Floor);
}

TEST(LevelDocument, TileRecordsFollowTheirTiles) {
    TLevelDocument doc;
    BuildSmallLevel(doc);
    // Painting over a switch, a hint marker or an emitter takes its record with it.
    doc.Paint(2, 3, 0, tiles::ground::Floor);
    doc.Paint(1, 4, 1, 0);
    // Code 5 is a top tile but no emitter, so replacing code 4 with it drops the laser.
    doc.Paint(5, 4, 2, 5);
    EXPECT_TRUE(doc.GetLevel().switches.empty());
    EXPECT_TRUE(doc.GetLevel().hints.empty());
    EXPECT_TRUE(doc.GetLevel().lasers.empty());
    // Turning an emitter turns its laser.
    doc.Paint(3, 2, 2, 1);
    ASSERT_EQ(doc.GetLevel().lasers.size(), 1u);
    // Emitter codes 1 to 4 are also the facings. Painting 3 over 1 turns the record from up to
    // down.
    doc.Paint(3, 2, 2, 3);
    EXPECT_EQ(doc.GetLevel().lasers[0].facing, 3);
    // A switch cannot be linked to bare floor.
    doc.Paint(2, 3, 0, tiles::ground::SwitchOn);
    EXPECT_FALSE(doc.ToggleTarget(2, 3, 1, 1));
    EXPECT_TRUE(doc.ToggleTarget(2, 3, 6, 1));  // the robot
    EXPECT_EQ(doc.GetLevel().switches[0].targets[0].kind, 4);
}

TEST(LevelDocument, SteelWallsJoinTheirNeighbours) {
    TLevelDocument doc;
    doc.New(6, 5);
    // The pair stands clear of the outer ring, so the two walls touch nothing but each other. Both
    // are painted with the base code and the document picks the joined one.
    doc.Paint(2, 2, 1, tiles::object::SteelFirst);
    doc.Paint(3, 2, 1, tiles::object::SteelFirst);
    EXPECT_EQ(doc.Get(2, 2, 1), tiles::object::SteelFirst + 2);  // open to the right
    EXPECT_EQ(doc.Get(3, 2, 1), tiles::object::SteelFirst + 8);  // open to the left
    // Removing a wall updates its neighbour as well: with nothing on its left, the other falls
    // back from + 8 to the base code.
    doc.Paint(2, 2, 1, 0);
    EXPECT_EQ(doc.Get(3, 2, 1), tiles::object::SteelFirst);
    // The source shows them as plain '#', so it compiles to the same codes.
    EXPECT_EQ(Compile(doc.SourceText()), doc.LevelBytes());
}

TEST(LevelDocument, ResizingMovesWhatStandsOnTheBoardAndDropsWhatFallsOff) {
    TLevelDocument doc;
    BuildSmallLevel(doc);
    // Everything moves by 3 columns and then 1 row: the robot goes from (6, 1) to (9, 2) and the
    // door from (4, 3) to (7, 4), and the switch's link is rewritten to match.
    ASSERT_TRUE(doc.Grow(TEdge::Left, 3));
    ASSERT_TRUE(doc.Grow(TEdge::Top));
    EXPECT_EQ(doc.GetWidth(), 11);
    EXPECT_EQ(doc.GetHeight(), 7);
    EXPECT_GE(doc.RobotAt(9, 2), 0);
    EXPECT_EQ(doc.GetLevel().switches[0].targets[0].x, 7);
    EXPECT_EQ(doc.Get(7, 4, 1), 10);  // the door moved with its target
    EXPECT_FALSE(TLevelDocument::HasErrors(doc.Check()));
    // Cutting the right side off loses the robot, the exit and the emitter.
    ASSERT_TRUE(doc.Shrink(TEdge::Right, 3));
    EXPECT_EQ(doc.RobotAt(9, 2), -1);
    EXPECT_TRUE(doc.GetLevel().robots.empty());
    EXPECT_TRUE(doc.GetLevel().lasers.empty());
    EXPECT_TRUE(TLevelDocument::HasErrors(doc.Check()));  // no exit
    // A missing exit is an error of the editor's checks, not of the compiler, so the source still
    // compiles.
    EXPECT_EQ(Compile(doc.SourceText()), doc.LevelBytes());
    // Taking 7 rows from a board 7 high would leave none, and 250 more columns would make 258;
    // both are refused.
    EXPECT_FALSE(doc.Shrink(TEdge::Top, 7));
    EXPECT_FALSE(doc.Grow(TEdge::Left, 250));
}

TEST(LevelDocument, ChecksBeforeSaving) {
    struct TCase {
        const char* what;
        std::function<void(TLevelDocument&)> edit;
        const char* problem;  // the text a problem must contain
        bool error;
    };
    // Each edit breaks one thing in the small level. ToggleTarget works both ways: in the robot
    // case it adds a link that then dangles, and in the switch case it removes the only one.
    // Painting brick over the door leaves the link in place, which is what the check reports.
    const std::vector<TCase> cases = {
        {"no start", [](TLevelDocument& d) { d.New(5, 5); d.Paint(3, 3, 1, 134); },
         "no start", true},
        {"no exit", [](TLevelDocument& d) { d.Paint(6, 4, 1, 0); }, "no exit", true},
        {"door gone", [](TLevelDocument& d) { d.Paint(4, 3, 1, 7); }, "door at 4 3", true},
        {"robot gone", [](TLevelDocument& d) { d.ToggleTarget(2, 3, 6, 1); d.RemoveRobot(6, 1); },
         "robot at 6 1", true},
        {"hint without text", [](TLevelDocument& d) { d.SetHintText(1, 4, ""); }, "no text",
         false},
        {"switch works nothing", [](TLevelDocument& d) { d.ToggleTarget(2, 3, 4, 3); },
         "works nothing", false},
        {"start on the ring", [](TLevelDocument& d) { d.SetStart(0, 2); }, "outer ring", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TLevelDocument doc;
        BuildSmallLevel(doc);
        c.edit(doc);
        const std::vector<TLevelProblem> problems = doc.Check();
        const auto found = std::find_if(problems.begin(), problems.end(), [&](const auto& p) {
            return p.text.find(c.problem) != std::string::npos;
        });
        // Stops before the iterator is used below when no problem contains the text.
        ASSERT_NE(found, problems.end());
        EXPECT_EQ(found->error, c.error);
        // Also shows that the edit caused no other error: for the last three cases the problems
        // found are warnings alone.
        EXPECT_EQ(TLevelDocument::HasErrors(problems), c.error);
    }
}

TEST(LevelDocument, ErrorsBlockSavingALevelFileButNotTheSource) {
    TScopedDataDir dir;
    TLevelDocument doc;
    BuildSmallLevel(doc);
    doc.Paint(6, 4, 1, 0);  // no exit
    std::string message;
    // The refusal names the file and the reason, writes nothing and leaves the document modified,
    // so no work seems saved that is not.
    EXPECT_FALSE(doc.Save("small.dat", message));
    EXPECT_NE(message.find("small.dat"), std::string::npos);
    EXPECT_NE(message.find("no exit"), std::string::npos);
    EXPECT_FALSE(fs::exists("small.dat"));
    EXPECT_TRUE(doc.IsModified());
    // The ending of the name picks the format. A source file may hold an unfinished level, and
    // saving it counts as a save.
    ASSERT_TRUE(doc.Save("small.lvl", message)) << message;
    EXPECT_FALSE(doc.IsModified());
    doc.Paint(6, 4, 1, tiles::object::Exit);
    ASSERT_TRUE(doc.Save("small.dat", message)) << message;

    // Both load back to the same level, and the source file reads exactly as it was written.
    TLevelDocument fromSource, fromLevel;
    ASSERT_TRUE(fromSource.Load("small.lvl", message)) << message;
    // Compared with the text on disk and not with doc, which has got its exit back since small.lvl
    // was written.
    EXPECT_EQ(fromSource.SourceText(), ReadText("small.lvl"));
    ASSERT_TRUE(fromLevel.Load("small.dat", message)) << message;
    EXPECT_EQ(fromLevel.SourceText(), doc.SourceText());
}

TEST(LevelDocument, BadFilesAreRefusedWithTheirNameAndTheDocumentIsKept) {
    TScopedDataDir dir;
    // The unknown Q is the second character of the fourth line, hence 4:2 in the message. Each
    // stream is a temporary that closes at the end of its statement, so the files are complete
    // before any Load.
    std::ofstream("broken.lvl") << "name \"Broken\"\nmap\n#@#\n#Q#\nend\n";
    // After the name come width 2, height 2 and one layer, then the four cells that this size
    // needs.
    std::ofstream("flat.dat") << "Flat\n" << char(2) << char(2) << char(1) << "xxxx";
    std::ofstream("noise.dat") << "\xff\xfe garbage";
    TLevelDocument doc;
    BuildSmallLevel(doc);
    const std::string kept = doc.SourceText();
    struct TCase {
        const char* file;
        const char* says;
    } cases[] = {{"broken.lvl", "broken.lvl:4:2: error"},
                 {"missing.lvl", "missing.lvl: cannot read"},
                 {"flat.dat", "flat.dat: the editor edits boards of three layers"},
                 {"noise.dat", "noise.dat"}};
    for (const TCase& c : cases) {
        std::string message;
        EXPECT_FALSE(doc.Load(c.file, message)) << c.file;
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with this text.
        EXPECT_EQ(message.rfind(c.says, 0), 0u) << message;
        EXPECT_EQ(doc.SourceText(), kept);
    }
    // A level file cut short is opened and saved whole.
    std::vector<uint8_t> bytes = doc.LevelBytes();
    // Six bytes are taken off the end. The load succeeds with a note instead of an error, and the
    // source written from it compiles to a level no longer marked as cut.
    bytes.resize(bytes.size() - 6);
    std::string message;
    ASSERT_TRUE(doc.LoadLevelBytes(bytes, message));
    EXPECT_NE(message.find("note"), std::string::npos);
    const levelfile::TCompileResult again = levelfile::CompileSource(doc.SourceText());
    ASSERT_TRUE(again.errors.empty());
    EXPECT_FALSE(again.level.cut);
}

// Every shipped level: the editor opens its source and its built level file, saves source
// that compiles to the very same bytes, and that source opens and saves unchanged.
TEST(LevelDocumentShippedLevels, LoadSaveAndCompileRoundTrip) {
    const std::string dir = BOTFIELD_SOURCE_DIR "/content/levels";
    int levels = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".lvl") {
            continue;
        }
        const std::string stem = entry.path().stem().string();
        SCOPED_TRACE(stem);
        ++levels;
        // The reference is compiled straight from the shipped text, without the document, so a
        // fault in loading or saving cannot hide in both sides of the comparison.
        const std::vector<uint8_t> compiled = Compile(ReadText(entry.path().string()));
        TLevelDocument doc;
        std::string message;
        ASSERT_TRUE(doc.Load(entry.path().string(), message)) << message;
        EXPECT_EQ(doc.LevelBytes(), compiled);
        const std::string saved = doc.SourceText();
        // Bytes are compared and not text, as the editor may lay out the source differently from
        // the shipped file.
        EXPECT_EQ(Compile(saved), compiled);
        TLevelDocument again;
        ASSERT_TRUE(again.LoadSource(saved, message)) << message;
        // The editor's own output is stable: loading it and writing it again gives the same text.
        EXPECT_EQ(again.SourceText(), saved);
        EXPECT_FALSE(TLevelDocument::HasErrors(doc.Check()));

        // atoi takes the number at the front of the file name and drops leading zeros, so a stem
        // starting with 07 leads to ls1L7.dat.
        const std::string built = BOTFIELD_GAME_DIR "/data/newlevels/ls1L" +
                                  std::to_string(std::atoi(stem.c_str())) + ".dat";
        TLevelDocument fromBuilt;
        ASSERT_TRUE(fromBuilt.Load(built, message)) << message;
        EXPECT_EQ(Compile(fromBuilt.SourceText()), compiled);
    }
    // Guards against an empty folder, where the loop would check nothing and the test would still
    // pass.
    EXPECT_GE(levels, 30);
}
