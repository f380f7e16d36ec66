/*
 * Runs one transition or overlay at a time as a small state machine. A starting method resets the
 * shared state through Start and then stores its pictures and geometry; Update turns elapsed clock
 * time into a progress from 0 to 100, and Draw renders the current mode from that progress.
 * ZoomPath only refines a zoom already begun, so it has to follow Zoom. Once finished is 1, Update
 * stops advancing and Draw leaves the screen alone until another effect is started.
 */
#include "app/widgets/screen_effect.h"

#include "assets/assets.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "view/graphics_state.h"

// Must run before the caller stores its own values, because it clears them. A width and height of
// 0 tell Draw to set no clip, and lastStep 0 makes the next Update only note the time. The
// pictures and the still flag are left as they were.
void TScreenEffect::Start(int newMode) {
    mode = newMode;
    zoomPath = false;
    lastStep = 0;
    finished = 0;
    width = 0;
    height = 0;
}

void TScreenEffect::FadeIn(const platform::TImagePtr& newImage) {
    Start(FadeInMode);
    progress = 0;
    image = newImage;
}

void TScreenEffect::FadeOut(const platform::TImagePtr& newImage) {
    Start(FadeOutMode);
    // Counts down from 100, so that progress is the picture's opacity in percent for both fades.
    progress = 100;
    image = newImage;
}

void TScreenEffect::CrossFade(const platform::TImagePtr& first, const platform::TImagePtr& second,
                              int newX, int newY, double scale) {
    Start(CrossFadeMode);
    progress = 0;
    image = first;
    secondImage = second;
    x = newX;
    y = newY;
    drawScale = scale;
}

// This mode has no end of its own: Update does not advance it, so it runs until Finish is called
// or another effect starts. Progress is not set because nothing in this mode reads it.
void TScreenEffect::Flicker(const platform::TImagePtr& newImage, int newX, int newY,
                            double scale) {
    Start(FlickerMode);
    image = newImage;
    x = newX;
    y = newY;
    drawScale = scale;
}

void TScreenEffect::Zoom(const platform::TImagePtr& newImage, int newX, int newY, int newWidth,
                         int newHeight, double newStartScale, double newEndScale) {
    Start(ZoomMode);
    progress = 0;
    image = newImage;
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    startScale = newStartScale;
    endScale = newEndScale;
    zoomPath = false;
}

// Zoom clears the zoomPath flag, so calling this before Zoom would have no effect.
void TScreenEffect::ZoomPath(int fromX, int fromY, int toX, int toY) {
    zoomPath = true;
    zoomFromX = fromX;
    zoomFromY = fromY;
    zoomToX = toX;
    zoomToY = toY;
}

void TScreenEffect::Static(int newX, int newY, int newWidth, int newHeight) {
    Start(StaticMode);
    progress = 0;
    image = assets.GetStaticImage();
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
}

// Progress moves one point per stepInterval, so with 15 ms steps a run from 0 to 100 takes about a
// second and a half, whatever the frame rate.
void TScreenEffect::Update() {
    const int64_t now = platform::Millis();
    // Zero means that no time has been noted yet. The first call only sets the starting point, so
    // time spent before the effect began, or during a pause, is not counted.
    if (lastStep == 0) {
        lastStep = now;
        return;
    }
    if (finished == 1) {
        return;
    }
    if (now - lastStep <= stepInterval) {
        return;
    }
    // Whole steps only: 40 ms at an interval of 15 gives 2 units, and the remaining 10 ms are
    // dropped because lastStep moves to now.
    const int64_t units = (now - lastStep) / stepInterval;
    switch (mode) {
        case FadeInMode:
        case CrossFadeMode:
        case ZoomMode:
            progress += static_cast<double>(units);
            // The test is strict, so a progress of exactly 100 is still drawn; the effect finishes
            // on the step that would go past it.
            if (progress > 100) {
                progress = 100;
                Finish();
            }
            break;
        case FadeOutMode:
            progress -= static_cast<double>(units);
            if (progress < 0) {
                progress = 0;
                Finish();
            }
            break;
        // The static stays at full strength once it reaches 100 and does not finish by itself.
        case StaticMode:
            progress += static_cast<double>(units);
            if (progress > 100) {
                progress = 100;
            }
            break;
        default:
            break;
    }
    lastStep = now;
}

// Also the way to end the modes that Update never finishes, the flicker and the static.
void TScreenEffect::Finish() {
    finished = 1;
    lastStep = 0;
}

// Linear between the two scales: from 0.5 to 1.0 at progress 50 gives 0.75.
double TScreenEffect::CurrentZoomScale() const {
    return startScale + progress / 100.0 * (endScale - startScale);
}

