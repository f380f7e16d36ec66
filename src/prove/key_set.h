#pragma once
// The table of the states a search has seen. The keys are hashes already, so they are kept in
// one open table probed in a line, with no node per key: the search inserts a key for every
// state it meets, and the node allocated per key and the table's rehash by prime buckets
// were a tenth of its time.
#include <cstddef>
#include <cstdint>
#include <vector>

class TKeySet {
  public:
    // True if the key was not there yet (and is now).
    bool Insert(uint64_t key) {
        if (key == 0) {
            // Zero marks a free slot, so the key zero is kept aside.
            const bool fresh = !hasZero;
            hasZero = true;
            count += fresh ? 1 : 0;
            return fresh;
        }
        if ((count + 1) * 4 > slots.size() * 3) {
            Grow();
        }
        if (!Place(slots, key)) {
            return false;
        }
        ++count;
        return true;
    }
    size_t size() const { return count; }

  private:
    // Places the key unless it is there; the table has room.
    static bool Place(std::vector<uint64_t>& table, uint64_t key) {
        const size_t mask = table.size() - 1;
        // The key's high bits pick the slot: its low bits have been mixed least.
        for (size_t i = static_cast<size_t>((key * 0x9e3779b97f4a7c15ull) >> 20) & mask;;
             i = (i + 1) & mask) {
            if (table[i] == key) {
                return false;
            }
            if (table[i] == 0) {
                table[i] = key;
                return true;
            }
        }
    }
    void Grow() {
        std::vector<uint64_t> bigger(slots.empty() ? 1024 : slots.size() * 2, 0);
        for (const uint64_t key : slots) {
            if (key != 0) {
                Place(bigger, key);
            }
        }
        slots.swap(bigger);
    }

    std::vector<uint64_t> slots;
    size_t count = 0;
    bool hasZero = false;
};
