#pragma once

// A small generator with a fully specified sequence (splitmix64), so a seed gives the same
// levels with every compiler and standard library.

#include <cstdint>

namespace tw::core::gen {

class Rng {
  public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t next() {
        uint64_t z = (s_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n), n > 0 (rejection keeps it unbiased).
    uint32_t below(uint32_t n) {
        const uint64_t limit = ~0ull - (~0ull % n);
        uint64_t x;
        do
            x = next();
        while (x >= limit);
        return static_cast<uint32_t>(x % n);
    }
    int range(int lo, int hi) {
        return lo + static_cast<int>(below(static_cast<uint32_t>(hi - lo + 1)));
    }
    template <class T> void shuffle(T* p, int n) {
        for (int i = n - 1; i > 0; --i) {
            const int j = static_cast<int>(below(static_cast<uint32_t>(i + 1)));
            T tmp = p[i];
            p[i] = p[j];
            p[j] = tmp;
        }
    }

  private:
    uint64_t s_;
};

inline uint64_t mixSeed(uint64_t a, uint64_t b, uint64_t c) {
    Rng r(a * 0x100000001b3ull ^ (b << 20) ^ (c << 42) ^ b ^ (c * 0x9e3779b97f4a7c15ull));
    r.next();
    return r.next();
}

} // namespace tw::core::gen
