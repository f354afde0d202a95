/*
 * Follows the track from the start tile, cell by cell, until it reaches the goal or breaks off.
 * walkSteps does the walking and walkTrack reduces its steps to cells. Both append to the caller's
 * vector without clearing it, and both accept null when only the answer matters.
 */
#include "game/core/TrackRules.h"

namespace tw::core {

bool walkSteps(const Board& board, std::vector<WalkStep>* steps) {
    const TrackEnds ends = trackEnds(board);
    if (ends.start == kNoCell || ends.goal == kNoCell) return false;
    int cell = ends.start;
    const TileOpenings so = tileOpenings(board.cells[cell].kind, board.cells[cell].opening);
    if (so.count == 0) {
        if (steps) steps->push_back({cell, PathUp, PathUp});
        return false;
    }
    TilePath dir = so.p[0];
    if (steps) steps->push_back({cell, dir, dir});
    // A track without branches visits each cell at most once; the bound keeps boards with
    // stray start pieces from looping.
    for (int walked = 0; walked < kCellCount; ++walked) {
        const int next = step(cell, dir);
        if (next == kNoCell) return false;
        const Cell& tile = board.cells[next];
        if (tile.kind == TileNone) return false;
        const TileOpenings o = tileOpenings(tile.kind, tile.opening);
        if (o.count == 0) return false;
        const TrackStep s = trackStep(o, dir);
        const TilePath entry = oppositePath(dir);
        // Recorded before the entry test, so a tile that turns the track away is still the last
        // step listed.
        if (steps) steps->push_back({next, entry, s.hasExit ? s.exit : entry});
        if (!s.hasEntry) return false;
        // Must come before the exit test: a goal has one opening, and the walk has just used it to
        // enter.
        if (next == ends.goal) return true;
        if (!s.hasExit) return false;
        dir = s.exit;
        cell = next;
    }
    return false;
}

bool walkTrack(const Board& board, std::vector<int>* route) {
    if (!route) return walkSteps(board, nullptr);
    std::vector<WalkStep> steps;
    const bool complete = walkSteps(board, &steps);
    for (const WalkStep& s : steps)
        route->push_back(s.cell);
    return complete;
}

} // namespace tw::core
