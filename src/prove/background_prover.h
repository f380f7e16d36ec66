#pragma once
// The prover run beside the frame loop: a thread of its own searching its own copy of a
// level, so that a screen can start a search, show how far it got each frame and take what
// it found, and never wait for it. Stopping it (or letting the object go) cancels the search
// and joins the thread: no search outlives its owner. A build without threads (the browser's)
// runs the search at once instead, within a second.
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "prove/level_prover.h"
#include "rules/level.h"

class TBackgroundProver {
  public:
    struct TProgress {
        bool running = false;
        bool done = false;
        TProveSearch search;  // the search under way (the last one, once done)
        long long states = 0;
        int depth = 0;
        double seconds = 0;  // since the start of the first search
    };

    TBackgroundProver() = default;
    TBackgroundProver(const TBackgroundProver&) = delete;
    TBackgroundProver& operator=(const TBackgroundProver&) = delete;
    ~TBackgroundProver();

    // Stops any search under way, then runs the searches one after the other over `level`
    // (taken by value: the thread's own) until one of them wins, the bound of
    // options.seconds for all of them together runs out, or Stop is called.
    void Start(TLevel level, const TProveOptions& options, std::vector<TProveSearch> searches);
    // Cancels the search under way and waits for its thread; a search done stays done.
    void Stop();
    // Forgets what was found as well.
    void Reset();
    TProgress GetProgress() const;
    bool IsRunning() const { return GetProgress().running; }
    bool IsDone() const { return GetProgress().done; }
    // The result of every search run, in order, once done (empty before).
    std::vector<TProveResult> GetResults() const;

  private:
    void Run(TLevel level, TProveOptions options, std::vector<TProveSearch> searches);

    std::thread worker;
    std::atomic<bool> cancel{false};
    mutable std::mutex lock;
    TProgress progress;
    std::vector<TProveResult> results;
};
