#pragma once

// The track puzzle on packed boards: which nibble stands for which tile behaviour, the way
// between a core Board and its packed word, and the game's path check run directly on the
// packed word.

#include "game/core/TrackRules.h"
#include "game/core/search/Packed.h"

#include <array>
#include <cstdint>

namespace tw::core::packed {

// Behaviour classes, one nibble each: every tile code the game can meet falls in one of them.
enum TileClass : int {
    ClassEmpty = 0,
    ClassBlank = 1,  // blank tiles and every code without openings
    ClassStart0 = 2, // start, opening code 0..3
    ClassGoal0 = 6,  // goal, opening code 0..3
    ClassStraight0 = 10,
    ClassCurve0 = 12,
};

constexpr int tileClass(int t, int a) {
    if (t == TileNone) return ClassEmpty;
    // Codes the openings table does not name behave as blanks; the rest count up by code.
    if (tileOpenings(t, a).count == 0) return ClassBlank;
    switch (t) {
    case TileStart:
        return ClassStart0 + a;
    case TileGoal:
        return ClassGoal0 + a;
    case TileStraight:
        return ClassStraight0 + a;
    default:
        return ClassCurve0 + a;
    }
}

// Tile codes that behave as the class (blank 1/0 for the blank class).
constexpr void classCodes(int cls, int& t, int& a) {
    t = TileBlank, a = 0;
    if (cls == ClassEmpty)
        t = TileNone;
    else if (cls >= ClassCurve0)
        t = TileCurve, a = cls - ClassCurve0;
    else if (cls >= ClassStraight0)
        t = TileStraight, a = cls - ClassStraight0;
    else if (cls >= ClassGoal0)
        t = TileGoal, a = cls - ClassGoal0;
    else if (cls >= ClassStart0)
        t = TileStart, a = cls - ClassStart0;
}

constexpr bool isStartClass(int c) {
    return c >= ClassStart0 && c < ClassStart0 + 4;
}
constexpr bool isGoalClass(int c) {
    return c >= ClassGoal0 && c < ClassGoal0 + 4;
}
constexpr bool isTrackClass(int c) {
    return c >= ClassStraight0;
}

// Walk table: for a tile class entered while travelling in `dir`, the exit direction, or
// kWalkFail / kWalkGoal. Built at compile time from the openings table.
constexpr uint8_t kWalkFail = 0xFF;
constexpr uint8_t kWalkGoal = 0xFE;
using WalkTable = std::array<std::array<uint8_t, 4>, 16>;
constexpr WalkTable makeWalkTable() {
    WalkTable w{};
    for (int c = 0; c < 16; ++c) {
        int t = 0, a = 0;
        classCodes(c, t, a);
        const TileOpenings o = tileOpenings(t, a);
        for (int d = 0; d < 4; ++d) {
            const TrackStep s = trackStep(o, static_cast<TilePath>(d));
            if (o.count == 0 || !s.hasEntry)
                w[c][d] = kWalkFail;
            else if (t == TileGoal)
                w[c][d] = kWalkGoal;
            else if (!s.hasExit)
                w[c][d] = kWalkFail;
            else
                w[c][d] = static_cast<uint8_t>(s.exit);
        }
    }
    return w;
}
inline constexpr WalkTable kWalkTable = makeWalkTable();

// Neighbour cell through each edge, -1 off the grid.
using NeighbourTable = std::array<std::array<int8_t, 4>, 16>;
constexpr NeighbourTable makeNeighbourTable() {
    NeighbourTable n{};
    for (int c = 0; c < 16; ++c)
        for (int d = 0; d < 4; ++d) {
            n[c][d] = static_cast<int8_t>(step(c, static_cast<TilePath>(d)));
        }
    return n;
}
inline constexpr NeighbourTable kNeighbourTable = makeNeighbourTable();

// The rules of one level on packed boards: which cells are fixed and where the fixed start is.
struct TrackRules {
    uint64_t fixedBits = 0; // one bit per fixed cell (lowest bit of its nibble)
    int startCell = -1;     // cell of the start tile when it is fixed, else -1

    // Fixed cells and a fixed start are taken from the board itself.
    static TrackRules fromBoard(uint64_t board, uint64_t fixedBits);

    // Fixed cells and a fixed start of a core board.
    static TrackRules of(const Board& board);

    // The path check on a packed board. One goal tile is assumed (the verifier rejects any
    // other count), so reaching any goal piece through its opening completes the track; on a
    // board with one start and one goal it is exactly walkTrack().
    bool isComplete(uint64_t s) const {
        uint16_t cells;
        return walk(s, cells);
    }

    // The cells of the joined track between the start and the goal (both left out), or 0 when
    // the track is not joined.
    uint16_t joinedCells(uint64_t s) const {
        uint16_t cells;
        return walk(s, cells) ? cells : 0;
    }

    // Follows the track from the start: true when it reaches the goal, with the cells crossed
    // on the way in `cells`.
    bool walk(uint64_t s, uint16_t& cells) const {
        cells = 0;
        int cell = startCell;
        if (cell < 0) {
            // A loose start is wherever it has been slid; the board follows the last one.
            for (int c = 0; c < 16; ++c)
                if (isStartClass(nibble(s, c))) cell = c;
            if (cell < 0) return false;
        }
        // Start opening codes 0..3 open right, down, left, up.
        constexpr int startDir[4] = {PathRight, PathDown, PathLeft, PathUp};
        int dir = startDir[(nibble(s, cell) - ClassStart0) & 3];
        for (int steps = 0; steps < 16; ++steps) {
            const int next = kNeighbourTable[cell][dir];
            if (next < 0) return false;
            const uint8_t r = kWalkTable[nibble(s, next)][dir];
            if (r == kWalkGoal) return true;
            if (r == kWalkFail) return false;
            cells = static_cast<uint16_t>(cells | 1u << next);
            dir = r;
            cell = next;
        }
        return false;
    }
};

// A core board as a packed word (tile classes) and its fixed cells (one bit per fixed tile).
uint64_t pack(const Board& board);
uint64_t packFixed(const Board& board);
// The core board of a packed word: each class as the first codes that behave as it (a blank
// as blank 0), the tiles of fixedBits fixed.
Board unpack(uint64_t word, uint64_t fixedBits);

} // namespace tw::core::packed
