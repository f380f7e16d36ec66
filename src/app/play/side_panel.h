#pragma once
// The in-game side panel on the right 256 pixels: ticker, keys, message area, Menu and
// Restart buttons, and the command palette under its sliding glass drawer.
#include <cstdint>
#include <memory>
#include <string>

#include "app/core/board_context.h"
#include "app/widgets/hotspot.h"
#include "platform/image.h"

class TCommandPalette;
class TBitmapFont;
class TKeyRing;
class TLevel;

class TSidePanel {
  public:
    // The panel's column starts here and runs to the screen's right edge.
    static constexpr int X = 768;

    // The play the panel is shown in: where its level stands, and what Menu and Restart do.
    class THost {
      public:
        virtual ~THost() = default;
        // How many levels the set has (none: no level number is shown), and what the small
        // window under the name says.
        virtual int PanelLevelCount() const = 0;
        virtual std::string PanelLevelText() const = 0;
        virtual void PanelMenu() = 0;
        virtual void PanelRestart() = 0;
        // A text of the level (its name, a hint) as the player reads it.
        virtual std::string PanelShownText(const std::string& levelText) const {
            return levelText;
        }
    };

    // The panel holds no level: the play it is shown in hands its own to the calls that
    // show or change one (the keys and the name drawn, a palette click, a hint shown).
    explicit TSidePanel(const TBoardContext& board);
    ~TSidePanel();
    // Without a host (no play shown) the buttons do nothing and no level number shows.
    void SetHost(THost* newHost) { host = newHost; }
    const THost* GetHost() const { return host; }

    TBitmapFont* GetTickerFont() const { return tickerFont.get(); }
    TBitmapFont* GetMessageFont() const { return messageFont.get(); }
    void LoadImages(const std::string& panelPath, const std::string& glassPath,
                    const std::string& glassFramePath);
    void StartSlide(int flag);
    void Update();
    void SlideStep(int64_t now);
    void DrawerStep(int64_t now);
    // 0 when the drawer starts moving, -1 while it is still moving (nothing happens).
    int ToggleDrawer();
    void ResetDrawer();
    // Where the drawer stands and where it is going: rewinding puts it back with the game,
    // since a pause asked for while it moves is refused.
    struct TDrawerState {
        int y = 0;
        int64_t timer = 0;
        int direction = 0;
        int stepIndex = 0;
    };
    TDrawerState GetDrawerState() const { return {drawerY, drawerTimer, drawerDirection, drawerStepIndex}; }
    void SetDrawerState(const TDrawerState& s) {
        drawerY = s.y;
        drawerTimer = s.timer;
        drawerDirection = s.direction;
        drawerStepIndex = s.stepIndex;
    }
    void Draw(const TLevel& level);
    // Whether the next drawing would change the panel of itself, with no input: the drawer
    // or the whole panel on the move, the message flashing, the ticker's timer not started
    // or not yet drawn since, or a long name due to step on. Drawing is what steps the ticker and the flashing, so a
    // screen drawn only when something changes asks this first. The static behind a
    // message (HasStatic) differs at every drawing and is left out.
    bool IsMoving(int64_t now) const;
    bool HasStatic() const { return !message.empty(); }
    void DrawTicker(const TLevel& level);
    // "Level n of m" under the name.
    void DrawLevelNumber();
    // What the small window under the name says: where the level stands in the set, or that
    // it is the editor's level on trial.
    std::string LevelNumberText() const;
    void RotateTicker();
    static std::string CopyChar(const std::string& text, int from, int to);
    TCommandPalette& GetPalette() { return *palette; }
    void Click(TLevel& level, int x, int y);
    int IsOverRestart() const { return restartButton.IsMouseOver(); }
    int IsOverMenu() const { return menuButton.IsMouseOver(); }
    // Also for pressing the panel's buttons from the keyboard.
    const THotspot& GetMenuButton() const { return menuButton; }
    const THotspot& GetRestartButton() const { return restartButton; }
    void SetMessage(const std::string& text);
    void ShowHintAt(const TLevel& level, int x, int y);
    void DrawMessage();
    // The keys on the level's key ring, in their four slots.
    void DrawKeys(const TKeyRing& keys);

    // Fields other parts of the game read or write directly.
    std::string& Message() { return message; }
    std::string& TickerText() { return tickerText; }
    void ResetTickerTimer() { tickerTimer = 0; }
    // The first drawing after a reset only starts the ticker's timer: the name shows from
    // the next.
    bool IsTickerShown() const { return tickerShown; }
    void ResetSlide() {
        slideTimer = 0;
        slideStepIndex = 0;
    }
    int GetDrawerY() const { return drawerY; }
    // Where the glass is drawn: DrawerLift pixels above the drawer's place when open, at it
    // when closed, and in proportion between.
    int GetDrawnDrawerY() const;
    static constexpr int DrawerLift = 22;
    // A new message flashes this often this many times before it stays.
    static constexpr int64_t FlashMs = 150;
    static constexpr int FlashesBeforeSteady = 2;
    int GetDrawerDirection() const { return drawerDirection; }
    int GetSlideOffset() const { return slideOffset; }
    int IsSliding() const { return sliding; }
    int GetMessageVisible() const { return messageVisible; }
    int GetFlashCount() const { return flashCount; }

    // Larger writing for the messages; a still message box (no flickering static behind it).
    void SetLargeText(bool on) { largeText = on; }
    void SetStill(bool on) { still = on; }

  private:
    THost* host = nullptr;
    // A new message shows at once, then blinks off and on twice before it stays.
    void StartFlashing();

    platform::TImagePtr panelImage;
    platform::TImagePtr glassImage;
    platform::TImagePtr glassFrameImage;
    int panelX = X;
    int slideOffset = 0;
    int drawerX = 768;
    int drawerY = 485;
    int64_t drawerTimer = 0;
    int64_t drawerStepInterval = 50;
    int drawerDirection = 0;
    int drawerStepIndex = 0;
    TBoardContext board;
    std::unique_ptr<TCommandPalette> palette;
    THotspot paletteArea{768, 500, 256, 400};
    int64_t slideTimer = 0;
    int64_t slideStepInterval = 50;
    int sliding = 0;
    int slideStepIndex = 0;
    std::unique_ptr<TBitmapFont> tickerFont;
    int64_t tickerTimer = 0;
    // The last drawing drew the name (the one that starts the timer does not).
    bool tickerShown = false;
    std::string tickerText;
    std::unique_ptr<TBitmapFont> messageFont;
    std::string message;
    int messageVisible = -1;
    int flashCount = -1;
    int64_t flashTimer = 0;
    THotspot menuButton;
    THotspot restartButton;
    bool largeText = false;
    bool still = false;
};
