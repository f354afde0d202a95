#pragma once

// The tools' own breadth-first searches over the core's packed boards: layer sizes of huge
// searches and the fifteen puzzle that validates them. Whole components are graded by the
// core (game/core/generate/Component.h).

#include "CoreGen.h"

#include <cstdint>
#include <vector>

namespace lv {

// Multi-source breadth-first layer sizes: entry d counts the boards whose nearest source is
// d slides away, up to maxDepth (or until the reachable set is exhausted).
std::vector<uint64_t> layerCounts(const std::vector<uint64_t>& sources, uint64_t fixedBits,
                                  int maxDepth);

// The fifteen puzzle: tiles 1..15 in reading order (row by row), the hole in the bottom right.
uint64_t fifteenSorted();

} // namespace lv
