#pragma once

// One board cell as the rules see it: a value, no engine types.

#include <cstdint>

namespace tw::core {

struct Cell {
    int32_t kind = 0;    // TileKind code; 0 = empty cell
    int32_t opening = 0; // orientation code, see tileOpenings()
    bool fixed = false;  // a fixed tile never slides
    bool operator==(const Cell&) const = default;
};

} // namespace tw::core
