#include "app/screens/level_selector.h"

#include <algorithm>
#include <string>

#include "app/play/play_request.h"
#include "app/widgets/screen_effect.h"
#include "app/core/services.h"
#include "app/play/side_panel.h"
#include "assets/assets.h"
#include "assets/bitmap_font.h"
#include "app/widgets/sound_player.h"
#include "app/files/level_previews.h"
#include "app/files/level_records.h"
#include "app/files/level_set.h"
#include "app/files/progress_store.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "app/replays/replay_library.h"
#include "rules/level.h"
#include "platform/language.h"
#include "platform/utf8.h"

using platform::Format;

namespace {
// How often the replays offered are looked up again while the selector shows.
constexpr int64_t ReplayCheckMs = 1000;

// The watching buttons sit in the free strip left of the film, under its reel.
constexpr int WatchButtonWidth = 166;
constexpr int WatchButtonHeight = 48;
constexpr int WatchButtonX = 6;
constexpr int WatchButtonY = 262;
constexpr int WatchButtonGap = 14;
// The records sit under the watching buttons, clear of the note on an outdated best run.
constexpr int RecordsY = 440;
constexpr int RecordLineHeight = 18;
constexpr int FewestButtonHeight = 30;

// The two arrows sit at one height, either side of the film window.
constexpr int ArrowY = 573;
// The film window of the frame picture, and the margin kept inside it so that the film's
// jitter never touches the bezel.
constexpr int FilmX = 214;
constexpr int FilmY = 36;
constexpr int FilmWidth = 596;
constexpr int FilmHeight = 600;
constexpr int FilmMargin = 8;
// The previews are made to fit what the film shows.
static_assert(FilmWidth - 2 * FilmMargin == TLevelPreviews::MostWidth &&
              FilmHeight - 2 * FilmMargin == TLevelPreviews::MostHeight);
// The film's backdrop, just larger than the film window; with the picture flickering over
// it, it is the part of the screen that moves.
constexpr int BackgroundX = 209;
constexpr int BackgroundY = 31;
constexpr int BackgroundWidth = 606;
constexpr int BackgroundHeight = 610;
// The strip along the foot of the screen where the level's name waves (below the buttons).
constexpr int NameTop = 734;

TLevelSelector::TPreviewPlace PlaceOf(const platform::TImagePtr& image) {
    return image ? TLevelSelector::PlacePreview(image->GetWidth(), image->GetHeight())
                 : TLevelSelector::TPreviewPlace{FilmX, FilmY, 1.0};
}
}  // namespace

