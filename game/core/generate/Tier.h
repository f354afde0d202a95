#pragma once

// Technique tiers. A slide "breaks track" when it moves a tile already chained to the start or
// to the goal: the player has to undo visible progress, which is what makes a level feel
// clever rather than long. A level's tier is the fewest such slides any shortest solution needs.

#include "game/core/generate/Component.h"

#include <cstdint>

namespace tw::core::gen {

struct StateGraph;

// One bit per cell (bit c for cell c) whose tile is chained: the track tiles the walk from the
// start passes before it stops, those the walk back from the goal's opening passes, and the
// goal itself when at least one tile is chained to it.
uint16_t chainedCells(uint64_t board, const TrackRules& rules);

// Track tiles chained to the start or the goal (the greedy player's measure of progress).
int chainedTiles(uint64_t board, const TrackRules& rules);

// The fewest track-breaking slides on any shortest solution from board `from`.
int techniqueTier(const Component& comp, const StateGraph& g, const TrackRules& rules,
                  uint32_t from);

} // namespace tw::core::gen
