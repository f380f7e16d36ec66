#include "app/play/side_panel.h"
#include "view/tile_graphics.h"

#include <algorithm>
#include <cctype>

#include "app/play/command_palette.h"
#include "assets/assets.h"
#include "assets/bitmap_font.h"
#include "assets/picture_language.h"
#include "rules/hint_manager.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "view/graphics_state.h"
#include "rules/key_ring.h"
#include "rules/level.h"
#include "platform/utf8.h"

namespace {
// The messages' writing with larger text on: as large as the box's width allows.
constexpr double LargeTextScale = 1.3;
constexpr int DrawerOpenY = 285;
constexpr int DrawerClosedY = 485;
constexpr int DrawerSteps[10] = {10, 15, 20, 25, 30, 30, 25, 20, 15, 10};
constexpr int SlideSteps[18] = {85, 80, 75, 70, 65, 60, 55, 50, 45,
                                40, 35, 30, 25, 20, 15, 10, 5,  3};
// A long name comes round again after a short gap, not after a blank box.
constexpr int TickerPadding = 3;
constexpr int TickerVisible = 9;
constexpr int64_t TickerStepMs = 200;
}  // namespace

TSidePanel::TSidePanel(const TBoardContext& board)
    : board(board), palette(std::make_unique<TCommandPalette>(board)) {
    tickerFont = TBitmapFont::Load("data/graphics/spaceage.png",
                                   platform::ImageMasked | platform::ImageFiltered);
    messageFont = TBitmapFont::Load("data/graphics/verdana.png",
                                    platform::ImageMasked | platform::ImageFiltered);
    // The Menu picture ends at x 877, where the Restart picture begins: the Menu rectangle
    // stops there too, so that no point lights or triggers both buttons.
    menuButton.SetRect(788, 5, 89, 36);
    menuButton.SetImages(778, 5, "data/graphics/playmenuup.png", "data/graphics/playmenudown.png");
    restartButton.SetRect(878, 5, 140, 36);
    restartButton.SetImages(878, 5, "data/graphics/playrestartup.png",
                            "data/graphics/playrestartdown.png");
}

TSidePanel::~TSidePanel() = default;

void TSidePanel::LoadImages(const std::string& panelPath, const std::string& glassPath,
                            const std::string& glassFramePath) {
    // Masked, so that the glass frame's open middle shows the palette through it.
    const int flags = platform::ImageMasked | platform::ImageFiltered;
    panelImage = platform::LoadImage(picture_language::PathOf(panelPath), flags);
    glassImage = platform::LoadImage(glassPath, flags);
    glassFrameImage = platform::LoadImage(glassFramePath, flags);
}

void TSidePanel::StartSlide(int flag) {
    if (flag == 1) {
        slideOffset = -768;
        slideStepIndex = 0;
        sliding = 1;
    } else {
        sliding = flag;
    }
}

void TSidePanel::Update() {
    const int64_t now = platform::Millis();
    DrawerStep(now);
    SlideStep(now);
}

void TSidePanel::SlideStep(int64_t now) {
    if (sliding == 0) {
        return;
    }
    if (slideTimer == 0) {
        slideTimer = now;
        return;
    }
    if (now - slideTimer <= slideStepInterval) {
        return;
    }
    slideOffset += SlideSteps[slideStepIndex];
    slideStepIndex += 1;
    slideTimer = now;
    if (slideStepIndex >= 18) {
        sliding = 0;
        slideTimer = 0;
    }
}

void TSidePanel::DrawerStep(int64_t now) {
    if (drawerTimer == 0) {
        drawerTimer = now;
        return;
    }
    if (drawerDirection == 1) {
        if (drawerY > DrawerClosedY - 1) {
            ResetDrawer();
            return;
        }
        if (now - drawerTimer > drawerStepInterval) {
            drawerY += DrawerSteps[drawerStepIndex];
            drawerStepIndex = std::min(drawerStepIndex + 1, 9);
            drawerTimer = now;
        }
    } else if (drawerDirection == -1) {
        if (drawerY > DrawerOpenY) {
            if (now - drawerTimer > drawerStepInterval) {
                drawerY -= DrawerSteps[drawerStepIndex];
                drawerStepIndex = std::min(drawerStepIndex + 1, 9);
                drawerTimer = now;
            }
        } else {
            drawerDirection = 0;
            drawerY = DrawerOpenY;
            drawerTimer = 0;
            drawerStepIndex = 0;
        }
    }
}

