#pragma once
// The animated pictures of one map layer (codes 129 and up): every code has its own run of
// frames in one strip and its own frame duration, read from a small text description. All
// cells showing a code share one frame counter, so they move in step.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image.h"

namespace platform {
class TBinaryReader;
}

class TAnimatedTileSet {
  public:
    int GetCount() const { return static_cast<int>(frames.size()); }
    // Resizes the per-code tables; new codes have one frame and start unstarted.
    void SetCount(int count);
    // Reads the description (stopping the game with a message naming the file and line if
    // it is missing or malformed), then cuts the strip for all the frames it lists.
    void Load(const std::string& imagePath, const std::string& descriptionPath);
    // Reads a description only (the strip is left alone); messages name descriptionPath.
    void ReadDescription(platform::TBinaryReader& in, const std::string& descriptionPath);
    // More 48 x 48 frames than any strip picture the platform decodes can hold.
    static constexpr int MaxStripFrames = 30000;
    // Codes 129.. use entries 0..; a code of 1..128 uses the same entry as code + 128. A code
    // the description does not list draws nothing.
    void Draw(double x, double y, int code) const;
    void Update();
    int NextFrame(int i) const;

    // 0 for a code the description does not list.
    int GetFrameCount(int code) const;
    int64_t GetFrameDuration(int code) const;
    int GetFirstFrame(int code) const;
    int GetCurrentFrame(int code) const;
    const platform::TImagePtr& GetImage() const { return image; }

  private:
    // The entry of a code, or -1 when there is none.
    int EntryOf(int code) const;

    platform::TImagePtr image;
    std::vector<int> frames;
    std::vector<int64_t> durations;
    std::vector<int> current;
    std::vector<int64_t> last;
    // firsts[i]: the strip frame where entry i's run begins.
    std::vector<int> firsts;
};
