/*
 * Runs animations that each play once on a cell and then leave the list. Update advances the
 * frames by the clock, while Add, MoveEffect and Update keep the counts per cell matching the
 * list, so FindAt can answer for an empty cell without walking it.
 */
#include "rules/cell_effect_manager.h"

#include "rules/level.h"

TEffectTiming TCellEffectManager::TimingOf(int code) const {
    if (code < 0 || static_cast<size_t>(code) >= timings.size()) {
        return TEffectTiming{};
    }
    return timings[static_cast<size_t>(code)];
}

void TCellEffectManager::Add(const TLevel& level, int x, int y, int code) {
    // Any effect on the cell, not just another Puff, holds back a new Puff; other codes may pile
    // up on one cell.
    if (code == tiles::effect::Puff && FindAt(x, y)) {
        return;
    }
    auto effect = std::make_shared<TCellEffect>();
    const int64_t now = level.Now();
    effect->SetStartTime(now);
    effect->SetX(x);
    effect->SetY(y);
    effect->SetKind(code);
    effect->SetLastFrameTime(now);
    effect->SetFrame(0);
    effects.Append(effect);
    Count(x, y, 1);
}

void TCellEffectManager::Count(int x, int y, int change) const {
    if (!indexed) {
        return;
    }
    const auto it = countAt.emplace(Key(x, y), 0).first;
    it->second += change;
    // FindAt takes the mere presence of a key as an effect, so a zero count may not stay.
    if (it->second == 0) {
        countAt.erase(it);
    }
}

void TCellEffectManager::EnsureIndex() const {
    if (indexed) {
        return;
    }
    // Set before the loop, because Count does nothing while the flag is false.
    indexed = true;
    for (const auto& e : effects) {
        Count(e->GetX(), e->GetY(), 1);
    }
}

void TCellEffectManager::Update(TLevel& level) {
    const int64_t now = level.Now();
    effects.ForEach([this, now](const std::shared_ptr<TCellEffect>& effect) {
        const TEffectTiming timing = TimingOf(effect->GetKind());
        // At most one frame per call, however late it comes: 4 frames of 100 ms take four
        // advances, each more than 100 ms after the last.
        if (now - effect->GetLastFrameTime() > timing.duration) {
            effect->SetLastFrameTime(now);
            effect->SetFrame(effect->GetFrame() + 1);
        }
        // At or past the end: a code without frames must not linger for ever.
        if (effect->GetFrame() >= timing.frames) {
            Count(effect->GetX(), effect->GetY(), -1);
            effects.Remove(effect.get());
        }
    });
}

std::shared_ptr<TCellEffect> TCellEffectManager::FindAt(int x, int y) const {
    EnsureIndex();
    if (countAt.find(Key(x, y)) == countAt.end()) {
        return nullptr;
    }
    return effects.FindFirst(
        [x, y](const TCellEffect& e) { return e.GetX() == x && e.GetY() == y; });
}

void TCellEffectManager::MoveEffect(int x, int y, int newX, int newY) {
    if (auto effect = FindAt(x, y)) {
        // FindAt has made the index by now, so both counts take effect.
        Count(x, y, -1);
        Count(newX, newY, 1);
        effect->SetX(newX);
        effect->SetY(newY);
    }
}
