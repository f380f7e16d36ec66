/*
 * Looks for a win from the paused position and shows its next step as text, a trail and a marked
 * cell. AskForHint starts hintProver; GetHintState polls it and, once it is done, turns its last
 * result into an answer, keeping a win in hintWin. HintText and DrawHint both go through
 * GetHintState and then read hintWin from the player's present cell, so the answer must be dropped
 * with ClearHint before the board moves on, as TogglePause and StepPaused do.
 */
#include <algorithm>

#include "app/core/services.h"
#include "app/play/play_screen.h"
#include "assets/assets.h"
#include "platform/graphics.h"
#include "rules/level.h"
#include "rules/player.h"
#include "view/board_view.h"
#include "view/graphics_state.h"
#include "platform/language.h"

using platform::Format;

// Starts from the options for the present position and clock, then sets the bounds. AskForHint and
// SearchHint both take them from here, so a change applies to both.
TProveOptions TPlayScreen::HintOptions(const platform::TClockState& clock) {
    TProveOptions options = ProveOptionsFromHere(clock.now, clock.frameRemainder);
    options.maxStates = HintStates;
    options.seconds = HintSeconds;
    options.memoryMB = 128;
    return options;
}

// The list holds exactly one search, which SearchHint relies on when it takes front(). With two
// commands of kind 1 and three of kind 4 in stock, the search gets 5.
std::vector<TProveSearch> TPlayScreen::HintSearches(const TLevel& level) {
    // One search with every command still in stock: the quickest win from here, however
    // many it lays.
    int stock = 0;
    for (int kind = 1; kind <= 11; ++kind) {
        stock += level.GetCommandStock(kind);
    }
    return {TProveSearch{stock, 0}};
}

// Returns the result straight to the caller and leaves the screen's own hint state untouched.
TProveResult TPlayScreen::SearchHint(const TLevel& level, const platform::TClockState& clock) {
    TLevelProver prover(level, HintOptions(clock));
    return prover.Run(HintSearches(level).front());
}

void TPlayScreen::AskForHint() {
    // The trail starts at the player's cell, so a hint needs a paused board and a player who has
    // neither died nor won.
    if (IsWatching() || ThePlayer().GetPaused() == 0 || ThePlayer().GetDead() != 0 ||
        ThePlayer().GetWon() != 0) {
        return;
    }
    hintAsked = true;
    hintState = THintState::Thinking;
    hintWin = TProveWin();
    hintProver.Start(*level, HintOptions(platform::SaveClock()), HintSearches(*level));
}

// hintAsked stays as it was; the search, its state and the stored win go.
void TPlayScreen::ClearHint() {
    hintProver.Reset();
    hintState = THintState::None;
    hintWin = TProveWin();
}

// Though const, this settles the state: the first call after the search ends leaves Thinking, so
// the results are read once. An empty result list counts as NotFound.
TPlayScreen::THintState TPlayScreen::GetHintState() const {
    if (hintState == THintState::Thinking && hintProver.IsDone()) {
        const std::vector<TProveResult> results = hintProver.GetResults();
        if (!results.empty() && results.back().won) {
            hintWin = results.back().win;
            hintState = THintState::Found;
        } else if (!results.empty() && results.back().exhausted &&
                   !results.back().horizonReached) {
            // Every position the player can reach from here was seen, and none wins.
            hintState = THintState::NoWayOut;
        } else {
            // The bound stopped the search: telling the player the level is lost would be a
            // guess, and often a wrong one on levels whose wins take long waits.
            hintState = THintState::NotFound;
        }
    }
    return hintState;
}

