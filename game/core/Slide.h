#pragma once

// The one slide rule: a tile that is not fixed moves one cell into an empty orthogonal
// neighbour. The board, the level tools and the verifier all ask it.

#include "game/core/Board.h"
#include "game/core/Direction.h"

#include <optional>

namespace tw::core {

// One slide: the tile in `cell` moves one cell in direction `dir`.
struct Slide {
    int cell = 0;
    EnumDirection dir = DirLeft;
    // The cell the tile ends in (kNoCell for a slide off the grid).
    int target() const { return step(cell, dir); }
    bool operator==(const Slide&) const = default;
};

enum class SlideRefusal {
    None,            // the slide is allowed
    NoSuchCell,      // the cell lies off the board
    NoSuchDirection, // the direction is not 0..3
    EmptyCell,       // no tile to slide
    FixedTile,       // the tile never moves
    OffTheGrid,      // the neighbour lies off the board
    OccupiedTarget,  // the neighbour holds a tile
};

// Why the tile in `cell` may not slide in direction d (None when it may).
SlideRefusal slideRefusal(const Board& board, int cell, int d);
inline bool canSlide(const Board& board, int cell, int d) {
    return slideRefusal(board, cell, d) == SlideRefusal::None;
}
// The board after the slide, or nothing when the slide is refused.
std::optional<Board> slide(const Board& board, int cell, EnumDirection d);
// A short reason for logs and tool reports ("slide onto an occupied cell").
const char* describe(SlideRefusal refusal);

} // namespace tw::core
