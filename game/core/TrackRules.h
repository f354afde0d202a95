#pragma once

// The pure track rules shared by the board and the level tools: the openings of every tile
// code, the start and goal of a board and the walk from the start tile that decides whether a
// board is solved. No engine types here, so the solver proves levels with exactly the game's
// rules.

#include "game/core/Board.h"

#include <cstdint>
#include <vector>

namespace tw::core {

// Openings of one tile in the order the tile stores them; the walk depends on that order.
struct TileOpenings {
    int count = 0;
    TilePath p[2]{};
};

// The openings table. A code it does not list, and any kind outside it, has no openings: such
// a tile is drawn and played as a plain blank.
constexpr TileOpenings tileOpenings(int32_t t, int32_t a) {
    constexpr TilePath ends[4] = {PathRight, PathDown, PathLeft, PathUp};
    constexpr TilePath straights[2][2] = {{PathRight, PathLeft}, {PathUp, PathDown}};
    constexpr TilePath curves[4][2] = {
        {PathRight, PathDown}, {PathLeft, PathDown}, {PathUp, PathLeft}, {PathUp, PathRight}};
    TileOpenings o;
    if ((t == TileStart || t == TileGoal) && a >= 0 && a < 4) {
        o.count = 1;
        o.p[0] = ends[a];
    } else if (t == TileStraight && a >= 0 && a < 2) {
        o.count = 2;
        o.p[0] = straights[a][0];
        o.p[1] = straights[a][1];
    } else if (t == TileCurve && a >= 0 && a < 4) {
        o.count = 2;
        o.p[0] = curves[a][0];
        o.p[1] = curves[a][1];
    }
    return o;
}

// Whether the openings table names (kind, opening): an empty cell, a blank tile (its code
// only picks between its two pictures), or a start, goal, straight or curve with a listed
// code. Every other cell is a plain blank without track.
constexpr bool knownTile(int32_t kind, int32_t opening) {
    return kind == TileNone || kind == TileBlank || tileOpenings(kind, opening).count > 0;
}

constexpr bool isMatchPaths(TilePath a, TilePath b) {
    return a == oppositePath(b);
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

// The start and goal tiles of a board. A playable level has exactly one of each; the board
// takes the last of each it meets laying out the cells column by column.
struct TrackEnds {
    int starts = 0, goals = 0;
    int start = kNoCell, goal = kNoCell;
    bool playable() const { return starts == 1 && goals == 1; }
};

constexpr TrackEnds trackEnds(const Board& board) {
    TrackEnds ends;
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (board.cells[cell].kind == TileStart) {
            ++ends.starts;
            ends.start = cell;
        } else if (board.cells[cell].kind == TileGoal) {
            ++ends.goals;
            ends.goal = cell;
        }
    }
    return ends;
}

// One tile of a walk: its cell, the edge the track came in by and the edge it leaves by. The
// start has no way in (entry is its opening too); the goal no way out (exit is its entry).
struct WalkStep {
    int cell = kNoCell;
    TilePath entry = PathUp;
    TilePath exit = PathUp;
    bool operator==(const WalkStep&) const = default;
};

// The path check: appends the tiles walked from the start in travel order, including the
// tile where the walk fails, and returns true when the goal tile is reached. A board without
// a start or goal, or a start without an opening, is never complete.
bool walkSteps(const Board& board, std::vector<WalkStep>* steps);
// The same walk, giving only the cells.
bool walkTrack(const Board& board, std::vector<int>* route);

} // namespace tw::core
