/*
 * Shows the level sets in pages of five rows with details of one set beside them, opens the chosen
 * set in the level selector, and removes installed packs. Read fills the list and the vectors that
 * run parallel to it, then Page builds the row hotspots that Update, Click and Draw all map back
 * to a set as first plus the row's number. Keyboard presses go through the same Click as the
 * mouse. While removing holds an index, Update serves only the question. Pictures and first levels
 * are loaded by drawing, the first time a set's details are shown.
 */
#include "app/screens/set_chooser_screen.h"

#include <algorithm>

#include "app/core/screen_maker.h"
#include "app/core/services.h"
#include "app/files/level_previews.h"
#include "app/files/level_set.h"
#include "app/files/progress_store.h"
#include "app/play/side_panel.h"
#include "app/screens/level_selector.h"
#include "app/widgets/pointer.h"
#include "app/widgets/sound_player.h"
#include "assets/assets.h"
#include "assets/bitmap_font.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "rules/tile_map.h"
#include "view/board_view.h"
#include "platform/language.h"

using platform::Format;

namespace {
constexpr int RowX = 40;
constexpr int RowY = 104;
constexpr int RowWidth = 520;
constexpr int RowHeight = 84;
// Row tops are 84 + 8 = 92 apart, so the five rows of a page start at 104, 196, 288, 380 and 472,
// and the last one ends at 556.
constexpr int RowGap = 8;
// The shown set's picture and words, right of the list.
constexpr int DetailX = 590;
constexpr int DetailY = 104;
constexpr int PictureWidth = 400;
constexpr int PictureHeight = 300;
// Under the shown pack's details: its Remove button and the keys that do the same.
constexpr int RemoveY = 588;
constexpr int RemoveWidth = 190;
constexpr int RemoveHeight = 30;
// The question asked before a pack is removed, over the middle of the screen.
constexpr int QuestionX = 192;
constexpr int QuestionY = 280;
constexpr int QuestionWidth = 640;
constexpr int QuestionHeight = 200;
constexpr int AnswerWidth = 180;
constexpr int AnswerHeight = 40;
// The keys that ask: Delete, and R, which a gamepad's Y gives.
constexpr int KeyDelete = 46;

// A filled rectangle; the colour is the drawing's tint too, so the state goes back after.
void Fill(int r, int g, int b, int x, int y, int width, int height) {
    platform::SetColor(r, g, b);
    platform::FillRect(x, y, width, height);
    platform::ResetGraphicsState();
}

// The count goes in twice: once to choose between singular and plural, once to fill in the number,
// giving "1 level" or "3 levels".
std::string LevelsText(int count) {
    return Format(P_("%d level", "%d levels", count), count);
}
}  // namespace

TSetChooserScreen::TSetChooserScreen(TServices& services, TLevelSelector& selector,
                                     TScreenMaker& maker)
    : services(services), selector(selector), maker(maker) {
    backButton.SetRect(435, 673, 154, 58);
    backButton.SetImages(430, 673, "data/graphics/levelselectormenuup.png",
                         "data/graphics/levelselectormenudown.png");
    TLevelSelector::SetUpPreviousButton(previousButton);
    TLevelSelector::SetUpNextButton(nextButton);
    // This button and the question's two answers get a rectangle but no images: they serve for hit
    // tests, and the screen paints them itself with Fill.
    removeButton.SetRect(DetailX, RemoveY, RemoveWidth, RemoveHeight);
    const int answersY = QuestionY + QuestionHeight - AnswerHeight - 20;
    // The two answers stand 20 either side of the question's middle at 192 + 320 = 512: Remove
    // runs from 312 to 492, Keep from 532 to 712, both at y 280 + 200 - 40 - 20 = 420.
    removeYesButton.SetRect(QuestionX + QuestionWidth / 2 - AnswerWidth - 20, answersY,
                            AnswerWidth, AnswerHeight);
    removeNoButton.SetRect(QuestionX + QuestionWidth / 2 + 20, answersY, AnswerWidth,
                           AnswerHeight);
    // Read here as well as in Enter, so that the sets and rows can be asked for before the screen
    // is first entered.
    Read();
}

// An index out of range or a set that is not a pack is ignored and leaves removing as it was;
// callers look at removing to learn whether the question was opened.
void TSetChooserScreen::AskToRemove(int index) {
    if (index >= 0 && index < static_cast<int>(sets.size()) &&
        sets[index].place.kind == TSetPlace::TKind::Pack) {
        removing = index;
        notice.clear();
    }
}

