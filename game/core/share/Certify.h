#pragma once

// Proves a board playable before anyone plays it: the solver finds its shortest solution,
// which becomes the board's target, its hint (the solved track) and its record. Any board
// that is not one of the shipped levels (one opened from a code, and later a day's or an
// edited board) goes through here, so every board the game offers is known solvable.

#include "game/core/LevelRecord.h"
#include "game/core/search/NextSlide.h"

#include <string>

namespace tw::core::share {

enum class CertifyFault {
    None,
    NotPlayable,   // not exactly one start and one goal
    AlreadyJoined, // the track is joined before any slide: nothing to solve
    Unsolvable,    // no arrangement reachable by sliding joins the track
    TooLarge,      // the search reached its memory cap before finding a way
};

struct Certified {
    CertifyFault fault = CertifyFault::None;
    std::string message;       // names the fault, empty when there is none
    LevelRecord record;        // board, solved track, target, solution, path cells
    size_t boardsSearched = 0; // by the first search, the one that proves the optimum
    bool ok() const { return fault == CertifyFault::None; }
};

// The record of a board the solver proves: its target is the optimum, its slides the
// solution the hint's search would walk (each the best next slide of the board before it),
// its route the track that solution joins.
Certified certify(const Board& board, const SearchBounds& bounds = {});

const char* describe(CertifyFault fault);

} // namespace tw::core::share
