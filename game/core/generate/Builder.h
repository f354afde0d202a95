#pragma once

// Builds solved boards: a start, a random track to a goal, decoy pieces, blanks and empty
// cells, some of them fixed. The generator scrambles nothing; it grades every board of the
// solved board's component and picks a starting board from that grading.

#include "game/core/generate/Level.h"
#include "game/core/generate/Rng.h"

namespace tw::core::gen {

struct Style {
    int routeMin = 2, routeMax = 4; // track tiles between start and goal
    int empties = 1;
    int decoysMin = 0, decoysMax = 0;         // straight or curve pieces off the track
    int fixedRouteMin = 0, fixedRouteMax = 0; // track pieces nailed in place
    int fixedOtherMin = 0, fixedOtherMax = 0; // blanks or decoys nailed in place
    bool goalFixed = true;
    // Decoys that copy a piece of the track: they tempt, and either twin can carry a star.
    bool decoysCopyTrack = false;
};

// A complete board following the style; false when the random track ran into a dead end.
bool buildSolved(const Style& style, Rng& rng, Level& out);

// Upper bound of the number of boards reachable with the level's movable tiles: arrangements
// of the movable tiles and empty cells over the cells that are not fixed.
double arrangementCount(const Level& lv);

} // namespace tw::core::gen