void TSetChooserScreen::AnswerRemove(bool yes) {
    const int index = removing;
    // Cleared before any return, so the question closes whatever the answer and even if the index
    // no longer fits the list.
    removing = -1;
    // The question reads only a few keys; hits on the others, made while it was up, would
    // otherwise act on the list at the next update.
    platform::FlushKeys();
    if (!yes || index < 0 || index >= static_cast<int>(sets.size())) {
        return;
    }
    const TSetPlace place = sets[index].place;
    const TRemoveResult result = RemovePack(place);
    // The set the game played is gone: it plays the first set there is instead.
    if (result.ok && place == services.levelSet.GetPlace()) {
        // Listed again because sets still holds the pack just removed. The switch has to come
        // before Read, which opens the page on the set the game plays.
        const std::vector<TSetInfo> left = ListSets();
        SwitchSet(services.levelSet, services.progress, services.previews,
                  left.empty() ? TSetPlace::Shipped(1) : left.front().place);
    }
    Read();
    // Set after Read, which moves lastShown to the set being played. SetNotice brings lastShown
    // back in line with the set shown, otherwise the next Update could see a change and wipe the
    // message at once. It is shown for a failed removal too.
    SetNotice(result.message);
}

void TSetChooserScreen::UpdateQuestion() {
    // Enter (a gamepad's A) or Remove removes; Escape (B) or Keep keeps it.
    const bool yes = platform::KeyHit(platform::KeyEnter) > 0;
    // Both keys are read before either is acted on; if both were hit in the same frame, the pack
    // is kept.
    const bool no = platform::KeyHit(platform::KeyEscape) > 0;
    if (yes || no) {
        AnswerRemove(yes && !no);
        return;
    }
    // A click outside both answers does nothing and the question stays open.
    if (platform::MouseHit(1) > 0) {
        if (removeYesButton.IsMouseOver()) {
            AnswerRemove(true);
        } else if (removeNoButton.IsMouseOver()) {
            AnswerRemove(false);
        }
    }
}

// Rebuilds everything indexed by set together, so the parallel vectors always have the length of
// sets. Emptying firstRead makes the details load again when next shown.
void TSetChooserScreen::Read() {
    sets = ListSets();
    completed.assign(sets.size(), 0);
    for (size_t i = 0; i < sets.size(); ++i) {
        for (const TLevelCompletion& c : TProgressStore::ReadCompletionsOf(sets[i].place)) {
            // Only completions numbered within the set count: in a set of 10 levels a record for
            // level 12 adds nothing, so it cannot push the total up.
            completed[i] += c.level >= 1 && c.level <= sets[i].levelCount ? 1 : 0;
        }
    }
    firstLevels.assign(sets.size(), nullptr);
    firstRead.assign(sets.size(), false);
    pictures.assign(sets.size(), nullptr);
    // The page opens on the set the game plays now.
    int playing = 0;
    for (size_t i = 0; i < sets.size(); ++i) {
        if (sets[i].place == services.levelSet.GetPlace()) {
            playing = static_cast<int>(i);
        }
    }
    // Integer division rounds down to the start of a page: set 7 gives 7 / 5 * 5 = 5, the second
    // page.
    first = playing / RowsShown * RowsShown;
    lastShown = playing;
    Page(0);
}

// Turns the page by delta and rebuilds the rows; a delta of 0 only rebuilds them. A turn past
// either end leaves first alone: with 7 sets, going on from 5 would give 10 and is refused.
// lastShown is not touched, so the details stay on the earlier set until a row of the new page is
// pointed at or focused.
void TSetChooserScreen::Page(int delta) {
    const int count = static_cast<int>(sets.size());
    const int next = first + delta * RowsShown;
    if (next >= 0 && next < count) {
        first = next;
    }
    rows.clear();
    // The last page has as many rows as sets remain: with 7 sets and first at 5, two rows.
    for (int i = first; i < std::min(count, first + RowsShown); ++i) {
        const int y = RowY + (i - first) * (RowHeight + RowGap);
        rows.emplace_back(RowX, y, RowWidth, RowHeight);
    }
    navigator.Reset();
}

void TSetChooserScreen::Enter() {
    still.Forget();
    // Completions may have changed since the list was last read, for instance after playing a set.
    Read();
}

