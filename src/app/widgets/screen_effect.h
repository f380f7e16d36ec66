#pragma once
// The one transition and overlay object: fades, cross-fade, the selector's film flicker,
// the level-start zoom and the death static.
#include <cstdint>

#include "platform/image.h"

class TAssets;

class TScreenEffect {
  public:
    // The death static's picture comes from `assets`.
    explicit TScreenEffect(const TAssets& assets) : assets(assets) {}

    enum Mode {
        None = 0,
        FadeInMode = 1,
        FadeOutMode = 2,
        CrossFadeMode = 4,
        FlickerMode = 5,
        ZoomMode = 6,
        StaticMode = 7
    };

    int IsFinished() const { return finished; }
    void FadeIn(const platform::TImagePtr& image);
    void FadeOut(const platform::TImagePtr& image);
    // The cross-fade and the flicker draw their pictures at the given scale (the selector
    // blows its small level pictures up to fill the film window).
    void CrossFade(const platform::TImagePtr& image, const platform::TImagePtr& second, int x,
                   int y, double scale = 1.0);
    void Flicker(const platform::TImagePtr& image, int x, int y, double scale = 1.0);
    void Zoom(const platform::TImagePtr& image, int x, int y, int width, int height,
              double startScale, double endScale);
    // After Zoom: the picture starts at (fromX, fromY) and travels to (toX, toY) as it grows,
    // and the clip opens from the whole screen down to the zoom's rectangle, so that the
    // zoom starts where the picture was shown.
    void ZoomPath(int fromX, int fromY, int toX, int toY);
    void Static(int x, int y, int width, int height);
    void Update();
    void Finish();
    void Draw();
    // Reduced motion: the film stops flickering and jumping and shows no scratches, and the
    // death static lies still. The random numbers are drawn all the same, so that nothing
    // else that draws on them moves with the choice.
    void SetStill(bool on) { still = on; }
    bool IsStill() const { return still; }
    // The pause sets the step clock back so the effect does not jump on resume.
    void ResetTimer() { lastStep = 0; }

    double GetProgress() const { return progress; }
    int GetMode() const { return mode; }
    // The zoom's current scale (for tests and the draw).
    double CurrentZoomScale() const;

  private:
    const TAssets& assets;
    void Start(int newMode);

    double progress = 0;
    int mode = None;
    platform::TImagePtr image;
    platform::TImagePtr secondImage;
    int64_t lastStep = 0;
    int64_t stepInterval = 15;
    int finished = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    double startScale = 0;
    double endScale = 0;
    double drawScale = 1;
    bool zoomPath = false;
    bool still = false;
    int zoomFromX = 0;
    int zoomFromY = 0;
    int zoomToX = 0;
    int zoomToY = 0;
};
