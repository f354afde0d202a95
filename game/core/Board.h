#pragma once

// The 16 cells of one arrangement as a value: what the rules slide, walk and remember.

#include "game/core/Cell.h"
#include "game/core/Direction.h"

#include <array>

namespace tw::core {

constexpr int kGridSize = 4; // columns and rows; there is no other board size
constexpr int kCellCount = kGridSize * kGridSize;

// Cell number of column i (from the left) and row j (from the top): the level file's order.
constexpr int cellNumber(int i, int j) {
    return i * kGridSize + j;
}
constexpr int cellColumn(int cell) {
    return cell / kGridSize;
}
constexpr int cellRow(int cell) {
    return cell % kGridSize;
}
constexpr bool onGrid(int i, int j) {
    return i >= 0 && i < kGridSize && j >= 0 && j < kGridSize;
}
constexpr bool onGrid(int cell) {
    return cell >= 0 && cell < kCellCount;
}

// What step() gives for a neighbour beyond the edge of the grid.
constexpr int kNoCell = -1;
// The cell next to `cell` through its edge `side`, or kNoCell off the grid: the one
// neighbour rule of the board, the track walk and the slide alike.
constexpr int step(int cell, TilePath side) {
    const int i = cellColumn(cell) + columnStep(side), j = cellRow(cell) + rowStep(side);
    return onGrid(i, j) ? cellNumber(i, j) : kNoCell;
}
// The cell a tile in `cell` reaches sliding in direction d, or kNoCell.
constexpr int step(int cell, EnumDirection d) {
    return step(cell, sideOf(d));
}

struct Board {
    std::array<Cell, kCellCount> cells{}; // cell number order, kind 0 = empty

    const Cell& at(int i, int j) const { return cells[cellNumber(i, j)]; }
    Cell& at(int i, int j) { return cells[cellNumber(i, j)]; }
    // An empty cell on the grid; a cell off the grid is never empty.
    bool isEmpty(int i, int j) const { return onGrid(i, j) && at(i, j).kind == TileNone; }
    bool operator==(const Board&) const = default;
};

} // namespace tw::core
