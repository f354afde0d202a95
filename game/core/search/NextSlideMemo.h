#pragma once

// The best next slides of the boards one play visits, remembered: undo and redo come back to
// boards already asked, and the boards one slide away from the current one can be searched
// ahead, one at a time in the player's idle frames, so the slide the player makes next
// usually finds its answer waiting. The answers are the solver's own (NextSlide.h).

#include "game/core/Board.h"
#include "game/core/search/NextSlide.h"

#include <cstddef>
#include <vector>

namespace tw::core {

class NextSlideMemo {
  public:
    // More than the boards one slide away from any board (at most 4 per empty cell, 16 in
    // all) plus a run of undos behind them.
    static constexpr size_t kRemembered = 64;

    // The answer for `board`: remembered, or searched now and remembered.
    NextSlide answer(const Board& board);
    bool remembers(const Board& board) const;
    // Searches one board not yet remembered among those one slide from `board` (the best
    // slide's board first, then in cell and direction order). False when every one is
    // remembered already: nothing was searched.
    bool searchAhead(const Board& board);
    // How many searches this memo has run (for tests and figures).
    int searches() const { return searchCount; }
    void forget();

  private:
    struct Entry {
        Board board;
        NextSlide next;
    };
    const Entry* find(const Board& board) const;
    NextSlide remember(const Board& board);
    std::vector<Entry> entries; // the oldest first
    int searchCount = 0;
};

} // namespace tw::core
