#pragma once

// Identities of a level up to the 8 symmetries of the board, beside the starting board's
// (canonicalKey): the board its stored solution reaches, the solution itself and the shape of
// the solved track. Two levels that share one of these feel like the same puzzle.

#include "CoreGen.h"

#include <string>

namespace lv {

struct LevelKeys {
    std::string start;    // starting board
    std::string solved;   // board after the stored moves
    std::string solution; // the stored moves
    std::string shape;    // cells of the solved track, start to goal
    std::string cells;    // the same cells as a set: entered from either end or elsewhere
    std::string steps;    // the directions of the stored moves, wherever on the board
};

// False when the stored moves are not legal.
bool levelKeys(const Level& lv, LevelKeys& out);

} // namespace lv