int TSidePanel::ToggleDrawer() {
    if ((drawerDirection == -1 && drawerY != DrawerOpenY) ||
        (drawerDirection == 1 && drawerY != DrawerClosedY)) {
        return -1;
    }
    if (drawerY == DrawerOpenY) {
        drawerDirection = 1;
    } else if (drawerY == DrawerClosedY) {
        drawerDirection = -1;
    }
    return 0;
}

int TSidePanel::GetDrawnDrawerY() const {
    // The glass rises a little further than the drawer's own travel as it opens, so that
    // open it lies over the message box and leaves the COMMANDS heading under it in sight.
    // The travel itself, and with it how long the drawer takes, stays as it always was.
    const int travel = DrawerClosedY - DrawerOpenY;
    return drawerY - (DrawerClosedY - drawerY) * DrawerLift / travel;
}

void TSidePanel::ResetDrawer() {
    drawerDirection = 0;
    drawerY = DrawerClosedY;
    drawerTimer = 0;
    drawerStepIndex = 0;
}

void TSidePanel::Draw(const TLevel& level) {
    // The whole panel, art, drawer, keys, ticker, message and buttons, slides in as one
    // piece: nothing may wait at its final place while the art is still coming down.
    platform::SetOrigin(0, slideOffset);
    if (panelImage) {
        platform::DrawImage(*panelImage, panelX, 0);
    }
    palette->Draw(level);
    const int glassY = GetDrawnDrawerY();
    if (glassFrameImage) {
        platform::DrawImage(*glassFrameImage, drawerX, glassY);
    }
    const TGraphicsState saved;
    platform::SetBlend(platform::TBlend::Alpha);
    platform::SetAlpha(0.5);
    if (glassImage) {
        platform::DrawImage(*glassImage, drawerX, glassY);
    }
    saved.Restore();
    DrawKeys(level.GetKeyRing());
    DrawTicker(level);
    DrawLevelNumber();
    DrawMessage();
    menuButton.Draw();
    restartButton.Draw();
    platform::SetOrigin(0, 0);
}

bool TSidePanel::IsMoving(int64_t now) const {
    if (drawerDirection != 0 || sliding != 0 || flashCount != -1 || tickerTimer == 0 ||
        !tickerShown) {
        return true;
    }
    return static_cast<int>(platform::CharacterCount(tickerText)) > TickerVisible &&
           now - tickerTimer > TickerStepMs;
}

void TSidePanel::DrawLevelNumber() {
    if (!host || !messageFont || host->PanelLevelCount() < 1) {
        return;
    }
    // In the small window under the name.
    const TGraphicsState saved;
    messageFont->DrawText(LevelNumberText(), 860, 219, 1, 0);
    saved.Restore();
}

std::string TSidePanel::LevelNumberText() const {
    return host ? host->PanelLevelText() : std::string();
}

void TSidePanel::DrawTicker(const TLevel& level) {
    const int64_t now = platform::Millis();
    if (tickerTimer == 0) {
        tickerTimer = now;
        tickerShown = false;
        return;
    }
    tickerShown = true;
    if (tickerText.empty()) {
        std::string name = host ? host->PanelShownText(level.GetName()) : level.GetName();
        for (char& c : name) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
        // A name that fits the box stands still; a longer one scrolls, from its first
        // letter for a whole step.
        tickerTimer = now;
        tickerText = static_cast<int>(platform::CharacterCount(name)) <= TickerVisible
                         ? name
                         : name + std::string(TickerPadding, ' ');
    }
    if (static_cast<int>(platform::CharacterCount(tickerText)) > TickerVisible &&
        now - tickerTimer > TickerStepMs) {
        tickerTimer = now;
        RotateTicker();
    }
    if (tickerFont) {
        tickerFont->DrawText(platform::FirstCharacters(tickerText, TickerVisible), 810, 165, 0, 0);
    }
}

