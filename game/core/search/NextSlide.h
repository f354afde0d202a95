#pragma once

// The game's solver: from any board, a best next slide and how many slides remain to a joined
// track. "Best" is the first slide of a shortest way, ties going to the lower cell number and
// then to left, right, up, down: the slide the game has always shown. A breadth-first search
// over packed boards (Packed.h), from the board and from every joined board at once until the
// two meet, its memory capped so that a board far from any solution gets
// a clear answer instead of exhausting a phone's browser.

#include "game/core/Board.h"
#include "game/core/Slide.h"

#include <cstddef>

namespace tw::core {

enum class SearchOutcome {
    Found,       // `slide` starts a shortest way of `remaining` slides
    Joined,      // the track is joined already: nothing to slide, `remaining` is 0
    NoWay,       // no board reachable from this one joins the track
    TooFar,      // no way within the bound on slides
    TooLarge,    // the search met more boards than its cap before finding a way
    NotPlayable, // not exactly one start and one goal (the level reader lets none through)
};

// The most boards one search may store. A sample of 48,805 reachable boards of the shipped
// levels needed at most 405,035 (level 347). A search spans some 66 bytes a stored board (its
// word, its mark, hash slots at most half full), so the cap bounds one near 70 MB, and the
// shipped boards sampled stay under 30 MB.
constexpr size_t kSearchBoardCap = size_t(1) << 20;
constexpr int kNoSlideBound = 1 << 30;

struct SearchBounds {
    int maxSlides = kNoSlideBound; // the way may be at most this long
    size_t maxBoards = kSearchBoardCap;
    // Search from every joined board too, when they can be listed: the same answer from far
    // fewer boards. Off, the search runs from the board alone (the slower way, kept to check
    // the faster one against).
    bool bothEnds = true;
};

struct NextSlide {
    SearchOutcome outcome = SearchOutcome::NoWay;
    Slide slide;        // meaningful for Found only
    int remaining = -1; // slides of a shortest way, the one in `slide` included; -1 unknown
    size_t boards = 0;  // boards the search stored
    size_t bytes = 0;   // memory its tables and lists spanned
};

// One search at a time: its storage is kept for the next one, shared (the game asks from its
// one thread).
NextSlide bestNextSlide(const Board& board, const SearchBounds& bounds = {});

// What an outcome means, for logs and tool reports.
const char* describe(SearchOutcome outcome);

} // namespace tw::core