void TScreenEffect::Draw() {
    if (finished == 1) {
        return;
    }
    // Taken before the viewport, blend, alpha and scale are changed below and handed back by
    // Restore at the end, so every drawing step has to stay between the two.
    const TGraphicsState saved;
    if (mode == ZoomMode && zoomPath) {
        // The clip opens from the whole screen (where the picture started) to the zoom's
        // rectangle, so nothing of the picture is cut off at once.
        const double t = progress / 100.0;
        // Halfway to a rectangle 512 wide, the clip is 1024 + (512 - 1024) * 0.5 = 768 wide.
        const auto lerp = [t](double a, double b) { return static_cast<int>(a + (b - a) * t); };
        platform::SetViewport(lerp(0, x), lerp(0, y), lerp(1024, width), lerp(768, height));
    } else if (width != 0 && height != 0) {
        // Fades, cross-fades and the flicker keep the zero size from Start and so skip this.
        platform::SetViewport(x, y, width, height);
    }
    switch (mode) {
        case FadeInMode:
        case FadeOutMode:
            // Without the clear, the previous frame would show through the partly transparent
            // picture.
            platform::ClearScreen();
            platform::SetBlend(platform::TBlend::Alpha);
            platform::SetAlpha(progress / 100.0);
            if (image) {
                platform::DrawImage(*image, 0, 0);
            }
            break;
        case CrossFadeMode:
            // The first picture stays opaque underneath while the second gains opacity over it, so
            // the background does not show through midway as it would if both were faded.
            platform::SetBlend(platform::TBlend::Solid);
            platform::SetColor(255, 255, 255);
            platform::SetScale(drawScale, drawScale);
            if (image) {
                platform::DrawImage(*image, x, y);
            }
            platform::SetBlend(platform::TBlend::Alpha);
            platform::SetAlpha(progress / 100.0);
            if (secondImage) {
                platform::DrawImage(*secondImage, x, y);
            }
            break;
        case FlickerMode: {
            platform::SetColor(255, 255, 255);
            platform::SetBlend(platform::TBlend::Alpha);
            platform::SetScale(drawScale, drawScale);
            const double alpha = platform::RandomReal(0.75, 0.95);
            platform::SetAlpha(still ? 0.9 : alpha);
            const double r1 = platform::RandomReal(-1, 1);
            const double r2 = platform::RandomReal(-1, 1);
            if (image) {
                platform::DrawImage(*image, x + (still ? 0 : r1), y + (still ? 0 : r2));
            }
            if (platform::RandomInt(1, 40) == 5 && image && !still) {
                // Now and then a scratch runs down the film.
                platform::SetColor(128, 128, 128);
                platform::SetBlend(platform::TBlend::Light);
                // The size on screen, not the file's, bounds the scratch: it starts at the top
                // edge within the shown width, leans at most 5 pixels sideways and ends in the
                // lowest 80 pixels.
                const double shownWidth = image->GetWidth() * drawScale;
                const double shownHeight = image->GetHeight() * drawScale;
                const int lx = static_cast<int>(platform::RandomReal(0, shownWidth));
                const double dx = platform::RandomReal(-5, 5);
                const double endY = platform::RandomReal(shownHeight - 80, shownHeight);
                platform::DrawLine(x + lx, y, x + lx + dx, y + endY);
            }
            break;
        }
        case ZoomMode: {
            platform::ClearScreen();
            const double s = CurrentZoomScale();
            platform::SetScale(s, s);
            double px = x;
            double py = y;
            if (zoomPath) {
                // The position moves in step with the scale: a zoom about one fixed point.
                const double t = progress / 100.0;
                px = zoomFromX + (zoomToX - zoomFromX) * t;
                py = zoomFromY + (zoomToY - zoomFromY) * t;
            }
            if (image) {
                platform::DrawImage(*image, px, py);
            }
            break;
        }
        case StaticMode: {
            const double ox = platform::RandomReal(0, 48);
            const double oy = platform::RandomReal(0, 48);
            // Shifting the origin by up to 48 pixels makes the noise jump while its clip stays
            // put; the still picture uses 24, the middle of that range.
            platform::SetOrigin(still ? -24 : -ox, still ? -24 : -oy);
            platform::SetAlpha(progress / 100.0);
            platform::SetBlend(platform::TBlend::Shade);
            if (image) {
                platform::DrawImage(*image, x, y);
            }
            // The shift is undone at once so that it does not carry over to later drawing.
            platform::SetOrigin(0, 0);
            break;
        }
        default:
            break;
    }
    saved.Restore();
}
