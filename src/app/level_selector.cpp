/*
 * Runs the level selection screen: it shows the current level's grey preview as flickering film,
 * moves between levels with the arrows, and starts play. While browsing, Draw feeds the preview to
 * the shared screen effect each frame and Click acts on the button under the mouse. Play, Resume
 * and Restart all go through Start, which leaves browsing and begins a cross-fade from grey to
 * colour. From then on clicks are ignored, and Draw waits for the fade to finish before handing
 * the colour preview to the level zoom. The level number, save points and completions are read
 * from the application's services on each call.
 */
#include "app/level_selector.h"

#include <algorithm>
#include <string>

#include "app/game_app.h"
#include "app/globals.h"
#include "app/screen_effect.h"
#include "app/side_panel.h"
#include "assets/assets.h"
#include "assets/bitmap_font.h"
#include "app/sound_player.h"
#include "app/level_previews.h"
#include "app/level_set.h"
#include "app/progress_store.h"
#include "platform/graphics.h"
#include "rules/level.h"

namespace {
// The two arrows sit at one height, either side of the film window.
constexpr int ArrowY = 573;
// The film window of the frame picture, and the margin kept inside it so that the film's
// jitter never touches the bezel.
constexpr int FilmX = 214;
constexpr int FilmY = 36;
constexpr int FilmWidth = 596;
constexpr int FilmHeight = 600;
constexpr int FilmMargin = 8;

// A missing picture gets the window's corner at scale 1, so callers can ask for a place before
// knowing whether there is a preview.
TLevelSelector::TPreviewPlace PlaceOf(const platform::TImagePtr& image) {
    return image ? TLevelSelector::PlacePreview(image->GetWidth(), image->GetHeight())
                 : TLevelSelector::TPreviewPlace{FilmX, FilmY, 1.0};
}
}  // namespace

// Fits a picture into the film window less its margins, keeping its proportions, and centres it. A
// 290 x 146 picture could grow 580 / 290 = 2 times across or 584 / 146 = 4 times down; the smaller
// wins, so it is shown at 580 x 292 with its corner at x = 214 + 8 = 222, y = 36 + 154 = 190.
TLevelSelector::TPreviewPlace TLevelSelector::PlacePreview(int width, int height) {
    TPreviewPlace place;
    // Keeps the divisions below from dividing by zero.
    if (width <= 0 || height <= 0) {
        place.x = FilmX;
        place.y = FilmY;
        return place;
    }
    const double room = 2.0 * FilmMargin;
    place.scale = std::min((FilmWidth - room) / width, (FilmHeight - room) / height);
    place.x = FilmX + static_cast<int>((FilmWidth - width * place.scale) / 2);
    place.y = FilmY + static_cast<int>((FilmHeight - height * place.scale) / 2);
    return place;
}

void TLevelSelector::SetUpPreviousButton(THotspot& button) {
    button.SetRect(38, ArrowY, 85, 60);
    button.SetImages(38, ArrowY, "data/graphics/previouslevelup.png",
                     "data/graphics/previousleveldown.png");
}

void TLevelSelector::SetUpNextButton(THotspot& button) {
    button.SetRect(902, ArrowY, 85, 60);
    button.SetImages(902, ArrowY, "data/graphics/nextlevelup.png",
                     "data/graphics/nextleveldown.png");
}

TLevelSelector::TLevelSelector() {
    SetUpPreviousButton(previousButton);
    SetUpNextButton(nextButton);
    playButton.SetRect(600, 673, 154, 58);
    playButton.SetImages(605, 673, "data/graphics/levelselectorplayup.png",
                         "data/graphics/levelselectorplaydown.png");
    menuButton.SetRect(292, 673, 154, 58);
    menuButton.SetImages(287, 673, "data/graphics/levelselectormenuup.png",
                         "data/graphics/levelselectormenudown.png");
    resumeButton.SetRect(446, 673, 154, 58);
    resumeButton.SetImages(446, 673, "data/graphics/levelselectorresumeup.png",
                           "data/graphics/levelselectorresumedown.png");
    // Shares the Play button's rectangle: whether the level has a save point decides which of the
    // two is drawn and clickable.
    restartButton.SetRect(600, 673, 154, 58);
    restartButton.SetImages(605, 673, "data/graphics/levelselectorrestartup.png",
                            "data/graphics/levelselectorrestartdown.png");
    backgroundImage =
        platform::LoadImage("data/graphics/levelSelectorBackground.png", platform::ImageDefault);
}

// The frame is drawn over the film, so it is loaded masked to let the film show through.
void TLevelSelector::LoadFrameImage(const std::string& path) {
    frameImage = platform::LoadImage(path, platform::ImageMasked);
}

