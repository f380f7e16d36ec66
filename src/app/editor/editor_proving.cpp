// The checks' list proves the level in the background: the prover searches a copy of the
// level as the game begins it for a cheaper win than the designer's, and its win can be
// watched.
#include <algorithm>
#include <cstdio>

#include "app/editor/editor_screen.h"
#include "app/editor/editor_words.h"
#include "app/replays/replay_library.h"
#include "platform/files.h"
#include "view/tile_graphics.h"
#include "platform/language.h"

using platform::Format;

namespace {

// Counts the lines that begin with "place ", with no space allowed before it. A last line without
// a line break counts too: find then gives npos, which min turns into the text's size, and the
// next step ends the loop.
int CommandsOfScript(const std::string& text) {
    int count = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        if (text.compare(at, 6, "place ") == 0) {
            ++count;
        }
        at = end + 1;
    }
    return count;
}

std::string SecondsOfPlay(int frames) {
    // Play runs at 30 frames a second here, so 75 frames read as 2.5.
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", frames / 30.0);
    return Format(_("%s s"), text);
}

std::string Commands(int n) {
    return Format(P_("%d command", "%d commands", n), n);
}

}  // namespace

// Asks the won play-test first, then the files kept beside the source, and takes either only if it
// belongs to the level's present bytes. A result of 0 is a real solution without commands, so
// callers must tell it from -1.
int TEditorScreen::SolutionCommands() const {
    const std::vector<uint8_t> bytes = doc.LevelBytes();
    if (!wonRun.frames.empty() && bytes == playTestBytes && wonRunCommands >= 0) {
        return wonRunCommands;
    }
    // The solution kept with K beside the source, while it was won on the level as it is.
    const std::string kept = editor_words::WithExtension(path, ".rpl");
    const std::string keptScript = editor_words::WithExtension(path, ".sim");
    if (platform::FileExists(kept) && platform::FileExists(keptScript)) {
        const TReplayReadResult read = replay_library::Load(kept);
        // The replay only shows which level the solution was won on; the commands are counted in
        // the script beside it.
        if (read.IsOk() && read.replay.levelHash == HashLevelBytes(bytes)) {
            platform::TBinaryReader in;
            if (in.Open(keptScript)) {
                const std::vector<uint8_t> text = in.ReadBlock(in.GetSize());
                return CommandsOfScript(std::string(text.begin(), text.end()));
            }
        }
    }
    return -1;
}

void TEditorScreen::StartProving() {
    // The old search ends and its bytes are cleared before anything can return early, so that
    // ProofLines shows nothing for a level that has errors or does not load.
    StopProving();
    provedBytes.clear();
    if (TLevelDocument::HasErrors(doc.Check())) {
        return;
    }
    const std::vector<uint8_t> bytes = doc.LevelBytes();
    TLevel level;
    if (!level.LoadBytes(bytes)) {
        return;
    }
    // The level as a play-test begins it, on the headless runner's clock that the prover's
    // scripts are played on.
    level.GetCellEffects().SetTimings(services.tiles.EffectTimings());
    level.Begin(ProveFrameTime(0));
    level.TakeEvents();
    int stock = 0;
    for (int kind = 1; kind <= 11; ++kind) {
        stock += level.GetCommandStock(kind);
    }
    // Kept as they are at the start, so that ProofLines compares the win with the solution and
    // stock the searches were chosen by.
    provedSolution = SolutionCommands();
    provedStock = stock;
    std::vector<TProveSearch> searches;
    if (stock > 0) {
        // No command, then one more at a time: the first win is the fewest commands. With a
        // solution kept, only fewer commands than it lays are worth a search.
        const int most = provedSolution > 0 ? provedSolution - 1 : stock;
        // A solution of 3 commands gives searches with 0, 1 and 2; no solution and a stock of 4
        // gives 0 to 4.
        for (int c = 0; c <= most; ++c) {
            searches.push_back({c, 0});
        }
    } else {
        searches.push_back({0, 0});
    }
    if (searches.empty()) {
        return;
    }
    TProveOptions options;
    options.maxStates = ProveStates;
    options.seconds = ProveSeconds;
    options.memoryMB = 256;
    // Set only once a search is sure to start: ProofLines takes empty bytes as no search asked
    // for, and WatchProvedWin plays the win on these very bytes.
    provedBytes = bytes;
    prover.Start(std::move(level), options, std::move(searches));
}

