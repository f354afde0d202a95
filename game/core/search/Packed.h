#pragma once

// Boards packed 4 bits per cell into one 64-bit word: cell number c (Board.h's order) sits at
// bits 4 * c. Nibble 0 is an empty cell. Track boards store a tile's behaviour class, not its
// codes, so identical tiles are interchangeable and the search sees them as one. The searches
// run on this form; TrackBoard.h ties it to the core's Board and its tests keep the two equal.

#include "game/core/Board.h"
#include "game/core/Slide.h"

#include <bit>
#include <cstdint>

namespace tw::core::packed {

// One slide in two bytes, for the searches' large arrays: the tile in cell `cell` moves one
// cell in direction `dir`, an EnumDirection.
struct Slide {
    uint8_t cell = 0;
    uint8_t dir = 0;
    core::Slide toCore() const { return core::Slide{cell, EnumDirection(dir)}; }
    static Slide of(const core::Slide& s) {
        return Slide{static_cast<uint8_t>(s.cell), static_cast<uint8_t>(s.dir)};
    }
    bool operator==(const Slide&) const = default;
};

constexpr uint64_t kNibbleLsb = 0x1111111111111111ull;
// Cells of row 0 and of row 3, one bit per nibble.
constexpr uint64_t kRow0 = 0x0001000100010001ull;
constexpr uint64_t kRow3 = 0x1000100010001000ull;

constexpr int nibble(uint64_t s, int cell) {
    return static_cast<int>((s >> (cell * 4)) & 0xF);
}

inline uint64_t withNibble(uint64_t s, int cell, int v) {
    const int sh = cell * 4;
    return (s & ~(0xFull << sh)) | (static_cast<uint64_t>(v & 0xF) << sh);
}

// One bit (the nibble's lowest) per occupied cell.
inline uint64_t occupiedBits(uint64_t s) {
    return (s | s >> 1 | s >> 2 | s >> 3) & kNibbleLsb;
}

// The cell a legal slide lands in (the packed slides never leave the grid).
inline int slideTarget(int cell, int dir) {
    return step(cell, EnumDirection(dir));
}

// The board after a legal slide of s.
inline uint64_t applySlide(uint64_t s, Slide sl) {
    const int from = sl.cell * 4, to = slideTarget(sl.cell, sl.dir) * 4;
    const uint64_t v = (s >> from) & 0xF;
    return s - (v << from) + (v << to);
}

// Calls f(next, slide) for every legal slide of s: a tile that is not fixed moves into an
// empty orthogonal neighbour. fixedBits has one bit per fixed cell. Order: left, right, up,
// down, each by ascending cell, so every search built on it is deterministic.
template <class F> inline void forEachSlide(uint64_t s, uint64_t fixedBits, F&& f) {
    const uint64_t occ = occupiedBits(s);
    const uint64_t empty = ~occ & kNibbleLsb;
    const uint64_t movable = occ & ~fixedBits;
    const uint64_t cand[4] = {
        movable & (empty << 16),
        movable & (empty >> 16),
        movable & (empty << 4) & ~kRow0,
        movable & (empty >> 4) & ~kRow3,
    };
    static constexpr int shift[4] = {-16, 16, -4, 4};
    for (int d = 0; d < 4; ++d) {
        uint64_t m = cand[d];
        while (m) {
            const int bit = std::countr_zero(m);
            m &= m - 1;
            const uint64_t v = (s >> bit) & 0xF;
            const uint64_t next = s - (v << bit) + (v << (bit + shift[d]));
            f(next, Slide{static_cast<uint8_t>(bit / 4), static_cast<uint8_t>(d)});
        }
    }
}

} // namespace tw::core::packed
