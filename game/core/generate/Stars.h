#pragma once

// Fair stars. The board puts its three stars on straight or curve tiles drawn at random, and
// a star rides with its tile. A draw is winnable when some way of playing the level (slides
// from the start until the track first joins) ends with all three starred tiles on the track.
// The search follows every tile by its own identity, so two identical pieces are two tiles.

#include "game/core/generate/Level.h"
#include "game/core/generate/PlayerModel.h"
#include "game/core/generate/Component.h"

#include <cstdint>

namespace tw::core::gen {

struct StarFairness {
    int pieces = 0;        // straight and curve tiles, the places a star can land
    uint64_t draws = 0;    // three-tile draws among them
    uint64_t winnable = 0; // draws some solution collects in full
    uint64_t searched = 0; // boards with tracked tiles the search visited
    double share() const { return draws ? static_cast<double>(winnable) / draws : 0.0; }
};

// False when the search would exceed maxStates boards (nothing is then proven) or the level
// has more pieces than a board word can tell apart.
bool starFairness(const Level& lv, size_t maxStates, StarFairness& out);

// The same over a graded component of the level (board `from` is the level's start): the
// search walks the component's graph and follows identical pieces by their order, without
// hashing a board. False when the identical pieces have more than maxOrders orders (the
// search grows with them).
bool starFairness(const Level& lv, const Component& comp, const StateGraph& g,
                  const TrackRules& rules, uint32_t from, StarFairness& out, int maxOrders = 120);

// Track pieces (straight and curve tiles) between start and goal on the stored route.
int routePieces(const Level& lv);

} // namespace tw::core::gen
