/*
 * Holds up to four key codes, one per slot, with 0 marking a free slot. PickUp moves a key from
 * the map into the first free slot, and TryUnlock spends one matching key on a door. Both use
 * CurrentLevel without testing it, so a level must be set.
 */
#include "world/key_ring.h"

#include "assets/sound_player.h"
#include "objects/tile_graphics.h"
#include "world/app_links.h"
#include "world/level.h"

void TKeyRing::DrawKeys() const {
    for (int i = 0; i < 4; ++i) {
        if (keys[i] > 0) {
            DrawKey(i, keys[i]);
        }
    }
}

void TKeyRing::DrawKey(int slot, int code) const {
    if (TileGraphics) {
        TileGraphics->DrawTile(798 + 50 * slot, 705, code, 1);
    }
}

// The caller must know that a key lies here. With all four slots taken, the key stays on the map.
void TKeyRing::PickUp(int x, int y) {
    for (int& slot : keys) {
        if (slot == 0) {
            TTileMap& map = CurrentLevel->GetMap();
            slot = map.GetObject(x, y);
            map.RemoveKey(x, y);
            if (auto* s = GameSounds()) {
                s->PlayKeyJingle();
            }
            return;
        }
    }
}

bool TKeyRing::HasKey(int code) const {
    for (int k : keys) {
        if (k == code) {
            return true;
        }
    }
    return false;
}

// Returns whether a locked door stands here, even if no key fits. Door 131 needs key 131 - 114 =
// 17.
bool TKeyRing::TryUnlock(int x, int y) {
    TTileMap& map = CurrentLevel->GetMap();
    const int c = map.GetObject(x, y);
    const bool locked = c >= 130 && c <= 133;
    if (locked && HasKey(c - 114)) {
        map.OpenLockedDoor(x, y);
        if (auto* s = GameSounds()) {
            s->PlayDoorUnlock(x, y);
        }
        UseKey(c - 114);
    }
    return locked;
}

void TKeyRing::UseKey(int code) {
    for (int& k : keys) {
        if (k == code) {
            k = 0;
            return;
        }
    }
}