std::string TSidePanel::CopyChar(const std::string& text, int from, int to) {
    std::string result = text;
    if (from >= 1 && to >= 1 && from <= static_cast<int>(text.size()) &&
        to <= static_cast<int>(text.size())) {
        result[to - 1] = text[from - 1];
    }
    return result;
}

void TSidePanel::RotateTicker() {
    if (tickerText.empty()) {
        return;
    }
    // By characters: a name's letters past ASCII take more than one byte each.
    tickerText = platform::WithoutFirstCharacter(tickerText) + platform::FirstCharacters(tickerText, 1);
}

void TSidePanel::Click(TLevel& level, int x, int y) {
    // One click does one thing: each branch leaves the level or acts, then stops.
    if (menuButton.IsMouseOver()) {
        slideTimer = 0;
        slideStepIndex = 0;
        if (host) {
            host->PanelMenu();
        }
        return;
    }
    if (restartButton.IsMouseOver()) {
        if (host) {
            host->PanelRestart();
        }
        return;
    }
    if (paletteArea.IsMouseOver()) {
        palette->Click(level, x, y);
    }
}

void TSidePanel::SetMessage(const std::string& text) {
    StartFlashing();
    message = text;
}

void TSidePanel::StartFlashing() {
    // The flashing starts on the text, so that it can be read from the first frame: a hint
    // began hidden and showed only after the first flash, too late for a player walking by.
    flashCount = 1;
    messageVisible = 1;
    flashTimer = platform::Millis();
}

void TSidePanel::ShowHintAt(const TLevel& level, int x, int y) {
    const auto* hint = level.GetHints().FindAt(x, y);
    if (hint == nullptr) {
        return;
    }
    const std::string text = host ? host->PanelShownText(hint->GetText()) : hint->GetText();
    if (text != message) {
        StartFlashing();
    }
    message = text;
}

void TSidePanel::DrawMessage() {
    const int64_t now = platform::Millis();
    if (flashCount != -1) {
        // The flashing is told by the time since it began, not counted in drawings: a
        // panel drawn seldom (a screenshot of the headless runner, paused play left alone)
        // shows what it would show had it been drawn every frame. Shown, hidden, shown,
        // hidden, 150 ms each, then steady.
        const int64_t elapsed = now - flashTimer;
        const int64_t phase = elapsed > 0 ? (elapsed - 1) / FlashMs : 0;
        if (phase >= 2 * FlashesBeforeSteady || elapsed < 0) {
            flashCount = -1;
            flashTimer = 0;
            messageVisible = -1;
        } else {
            messageVisible = phase % 2 == 0 ? 1 : 0;
            flashCount = 1 + static_cast<int>((phase + 1) / 2);
        }
    }
    if (!message.empty() && drawerY < 485) {
        // The drawer's glass lies over the message area while the game is paused, which is
        // just when a hint is read: the text gets a dark backing of its own.
        const TGraphicsState saved;
        platform::SetBlend(platform::TBlend::Alpha);
        platform::SetColor(12, 22, 34);
        platform::SetAlpha(0.9);
        platform::FillRect(792, 270, 206, 184);
        saved.Restore();
    }
    if (messageVisible != 0 && messageFont) {
        const TGraphicsState saved;
        if (largeText) {
            platform::SetScale(LargeTextScale, LargeTextScale);
        }
        messageFont->DrawTextBlock(message, 895, largeText ? 284 : 293, 1, 0, largeText ? 190 : 180,
                                   0);
        saved.Restore();
    }
    const TGraphicsState saved;
    if (!message.empty()) {
        // Static flickers behind any message, as if the screen were an old monitor.
        for (int i = 0; i < 40; ++i) {
            const int g = platform::RandomInt(1, 255);
            const int x = platform::RandomInt(793, 993);
            const int y = platform::RandomInt(280, 450);
            if (!still) {
                platform::SetColor(g, g, g);
                platform::Plot(x, y);
            }
        }
    }
    saved.Restore();
}

void TSidePanel::DrawKeys(const TKeyRing& keys) {
    for (int slot = 0; slot < 4; ++slot) {
        const int code = keys.GetKey(slot);
        if (code > 0) {
            board.tiles.DrawTile(798 + 50 * slot, 705, code, 1);
        }
    }
}
