#pragma once

// The pure track rules shared by the board and the level tools: the openings of every tile
// code, neighbour cells and the walk from the start tile that decides whether a board is
// solved. No engine types here, so the solver proves levels with exactly the game's rules.

#include "game/core/Board.h"

#include <cstdint>
#include <vector>

enum TilePath : int32_t { PathUp = 0, PathDown = 1, PathLeft = 2, PathRight = 3 };

// Openings of one tile in the order the tile stores them; the walk depends on that order.
struct TileOpenings {
    int count = 0;
    TilePath p[2]{};
};

constexpr TileOpenings tileOpenings(int t, int a) {
    TileOpenings o;
    auto one = [&](TilePath x) {
        o.count = 1;
        o.p[0] = x;
    };
    auto two = [&](TilePath x, TilePath y) {
        o.count = 2;
        o.p[0] = x;
        o.p[1] = y;
    };
    switch (t) {
    case TileStart:
    case TileGoal:
        if (a == 0)
            one(PathRight);
        else if (a == 1)
            one(PathDown);
        else if (a == 2)
            one(PathLeft);
        else if (a == 3)
            one(PathUp);
        break;
    case TileStraight:
        if (a == 0)
            two(PathRight, PathLeft);
        else if (a == 1)
            two(PathUp, PathDown);
        break;
    case TileCurve:
        if (a == 0)
            two(PathRight, PathDown);
        else if (a == 1)
            two(PathLeft, PathDown);
        else if (a == 2)
            two(PathUp, PathLeft);
        else if (a == 3)
            two(PathUp, PathRight);
        break;
    default:
        break;
    }
    return o;
}

constexpr TilePath oppositePath(TilePath p) {
    switch (p) {
    case PathUp:
        return PathDown;
    case PathDown:
        return PathUp;
    case PathLeft:
        return PathRight;
    case PathRight:
        return PathLeft;
    }
    return PathUp;
}

constexpr bool isMatchPaths(TilePath a, TilePath b) {
    return (a == PathDown && b == PathUp) || (a == PathUp && b == PathDown) ||
           (a == PathRight && b == PathLeft) || (a == PathLeft && b == PathRight);
}

// Cell (i, j): i the column from the left, j the row from the top, both 0..3.
constexpr bool pathNeighbour(int i, int j, TilePath dir, int& ni, int& nj) {
    ni = i;
    nj = j;
    switch (dir) {
    case PathUp:
        nj = j - 1;
        break;
    case PathDown:
        nj = j + 1;
        break;
    case PathLeft:
        ni = i - 1;
        break;
    case PathRight:
        ni = i + 1;
        break;
    }
    return ni >= 0 && ni <= 3 && nj >= 0 && nj <= 3;
}

// What the walk does on entering a tile travelling in `dir`: the entry is an opening facing
// back at the tile it came from; the exit is the last listed opening that is not the entry.
struct TrackStep {
    bool hasEntry = false;
    bool hasExit = false;
    TilePath exit = PathUp;
};

constexpr TrackStep trackStep(const TileOpenings& o, TilePath dir) {
    TrackStep s;
    int entry = -1;
    for (int k = 0; k < o.count; ++k) {
        if (entry < 0 && isMatchPaths(o.p[k], dir)) entry = k;
    }
    s.hasEntry = entry >= 0;
    for (int k = 0; k < o.count; ++k) {
        if (k != entry) {
            s.hasExit = true;
            s.exit = o.p[k];
        }
    }
    return s;
}

// The board takes the last start and the last goal it meets while laying out the cells
// column by column; -1 when there is none.
inline int findLastKind(const tw::core::Board& board, int kind) {
    int found = -1;
    for (int cell = 0; cell < tw::core::kCellCount; ++cell)
        if (board.cells[cell].kind == kind) found = cell;
    return found;
}

// The path check: appends the visited cells (i * 4 + j) to route in travel order, including
// the tile where the walk fails, and returns true when the goal tile is reached. A board
// without a start or goal, or a start without an opening, is never complete.
inline bool walkTrack(const tw::core::Board& board, std::vector<int>* route) {
    const int start = findLastKind(board, TileStart);
    const int goal = findLastKind(board, TileGoal);
    if (start < 0 || goal < 0) return false;
    int ci = start / 4, cj = start % 4;
    const TileOpenings so = tileOpenings(board.at(ci, cj).kind, board.at(ci, cj).opening);
    if (route) route->push_back(start);
    if (so.count == 0) return false;
    TilePath dir = so.p[0];
    // A track without branches visits each cell at most once; the bound keeps boards with
    // stray start pieces from looping.
    for (int steps = 0; steps < 16; ++steps) {
        int ni, nj;
        if (!pathNeighbour(ci, cj, dir, ni, nj)) return false;
        const tw::core::Cell& next = board.at(ni, nj);
        if (next.kind == TileNone) return false;
        const TileOpenings o = tileOpenings(next.kind, next.opening);
        if (o.count == 0) return false;
        const TrackStep s = trackStep(o, dir);
        if (route) route->push_back(ni * 4 + nj);
        if (!s.hasEntry) return false;
        if (ni * 4 + nj == goal) return true;
        if (!s.hasExit) return false;
        dir = s.exit;
        ci = ni;
        cj = nj;
    }
    return false;
}