std::string TPlayScreen::HintText() const {
    switch (GetHintState()) {
        case THintState::None:
            return "";
        case THintState::Thinking:
            // The count is passed twice, first to choose the plural form and then to fill the
            // text.
            return Format(P_("HINT  thinking... %d positions tried",
                             "HINT  thinking... %d positions tried",
                             static_cast<long>(hintProver.GetProgress().states)),
                          hintProver.GetProgress().states);
        case THintState::NoWayOut:
            return Format(_("HINT  %s"), _(NoWayOutText));
        case THintState::NotFound:
            return Format(_("HINT  %s"), _(NotFoundText));
        case THintState::Found:
            break;
    }
    const TProveMove& first = hintWin.moves.front();
    if (first.action == TProveAction::Lay || first.action == TProveAction::PauseAndLay) {
        return _("HINT  lay the command shown on its cell, then Space");
    }
    // The trail shown ends at a lay when the win pauses for one soon enough.
    int x = ThePlayer().GetColumn(), y = ThePlayer().GetRow(), traced = 0;
    for (const TProveMove& m : hintWin.moves) {
        if (m.action == TProveAction::PauseAndLay || m.action == TProveAction::Lay) {
            return _("HINT  Space, follow the trail, then pause and lay the command shown");
        }
        // Waiting in place is no step. From (3,4), moves ending at (3,4), (4,4), (4,4) and (4,5)
        // make traced 2.
        if (m.playerColumn != x || m.playerRow != y) {
            x = m.playerColumn;
            y = m.playerRow;
            if (++traced >= HintTrailMoves) {
                break;
            }
        }
    }
    return _("HINT  Space, then follow the trail");
}

void TPlayScreen::DrawHint() {
    if (GetHintState() != THintState::Found || hintWin.moves.empty()) {
        return;
    }
    const TGraphicsState saved;
    const int cell = boardView.GetCellSize();
    auto screenX = [&](int column) { return boardView.MapToScreenX(*level, column * 48); };
    auto screenY = [&](int row) { return boardView.MapToScreenY(*level, row * 48); };
    // Both breaks in the loop below lead to EndDrawingLimit; the early return comes before the
    // limit is set.
    platform::LimitDrawing(48, 48, 672, 672);
    // The first lay of the win, and before it the player's moves from here: the next step.
    int x = ThePlayer().GetColumn(), y = ThePlayer().GetRow();
    int traced = 0;
    for (const TProveMove& m : hintWin.moves) {
        if (m.action == TProveAction::Lay || m.action == TProveAction::PauseAndLay) {
            const int sx = screenX(m.column), sy = screenY(m.row);
            if (auto image = services.assets.GetCommandImage()) {
                platform::SetAlpha(0.6);
                platform::DrawImage(*image, sx, sy, 0);
                // Frame 0 lies beneath the command's own frame. A command number outside the
                // image's frames leaves just frame 0.
                if (m.command >= 1 && m.command < image->GetFrameCount()) {
                    platform::DrawImage(*image, sx, sy, m.command);
                }
            }
            platform::SetAlpha(1);
            platform::SetColor(255, 220, 60);
            // Three outlines, each one pixel further in, make a thick border. With a cell of 48,
            // the last runs from sx + 2 to sx + 45.
            for (int i = 0; i < 3; ++i) {
                platform::DrawLine(sx + i, sy + i, sx + cell - 1 - i, sy + i);
                platform::DrawLine(sx + i, sy + cell - 1 - i, sx + cell - 1 - i, sy + cell - 1 - i);
                platform::DrawLine(sx + i, sy + i, sx + i, sy + cell - 1 - i);
                platform::DrawLine(sx + cell - 1 - i, sy + i, sx + cell - 1 - i, sy + cell - 1 - i);
            }
            break;
        }
        if (m.playerColumn == x && m.playerRow == y) {
            continue;
        }
        // Tested after the lay branch, so a lay right behind the last permitted step is still
        // drawn.
        if (traced >= HintTrailMoves) {
            break;
        }
        // A line from cell to cell and a dot where each move ends.
        platform::SetColor(255, 220, 60);
        const int x0 = screenX(x) + cell / 2, y0 = screenY(y) + cell / 2;
        const int x1 = screenX(m.playerColumn) + cell / 2, y1 = screenY(m.playerRow) + cell / 2;
        // Five parallel lines thicken the step: shifted in y when it is horizontal, otherwise in
        // x.
        for (int w = -2; w <= 2; ++w) {
            platform::DrawLine(x0 + (y0 == y1 ? 0 : w), y0 + (y0 == y1 ? w : 0),
                               x1 + (y0 == y1 ? 0 : w), y1 + (y0 == y1 ? w : 0));
        }
        platform::SetAlpha(0.85);
        platform::FillRect(x1 - 6, y1 - 6, 12, 12);
        platform::SetAlpha(1);
        // The next line starts where this one ended.
        x = m.playerColumn;
        y = m.playerRow;
        ++traced;
    }
    platform::EndDrawingLimit();
}
