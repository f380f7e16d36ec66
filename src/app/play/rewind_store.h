#pragma once
// The saved states that rewinding goes back to. A state is saved every game frame; the
// store keeps every one of the last `denseFrames`, and further back fewer and fewer: a
// state `age` frames old stays only while its frame number is a multiple of a spacing that
// doubles each time the age doubles. Going back to any frame is then restoring the nearest
// state at or before it and running the recorded input forward, which costs little near
// the present and stays bounded further back. The state of the attempt's first frame is
// always kept, so rewinding reaches the start. When the states outgrow the memory budget,
// states go one by one, each time the one whose loss leaves the smallest gap for its age, so
// that the store grows coarser evenly (never the first or the newest).
//
// The store only holds states; it knows nothing of levels, so that it can be tested with
// any small value type. `sizeOf` tells how many bytes a state holds.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

template <class State>
class TRewindStore {
  public:
    using SizeOf = std::function<size_t(const State&)>;

    TRewindStore(size_t budgetBytes, SizeOf sizeOf, int64_t denseFrames = 30)
        : budget(budgetBytes),
          sizeOf(std::move(sizeOf)),
          dense(denseFrames < 1 ? 1 : denseFrames) {}

    // Saves the state of frame `frame`. A frame at or before the newest one kept means time
    // went back: everything from that frame on is forgotten first, so that a future that
    // was rewound away never comes back.
    void Save(int64_t frame, State state) {
        CutFrom(frame);
        const size_t bytes = sizeOf(state);
        entries.push_back({frame, std::move(state), bytes});
        total += bytes;
        Thin(frame);
        FitBudget();
    }

    // The newest state saved at or before `frame`, or nullptr when there is none; `at` gets
    // its frame number.
    const State* FindAtOrBefore(int64_t frame, int64_t* at = nullptr) const {
        for (size_t i = entries.size(); i-- > 0;) {
            if (entries[i].frame <= frame) {
                if (at) {
                    *at = entries[i].frame;
                }
                return &entries[i].state;
            }
        }
        return nullptr;
    }

    // Forgets every state after `frame`.
    void CutAfter(int64_t frame) { CutFrom(frame + 1); }
    void Clear() {
        entries.clear();
        total = 0;
    }

    size_t GetCount() const { return entries.size(); }
    size_t GetBytes() const { return total; }
    size_t GetBudget() const { return budget; }
    // Frame numbers kept, oldest first.
    std::vector<int64_t> GetFrames() const {
        std::vector<int64_t> frames;
        for (const auto& e : entries) {
            frames.push_back(e.frame);
        }
        return frames;
    }

  private:
    struct TEntry {
        int64_t frame;
        State state;
        size_t bytes;
    };

    void CutFrom(int64_t frame) {
        while (!entries.empty() && entries.back().frame >= frame) {
            total -= entries.back().bytes;
            entries.pop_back();
        }
    }

    // The spacing kept among states `age` frames old: 1 up to `dense`, then 2, 4, 8, ...
    // each time the age doubles.
    int64_t Spacing(int64_t age) const {
        int64_t spacing = 1;
        for (int64_t limit = dense; age >= limit && spacing < (int64_t(1) << 40); limit *= 2) {
            spacing *= 2;
        }
        return spacing;
    }

    void Thin(int64_t now) {
        size_t kept = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            TEntry& e = entries[i];
            const bool keep =
                i == 0 || i + 1 == entries.size() || e.frame % Spacing(now - e.frame) == 0;
            if (keep) {
                if (kept != i) {
                    entries[kept] = std::move(e);
                }
                ++kept;
            } else {
                total -= e.bytes;
            }
        }
        entries.resize(kept);
    }

    void FitBudget() {
        // The first and the newest state always stay: without them there is no start to go
        // back to, and nothing to resume from.
        const int64_t now = entries.empty() ? 0 : entries.back().frame;
        while (total > budget && entries.size() > 2) {
            size_t victim = 1;
            int64_t bestGap = -1;
            int64_t bestAge = 0;
            for (size_t i = 1; i + 1 < entries.size(); ++i) {
                const int64_t gap = entries[i + 1].frame - entries[i - 1].frame;
                const int64_t age = now - entries[i].frame + dense;
                // gap / age smaller than the best so far, without dividing.
                if (bestGap < 0 || gap * bestAge < bestGap * age) {
                    bestGap = gap;
                    bestAge = age;
                    victim = i;
                }
            }
            total -= entries[victim].bytes;
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(victim));
        }
    }

    size_t budget;
    SizeOf sizeOf;
    int64_t dense;
    std::vector<TEntry> entries;
    size_t total = 0;
};
