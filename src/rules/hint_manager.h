#pragma once
// The level's hint texts by cell, in file order.
#include <vector>

#include "rules/hint.h"
#include "platform/files.h"

class THintManager {
  public:
    void Clear() { hints.clear(); }
    // The first hint for the cell, or nullptr.
    const THint* FindAt(int x, int y) const;
    void Load(platform::TBinaryReader& stream);
    const std::vector<THint>& GetList() const { return hints; }

    template <class W>
    void WriteState(W& out) const {
        out(static_cast<int32_t>(hints.size()));
        for (const THint& h : hints) {
            out(h.GetX(), h.GetY(), h.GetText());
        }
    }

  private:
    std::vector<THint> hints;
};