TLevelSelector::TPreviewPlace TLevelSelector::PlacePreview(int width, int height) {
    TPreviewPlace place;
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

int CountCompletedLevels(const TLevelSet& set, const TProgressStore& progress) {
    int done = 0;
    for (int level = 1; level <= set.GetCount(); ++level) {
        if (progress.FindCompletion(level)) {
            ++done;
        }
    }
    return done;
}

TLevelSelector::TLevelSelector(TServices& services, TPlayRequest& request)
    : services(services), request(request) {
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
    restartButton.SetRect(600, 673, 154, 58);
    restartButton.SetImages(605, 673, "data/graphics/levelselectorrestartup.png",
                            "data/graphics/levelselectorrestartdown.png");
    backgroundImage =
        platform::LoadImage("data/graphics/levelSelectorBackground.png", platform::ImageDefault);
    watchBestButton.SetRect(WatchButtonX, WatchButtonY, WatchButtonWidth, WatchButtonHeight);
    watchBestButton.SetImages(WatchButtonX, WatchButtonY, "data/graphics/watchbestup.png",
                              "data/graphics/watchbestdown.png");
    solutionButton.SetImages(WatchButtonX, WatchButtonY, "data/graphics/watchsolutionup.png",
                             "data/graphics/watchsolutiondown.png");
    PlaceSolutionButton();
}

void TLevelSelector::PlaceSolutionButton() {
    // Under the best run when there is one, else in its place under the caption.
    const int y = hasBestReplay ? WatchButtonY + WatchButtonHeight + WatchButtonGap : WatchButtonY;
    solutionButton.SetRect(WatchButtonX, y, WatchButtonWidth, WatchButtonHeight);
    solutionButton.SetImagePosition(WatchButtonX, y);
    // The run behind the record for fewest commands, under the records.
    watchFewestButton.SetRect(WatchButtonX, RecordsY + 4 * RecordLineHeight + 6, WatchButtonWidth,
                              FewestButtonHeight);
}

std::vector<std::string> TLevelSelector::RecordLines() const {
    const TRecordsShown& r = recordsShown;
    std::vector<std::string> lines;
    if (r.bestFrames <= 0 && r.fewestCommands < 0 && r.parFrames <= 0) {
        return lines;
    }
    const std::string time = r.bestFrames > 0 ? FramesAsTime(r.bestFrames) : std::string("-");
    const std::string commands =
        r.fewestCommands >= 0 ? std::to_string(r.fewestCommands) : std::string("-");
    lines.push_back(_("YOUR RECORDS  (par)"));
    lines.push_back(r.parFrames > 0 ? Format(_("Time: %1$s  (%2$s)"), time, FramesAsTime(r.parFrames))
                                    : Format(_("Time: %s"), time));
    lines.push_back(r.parCommands >= 0 ? Format(_("Commands: %1$s  (%2$d)"), commands, r.parCommands)
                    // Only watching tells it where nothing counts it; where a count was
                    // tried, the solution does not reach the exit, and watching it will not.
                    : r.parFrames > 0 && !parCounter ? Format(_("Commands: %s  (watch it)"), commands)
                                       : Format(_("Commands: %s"), commands));
    return lines;
}

void TLevelSelector::DrawRecords() {
    const std::vector<std::string> lines = RecordLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        platform::DrawText(WatchButtonX + 4, RecordsY + static_cast<int>(i) * RecordLineHeight,
                           lines[i]);
    }
    if (hasFewestReplay) {
        const THotspot& b = watchFewestButton;
        const bool lit = b.IsMouseOver() != 0;
        platform::SetColor(lit ? 90 : 40, lit ? 110 : 60, lit ? 170 : 120);
        platform::FillRect(b.GetX(), b.GetY(), b.GetWidth(), b.GetHeight());
        platform::ResetGraphicsState();
        platform::DrawText(b.GetX() + 10, b.GetY() + 9, _("Watch: fewest commands"));
        if (b.IsFocused()) {
            THotspot::DrawFocusRing(b.GetX(), b.GetY(), b.GetWidth(), b.GetHeight());
            platform::ResetGraphicsState();
        }
    }
}

void TLevelSelector::CheckReplays() {
    const int level = services.levelSet.GetCurrent();
    const bool newLevel = replaysCheckedFor != level;
    replaysCheckedFor = level;
    // Files can appear while the selector shows (a win just kept), so look again now and then.
    replaysCheckedAt = platform::Millis();
    const uint64_t hash = replay_library::HashLevelFile(services.levelSet.GetLevelPath(level));
    const TReplayReadResult best =
        replay_library::Load(replay_library::PlayerReplayPath(services.levelSet.GetPlace(), level, replay_library::TWhich::Best));
    hasBestReplay = replay_library::Fits(best, level, hash);
    // A run kept on an earlier version of the level (changed since by an update of the
    // game, or by its designer) cannot be played on this one: say so instead of leaving
    // the player to wonder where it went.
    bestReplayOutdated = !hasBestReplay && best.IsOk() && best.replay.levelNumber == level &&
                         best.replay.levelHash != hash;
    const TReplayReadResult solution =
        replay_library::Load(replay_library::SolutionPath(services.levelSet.GetPlace(), level));
    hasSolution = replay_library::Fits(solution, level, hash);
    hasFewestReplay = replay_library::Fits(
        replay_library::Load(replay_library::PlayerReplayPath(services.levelSet.GetPlace(), level,
                                                              replay_library::TWhich::Fewest)),
        level, hash);
    const TLevelRecords records =
        replay_library::ReadRecords(services.levelSet.GetPlace(), services.levelSet.GetCount());
    recordsShown = TRecordsShown();
    if (const std::optional<TLevelRecord> record = records.Find(level)) {
        recordsShown.bestFrames = record->frames;
        recordsShown.fewestCommands = record->commands;
        recordsShown.parCommands = hasSolution ? record->parCommands : -1;
    }
    // The par counted beside the solution (by the build, the pack's installing or the
    // editor), or counted now for a pack an earlier build installed: once a visit of the
    // level, not at every look, since a solution that does not win is counted in vain. A
    // solution watched to its win told it in the records before.
    if (hasSolution) {
        const int par = replay_library::ParOf(services.levelSet.GetPlace(), level,
                                              newLevel ? parCounter : nullptr);
        if (par >= 0) {
            recordsShown.parCommands = par;
        }
    }
    recordsShown.parFrames = hasSolution ? static_cast<int>(solution.replay.frames.size()) : 0;
    PlaceSolutionButton();
}

