#pragma once

// The two ways the game names a direction on the grid. A tile's edges (TilePath: its openings,
// and the way the ball travels) come in the order up, down, left, right; a slide
// (EnumDirection, as moves are recorded and the level file's "d") in the order left, right,
// up, down. Both keep their numbers; sideOf() is the one way from one to the other.

#include <cstdint>

namespace tw::core {

enum TilePath : int32_t { PathUp = 0, PathDown = 1, PathLeft = 2, PathRight = 3 };

enum EnumDirection : int {
    DirLeft = 0,  // to (i - 1, j)
    DirRight = 1, // to (i + 1, j)
    DirUp = 2,    // to (i, j - 1)
    DirDown = 3,  // to (i, j + 1)
};

constexpr EnumDirection kDirections[4] = {DirLeft, DirRight, DirUp, DirDown};
constexpr TilePath kSides[4] = {PathUp, PathDown, PathLeft, PathRight};

constexpr bool isDirection(int d) {
    return d >= DirLeft && d <= DirDown;
}

// The edge a tile leaves its cell through when it slides in direction d.
constexpr TilePath sideOf(EnumDirection d) {
    constexpr TilePath sides[4] = {PathLeft, PathRight, PathUp, PathDown};
    return sides[d];
}

constexpr TilePath oppositePath(TilePath p) {
    constexpr TilePath opposite[4] = {PathDown, PathUp, PathRight, PathLeft};
    return opposite[p];
}

// Columns grow to the right and rows downward: the step of one cell through each edge.
constexpr int columnStep(TilePath p) {
    return p == PathLeft ? -1 : p == PathRight ? 1 : 0;
}
constexpr int rowStep(TilePath p) {
    return p == PathUp ? -1 : p == PathDown ? 1 : 0;
}

} // namespace tw::core
