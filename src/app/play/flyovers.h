#pragma once
// Clouds and the odd aircraft drifting over the board while a level runs. They are shown
// only over the frame and the board's outer ring, never over the cells inside it, which
// hold what the player must see; Options can turn them off altogether.
#include <cstdint>

#include "app/core/board_context.h"
#include "platform/graphics.h"
#include "platform/image.h"

class TLevel;

class TFlyovers {
  public:
    static constexpr int Slots = 3;

    // They drift over the board of the level each call is given (the one played).
    explicit TFlyovers(const TBoardContext& board) : board(board) {}

    void SpawnCloud(const TLevel& level, int i);
    void SpawnClouds(const TLevel& level);
    void SpawnCraft(const TLevel& level, int i);
    void SpawnCrafts(const TLevel& level);
    void Update(const TLevel& level);
    void Cull(const TLevel& level);
    void Draw(const TLevel& level);
    void SpawnBatch(const TLevel& level);
    // The pause sets the step clock back so the sprites do not jump on resume.
    void ResetTimer() { lastStep = 0; }
    // Off: what is in the air goes at once, and nothing new starts.
    void SetEnabled(bool on);
    bool IsEnabled() const { return enabled; }
    // The screen rectangle of the board's inner cells (all but the outer ring), where no
    // flyover is drawn: x, y, width, height, clipped to the screen.
    platform::TViewport HiddenRect(const TLevel& level) const;

    int GetAllGone() const { return allGone; }
    const platform::TImagePtr& GetImage(int i) const { return images[i]; }
    int GetHeading(int i) const { return headings[i]; }
    double GetX(int i) const { return x[i]; }
    double GetY(int i) const { return y[i]; }
    int GetSpeed(int i) const { return speeds[i]; }
    double GetAlphaOf(int i) const { return alphas[i]; }
    // How far a sprite is faded out because it lies over the player, the exit or a hint
    // marker: 1 drawn as placed, down to FadedOver while it covers one of them.
    double GetFadeOf(int i) const { return fades[i]; }
    static constexpr double FadedOver = 0.2;
    // Puts a sprite into a slot (tests and the spawn operations).
    void Place(int i, const platform::TImagePtr& image, int heading, double px, double py,
               int speed, double alpha);

  private:
    int BoardWidth(const TLevel& level) const;
    int BoardHeight(const TLevel& level) const;
    // True when the sprite's picture lies over a cell the player must be able to see.
    bool CoversWhatMatters(const TLevel& level, int i) const;

    TBoardContext board;
    int64_t lastStep = 0;
    bool enabled = true;
    int allGone = 1;
    platform::TImagePtr images[Slots];
    int headings[Slots] = {};
    double x[Slots] = {};
    double y[Slots] = {};
    int speeds[Slots] = {};
    double alphas[Slots] = {};
    double fades[Slots] = {1, 1, 1};
};