void TLevelSelector::RefreshReplays() {
    const int64_t now = platform::Millis();
    if (replaysCheckedFor != services.levelSet.GetCurrent() || now - replaysCheckedAt >= ReplayCheckMs ||
        now < replaysCheckedAt) {
        CheckReplays();
    }
}

bool TLevelSelector::Watch(const std::string& path) {
    const int level = services.levelSet.GetCurrent();
    const TReplayReadResult read = replay_library::Load(path);
    if (!replay_library::Fits(read, level,
                              replay_library::HashLevelFile(services.levelSet.GetLevelPath(level)))) {
        // Gone or spoilt since it was offered: offer no more than there is.
        CheckReplays();
        return false;
    }
    request.watch = read.replay;
    Start(false, 1);
    return true;
}

void TLevelSelector::LetGoOfPictures() const {
    for (const platform::TImagePtr& image : {frameImage, backgroundImage}) {
        if (image) {
            image->LetGo();
        }
    }
}

void TLevelSelector::LoadFrameImage(const std::string& path) {
    frameImage = platform::LoadImage(path, platform::ImageMasked);
}

void TLevelSelector::DrawFilm() {
    TScreenEffect& effect = services.effect;
    // The film flickers in colour: the grey picture hid what the level holds.
    const platform::TImagePtr colour = services.previews.GetColourPreview();
    const TPreviewPlace place = PlaceOf(colour);
    effect.Flicker(colour, place.x, place.y, place.scale);
    if (backgroundImage) {
        platform::DrawImage(*backgroundImage, BackgroundX, BackgroundY);
    }
    effect.Update();
    effect.Draw();
}

void TLevelSelector::DrawName() {
    if (TBitmapFont* font = services.panel.GetTickerFont()) {
        std::string name = services.levelSet.ShownText(services.levelSet.GetCurrentLevel().GetName());
        for (char& c : name) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
        const int length = static_cast<int>(platform::CharacterCount(name));
        font->DrawWaveText(name, static_cast<float>(512 - (length * 22) / 2), 740,
                           static_cast<float>(wavePhase), 45, 8, 0, 8);
    }
    AdvanceWave();
}

void TLevelSelector::DrawCompletedMark() {
    if (!services.progress.FindCompletion(services.levelSet.GetCurrent())) {
        return;
    }
    if (auto completed = services.assets.GetCompletedImage()) {
        // Pinned like a stamp on the picture's top-right corner, inside the film window.
        const platform::TImagePtr colour = services.previews.GetColourPreview();
        const TPreviewPlace place = PlaceOf(colour);
        const int shownWidth = colour ? static_cast<int>(colour->GetWidth() * place.scale) : 0;
        const int markX = std::min(place.x + shownWidth - completed->GetWidth() / 2,
                                   FilmX + FilmWidth - completed->GetWidth());
        const int markY = std::max(place.y - completed->GetHeight() / 2, FilmY);
        platform::DrawImage(*completed, markX, markY);
        if (ShowsHintMark()) {
            // A small yellow tab under the stamp.
            const int width = platform::TextWidth(_(HintMarkText)) + 12;
            const int tabX = std::min(markX + completed->GetWidth() - width,
                                      FilmX + FilmWidth - width);
            const int tabY = markY + completed->GetHeight() + 2;
            platform::SetColor(60, 50, 10);
            platform::FillRect(tabX, tabY, width, 16);
            platform::SetColor(255, 220, 60);
            platform::DrawText(tabX + 6, tabY + 3, _(HintMarkText));
            platform::SetColor(255, 255, 255);
        }
    }
}

bool TLevelSelector::ShowsHintMark() const {
    const int current = services.levelSet.GetCurrent();
    return services.progress.FindCompletion(current) && services.progress.IsWonWithHint(current);
}

