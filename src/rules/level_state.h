#pragma once
// The canonical byte form of a level's state, written field by field by every part of the
// level. Two levels are equal when their forms are equal, and the stable hash is FNV-1a over
// the form: the same state gives the same hash on every run, machine and build.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class TStateWriter {
  public:
    template <class... T>
    void operator()(const T&... values) {
        (Put(values), ...);
    }
    const std::vector<uint8_t>& GetBytes() const { return bytes; }

  private:
    void PutRaw(uint64_t v, int size) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    }
    void Put(bool v) { bytes.push_back(v ? 1 : 0); }
    void Put(uint8_t v) { bytes.push_back(v); }
    void Put(uint16_t v) { PutRaw(v, 2); }
    void Put(int32_t v) { PutRaw(static_cast<uint32_t>(v), 4); }
    void Put(int64_t v) { PutRaw(static_cast<uint64_t>(v), 8); }
    void Put(uint64_t v) { PutRaw(v, 8); }
    void Put(double v) {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        PutRaw(bits, 8);
    }
    void Put(const std::string& s) {
        PutRaw(s.size(), 4);
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    void Put(const std::vector<uint8_t>& v) {
        PutRaw(v.size(), 4);
        bytes.insert(bytes.end(), v.begin(), v.end());
    }

    std::vector<uint8_t> bytes;
};

inline uint64_t StableHash(const std::vector<uint8_t>& bytes) {
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}