int TSetChooserScreen::GetShownSet() const {
    // The keyboard's focus shows only while the mouse stands still: it is the latest choice.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t r = 0; r < rows.size(); ++r) {
            // Focus is looked for in all rows on the first pass, and the mouse counts only on the
            // second, so a focused row wins over one lying under a resting pointer.
            if (pass == 0 ? rows[r].IsFocused() : rows[r].IsMouseOver() != 0) {
                return first + static_cast<int>(r);
            }
        }
    }
    // With no row chosen the last shown set stays, which lets the pointer leave the list for the
    // Remove button without the details changing. With no sets at all this still returns 0, so
    // callers must check the result against the size.
    return std::clamp(lastShown, 0, std::max(0, static_cast<int>(sets.size()) - 1));
}

TScreenChange TSetChooserScreen::Open(int index) {
    if (index < 0 || index >= static_cast<int>(sets.size())) {
        return TScreenChange::Stay();
    }
    const TSetInfo& info = sets[index];
    // An empty set is refused before the switch, so the game keeps the set it was playing.
    if (info.levelCount <= 0) {
        notice = info.place.kind == TSetPlace::TKind::Mine
                     ? _("My levels has no level yet: the editor adds one with F8")
                     : Format(_("%s has no level to play"), info.name);
        return TScreenChange::Stay();
    }
    // Opening the set already being played skips the switch.
    if (info.place != services.levelSet.GetPlace()) {
        SwitchSet(services.levelSet, services.progress, services.previews, info.place);
    }
    notice.clear();
    selector.GoToFirstUnfinished();
    services.sound.StartProjector();
    return TScreenChange::Push(maker.MakeSelector());
}

// Acts on whichever hotspot reports the mouse over it. During a keyboard press that is only the
// pressed button, so one handler serves both.
TScreenChange TSetChooserScreen::Click() {
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].IsMouseOver()) {
            return Open(first + static_cast<int>(r));
        }
    }
    const int shown = GetShownSet();
    if (removeButton.IsMouseOver() && shown >= 0 && shown < static_cast<int>(sets.size()) &&
        sets[shown].place.kind == TSetPlace::TKind::Pack) {
        AskToRemove(shown);
        return TScreenChange::Stay();
    }
    if (previousButton.IsMouseOver() && first > 0) {
        Page(-1);
    } else if (nextButton.IsMouseOver()) {
        // Needs no check for a last page here, as Page refuses to go beyond the list.
        Page(+1);
    }
    if (backButton.IsMouseOver()) {
        return TScreenChange::Pop();
    }
    return TScreenChange::Stay();
}

TScreenChange TSetChooserScreen::Update() {
    if (removing >= 0) {
        UpdateQuestion();
        return TScreenChange::Stay();
    }
    const int shown = GetShownSet();
    // A notice belongs to the set that was shown when it was set, and goes when another one is.
    if (shown != lastShown) {
        lastShown = shown;
        notice.clear();
    }
    const bool askRemove =
        platform::KeyHit(KeyDelete) > 0 || platform::KeyHit(platform::KeyR) > 0;
    if (askRemove) {
        AskToRemove(shown);
        // If the set shown is not a pack no question opens, and the rest of the update goes on as
        // usual.
        if (removing >= 0) {
            return TScreenChange::Stay();
        }
    }
    if (platform::KeyHit(platform::KeyEscape) > 0) {
        return TScreenChange::Pop();
    }
    if (platform::KeyHit(platform::KeyLeftArrow) > 0 || platform::KeyHit(platform::KeyWheelUp) > 0) {
        Page(-1);
    }
    if (platform::KeyHit(platform::KeyRightArrow) > 0 ||
        platform::KeyHit(platform::KeyWheelDown) > 0) {
        Page(+1);
    }
    if (platform::MouseHit(1) > 0) {
        return Click();
    }
    // Gathered anew each update and after any page turn, because Page replaces the row objects
    // these pointers refer to. The paging and Remove buttons are left out, having keys of their
    // own.
    std::vector<THotspot*> buttons;
    for (THotspot& row : rows) {
        buttons.push_back(&row);
    }
    buttons.push_back(&backButton);
    TScreenChange change;
    if (THotspot* button = navigator.Update(buttons)) {
        // Click's result is carried out through change, since the handler passed here returns
        // nothing.
        THotspot::PressFromKeyboard(*button, [this, &change] { change = Click(); });
    }
    return change;
}

