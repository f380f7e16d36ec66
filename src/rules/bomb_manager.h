#pragma once
// The level's bombs: created from the map, pushed and slid, lit, and exploded when their
// fuse has burnt.
#include <cstdint>
#include <memory>

#include "rules/bomb.h"
#include "rules/direction.h"
#include "rules/object_list.h"

class TTileMap;
class TLevel;

class TBombManager {
  public:
    TBombManager() = default;
    TBombManager(TBombManager&&) = default;
    TBombManager& operator=(TBombManager&&) = default;
    // Copies field by field: a new field left out here would silently have its default value in
    // the clone.
    TBombManager Clone() const {
        TBombManager copy;
        copy.lastPoll = lastPoll;
        copy.defaultFuse = defaultFuse;
        copy.interval = interval;
        copy.bombs = bombs.Clone();
        return copy;
    }

    int64_t GetLastPoll() const { return lastPoll; }
    void SetLastPoll(int64_t v) { lastPoll = v; }
    int64_t GetDefaultFuse() const { return defaultFuse; }
    void SetDefaultFuse(int64_t v) { defaultFuse = v; }
    void Clear() { bombs.Clear(); }
    void ShiftLitTimes(int64_t delta);
    void ScanMap(const TTileMap& map);
    int MoveBomb(TLevel& level, int column, int row, TDirection direction, bool sliding);
    // fuse -1 means the default fuse.
    void AddBomb(int column, int row, int64_t fuse);
    std::shared_ptr<TBomb> FindAt(int column, int row) const;
    std::shared_ptr<TBomb> FindByOrigin(int column, int row) const;
    void Update(TLevel& level);
    // Asked by every fire robot at every pass: with no bomb on the board, no call.
    void LightAt(TLevel& level, int column, int row) {
        if (!bombs.Empty()) {
            LightListedAt(level, column, row);
        }
    }
    void Explode(TLevel& level, const TBomb& bomb);
    void Blast(TLevel& level, int column, int row);
    void ResetTimers() { lastPoll = 0; }

    const TObjectList<TBomb>& GetList() const { return bombs; }

    template <class W>
    void WriteState(W& out) const {
        out(lastPoll, defaultFuse, interval, static_cast<int32_t>(bombs.Size()));
        for (const auto& bomb : bombs) {
            bomb->WriteState(out);
        }
    }

  private:
    void LightListedAt(TLevel& level, int column, int row);
    // Adds a bomb without asking whether the cell already has one.
    void Append(int column, int row, int64_t fuse);

    int64_t lastPoll = 0;
    int64_t defaultFuse = 5000;
    // Update runs only when more than this has passed: after a poll at 1000, 1100 is too early and
    // 1101 is not.
    int64_t interval = 100;
    TObjectList<TBomb> bombs;
};
