#pragma once

// A whole component graded at once: every board reachable from a starting board, the slides
// between them as a graph, and each board's proven distance to a joined track. The player
// models, the star rule and the technique tier all read it; the forward search to one goal
// (solveForward) is game/core/search/Search.h.

#include "game/core/generate/Packing.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tw::core::gen {

// Every board of one connected component, graded at once: the distance of each board to the
// nearest complete track, found by a search backward from all complete boards.
struct Component {
    std::vector<uint64_t> boards; // in discovery order from the starting board
    std::vector<uint8_t> dist;    // 255: no complete board in the component
    FlatMap64 index;              // board -> position in `boards`
    // The component as a graph: the neighbours of board k are edges[edgeStart[k] ..
    // edgeStart[k + 1]), one per slide in slide order.
    std::vector<uint32_t> edgeStart;
    std::vector<uint32_t> edges;
    uint64_t fixedBits = 0;
    int maxDist = 0;

    uint32_t find(uint64_t b) const { return index.find(b); }
    // Slides that start a shortest solution from board k.
    int optimalFirstMoves(uint32_t k) const;
    // A shortest solution from board k, following the grading downhill in slide order.
    std::vector<Slide> downhill(uint32_t k) const;
};

// False when the component has more than maxStates boards (it is then left incomplete).
// expectedStates sizes the board index up front (a bound such as the count of arrangements
// saves the rehashing of a large component); the result does not depend on it.
bool gradeComponent(uint64_t seed, const TrackRules& rules, size_t maxStates, Component& out,
                    size_t expectedStates = 4096);

} // namespace tw::core::gen