TRedraw TSetChooserScreen::Redraw(int64_t now) {
    // The focused button is compared by address only. The question's index is included because
    // opening or closing it, say from -1 to 3, changes the picture without the mouse moving.
    const std::vector<int64_t> scene = {platform::MouseX(),
                                        platform::MouseY(),
                                        platform::MouseDown(1) ? 1 : 0,
                                        reinterpret_cast<intptr_t>(navigator.GetFocused()),
                                        first,
                                        static_cast<int64_t>(notice.size()),
                                        removing,
                                        static_cast<int64_t>(sets.size())};
    return still.WholeDue(scene, now) ? TRedraw::Whole : TRedraw::None;
}

// Loads the set's first level and its picture on the first call and keeps both until the next
// Read. Returns null when the set is empty or the level does not load. The index must be valid:
// nothing is checked here.
const TLevel* TSetChooserScreen::FirstLevelOf(int index) {
    if (!firstRead[index]) {
        // Marked before loading, so that a level that fails to load is not tried again at every
        // drawing.
        firstRead[index] = true;
        auto level = std::make_shared<TLevel>();
        if (sets[index].levelCount > 0 && level->Load(sets[index].place.LevelPath(1))) {
            firstLevels[index] = level;
        }
        if (!sets[index].picturePath.empty()) {
            pictures[index] = platform::LoadImage(sets[index].picturePath, platform::ImageDefault);
        }
    }
    return firstLevels[index].get();
}

void TSetChooserScreen::DrawQuestion(TBitmapFont* font) {
    // The larger rectangle underneath leaves a border 3 wide round the question.
    Fill(200, 190, 150, QuestionX - 3, QuestionY - 3, QuestionWidth + 6, QuestionHeight + 6);
    Fill(28, 30, 40, QuestionX, QuestionY, QuestionWidth, QuestionHeight);
    if (font) {
        font->DrawText(Format(_("Remove %s?"), sets[removing].name), 512, QuestionY + 18, 1, 0);
    }
    // What goes and what stays: the pack's own files go; the player's progress in it is
    // theirs and stays, so that installing the pack again brings it back.
    platform::DrawText(QuestionX + 40, QuestionY + 70, _("Its levels are deleted from this computer."));
    platform::DrawText(QuestionX + 40, QuestionY + 88,
                       _("Your progress and records in it stay, for when you install it again."));
    const struct {
        const THotspot& button;
        std::string text;
    } answers[] = {{removeYesButton, _("Remove (Enter)")}, {removeNoButton, _("Keep it (Escape)")}};
    for (const auto& a : answers) {
        const bool lit = a.button.IsMouseOver() != 0;
        Fill(lit ? 90 : 50, lit ? 110 : 64, lit ? 170 : 110, a.button.GetX(), a.button.GetY(),
             a.button.GetWidth(), a.button.GetHeight());
        platform::DrawText(a.button.GetX() + 16, a.button.GetY() + 16, a.text);
    }
}

