#include "app/play/command_palette.h"
#include "app/files/level_set.h"
#include "app/play/play_screen.h"
#include "app/core/services.h"
#include "app/play/side_panel.h"
#include "app/widgets/sound_player.h"
#include "assets/assets.h"
#include "assets/bitmap_font.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "rules/level.h"
#include "rules/player.h"
#include "view/board_view.h"
#include "platform/language.h"

using platform::Format;

std::string TPlayScreen::StripText() const {
    if (Leaving()) {
        return "";
    }
    // Paused play shows its keys too, and the command cursor's while it is up, as long as
    // the player is neither dead nor through.
    const bool pausedPlay = !IsWatching() && level && ThePlayer().GetPaused() != 0 &&
                            ThePlayer().GetDead() == 0 && ThePlayer().GetWon() == 0;
    const int cursor = commandCursor.GetPlace();
    if (question != TQuestion::None) {
        return "";  // the question's banner says what the keys do
    }
    // The keys as the player bound them, written as the strip always wrote the defaults.
    const TRimKeys& rim = boardView.GetRimKeys();
    const auto word = [](const std::string& name) -> std::string {
        if (name == "SPACEBAR") {
            return "Space";
        }
        if (name == "BACKSPACE" || name == "TAB" || name == "ARROWS" || name == "ESC") {
            std::string written = name;
            for (size_t k = 1; k < written.size(); ++k) {
                written[k] = static_cast<char>(written[k] - 'A' + 'a');
            }
            return written;
        }
        return name;
    };
    const std::string pause = word(rim.pause), step = word(rim.step), back = word(rim.rewind);
    const std::string fast = word(rim.fast), arrows = word(rim.scroll);
    if (rewinding) {
        return Format(_("<< REWINDING    let go of %s to play on from here"), back);
    }
    if (runningFast) {
        return Format(IsWatching() ? _(">> FAST    let go of %s to watch at the speed of play")
                                   : _(">> FAST    let go of %s to play at the normal speed"),
                      fast);
    }
    if (!IsWatching()) {
        if (!pausedPlay) {
            return "";
        }
        if (cursor == TCommandCursor::Palette) {
            const bool carried = panel.GetPalette().GetHeld() != nullptr;
            return Format(carried ? _("COMMANDS  %s: choose  Enter: take  Tab: the board  Esc: put back")
                                  : _("COMMANDS  %s: choose  Enter: take  Tab: the board  Esc: done"),
                          arrows);
        }
        if (cursor == TCommandCursor::Board) {
            return Format(_("COMMANDS  %s: move  Enter: drop, or pick up  Tab: the palette  "
                            "Esc: put back"),
                          arrows);
        }
        if (GetHintState() != THintState::None) {
            return HintText();
        }
        return Format(_("PAUSED  %1$s: go on  %2$s, %3$s: a frame on, back  %4$s: scroll  "
                        "Enter: commands  %5$s: hint"),
                      pause, step, back, arrows, word(rim.hint));
    }
    if (deck.IsAtEnd()) {
        return _("END OF THE REPLAY    Enter: play on    Esc: back");
    }
    return watchPaused
               ? Format(_("PAUSED   %1$s: go on   %2$s, %3$s: a frame on, back   Enter: play on"),
                        pause, step, back)
               : Format(_("REPLAY    %1$s: pause    %2$s: fast    Enter: play on    Esc: back"),
                        pause, fast);
}

void TPlayScreen::DrawWatchBanner() {
    const std::string text = StripText();
    if (text.empty()) {
        return;
    }
    // A strip along the bottom of the board: the panel's message box stays the level's own,
    // for the hints the replay walks over. The cell cursor is never hidden under it: on the
    // rows it would cover, the strip goes to the board's top instead.
    constexpr int Height = 22;
    int top = StripTop;
    if (commandCursor.GetPlace() == TCommandCursor::Board &&
        commandCursor.CellScreenY(*level, boardView) + boardView.GetCellSize() > StripTop) {
        top = StripTopOverCursor;
    }
    platform::SetColor(16, 20, 28);
    for (int y = top; y < top + Height; ++y) {
        platform::DrawLine(44, y, 723, y);
    }
    platform::SetColor(255, 210, 90);
    platform::DrawText(384 - platform::TextWidth(text) / 2,
                       top + (Height - platform::TextHeight()) / 2, text);
    platform::SetColor(255, 255, 255);
}

