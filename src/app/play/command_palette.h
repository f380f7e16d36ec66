#pragma once
// The eleven command slots of the side panel and the command the player carries.
#include <array>
#include <memory>
#include <vector>

#include "app/widgets/hotspot.h"
#include "app/play/command_icon.h"

class TLevel;
class TSoundPlayer;

class TCommandPalette {
  public:
    // The pick-up and drop sounds of the palette's own clicks (none without a player).
    void SetSoundPlayer(TSoundPlayer* player) { sound = player; }
    explicit TCommandPalette(const TBoardContext& board);

    void AddSlot(int x, int y, int kind);
    std::shared_ptr<TCommandIcon> FindIcon(int kind) const;
    // Drawn with the presentation work: the stock of `level`.
    void Draw(const TLevel& level);
    std::shared_ptr<TCommandIcon> GetHeld() const { return held; }
    void SetHeld(std::shared_ptr<TCommandIcon> icon) { held = std::move(icon); }
    // Picks a command out of the level's stock (paused play only), or puts the carried one back.
    void Click(TLevel& level, int x, int y);
    // The carried command follows the mouse, or stays where the keyboard's cursor is
    // (TCommandCursor).
    void ShowHeldAtMouse() { heldAtMouse = true; }
    void ShowHeldAt(int x, int y) {
        heldAtMouse = false;
        heldX = x;
        heldY = y;
    }

    bool IsHeldAtMouse() const { return heldAtMouse; }
    int GetHeldX() const { return heldX; }
    int GetHeldY() const { return heldY; }

    const std::vector<std::shared_ptr<TCommandIcon>>& GetIcons() const { return icons; }
    const THotspot& GetSlot(int kind) const { return slots[kind - 1]; }
    // What the icons are made with (a command picked off the board becomes one).
    const TBoardContext& GetBoard() const { return board; }

  private:
    TBoardContext board;
    std::vector<std::shared_ptr<TCommandIcon>> icons;
    std::array<THotspot, 11> slots;
    std::shared_ptr<TCommandIcon> held;
    TSoundPlayer* sound = nullptr;
    bool heldAtMouse = true;
    int heldX = 0;
    int heldY = 0;
};
