#include "app/play/play_snapshot.h"

#include "rules/held_bytes.h"

size_t SnapshotBytes(const TPlaySnapshot& snapshot) {
    // Counted from what each part really allocates, the level's every part included: the
    // budget holds the store to the memory it takes, not to an estimate of it.
    return sizeof(TPlaySnapshot) + snapshot.level.HeldBytes() +
           held_bytes::String(snapshot.message) + held_bytes::Deque(snapshot.input.chars);
}