void TLevelSelector::Draw() {
    TScreenEffect& effect = App->GetEffect();
    TLevelPreviews& previews = App->GetPreviews();
    const platform::TImagePtr grey = mode == Browsing ? previews.GetGreyPreview() : nullptr;
    if (mode == Browsing) {
        const TPreviewPlace place = PlaceOf(grey);
        effect.Flicker(grey, place.x, place.y, place.scale);
    } else if (effect.IsFinished() == 1) {
        const platform::TImagePtr colour = previews.GetColourPreview();
        const TPreviewPlace place = PlaceOf(colour);
        App->StartLevelZoom(colour, place.x, place.y, place.scale);
    }
    // The order of drawing matters: background, then film, then the frame that covers the film's
    // edges, then buttons and text.
    if (mode == Browsing && backgroundImage) {
        platform::DrawImage(*backgroundImage, 209, 31);
    }
    effect.Update();
    effect.Draw();
    if (mode != Browsing) {
        return;
    }
    if (frameImage) {
        platform::DrawImage(*frameImage, 0, 0);
    }
    DrawButtons();
    if (TBitmapFont* font = App->GetPanel().GetTickerFont()) {
        std::string name = CurrentLevel ? CurrentLevel->GetName() : std::string();
        for (char& c : name) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
        // Centres the name on x = 512 at 22 pixels a character: ten characters start at 512 - 110
        // = 402.
        const int length = static_cast<int>(name.size());
        font->DrawWaveText(name, static_cast<float>(512 - (length * 22) / 2), 740,
                           static_cast<float>(wavePhase), 45, 8, 0, 8);
    }
    // Advances once per browsing frame drawn, so the wave's speed follows the frame rate.
    wavePhase += 5;
    if (App->GetProgress().FindCompletion(App->LevelNumber())) {
        if (auto completed = Assets->GetCompletedImage()) {
            // Pinned like a stamp on the picture's top-right corner, inside the film window.
            const TPreviewPlace place = PlaceOf(grey);
            const int shownWidth = grey ? static_cast<int>(grey->GetWidth() * place.scale) : 0;
            // Centred on the picture's right edge unless that would pass the window's right side
            // at 810. With that edge at 802, a mark 60 wide would start at 772 and is pulled back
            // to 750.
            const int markX = std::min(place.x + shownWidth - completed->GetWidth() / 2,
                                       FilmX + FilmWidth - completed->GetWidth());
            const int markY = std::max(place.y - completed->GetHeight() / 2, FilmY);
            platform::DrawImage(*completed, markX, markY);
        }
    }
}

// The choice of buttons here must agree with VisibleButtons and Click. Level 1 is tested first, so
// it gets the next arrow even when it is also the last selectable level.
void TLevelSelector::DrawButtons() {
    const int level = App->LevelNumber();
    if (level == 1) {
        nextButton.Draw();
    } else if (level == App->SelectableLevels()) {
        previousButton.Draw();
    } else {
        previousButton.Draw();
        nextButton.Draw();
    }
    menuButton.Draw();
    if (!App->GetProgress().FindSavePoint(level)) {
        playButton.Draw();
    } else {
        resumeButton.Draw();
        restartButton.Draw();
    }
}

std::vector<THotspot*> TLevelSelector::VisibleButtons() {
    if (mode != Browsing) {
        return {};
    }
    const int level = App->LevelNumber();
    std::vector<THotspot*> buttons;
    if (level != 1) {
        buttons.push_back(&previousButton);
    }
    buttons.push_back(&menuButton);
    if (!App->GetProgress().FindSavePoint(level)) {
        buttons.push_back(&playButton);
    } else {
        buttons.push_back(&resumeButton);
        buttons.push_back(&restartButton);
    }
    if (level == 1 || level != App->SelectableLevels()) {
        buttons.push_back(&nextButton);
    }
    return buttons;
}

// Finds the target before moving, so a failed search leaves the current level alone. From level 3
// with 4 missing, +1 settles on 5 and steps twice. The delta must be +1 or -1; zero on a missing
// level would loop forever.
void TLevelSelector::StepToPresentLevel(int delta) {
    TLevelSet& set = App->GetLevelSet();
    int target = set.GetCurrent() + delta;
    // Numbers whose file is missing are passed over; with nothing beyond, nothing moves.
    while (target >= 1 && target <= set.GetCount() && !set.GetLevel(target)) {
        target += delta;
    }
    if (target < 1 || target > set.GetCount()) {
        return;
    }
    while (set.GetCurrent() != target) {
        set.Step(delta);
    }
}

// Play and Restart drop the save point and tell the next start to skip it; Resume does neither.
void TLevelSelector::Start(bool clearSavePoint, int skipSavePoint) {
    // A number with no level file behind it cannot be played.
    if (!App->GetLevelSet().GetLevel(App->LevelNumber())) {
        return;
    }
    App->GetPanel().TickerText().clear();
    App->GetSoundPlayer().StopProjector();
    // Blocks further clicks, so a start cannot be triggered twice during the fade.
    mode = Starting;
    if (clearSavePoint) {
        App->ClearSavePoint();
    }
    App->SetSkipSavePoint(skipSavePoint);
    TLevelPreviews& previews = App->GetPreviews();
    const platform::TImagePtr grey = previews.GetGreyPreview();
    const TPreviewPlace place = PlaceOf(grey);
    App->GetEffect().CrossFade(grey, previews.GetColourPreview(), place.x, place.y, place.scale);
}

void TLevelSelector::Click() {
    if (mode != Browsing) {
        return;
    }
    const int level = App->LevelNumber();
    if (level == 1) {
        if (nextButton.IsMouseOver()) {
            StepToPresentLevel(+1);
        }
    } else if (level == App->SelectableLevels()) {
        if (previousButton.IsMouseOver()) {
            StepToPresentLevel(-1);
        }
    } else {
        if (nextButton.IsMouseOver()) {
            StepToPresentLevel(+1);
        } else if (previousButton.IsMouseOver()) {
            StepToPresentLevel(-1);
        }
    }
    // Neighbouring rectangles share an edge column because hit tests include both edges: at x =
    // 446 Menu wins over Resume, and at 600 Resume wins over Restart, by the order tested here.
    if (menuButton.IsMouseOver()) {
        App->GetSoundPlayer().StopProjector();
        App->SetState(TGameApp::Menu);
        return;
    }
    // The button under the mouse is judged by the level now current.
    if (!App->GetProgress().FindSavePoint(App->LevelNumber())) {
        if (playButton.IsMouseOver()) {
            Start(true, 1);
        }
    } else if (resumeButton.IsMouseOver()) {
        Start(false, 0);
    } else if (restartButton.IsMouseOver()) {
        Start(true, 1);
    }
}
