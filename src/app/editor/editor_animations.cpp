/*
 * Remembers which animated pictures are on the screen and in which frame, so that a step redraws
 * only their places. Note fills two lists, one of distinct pictures and one of places; the queries
 * compare stored frames with current ones, and MarkShown comes last, since it makes the two equal.
 */
#include "app/editor/editor_animations.h"

#include <algorithm>
#include <tuple>

#include "view/tile_graphics.h"

// Both lists go together, because each place holds an index into shown.
void TEditorAnimations::Clear() {
    shown.clear();
    places.clear();
}

void TEditorAnimations::Note(int sx, int sy, int size, int code, int layer) {
    if (recording) {
        const auto same = [&](const TShown& a) { return a.layer == layer && a.code == code; };
        auto it = std::find_if(shown.begin(), shown.end(), same);
        if (it == shown.end()) {
            shown.push_back({layer, code, 0});
            // push_back may move the vector's storage, so the iterator is taken anew.
            it = shown.end() - 1;
            it->frame = CurrentFrame(*it);
        }
        places.push_back(
            {static_cast<size_t>(it - shown.begin()), TEditorRect{sx, sy, size, size}});
    }
}

bool TEditorAnimations::Stepped() const {
    return std::any_of(shown.begin(), shown.end(),
                       [&](const TShown& a) { return CurrentFrame(a) != a.frame; });
}

std::vector<TEditorRect> TEditorAnimations::SteppedPlaces() const {
    std::vector<TEditorRect> stepped;
    for (const TPlace& p : places) {
        if (CurrentFrame(shown[p.shown]) != shown[p.shown].frame) {
            stepped.push_back(p.rect);
        }
    }
    // A pass draws everything clipped to its place: runs of cells along a row go in one.
    std::sort(stepped.begin(), stepped.end(), [](const TEditorRect& a, const TEditorRect& b) {
        return std::tie(a.y, a.h, a.x, a.w) < std::tie(b.y, b.h, b.x, b.w);
    });
    std::vector<TEditorRect> runs;
    for (const TEditorRect& r : stepped) {
        TEditorRect* last = runs.empty() ? nullptr : &runs.back();
        // Neighbours meet here thanks to the sort: 48-pixel cells at x 0 and 48 become one run of
        // width 96.
        if (last && last->y == r.y && last->h == r.h && r.x <= last->x + last->w) {
            last->w = std::max(last->w, r.x + r.w - last->x);
        } else {
            runs.push_back(r);
        }
    }
    return runs;
}

void TEditorAnimations::MarkShown() {
    for (TShown& a : shown) {
        a.frame = CurrentFrame(a);
    }
}

int TEditorAnimations::CurrentFrame(const TShown& s) const {
    const TAnimatedTileSet* set = tiles.GetAnimatedTileSet(s.layer);
    // Without an animated set the frame stays 0 and never counts as stepped.
    return set ? set->GetCurrentFrame(s.code) : 0;
}
