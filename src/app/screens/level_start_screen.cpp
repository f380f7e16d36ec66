#include "app/screens/level_start_screen.h"

#include "app/files/level_previews.h"
#include "app/files/level_set.h"
#include "app/play/play_test.h"
#include "app/widgets/screen_effect.h"
#include "app/core/screen_maker.h"
#include "app/core/services.h"
#include "app/play/side_panel.h"
#include "assets/assets.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "rules/level.h"
#include "view/board_view.h"

void TLevelStartScreen::Enter() {
    // Blown up to the board's cell size the picture shows the board at its own size,
    // where the board view will draw it (centred, for a small map).
    double toScale = 8.0;
    int toX = 0;
    int toY = 0;
    {
        // The level about to be played: the set's current one.
        const TLevel& level = services.levelSet.GetCurrentLevel();
        const TTileMap& map = level.GetMap();
        toScale = static_cast<double>(services.boardView.GetCellSize()) /
                  TLevelPreviews::CellPixels(map.GetWidth(), map.GetHeight());
        toX = services.boardView.GetOffsetX(level);
        toY = services.boardView.GetOffsetY(level);
    }
    services.effect.Zoom(image, 0, 0, 768, 768, fromScale, toScale);
    services.effect.ZoomPath(fromX, fromY, toX, toY);
    services.panel.StartSlide(1);
}

TScreenChange TLevelStartScreen::Update() {
    services.effect.Update();
    if (services.effect.IsFinished() == 1) {
        return TScreenChange::Replace(maker.MakePlay(nullptr));
    }
    return TScreenChange::Stay();
}

void TLevelStartScreen::Draw(TRedraw) {
    if (stepOnFirstDrawing) {
        stepOnFirstDrawing = false;
        services.effect.Update();
    }
    services.effect.Draw();
    platform::Flip();
}
