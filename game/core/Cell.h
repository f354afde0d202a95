#pragma once

// One board cell as the rules see it: a value, no engine types.

#include <cstdint>

namespace tw::core {

// The kind codes of the level file; any other code is shown and played as a blank tile
// without track.
enum TileKind : int32_t {
    TileNone = 0,
    TileBlank = 1,
    TileStart = 2,
    TileGoal = 3,
    TileStraight = 4,
    TileCurve = 5
};

struct Cell {
    int32_t kind = TileNone; // TileKind code
    int32_t opening = 0;     // orientation code, see tileOpenings()
    bool fixed = false;      // a fixed tile never slides
    bool operator==(const Cell&) const = default;
};

} // namespace tw::core