// Update comes here on every frame in which the dialog is not the checks' list, so it must do no
// harm when nothing runs. The proved bytes stay until the next start.
void TEditorScreen::StopProving() {
    prover.Stop();
}

// Goes through the states of a search in turn: not asked for, running, stopped without an answer,
// won, and ended without a win.
std::vector<std::string> TEditorScreen::ProofLines() const {
    const TBackgroundProver::TProgress p = prover.GetProgress();
    if (provedBytes.empty()) {
        return {};
    }
    if (p.running) {
        return {_("The prover is looking for a cheaper win..."),
                Format(_("  %1$s: %2$d states, %3$d actions deep, %4$d s"), p.search.Describe(),
                       p.states, p.depth, static_cast<int>(p.seconds))};
    }
    const std::vector<TProveResult> results = prover.GetResults();
    if (!p.done || results.empty()) {
        return {_("The prover stopped before it had an answer (C asks again).")};
    }
    // The last search decides the headline, and WatchProvedWin looks at the same one, so the win
    // told of is the win that W plays.
    const TProveResult& last = results.back();
    const std::string solution =
        provedSolution >= 0 ? Commands(provedSolution) : "";
    if (last.won) {
        const TProveWin& win = last.win;
        const std::string seconds = SecondsOfPlay(win.frames);
        std::string head;
        // Winning without a command is only worth saying when there were commands to lay; with an
        // empty stock the plainer wording below serves.
        if (win.commands == 0 && provedStock > 0) {
            head = provedSolution > 0
                       ? Format(_("Won without a command, where your solution lays %1$s, in %2$s of "
                                  "play."),
                                solution, seconds)
                       : Format(_("Won without a command, in %s of play."), seconds);
        } else if (provedSolution > win.commands) {
            // With a solution of 5 commands and a win with 3, this reads "3 commands instead of 5
            // commands". A missing solution is -1 and never gets here.
            head = Format(_("Won with fewer commands than your solution: %1$s instead of %2$s, in "
                            "%3$s of play."),
                          Commands(win.commands), solution, seconds);
        } else {
            head = Format(_("A win in %1$s of play with %2$s."), seconds, Commands(win.commands));
        }
        return {head, _("  W watches it; Esc closes the list.")};
    }
    // The first flag that holds gives the reason, so a search that saw every reachable state says
    // so whatever else is set. The state bound is what is left when no flag is.
    std::string bound = last.exhausted        ? _("every reachable state seen")
                        : last.timedOut       ? _("the time bound reached")
                        : last.memoryReached  ? _("the memory bound reached")
                        : last.horizonReached ? _("every state seen up to the horizon")
                                              : _("the state bound reached");
    std::string line = Format(_("No win with %1$s: %2$s."), last.search.Describe(), bound);
    // With a solution of 3 commands the last search planned is the one with 2. Only when that one
    // was reached can the line speak of fewer commands in general; otherwise it names just the
    // search that ran last.
    if (provedSolution > 0 && last.search.commands == provedSolution - 1) {
        line = Format(_("No win with fewer commands than your solution (%1$s): %2$s."), solution,
                      bound);
    }
    // Every search run, how far it got: with fewer commands, and the last one.
    std::vector<std::string> lines = {line};
    for (const TProveResult& r : results) {
        // The patterns are only marked for translation here and translated at the call below. All
        // three take the same four values in the same order, and the last serves the time, memory
        // and state bounds alike.
        const char* pattern =
            r.exhausted        ? N_("  %1$s: %2$d states, %3$d actions deep, %4$s of play, every state seen")
            : r.horizonReached ? N_("  %1$s: %2$d states, %3$d actions deep, %4$s of play, up to the horizon")
                               : N_("  %1$s: %2$d states, %3$d actions deep, %4$s of play");
        lines.push_back(Format(_(pattern), r.search.Describe(), r.states, r.depth,
                               SecondsOfPlay(r.framesReached)));
    }
    return lines;
}

// False when there is no result, the last search did not win, or the host offers no screen to
// watch on; the list then stays open as it was.
bool TEditorScreen::WatchProvedWin() {
    const std::vector<TProveResult> results = prover.GetResults();
    if (results.empty() || !results.back().won || !host.makeWatch) {
        return false;
    }
    dialogs.Close();
    status = _("Watching the prover's win. Esc comes back.");
    // Update clears next as it begins and returns it at its end, so this works only when called
    // from within Update.
    next = TScreenChange::Push(host.makeWatch(provedBytes, results.back().win));
    return true;
}
