#pragma once

#include "CoreGen.h"

// Start (0,0) and goal (2,0) fixed, one cell apart; the horizontal straight that joins them
// waits in column 1 below a vertical one. A pocket at (2,1) lets the vertical piece step
// aside, so the shortest solution is: vertical right, horizontal up, horizontal up. A fixed
// curve in the corner is a decoy; every other cell is a fixed blank.
inline lv::Level pocketBoard() {
    lv::Level lv;
    for (tw::core::Cell& c : lv.cells)
        c = {lv::TileBlank, 0, true};
    lv.cells[0] = {lv::TileStart, 0, true};
    lv.cells[8] = {lv::TileGoal, 2, true};
    lv.cells[4] = {};                           // (1,0)
    lv.cells[5] = {lv::TileStraight, 1, false}; // (1,1) vertical, in the way
    lv.cells[9] = {};                           // (2,1) the pocket
    lv.cells[6] = {lv::TileStraight, 0, false}; // (1,2) the piece the track needs
    lv.cells[7] = {};                           // (1,3)
    lv.cells[15] = {lv::TileCurve, 2, true};    // (3,3)
    return lv;
}

// Start (0,0) opening right, a fixed curve at (3,0) turning down into the goal at (3,1). The
// two horizontal straights A (1,1) and B (2,1) slide up into the gap; a third one, D at
// (1,3), is walled in by fixed blanks and never moves.
inline lv::Level twinStraights() {
    lv::Level lv;
    for (tw::core::Cell& c : lv.cells)
        c = {lv::TileBlank, 0, true};
    lv.cells[0] = {lv::TileStart, 0, true};
    lv.cells[4] = {};
    lv.cells[5] = {lv::TileStraight, 0, false}; // A
    lv.cells[7] = {lv::TileStraight, 0, false}; // D, stuck
    lv.cells[8] = {};
    lv.cells[9] = {lv::TileStraight, 0, false}; // B
    lv.cells[12] = {lv::TileCurve, 1, true};
    lv.cells[13] = {lv::TileGoal, 3, true};
    return lv;
}