void TLevelSelector::Draw() {
    TScreenEffect& effect = services.effect;
    if (mode != Browsing) {
        // Once the film has steadied the selector's screen gives way to the zoom, whose
        // first drawing steps the effect on as this one did.
        effect.Update();
        effect.Draw();
        return;
    }
    DrawFilm();
    if (frameImage) {
        platform::DrawImage(*frameImage, 0, 0);
    }
    DrawButtons();
    DrawName();
    if (TBitmapFont* font = services.panel.GetMessageFont()) {
        // Where the player stands in the set: this level's number, and how many are done.
        font->DrawText(services.levelSet.GetCount() < 1
                           ? _("This level set holds no levels")
                           : Format(_("Level %1$d of %2$d   -   %3$d completed"),
                                    services.levelSet.GetCurrent(), services.levelSet.GetCount(),
                                    CountCompletedLevels(services.levelSet, services.progress)),
                       512, 8, 1, 0);
    }
    DrawCompletedMark();
    // The editor is a key away: say so where the player browses.
    platform::DrawText(12, 700, _("E: edit a copy"));
    platform::DrawText(12, 714, _("of this level"));
    RefreshReplays();
    if (hasBestReplay || hasSolution) {
        if (TBitmapFont* font = services.panel.GetMessageFont()) {
            font->DrawText(_("WATCH"), WatchButtonX + WatchButtonWidth / 2, WatchButtonY - 26, 1,
                           0);
        }
    }
    if (hasBestReplay) {
        watchBestButton.Draw();
    } else if (bestReplayOutdated) {
        // Said instead of a button: the run would not play on the level as it is now.
        const int y = WatchButtonY + 2 * (WatchButtonHeight + WatchButtonGap);
        for (size_t line = 0; line < OutdatedRunLines.size(); ++line) {
            platform::DrawText(WatchButtonX, y + 14 * static_cast<int>(line),
                               _(OutdatedRunLines[line]));
        }
    }
    if (hasSolution) {
        solutionButton.Draw();
    }
    DrawRecords();
}

std::vector<TLevelSelector::TArea> TLevelSelector::MovingAreas() {
    return {TArea{BackgroundX, BackgroundY, BackgroundWidth, BackgroundHeight},
            TArea{0, NameTop, platform::ScreenWidth, platform::ScreenHeight - NameTop}};
}

TLevelSelector::TArea TLevelSelector::FilmSeeThrough() {
    return TArea{FilmX + FilmMargin, FilmY + FilmMargin, FilmWidth - 2 * FilmMargin,
                 FilmHeight - 2 * FilmMargin};
}

void TLevelSelector::DrawMoving(const std::function<void()>& over) {
    if (mode != Browsing) {
        Draw();
        over();
        return;
    }
    // The rest of the screen is as the last whole drawing left it in the back buffer; each
    // moving part is drawn again within its own area, the frame picture's part over it.
    const platform::TViewport whole = platform::GetViewport();
    const std::vector<TArea> areas = MovingAreas();
    const TArea& film = areas[0];
    const TArea& name = areas[1];
    platform::SetViewport(film.x, film.y, film.width, film.height);
    // An opaque backdrop covers its whole area: nothing to clear under it.
    if (!backgroundImage || !backgroundImage->IsOpaque()) {
        platform::ClearViewport();
    }
    DrawFilm();
    if (frameImage) {
        // Inside its film window the frame picture is see-through: only the rim around it
        // is drawn, as four bands.
        const TArea inner = FilmSeeThrough();
        const int right = inner.x + inner.width;
        const int bottom = inner.y + inner.height;
        const TArea bands[] = {
            {film.x, film.y, film.width, inner.y - film.y},
            {film.x, bottom, film.width, film.y + film.height - bottom},
            {film.x, inner.y, inner.x - film.x, inner.height},
            {right, inner.y, film.x + film.width - right, inner.height},
        };
        for (const TArea& band : bands) {
            platform::DrawImageRect(*frameImage, band.x, band.y, band.x, band.y, band.width,
                                    band.height);
        }
    }
    DrawCompletedMark();
    over();
    platform::SetViewport(name.x, name.y, name.width, name.height);
    platform::ClearViewport();
    if (frameImage) {
        platform::DrawImageRect(*frameImage, name.x, name.y, name.x, name.y, name.width,
                                name.height);
    }
    DrawName();
    over();
    platform::SetViewport(whole.x, whole.y, whole.width, whole.height);
    // A replay that turned up (or went) shows at the next whole drawing, which its change
    // brings about (the application watches HasBestReplay and HasSolution).
    RefreshReplays();
}