void TPlayScreen::Ask(TQuestion asked) {
    question = asked;
    // A running level waits for the answer: the paused time is never simulated.
    questionPaused =
        ThePlayer().GetPaused() == 0 && ThePlayer().GetDead() == 0 && ThePlayer().GetWon() == 0;
    if (questionPaused) {
        level->Pause(platform::Millis());
        HandleLevelEvents();
    }
    services.sound.PlaySlowDown();
}

void TPlayScreen::AnswerQuestion() {
    const bool yes = platform::KeyHit(platform::KeyEnter) > 0;
    const bool no = !yes && platform::KeyHit(platform::KeyEscape) > 0;
    if (!yes && !no) {
        return;
    }
    // What else was pressed meanwhile (an arrow, Space, a click) is no order to the game.
    platform::FlushKeys();
    platform::FlushMouse();
    const TQuestion asked = question;
    question = TQuestion::None;
    if (questionPaused) {
        questionPaused = false;
        level->Resume(platform::Millis());
        HandleLevelEvents();
    }
    if (no) {
        services.sound.PlaySpeedUp();
    } else if (asked == TQuestion::Restart) {
        RestartLevel();
    } else {
        PressPanelMenu();
    }
}

std::string TPlayScreen::QuestionTitle() const {
    return question == TQuestion::Restart ? _("RESTART THE LEVEL?") : _("LEAVE THE LEVEL?");
}

std::string TPlayScreen::QuestionNote() const {
    if (question == TQuestion::Restart) {
        return _("Enter: start this level again        Escape: stay");
    }
    return _("Enter: leave for the menu        Escape: stay");
}

void TPlayScreen::DrawQuestionBanner() {
    // Over the middle of the board like the win banner, in the colours of a warning.
    DrawBoardBanner({36, 24, 8}, 0.88, {240, 180, 60}, QuestionTitle(),
                    _("The attempt so far will be lost."), QuestionNote());
}

void TPlayScreen::DrawBoardBanner(platform::TColor back, double alpha, platform::TColor edge,
                                  const std::string& title, const std::string& line,
                                  const std::string& note) {
    TBitmapFont* big = panel.GetTickerFont();
    TBitmapFont* font = panel.GetMessageFont();
    platform::SetBlend(platform::TBlend::Alpha);
    platform::SetColor(back.r, back.g, back.b);
    platform::SetAlpha(alpha);
    platform::FillRect(0, 300, 768, 150);
    platform::SetColor(edge.r, edge.g, edge.b);
    platform::SetAlpha(1.0);
    platform::FillRect(0, 300, 768, 4);
    platform::FillRect(0, 446, 768, 4);
    platform::ResetGraphicsState();
    if (big) {
        big->DrawText(title, 384, 325, 1, 0);
    }
    if (font) {
        font->DrawText(line, 384, 375, 1, 0);
        font->DrawText(note, 384, 405, 1, 0);
    }
}

void TPlayScreen::DrawWinBanner() {
    // Over the middle of the board: the level is done, and what the next key does.
    DrawBoardBanner({10, 30, 20}, 0.85, {80, 230, 120}, _("LEVEL COMPLETE"), WinBannerTitle(),
                    WinBannerNote());
}

std::string TPlayScreen::WinMessage() const {
    // A watched run's win is not the player's: no key moves on from it, Escape goes back.
    if (IsWatching()) {
        return playTest ? _("The run reached the exit. Escape goes back to the editor.")
                        : _(WatchedWinMessage);
    }
    // A play-test's win goes back to the editor, which offers to keep the run.
    if (playTest) {
        return _("You found the exit! Press any key to go back to the editor, where K keeps this "
                 "run as the level's solution.");
    }
    // The panel and the banner tell the same story: after the last level comes the end of
    // the set, not another level.
    if (OnLastLevel()) {
        return _("You found the exit! Press any key to finish the set.");
    }
    return _(TPlayer::ExitMessage);
}

bool TPlayScreen::OnLastLevel() const {
    return LevelNumber() == levelSet.GetCount();
}

std::string TPlayScreen::WinBannerTitle() const {
    const std::string name = level ? PanelShownText(level->GetName()) : std::string();
    // The editor's level is none of the set's, whatever level the set stands at.
    if (playTest) {
        return Format(_("Play-test: %s"), name);
    }
    return Format(_("Level %1$d: %2$s"), LevelNumber(), name);
}

std::string TPlayScreen::WinBannerNote() const {
    if (IsWatching()) {
        return playTest ? _("Esc: back to the editor") : _("Esc: back to the level selector");
    }
    if (playTest) {
        return _("Press any key to go back to the editor; K there keeps this run");
    }
    if (OnLastLevel()) {
        return _("Press any key to finish the set");
    }
    return Format(_("Press any key to play level %d"), LevelNumber() + 1);
}
