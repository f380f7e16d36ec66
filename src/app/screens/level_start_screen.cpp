#include "app/screens/level_start_screen.h"

#include "app/level_previews.h"
#include "app/play/play_test.h"
#include "app/screen_effect.h"
#include "app/screens/screen_maker.h"
#include "app/services.h"
#include "app/side_panel.h"
#include "assets/assets.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "rules/level.h"
#include "view/board_view.h"
#include "view/view_globals.h"

void TLevelStartScreen::Enter() {
    // Blown up to the board's cell size the picture shows the board at its own size,
    // where the board view will draw it (centred, for a small map).
    double toScale = 8.0;
    int toX = 0;
    int toY = 0;
    if (CurrentLevel) {
        const TTileMap& map = CurrentLevel->GetMap();
        toScale = static_cast<double>(BoardView->GetCellSize()) /
                  TLevelPreviews::CellPixels(map.GetWidth(), map.GetHeight());
        toX = BoardView->GetOffsetX(*CurrentLevel);
        toY = BoardView->GetOffsetY(*CurrentLevel);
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
