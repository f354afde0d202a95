#pragma once

// The four ways a tile slides, in the order the game records them (and the level file's "d").
// Not the order of TilePath (up, down, left, right), which names tile edges.

enum EnumDirection : int {
    DirLeft = 0,  // to (i - 1, j)
    DirRight = 1, // to (i + 1, j)
    DirUp = 2,    // to (i, j - 1)
    DirDown = 3,  // to (i, j + 1)
};

namespace tw::core {

constexpr EnumDirection kDirections[4] = {DirLeft, DirRight, DirUp, DirDown};

constexpr bool isDirection(int d) {
    return d >= DirLeft && d <= DirDown;
}

// The neighbour of column i, row j in direction d; false when it lies off the 4 x 4 grid.
constexpr bool stepCell(int i, int j, EnumDirection d, int& ti, int& tj) {
    ti = i + (d == DirLeft ? -1 : d == DirRight ? 1 : 0);
    tj = j + (d == DirUp ? -1 : d == DirDown ? 1 : 0);
    return ti >= 0 && ti <= 3 && tj >= 0 && tj <= 3;
}

} // namespace tw::core