void TSetChooserScreen::Draw(TRedraw) {
    platform::ClearScreen();
    platform::ResetGraphicsState();
    Fill(18, 22, 30, 0, 0, platform::ScreenWidth, platform::ScreenHeight);
    TBitmapFont* big = services.panel.GetTickerFont();
    TBitmapFont* font = services.panel.GetMessageFont();
    if (big) {
        big->DrawText(_("CHOOSE A LEVEL SET"), 512, 34, 1, 0);
    }
    const TSetPlace& playing = services.levelSet.GetPlace();
    for (size_t r = 0; r < rows.size(); ++r) {
        // Needs no range check, because Read and Page keep the rows in step with sets.
        const int index = first + static_cast<int>(r);
        const TSetInfo& info = sets[index];
        const THotspot& row = rows[r];
        const bool lit = row.IsMouseOver() != 0;
        Fill(lit ? 58 : 34, lit ? 54 : 40, lit ? 40 : 52, row.GetX(), row.GetY(), row.GetWidth(),
             row.GetHeight());
        // The set the game plays now wears a bar at its left.
        if (info.place == playing) {
            Fill(230, 200, 60, row.GetX(), row.GetY(), 6, row.GetHeight());
        }
        if (row.IsFocused()) {
            THotspot::DrawFocusRing(row.GetX(), row.GetY(), row.GetWidth(), row.GetHeight());
            // The focus ring changes the colour and blending, which would carry over into the
            // text.
            platform::ResetGraphicsState();
        }
        if (font) {
            font->DrawText(info.name, row.GetX() + 18, row.GetY() + 12, 0, 0);
            const std::string count =
                Format(_("%1$s, %2$d completed"), LevelsText(info.levelCount), completed[index]);
            font->DrawText(info.author.empty() ? count
                                               : Format(_("by %1$s   %2$s"), info.author, count),
                           row.GetX() + 18, row.GetY() + 48, 0, 0);
        }
    }
    const int shown = GetShownSet();
    if (shown >= 0 && shown < static_cast<int>(sets.size())) {
        const TSetInfo& info = sets[shown];
        Fill(0, 0, 0, DetailX, DetailY, PictureWidth, PictureHeight);
        // Must come before pictures is looked at, since this call is also what loads the picture.
        const TLevel* level = FirstLevelOf(shown);
        if (const platform::TImagePtr& picture = pictures[shown]) {
            // The smaller ratio fits the whole picture in the frame and keeps its proportions: 800
            // by 300 gives min(0.5, 1) = 0.5, drawn 400 by 150 with 75 of black above and below.
            // Smaller pictures are enlarged.
            const double scale = std::min(double(PictureWidth) / picture->GetWidth(),
                                          double(PictureHeight) / picture->GetHeight());
            const double w = picture->GetWidth() * scale;
            const double h = picture->GetHeight() * scale;
            platform::DrawImageStretched(*picture, DetailX + (PictureWidth - w) / 2,
                                         DetailY + (PictureHeight - h) / 2, w, h);
        } else if (level) {
            const TTileMap& map = level->GetMap();
            // Whole pixels per cell, from 1 to 24: a 16 by 16 map gives min(25, 18) = 18, a board
            // of 288 by 288, while a 10 by 10 map would give 30 and is held to 24. The inner max
            // keeps an empty map from dividing by zero.
            const int cell = std::clamp(std::min(PictureWidth / std::max(1, map.GetWidth()),
                                                 PictureHeight / std::max(1, map.GetHeight())),
                                        1, 24);
            services.boardView.DrawPicture(*level, DetailX + (PictureWidth - map.GetWidth() * cell) / 2,
                                           DetailY + (PictureHeight - map.GetHeight() * cell) / 2,
                                           cell);
            // The board's drawing leaves its own blending behind.
            platform::ResetGraphicsState();
        }
        if (font) {
            int y = DetailY + PictureHeight + 16;
            font->DrawText(info.version.empty() ? info.name
                                                : Format(_("%1$s, version %2$s"), info.name, info.version),
                           DetailX, y, 0, 0);
            y += 34;
            std::string description = info.description;
            if (level && description.empty()) {
                description = Format(_("Level 1: %s"), ShownLevelText(info.place, level->GetName()));
            }
            size_t start = 0;
            // Four lines at most, starting at y 454 and 30 apart, so the last starts at 544; a
            // fifth at 574 would run into the Remove button at 588. Lines break only at newlines,
            // and a blank one uses up a place.
            for (int line = 0; line < 4 && start < description.size(); ++line) {
                size_t end = description.find('\n', start);
                if (end == std::string::npos) {
                    end = description.size();
                }
                font->DrawText(description.substr(start, end - start), DetailX, y, 0, 0);
                y += 30;
                // Steps over the newline; after the last line this passes the end of the text and
                // stops the loop.
                start = end + 1;
            }
        }
    }
    // The same condition as in Click, so the button can be pressed just when it is drawn.
    if (shown >= 0 && shown < static_cast<int>(sets.size()) &&
        sets[shown].place.kind == TSetPlace::TKind::Pack) {
        const bool lit = removeButton.IsMouseOver() != 0;
        Fill(lit ? 150 : 96, lit ? 60 : 40, lit ? 50 : 36, removeButton.GetX(), removeButton.GetY(),
             removeButton.GetWidth(), removeButton.GetHeight());
        platform::DrawText(removeButton.GetX() + 12, removeButton.GetY() + 11, _("Remove this pack"));
        platform::DrawText(removeButton.GetX() + RemoveWidth + 14, removeButton.GetY() + 11,
                           _("or Delete (gamepad Y)"));
    }
    if (font && !notice.empty()) {
        font->DrawText(notice, 512, 640, 1, 0);
    }
    // Drawn after the list and details so that it covers them.
    if (removing >= 0) {
        DrawQuestion(font);
    }
    if (first > 0) {
        previousButton.Draw();
    }
    if (first + RowsShown < static_cast<int>(sets.size())) {
        nextButton.Draw();
    }
    backButton.Draw();
    // The pointer comes last, to lie on top of everything, the question included.
    DrawPointer(services.assets);
    platform::Flip();
    platform::ResetGraphicsState();
}
