#include "app/screens/end_of_set_screen.h"

#include "app/play/command_palette.h"
#include "app/screens/level_selector.h"
#include "app/files/level_set.h"
#include "app/widgets/screen_effect.h"
#include "app/widgets/pointer.h"
#include "app/core/screen_maker.h"
#include "app/core/services.h"
#include "app/play/side_panel.h"
#include "app/widgets/sound_player.h"
#include "assets/assets.h"
#include "assets/bitmap_font.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "rules/level.h"
#include "platform/language.h"

using platform::Format;

TScreenChange TEndOfSetScreen::Update() {
    if (!platform::CharWaiting() && platform::MouseHit(1) <= 0 &&
        platform::KeyHit(platform::KeyEscape) <= 0) {
        return TScreenChange::Stay();
    }
    platform::FlushKeys();
    // The level won last is left as play leaves for the selector: read afresh, the drawer
    // shut, nothing carried, no effect over it.
    TLevelSet& set = services.levelSet;
    set.Reload(set.GetCurrent());
    services.panel.ResetDrawer();
    services.panel.GetPalette().SetHeld(nullptr);
    services.effect.Finish();
    services.sound.PlayMusic(7);
    // The selector shows the first level still to do (the first, for a set complete).
    selector.GoToFirstUnfinished();
    return TScreenChange::Replace(maker.MakeSelector());
}

std::vector<std::string> TEndOfSetScreen::Lines(TServices& services) {
    const int count = services.levelSet.GetCount();
    const int done = CountCompletedLevels(services.levelSet, services.progress);
    if (done >= count) {
        return {_("SET COMPLETE"), _("You have reached the exit of the last level,"),
                Format(P_("and every level of the set is completed: all %d.",
                          "and every level of the set is completed: all %d.", count),
                       count),
                _("Press any key or click for the level selector")};
    }
    const int left = count - done;
    // TRANSLATORS: the plural follows the number of levels left (%3$d).
    return {_("END OF THE SET"), _("You have reached the exit of the last level."),
            Format(P_("%1$d of %2$d levels completed: %3$d is left, and the level selector "
                      "shows the first of them.",
                      "%1$d of %2$d levels completed: %3$d are left, and the level selector "
                      "shows the first of them.",
                      left),
                   done, count, left),
            _("Press any key or click for the level selector")};
}

TRedraw TEndOfSetScreen::Redraw(int64_t now) {
    const std::vector<int64_t> scene = {platform::MouseX(), platform::MouseY(),
                                        platform::MouseDown(1) ? 1 : 0};
    return still.WholeDue(scene, now) ? TRedraw::Whole : TRedraw::None;
}

void TEndOfSetScreen::Draw(TRedraw) {
    platform::ClearScreen();
    // A screen of its own: the menu's picture would show its empty button panel behind.
    if (auto image = services.assets.GetEndOfSetScreen()) {
        platform::DrawImage(*image, 0, 0);
    }
    const std::vector<std::string> lines = Lines(services);
    if (TBitmapFont* big = services.panel.GetTickerFont()) {
        big->DrawText(lines[0], 512, 300, 1, 0);
    }
    if (TBitmapFont* font = services.panel.GetMessageFont()) {
        font->DrawText(lines[1], 512, 380, 1, 0);
        font->DrawText(lines[2], 512, 415, 1, 0);
        font->DrawText(lines[3], 512, 540, 1, 0);
    }
    DrawPointer(services.assets);
    platform::Flip();
}
