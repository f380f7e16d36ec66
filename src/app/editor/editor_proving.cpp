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

namespace {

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
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", frames / 30.0);
    return text;
}

std::string Plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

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
    provedSolution = SolutionCommands();
    provedStock = stock;
    std::vector<TProveSearch> searches;
    if (stock > 0) {
        // No command, then one more at a time: the first win is the fewest commands. With a
        // solution kept, only fewer commands than it lays are worth a search.
        const int most = provedSolution > 0 ? provedSolution - 1 : stock;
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
    provedBytes = bytes;
    prover.Start(std::move(level), options, std::move(searches));
}

void TEditorScreen::StopProving() {
    prover.Stop();
}

std::vector<std::string> TEditorScreen::ProofLines() const {
    const TBackgroundProver::TProgress p = prover.GetProgress();
    if (provedBytes.empty()) {
        return {};
    }
    if (p.running) {
        return {"The prover is looking for a cheaper win...",
                "  " + p.search.Describe() + ": " + std::to_string(p.states) + " states, " +
                    std::to_string(p.depth) + " actions deep, " +
                    std::to_string(static_cast<int>(p.seconds)) + " s"};
    }
    const std::vector<TProveResult> results = prover.GetResults();
    if (!p.done || results.empty()) {
        return {"The prover stopped before it had an answer (C asks again)."};
    }
    const TProveResult& last = results.back();
    const std::string solution =
        provedSolution >= 0 ? Plural(provedSolution, "command", "commands") : "";
    if (last.won) {
        const TProveWin& win = last.win;
        const std::string play = "in " + SecondsOfPlay(win.frames) + " of play";
        std::string head;
        if (win.commands == 0 && provedStock > 0) {
            head = "Won without a command" +
                   (provedSolution > 0 ? ", where your solution lays " + solution : "") + ", " +
                   play;
        } else if (provedSolution > win.commands) {
            head = "Won with fewer commands than your solution: " +
                   Plural(win.commands, "command", "commands") + " instead of " + solution + ", " +
                   play;
        } else {
            head = "A win " + play + " with " + Plural(win.commands, "command", "commands");
        }
        return {head + ".", "  W watches it; Esc closes the list."};
    }
    std::string bound = last.exhausted        ? "every reachable state seen"
                        : last.timedOut       ? "the time bound reached"
                        : last.memoryReached  ? "the memory bound reached"
                        : last.horizonReached ? "every state seen up to the horizon"
                                              : "the state bound reached";
    std::string what = "No win with " + last.search.Describe();
    if (provedSolution > 0 && last.search.commands == provedSolution - 1) {
        what = "No win with fewer commands than your solution (" + solution + ")";
    }
    // Every search run, how far it got: with fewer commands, and the last one.
    std::vector<std::string> lines = {what + ": " + bound + "."};
    for (const TProveResult& r : results) {
        lines.push_back("  " + r.search.Describe() + ": " + std::to_string(r.states) +
                        " states, " + std::to_string(r.depth) + " actions deep, " +
                        SecondsOfPlay(r.framesReached) + " of play" +
                        (r.exhausted         ? ", every state seen"
                         : r.horizonReached ? ", up to the horizon"
                                            : ""));
    }
    return lines;
}

bool TEditorScreen::WatchProvedWin() {
    const std::vector<TProveResult> results = prover.GetResults();
    if (results.empty() || !results.back().won || !host.makeWatch) {
        return false;
    }
    dialogs.Close();
    status = "Watching the prover's win. Esc comes back.";
    next = TScreenChange::Push(host.makeWatch(provedBytes, results.back().win));
    return true;
}
