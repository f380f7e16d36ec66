#pragma once
// The animated pictures the editor's last whole drawing showed: which code of which layer,
// the frame each was drawn in, and every place it was drawn. Their next frame is a change
// to show in those places, and only there.
#include <cstddef>
#include <vector>

#include "app/editor/editor_rect.h"

class TTileGraphics;

class TEditorAnimations {
  public:
    explicit TEditorAnimations(TTileGraphics& tiles) : tiles(tiles) {}

    // A whole drawing begins: what it draws is what shows from now on.
    void Clear();
    // An animated picture of size x size pixels drawn at a place: remembered there while a
    // whole drawing records.
    void Note(int sx, int sy, int size, int code, int layer);
    // Whether a picture in sight has gone on to its next frame since it was drawn.
    bool Stepped() const;
    // The places whose pictures stepped on, runs of them along a row joined into one.
    std::vector<TEditorRect> SteppedPlaces() const;
    // Drawing again in those places (as the whole drawing would) records nothing new...
    void SetRecording(bool on) { recording = on; }
    // ... and when it is done, the frames drawn are the frames shown.
    void MarkShown();

  private:
    struct TShown {
        int layer = 0, code = 0, frame = 0;
    };
    struct TPlace {
        size_t shown = 0;  // index into shown
        TEditorRect rect{0, 0, 0, 0};
    };
    int CurrentFrame(const TShown& s) const;

    TTileGraphics& tiles;
    std::vector<TShown> shown;
    std::vector<TPlace> places;
    bool recording = true;
};