void TLevelSelector::AdvanceWave() {
    // Five degrees a frame of 30 Hz, counted from the clock: the selector left alone is drawn
    // less often, and its name's wave must travel no slower for that. Rounding to whole frames
    // keeps the steps at exactly five while every frame is drawn.
    const int64_t now = platform::Millis();
    if (waveStart == 0 || now < waveStart) {
        waveStart = now;
    }
    const int64_t frames = ((now - waveStart) * 30 + 500) / 1000 + 1;
    wavePhase = static_cast<int>(frames * 5 % 360);
}

void TLevelSelector::DrawButtons() {
    const int level = services.levelSet.GetCurrent();
    if (services.levelSet.GetCount() < 1) {
        // An empty set: nothing to step to or to play, only the way back.
        menuButton.Draw();
        return;
    }
    if (level == 1) {
        nextButton.Draw();
    } else if (level == services.levelSet.GetCount()) {
        previousButton.Draw();
    } else {
        previousButton.Draw();
        nextButton.Draw();
    }
    menuButton.Draw();
    if (!services.progress.FindSavePoint(level)) {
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
    const int level = services.levelSet.GetCurrent();
    if (services.levelSet.GetCount() < 1) {
        return {&menuButton};
    }
    std::vector<THotspot*> buttons;
    if (level != 1) {
        buttons.push_back(&previousButton);
    }
    RefreshReplays();
    if (hasBestReplay) {
        buttons.push_back(&watchBestButton);
    }
    if (hasSolution) {
        buttons.push_back(&solutionButton);
    }
    if (hasFewestReplay) {
        buttons.push_back(&watchFewestButton);
    }
    buttons.push_back(&menuButton);
    if (!services.progress.FindSavePoint(level)) {
        buttons.push_back(&playButton);
    } else {
        buttons.push_back(&resumeButton);
        buttons.push_back(&restartButton);
    }
    if (level == 1 || level != services.levelSet.GetCount()) {
        buttons.push_back(&nextButton);
    }
    return buttons;
}

void TLevelSelector::StepToPresentLevel(int delta) {
    TLevelSet& set = services.levelSet;
    int target = set.GetCurrent() + delta;
    // Numbers whose file is missing are passed over; with nothing beyond, nothing moves.
    while (target >= 1 && target <= set.GetCount() && !set.GetLevel(target)) {
        target += delta;
    }
    if (target < 1 || target > set.GetCount()) {
        return;
    }
    set.Step(target - set.GetCurrent());
}

void TLevelSelector::GoToLevel(int number, int direction) {
    TLevelSet& set = services.levelSet;
    const int count = set.GetCount();
    if (count < 1) {
        return;
    }
    number = std::clamp(number, 1, count);
    for (const int way : {direction, -direction}) {
        for (int target = number; target >= 1 && target <= count; target += way) {
            if (set.GetLevel(target)) {
                set.Step(target - set.GetCurrent());
                return;
            }
        }
    }
}

void TLevelSelector::GoToFirstUnfinished() {
    TLevelSet& set = services.levelSet;
    for (int number = 1; number <= set.GetCount(); ++number) {
        if (set.GetLevel(number) && !services.progress.FindCompletion(number)) {
            GoToLevel(number, +1);
            return;
        }
    }
    GoToLevel(1, +1);
}

void TLevelSelector::BrowseKeys() {
    using namespace platform;
    // Every key is read each frame, so that none is left over for a later one.
    const int back = KeyHit(KeyLeftArrow) + KeyHit(KeyWheelUp);
    const int on = KeyHit(KeyRightArrow) + KeyHit(KeyWheelDown);
    const int pageBack = KeyHit(KeyPageUp);
    const int pageOn = KeyHit(KeyPageDown);
    const bool first = KeyHit(KeyHome) > 0;
    const bool last = KeyHit(KeyEnd) > 0;
    int digit = -1;
    for (int d = 0; d <= 9; ++d) {
        if (KeyHit('0' + d) > 0) {
            digit = d;
        }
    }
    if (mode != Browsing) {
        return;
    }
    const int count = services.levelSet.GetCount();
    const int current = services.levelSet.GetCurrent();
    if (first) {
        GoToLevel(1, +1);
    } else if (last) {
        GoToLevel(count, -1);
    } else if (pageBack != pageOn) {
        const int delta = (pageOn - pageBack) * PageLevels;
        GoToLevel(current + delta, delta > 0 ? +1 : -1);
    } else {
        for (int n = 0; n < back; ++n) {
            StepToPresentLevel(-1);
        }
        for (int n = 0; n < on; ++n) {
            StepToPresentLevel(+1);
        }
    }
    if (digit >= 0) {
        const int64_t now = Millis();
        const bool goesOn = typedNumber > 0 && now >= typedAt && now - typedAt < TypedNumberMs;
        // "4" then "1" is level 41; a digit that would pass the set's end starts anew.
        int number = goesOn ? typedNumber * 10 + digit : digit;
        if (number > count) {
            number = digit;
        }
        typedNumber = number;
        typedAt = now;
        if (number >= 1) {
            GoToLevel(number, +1);
        }
    }
}

void TLevelSelector::Start(bool clearSavePoint, int skipSavePoint) {
    // A number with no level file behind it cannot be played.
    if (!services.levelSet.GetLevel(services.levelSet.GetCurrent())) {
        return;
    }
    services.panel.TickerText().clear();
    services.sound.StopProjector();
    mode = Starting;
    if (clearSavePoint) {
        services.progress.RemoveSavePoint(services.levelSet.GetCurrent());
    }
    request.skipSavePoint = skipSavePoint;
    TLevelPreviews& previews = services.previews;
    const platform::TImagePtr colour = previews.GetColourPreview();
    const TPreviewPlace place = PlaceOf(colour);
    // The film steadies (the flicker stops) before the zoom into the level.
    services.effect.CrossFade(colour, colour, place.x, place.y, place.scale);
}

bool TLevelSelector::IsZoomDue() const {
    return mode == Starting && services.effect.IsFinished() == 1;
}

platform::TImagePtr TLevelSelector::GetZoomImage(int& x, int& y, double& scale) const {
    const platform::TImagePtr colour = services.previews.GetColourPreview();
    const TPreviewPlace place = PlaceOf(colour);
    x = place.x;
    y = place.y;
    scale = place.scale;
    return colour;
}

bool TLevelSelector::Click() {
    if (mode != Browsing) {
        return false;
    }
    const int level = services.levelSet.GetCurrent();
    if (level == 1) {
        if (nextButton.IsMouseOver()) {
            StepToPresentLevel(+1);
        }
    } else if (level == services.levelSet.GetCount()) {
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
    if (menuButton.IsMouseOver()) {
        services.sound.StopProjector();
        return true;
    }
    if (replaysCheckedFor != services.levelSet.GetCurrent()) {
        CheckReplays();
    }
    if (hasBestReplay && watchBestButton.IsMouseOver() &&
        Watch(replay_library::PlayerReplayPath(services.levelSet.GetPlace(), services.levelSet.GetCurrent(), replay_library::TWhich::Best))) {
        return false;
    }
    if (hasFewestReplay && watchFewestButton.IsMouseOver() &&
        Watch(replay_library::PlayerReplayPath(services.levelSet.GetPlace(),
                                               services.levelSet.GetCurrent(),
                                               replay_library::TWhich::Fewest))) {
        return false;
    }
    if (hasSolution && solutionButton.IsMouseOver() &&
        Watch(replay_library::SolutionPath(services.levelSet.GetPlace(), services.levelSet.GetCurrent()))) {
        return false;
    }
    // The button under the mouse is judged by the level now current.
    if (!services.progress.FindSavePoint(services.levelSet.GetCurrent())) {
        if (playButton.IsMouseOver()) {
            Start(true, 1);
        }
    } else if (resumeButton.IsMouseOver()) {
        Start(false, 0);
    } else if (restartButton.IsMouseOver()) {
        Start(true, 1);
    }
    return false;
}
