#pragma once
// What a value holds on the heap, counted the way the allocator hands memory out: every
// block with its header, rounded up to the allocator's granule. Rewinding keeps its saved
// moments within a budget of these bytes, so a count that missed a part of a moment would
// let the real memory run past the budget unseen.
#include <cstddef>
#include <deque>
#include <string>

namespace held_bytes {

// One block of `bytes` as a 64-bit allocator gives it: a header word, 16-byte steps, at
// least 32 bytes.
inline size_t Block(size_t bytes) {
    if (bytes == 0) {
        return 0;
    }
    const size_t block = (bytes + sizeof(size_t) + 15) & ~size_t{15};
    return block < 32 ? 32 : block;
}

template <class V>
size_t Vector(const V& v) {
    return Block(v.capacity() * sizeof(typename V::value_type));
}

// Short strings live inside the string itself.
inline size_t String(const std::string& s) {
    return s.capacity() > 15 ? Block(s.capacity() + 1) : 0;
}

// An object made by make_shared: one block with its reference counts.
template <class T>
size_t Shared() {
    return Block(sizeof(T) + 2 * sizeof(long));
}

// A deque holds its table of blocks and 512-byte blocks of elements, one even when empty.
template <class T>
size_t Deque(const std::deque<T>& d) {
    const size_t perBlock = sizeof(T) < 512 ? 512 / sizeof(T) : 1;
    const size_t blocks = d.size() / perBlock + 1;
    const size_t table = blocks + 2 < 8 ? 8 : blocks + 2;
    return Block(table * sizeof(void*)) + blocks * Block(perBlock * sizeof(T));
}

}  // namespace held_bytes
