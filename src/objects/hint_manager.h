#pragma once
// The level's hint texts by cell, in file order.
#include <vector>

#include "objects/hint.h"
#include "platform/files.h"

class THintManager {
  public:
    void Clear() { hints.clear(); }
    // The first hint for the cell, or nullptr.
    const THint* FindAt(int x, int y) const;
    void Load(platform::TBinaryReader& stream);
    const std::vector<THint>& GetList() const { return hints; }

  private:
    std::vector<THint> hints;
};
