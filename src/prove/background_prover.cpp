#include "prove/background_prover.h"

#include <utility>

TBackgroundProver::~TBackgroundProver() {
    Stop();
}

void TBackgroundProver::Start(TLevel level, const TProveOptions& options,
                              std::vector<TProveSearch> searches) {
    Reset();
    {
        std::lock_guard<std::mutex> guard(lock);
        progress = TProgress();
        progress.running = true;
        if (!searches.empty()) {
            progress.search = searches.front();
        }
    }
    cancel.store(false);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A build without threads (the browser's) has no thread to search on: it searches at
    // once, in the frame that asked, within a second at most rather than not at all.
    TProveOptions shorter = options;
    shorter.seconds = options.seconds > 0 && options.seconds < 1 ? options.seconds : 1;
    Run(std::move(level), shorter, std::move(searches));
#else
    worker = std::thread(&TBackgroundProver::Run, this, std::move(level), options,
                         std::move(searches));
#endif
}

void TBackgroundProver::Stop() {
    cancel.store(true);
    if (worker.joinable()) {
        worker.join();
    }
    std::lock_guard<std::mutex> guard(lock);
    progress.running = false;
}

void TBackgroundProver::Reset() {
    Stop();
    std::lock_guard<std::mutex> guard(lock);
    progress = TProgress();
    results.clear();
}

TBackgroundProver::TProgress TBackgroundProver::GetProgress() const {
    std::lock_guard<std::mutex> guard(lock);
    return progress;
}

std::vector<TProveResult> TBackgroundProver::GetResults() const {
    std::lock_guard<std::mutex> guard(lock);
    return progress.done ? results : std::vector<TProveResult>();
}

void TBackgroundProver::Run(TLevel level, TProveOptions options,
                            std::vector<TProveSearch> searches) {
    // The bound in seconds is the whole run's: every search stops at the same moment.
    const double seconds = options.seconds;
    options.seconds = 0;
    TLevelProver prover(level, options);
    prover.SetCancel(&cancel);
    // The progress needs a deadline to be reported at all; a far one bounds nothing.
    prover.SetDeadline(seconds > 0 ? seconds : 1e9);
    double before = 0;  // seconds of the searches done
    prover.SetProgress(
        [&](const TProveProgress& p) {
            std::lock_guard<std::mutex> guard(lock);
            progress.search = *p.search;
            progress.states = p.states;
            progress.depth = p.depth;
            progress.seconds = before + p.seconds;
        },
        0.1);
    std::vector<TProveResult> found;
    for (const TProveSearch& search : searches) {
        {
            std::lock_guard<std::mutex> guard(lock);
            progress.search = search;
        }
        found.push_back(prover.Run(search));
        const TProveResult& r = found.back();
        before += r.seconds;
        if (r.won || r.cancelled || r.timedOut) {
            break;
        }
    }
    std::lock_guard<std::mutex> guard(lock);
    results = std::move(found);
    if (!results.empty()) {
        progress.search = results.back().search;
        progress.states = results.back().states;
        progress.depth = results.back().depth;
    }
    progress.seconds = before;
    progress.running = false;
    progress.done = !cancel.load();
}
