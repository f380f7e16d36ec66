#pragma once
// Colour and grey miniatures of every level. For now only their storage; making, loading
// and drawing them come with the selector work.
#include <vector>

#include "platform/image.h"

class TLevelPreviews {
  public:
    void GenerateAll() {}
    void LoadAll() {}
    platform::TImagePtr GetColourPreview() const { return nullptr; }
    platform::TImagePtr GetGreyPreview() const { return nullptr; }

  private:
    std::vector<platform::TImagePtr> colourPreviews;
    std::vector<platform::TImagePtr> greyPreviews;
};
