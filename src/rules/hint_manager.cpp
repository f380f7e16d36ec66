/*
 * Reads hints as a count, then two coordinate bytes and a line of text each, and finds them by
 * cell.
 */
#include "rules/hint_manager.h"

const THint* THintManager::FindAt(int x, int y) const {
    for (const THint& h : hints) {
        if (h.GetX() == x && h.GetY() == y) {
            return &h;
        }
    }
    return nullptr;
}

// Adds to the hints already held; replacing them needs Clear first.
void THintManager::Load(platform::TBinaryReader& stream) {
    const int count = stream.ReadI32();
    for (int i = 0; i < count && !stream.AtEnd(); ++i) {
        THint hint;
        hint.SetX(stream.ReadByte());
        hint.SetY(stream.ReadByte());
        hint.SetText(stream.ReadLine());
        hints.push_back(std::move(hint));
    }
}
