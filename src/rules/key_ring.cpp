/*
 * Moves keys from the board into four slots and spends them on locked doors. A slot holding 0 is
 * free: PickUp fills the first free one, and UseKey empties only the first match, so two equal
 * keys open two doors.
 */
#include "rules/key_ring.h"

#include "rules/level.h"

void TKeyRing::PickUp(TLevel& level, int x, int y) {
    for (int& slot : keys) {
        if (slot == 0) {
            TTileMap& map = level.GetMap();
            // The code is read before RemoveKey takes it off the map. With no free slot the key
            // stays on the board.
            slot = map.GetObject(x, y);
            map.RemoveKey(x, y);
            level.Sound(TSoundCue::KeyJingle);
            TLevelEvent e;
            e.kind = TLevelEvent::KeyTaken;
            e.x = x;
            e.y = y;
            e.code = slot;
            level.Emit(e);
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

bool TKeyRing::TryUnlock(TLevel& level, int x, int y) {
    TTileMap& map = level.GetMap();
    const int c = map.GetObject(x, y);
    const bool locked = c >= tiles::object::LockRed && c <= tiles::object::LockYellow;
    // Each lock opens to the key of its colour: the two runs share their order.
    const int key = tiles::object::KeyRed + (c - tiles::object::LockRed);
    // For other objects the key number means nothing, so locked is tested first.
    if (locked && HasKey(key)) {
        map.OpenLockedDoor(x, y);
        level.Sound(TSoundCue::DoorUnlock, x, y);
        UseKey(key);
    }
    // True for a locked door even when its key is missing.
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
