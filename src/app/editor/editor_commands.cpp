// The editor's commands that reach beyond the board: saving, play-testing and keeping its
// won run, adding the level to the set, and leaving.
#include "app/editor/editor_screen.h"
#include "app/editor/editor_words.h"
#include "app/files/level_set.h"
#include "app/packs/set_catalogue.h"
#include "app/replays/replay_library.h"
#include "app/replays/solution_script.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/input.h"
#include "platform/language.h"

using platform::Format;

using editor_words::WithExtension;

void TEditorScreen::Save(bool levelFile) {
    const std::string target = levelFile ? WithExtension(path, ".dat") : path;
    const size_t slash = target.find_last_of('/');
    if (slash != std::string::npos) {
        platform::MakeDirectory(target.substr(0, slash));
    }
    std::string message;
    doc.Save(target, message);
    status = message;
}

void TEditorScreen::StartPlayTest() {
    problems = doc.Check();
    problemsStale = false;
    // A level still without its exit can be tried out; one without a start cannot.
    if (!doc.HasStart() || !doc.IsInside(doc.GetLevel().startX, doc.GetLevel().startY)) {
        status = _("Cannot play: the player has no start (Things page)");
        return;
    }
    if (host.makePlayTest) {
        playTestBytes = doc.LevelBytes();
        wonRun = TReplay();
        next = TScreenChange::Push(host.makePlayTest(playTestBytes));
    }
}

void TEditorScreen::PlayTestEnded(bool won, const TReplay* run, int commandsLaid) {
    wonRun = run ? *run : TReplay();
    wonRunCommands = run ? commandsLaid : -1;
    status = !won  ? _("Back from the play-test.")
             : run ? _("Play-test won. K keeps the run as the level's solution; Ctrl+S saves.")
                   : _("Play-test won. Ctrl+S saves the level.");
    platform::FlushKeys();
    platform::FlushMouse();
}

bool TEditorScreen::KeepSolution() {
    if (wonRun.frames.empty()) {
        status = _("Win a play-test (F5) first: K keeps that run as the level's solution");
        return false;
    }
    if (doc.LevelBytes() != playTestBytes) {
        status = _("The level changed since the play-test was won: win it again (F5)");
        return false;
    }
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos) {
        platform::MakeDirectory(path.substr(0, slash));
    }
    std::string message;
    if (!doc.Save(path, message)) {
        status = message;
        return false;
    }
    const std::string replayPath = WithExtension(path, ".rpl");
    const std::string scriptPath = WithExtension(path, ".sim");
    if (!platform::WriteFileReplacing(replayPath, EncodeReplay(wonRun))) {
        status = Format(_("%s: cannot write the solution's replay"), replayPath);
        return false;
    }
    const TSolutionScript script = ReplayToScript(wonRun, doc.GetLevel().name.bytes);
    if (!script.ok) {
        status = Format(_("Kept %1$s; no script beside it (%2$s)"), replayPath, script.why);
        return true;
    }
    const std::vector<uint8_t> text(script.text.begin(), script.text.end());
    if (!platform::WriteFileReplacing(scriptPath, text)) {
        status = Format(_("%s: cannot write the solution's script"), scriptPath);
        return false;
    }
    status = Format(_("Solution kept: %1$s and %2$s"), replayPath, scriptPath);
    return true;
}

void TEditorScreen::AddToLevelSet() {
    if (TLevelDocument::HasErrors(doc.Check())) {
        status = _("Only a level without errors joins My levels (C lists them)");
        return;
    }
    if (!host.addLevelToSet) {
        return;
    }
    const std::vector<uint8_t> bytes = doc.LevelBytes();
    std::string message;
    if (!host.addLevelToSet(bytes, message)) {
        status = message;
        return;
    }
    // The selector offers the solution kept in the solutions folder under the level's number
    // when it was made on that very level file; a run kept with K is made on the level as
    // the editor has it, so it is copied there under the number the level now has.
    const TLevelSet& levelSet = services.levelSet;
    const int number = levelSet.GetCount();
    const std::string kept = WithExtension(path, ".rpl");
    if (!platform::FileExists(kept)) {
        status = Format(_("%s; it has no solution (K keeps one after a won play-test)"), message);
        return;
    }
    TReplayReadResult read = replay_library::Load(kept);
    if (!read.IsOk()) {
        status = Format(_("%1$s; no solution: %2$s"), message, read.error);
        return;
    }
    const uint64_t hash = HashLevelBytes(bytes);
    if (read.replay.levelHash != hash ||
        replay_library::HashLevelFile(levelSet.GetLevelPath(number)) != hash) {
        status = Format(_("%1$s; no solution: %2$s won the level before it changed"), message, kept);
        return;
    }
    read.replay.levelNumber = number;
    const std::string solution = replay_library::SolutionPath(levelSet.GetPlace(), number);
    platform::MakeDirectories(solution.substr(0, solution.find_last_of('/')));
    if (!replay_library::Save(solution, read.replay)) {
        status = Format(_("%1$s; %2$s: cannot write its solution"), message, solution);
        return;
    }
    // Its par, counted now and kept beside it, shows in the level selector at once.
    replay_library::ParOf(levelSet.GetPlace(), number, host.countPar);
    status = Format(_("%s, with its solution"), message);
}

void TEditorScreen::ExportMyLevels(const std::string& list) {
    TLevelSet mine;
    mine.Load(TSetPlace::Mine());
    std::vector<int> numbers;
    std::string error;
    if (!ParseLevelList(list, mine.GetCount(), numbers, error)) {
        status = Format(_("Not exported: %s"), error);
        return;
    }
    pack_file::TPack pack;
    if (!MakePackOfSet(mine, numbers, "", pack, error, host.countPar)) {
        status = Format(_("Not exported: %s"), error);
        return;
    }
    const std::string file = "mylevels/" + pack_file::PackId(pack.name) + ".bfpack";
    platform::MakeDirectories("mylevels");
    if (!ExportPack(pack, file, error)) {
        status = Format(_("Not exported: %s"), error);
        return;
    }
    const size_t count = pack.levels.size();
    status = Format(P_("Exported %1$d level of My levels as %2$s",
                       "Exported %1$d levels of My levels as %2$s", static_cast<long>(count)),
                    count, file);
    // In a page the player gets it as a download, their folders being out of the game's
    // reach.
    if (!platform::OfferFile(file)) {
        status += _(" (it could not be handed over)");
    }
}

void TEditorScreen::AskToLeave() {
    if (doc.IsModified()) {
        dialogs.Show(TEditorDialogs::TKind::Leave);
        platform::FlushKeys();
        return;
    }
    next = TScreenChange::Pop();
}
