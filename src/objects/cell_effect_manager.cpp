/*
 * Plays short tile animations over board cells. Add stamps a new effect with the current time,
 * Update moves its frame on as time passes and removes it once the frames run out, and DrawAll
 * paints the frame each effect has reached. Update must therefore run regularly, since drawing
 * changes nothing. Frame counts and durations come from a timing source shared by all managers or,
 * when none is set, from layer 2 of the tile graphics.
 */
#include "objects/cell_effect_manager.h"

#include "app/globals.h"
#include "objects/tile_graphics.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "world/board_view.h"
#include "world/coordinates_converter.h"

namespace {
// Held in a function so that it is built on first use, whatever the order in which other static
// objects start.
TEffectTimingSource& TimingSource() {
    static TEffectTimingSource source;
    return source;
}

TEffectTiming TimingOf(int code) {
    const TEffectTimingSource& source = TimingSource();
    if (source) {
        return source(code);
    }
    // Effects borrow the top layer's animations; a bare level without tile pictures has
    // none.
    if (TileGraphics) {
        return TEffectTiming{TileGraphics->GetFrameCount(code, 2),
                             TileGraphics->GetFrameDuration(code, 2)};
    }
    return TEffectTiming{};
}
}  // namespace

void TCellEffectManager::SetTimingSource(TEffectTimingSource source) {
    TimingSource() = std::move(source);
}

void TCellEffectManager::Add(int x, int y, int code) {
    // Any effect on the cell, whatever its kind, keeps a 129 out; other codes may pile up on one
    // cell.
    if (code == 129 && FindAt(x, y)) {
        return;
    }
    auto effect = std::make_shared<TCellEffect>();
    const int64_t now = platform::Millis();
    effect->SetStartTime(now);
    effect->SetX(x);
    effect->SetY(y);
    effect->SetKind(code);
    effect->SetLastFrameTime(now);
    effect->SetFrame(0);
    effects.Append(effect);
}

void TCellEffectManager::DrawEffect(int frame, const TCellEffect& effect) const {
    if (!TileGraphics || !BoardView) {
        return;
    }
    const auto image = TileGraphics->GetAnimationImage(2);
    const int first = TileGraphics->GetFirstFrame(effect.GetKind(), 2);
    if (!image || first < 0) {
        return;
    }
    // The limit is inclusive: with first column 5, column 20 (difference 15) is still drawn and
    // column 21 is not.
    if (effect.GetX() - BoardView->GetFirstColumn() > 15 ||
        effect.GetY() - BoardView->GetFirstRow() > 15) {
        return;
    }
    using C = TCoordinatesConverter;
    const int cell = BoardView->GetCellSize();
    const int sx =
        C::Convert(C::Map, C::View, C::Pixels, C::Pixels, C::Horizontal, effect.GetX() * cell);
    const int sy =
        C::Convert(C::Map, C::View, C::Pixels, C::Pixels, C::Vertical, effect.GetY() * cell);
    // Effect frames count from 0 within their kind, so a kind starting at picture 40 shows picture
    // 42 in frame 2.
    platform::DrawImage(*image, sx, sy, first + frame);
}

void TCellEffectManager::DrawAll() const {
    for (const auto& effect : effects) {
        DrawEffect(effect->GetFrame(), *effect);
    }
}

void TCellEffectManager::Update() {
    effects.ForEach([this](const std::shared_ptr<TCellEffect>& effect) {
        const int64_t now = platform::Millis();
        const TEffectTiming timing = TimingOf(effect->GetKind());
        // The comparison is strict: with a duration of 100 and a last change at 1000, the frame
        // moves on at 1101. A late call still advances by one frame only, so the animation slows
        // down and skips nothing.
        if (now - effect->GetLastFrameTime() > timing.duration) {
            effect->SetLastFrameTime(now);
            effect->SetFrame(effect->GetFrame() + 1);
        }
        // At or past the end: a code without frames must not linger for ever.
        if (effect->GetFrame() >= timing.frames) {
            // This runs inside the list's own ForEach, which must tolerate removal during the
            // walk.
            effects.Remove(effect.get());
        }
    });
}

std::shared_ptr<TCellEffect> TCellEffectManager::FindAt(int x, int y) const {
    return effects.FindFirst(
        [x, y](const TCellEffect& e) { return e.GetX() == x && e.GetY() == y; });
}

void TCellEffectManager::MoveEffect(int x, int y, int newX, int newY) {
    if (auto effect = FindAt(x, y)) {
        effect->SetX(newX);
        effect->SetY(newY);
    }
}
