/*
 * Moves commands between the level's stock and the single icon being carried. The constructor
 * gives each kind an icon and a hotspot over the same 48-pixel square; `Click` tests the hotspots,
 * and `Draw` places the carried icon anew each time. A command leaves the stock when it is picked
 * up, so putting it back has to add it again.
 */
#include "app/play/command_palette.h"

#include "assets/assets.h"
#include "app/widgets/sound_player.h"
#include "platform/input.h"
#include "rules/level.h"

TCommandPalette::TCommandPalette(const TBoardContext& board) : board(board) {
    static const int places[11][2] = {{783, 496}, {843, 496}, {903, 496}, {962, 496},
                                      {783, 556}, {843, 556}, {903, 556}, {962, 556},
                                      {807, 617}, {872, 617}, {937, 617}};
    for (int kind = 1; kind <= 11; ++kind) {
        AddSlot(places[kind - 1][0], places[kind - 1][1], kind);
    }
}

// `kind` counts from 1 and must stay within 1 to 11, because it indexes `slots` unchecked.
void TCommandPalette::AddSlot(int x, int y, int kind) {
    auto icon = std::make_shared<TCommandIcon>(board);
    icon->SetCommand(kind);
    icon->SetX(x);
    icon->SetY(y);
    icons.push_back(icon);
    slots[kind - 1].SetRect(x, y, 48, 48);
}

std::shared_ptr<TCommandIcon> TCommandPalette::FindIcon(int kind) const {
    for (const auto& icon : icons) {
        if (icon->GetCommand() == kind) {
            return icon;
        }
    }
    return nullptr;
}

void TCommandPalette::Draw(const TLevel& level) {
    for (const auto& icon : icons) {
        icon->Draw(level, 0);
    }
    if (held) {
        // Centred on the pointer: the cell under the pointer is the one that receives it.
        // At the keyboard's cell cursor it covers the cursor's cell.
        held->SetX(heldAtMouse ? platform::MouseX() - 24 : heldX);
        held->SetY(heldAtMouse ? platform::MouseY() - 24 : heldY);
        held->Draw(level, 1);
    }
}

void TCommandPalette::Click(TLevel& level, int, int) {
    // Comes before the pause test, so a carried command can be put back while the game runs.
    // Returning here also keeps the same click from picking up another one.
    if (held) {
        if (sound) {
            sound->PlayDropCommand();
        }
        if (auto icon = FindIcon(held->GetCommand())) {
            icon->SetStock(level, icon->GetStock(level) + 1);
        }
        held = nullptr;
        return;
    }
    if (!level.GetPlayer().GetPaused()) {
        return;
    }
    for (int kind = 1; kind <= 11; ++kind) {
        auto icon = FindIcon(kind);
        if (slots[kind - 1].IsMouseOver() && icon && icon->GetStock(level) >= 1) {
            held = std::make_shared<TCommandIcon>(board);
            held->SetCommand(kind);
            // Only a placeholder: `Draw` sets the real position before showing the icon.
            held->SetX(-1);
            held->SetY(-1);
            // A stock of 3 reads 2 while the command is carried, and 3 again if it is put back.
            icon->SetStock(level, icon->GetStock(level) - 1);
            if (sound) {
                sound->PlayPickupCommand();
            }
            return;
        }
    }
}
