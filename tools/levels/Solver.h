#pragma once

// The tools' own breadth-first searches over the core's packed boards: layer sizes of huge
// searches, the fifteen puzzle that validates them, and whole components graded at once. The
// forward search to a goal (solveForward) is the core's, game/core/search/Search.h.

#include "Packing.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace lv {

// Multi-source breadth-first layer sizes: entry d counts the boards whose nearest source is
// d slides away, up to maxDepth (or until the reachable set is exhausted).
std::vector<uint64_t> layerCounts(const std::vector<uint64_t>& sources, uint64_t fixedBits,
                                  int maxDepth);

// The fifteen puzzle: tiles 1..15 in reading order (row by row), the hole in the bottom right.
uint64_t fifteenSorted();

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
bool gradeComponent(uint64_t seed, const TrackRules& rules, size_t maxStates, Component& out);

} // namespace lv
