#pragma once

// The 16 cells of one arrangement as a value: what the rules slide, walk and remember.

#include "game/core/Cell.h"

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

struct Board {
    std::array<Cell, kCellCount> cells{}; // cell number order, kind 0 = empty

    const Cell& at(int i, int j) const { return cells[cellNumber(i, j)]; }
    Cell& at(int i, int j) { return cells[cellNumber(i, j)]; }
    // An empty cell on the grid; a cell off the grid is never empty.
    bool isEmpty(int i, int j) const { return onGrid(i, j) && at(i, j).kind == TileNone; }
    bool operator==(const Board&) const = default;
};

} // namespace tw::core
