/*
 * Boils a level down to a 64-bit key, so that the prover's search can drop a line of play whose
 * state it has already seen. The prover asks RunsOnItsOwn first: a level still in motion is keyed
 * with its clock by StateKey, one at rest without it by StillStateKey. Both feed the same hasher,
 * and state that affects play but is left out of a key would merge boards that differ.
 */
#include "prove/state_key.h"

#include <cstring>
#include <string>
#include <vector>

#include "rules/bomb.h"
#include "rules/cell_effect.h"
#include "rules/laser.h"
#include "rules/level.h"
#include "rules/robot.h"
#include "rules/switch.h"

namespace {

// Takes the values every part's WriteState gives, as TStateWriter does.
class TKeyHasher {
  public:
    // The fold runs left to right, so the order of the arguments is part of the key.
    template <class... T>
    void operator()(const T&... values) {
        (Put(values), ...);
    }
    uint64_t Get() const { return h; }

  private:
    void Mix(uint64_t v) {
        // One multiply-xorshift round per word: every bit of v reaches the whole key.
        h = (h ^ v) * 0x9e3779b97f4a7c15ull;
        // The multiplication carries bits only upwards; this shift brings the high ones back down.
        h ^= h >> 29;
    }
    void Put(bool v) { Mix(v ? 1 : 0); }
    void Put(uint8_t v) { Mix(v); }
    void Put(uint16_t v) { Mix(v); }
    void Put(int32_t v) { Mix(static_cast<uint32_t>(v)); }
    void Put(int64_t v) { Mix(static_cast<uint64_t>(v)); }
    void Put(uint64_t v) { Mix(v); }
    void Put(double v) {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        Mix(bits);
    }
    void Put(const std::string& s) { Bytes(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }
    void Put(const std::vector<uint8_t>& v) { Bytes(v.data(), v.size()); }
    void Bytes(const uint8_t* data, size_t size) {
        // The length goes in first, since the tail is padded with zeros: without it, a lone zero
        // byte and two of them would give the same key. Eleven bytes are mixed as 11, one word of
        // eight, then a tail of three.
        Mix(size);
        size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            uint64_t word = 0;
            std::memcpy(&word, data + i, 8);
            Mix(word);
        }
        uint64_t tail = 0;
        std::memcpy(&tail, data + i, size - i);
        Mix(tail);
    }

    uint64_t h = 0x243f6a8885a308d3ull;
};

// The parts that have no clock in them, common to both keys.
void PutTimeless(TLevel& level, TKeyHasher& out) {
    const TTileMap& map = level.GetMap();
    out(map.GetWidth(), map.GetHeight(), map.GetLayers(), map.GetStore());
    level.GetPlayer().WriteState(out);
    level.GetCommandTiles().WriteState(out);
    for (int kind = 1; kind <= 11; ++kind) {
        out(level.GetCommandStock(kind));
    }
    level.GetKeyRing().WriteState(out);
    // Boards that look alike may still part ways later if their random state differs.
    out(level.GetRandom().GetState());
}

}  // namespace

// The prover also offers a plain wait when this is true, so a new kind of self-moving thing has to
// be counted here.
bool RunsOnItsOwn(const TLevel& level) {
    const TPlayer& p = level.GetPlayer();
    if (p.GetSliding() != 0 || p.GetScrolling() != 0) {
        return true;
    }
    for (const auto& r : level.GetRobots().GetList()) {
        if (r->GetState() != 2) {
            return true;
        }
    }
    for (const auto& b : level.GetBombs().GetList()) {
        if (b->GetState() != 0) {
            return true;
        }
    }
    return !level.GetFires().GetList().Empty() || !level.GetSliders().GetList().Empty() ||
           !level.GetCellEffects().GetList().Empty();
}

uint64_t StateKey(TLevel& level) {
    TKeyHasher out;
    PutTimeless(level, out);
    level.GetLasers().WriteState(out);
    level.GetRobots().WriteState(out);
    level.GetSwitches().WriteState(out);
    level.GetBombs().WriteState(out);
    level.GetFires().WriteState(out);
    // The effects' timings come from the pictures and never change during play.
    for (const auto& e : level.GetCellEffects().GetList()) {
        out(e->GetStartTime(), e->GetKind(), e->GetX(), e->GetY(), e->GetLastFrameTime(),
            e->GetFrame());
    }
    level.GetSliders().WriteState(out);
    level.GetWindow().WriteState(out);
    out(level.Now());
    return out.Get();
}

// Meant for levels where RunsOnItsOwn is false: fires, sliders and cell effects are not written,
// as there are none then. Items are written one by one, which keeps out whatever their lists would
// add.
uint64_t StillStateKey(TLevel& level) {
    TKeyHasher out;
    PutTimeless(level, out);
    for (const auto& l : level.GetLasers().GetItems()) {
        l->WriteState(out);
    }
    for (const auto& r : level.GetRobots().GetList()) {
        r->WriteState(out);
    }
    for (const auto& s : level.GetSwitches().GetList()) {
        s.WriteState(out);
    }
    for (const auto& b : level.GetBombs().GetList()) {
        b->WriteState(out);
    }
    const TBoardWindow& w = level.GetWindow();
    out(w.GetFirstColumn(), w.GetFirstRow(), w.GetShiftX(), w.GetShiftY(),
        TBoardWindow::StoredScrollCode(w.GetScrollDirection()), w.GetScrollProgress());
    return out.Get();
}
