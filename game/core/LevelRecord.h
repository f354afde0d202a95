#pragma once

// One level as the level file gives it: the starting board, the solved track it leads to and
// the length of its solution. A value: the game's level store and the level tools share it.

#include "game/core/Board.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tw::core {

// One tile of the solved track: the cell (column x, row y from the top left) and the tile
// that belongs there.
struct RouteStep {
    int32_t x = 0;
    int32_t y = 0;
    int32_t kind = 0;
    int32_t opening = 0;
    bool operator==(const RouteStep&) const = default;
};

// One slide of the solution: the tile at column x, row y moves 0 left, 1 right, 2 up, 3 down.
struct SolutionSlide {
    int32_t x = 0;
    int32_t y = 0;
    int32_t dir = 0;
    bool operator==(const SolutionSlide&) const = default;
};

struct LevelRecord {
    Board board; // the starting arrangement
    // Marks the tiles that end on the solved track, by cell number; kept with the cell, no
    // rule acts on it.
    std::array<bool, kCellCount> pathCells{};
    std::vector<RouteStep> route; // start to goal
    int targetMoves = 0;          // the length of the solution
    // The solution itself: only read when the reader is asked for it (the level tools).
    std::vector<SolutionSlide> slides;
};

} // namespace tw::core
