#pragma once

// The arrangements of one play in the order they were reached, and the slide that led from
// each to the next, with a cursor on the one shown. Undo and redo walk the cursor; a new slide
// after undo forgets the undone ones.

#include "game/core/Board.h"
#include "game/core/Slide.h"

#include <cstddef>
#include <vector>

namespace tw::core {

class History {
  public:
    // Forgets everything: the play starts again from `start`.
    void reset(const Board& start);
    // The arrangement `next` reached from the current one by `slide`: the redo tail goes, the
    // cursor moves onto it.
    void push(const Slide& slide, const Board& next);
    bool canUndo() const { return cursor > 0; }
    bool canRedo() const { return cursor + 1 < int(boards.size()); }
    // Step back or forward; the arrangement then shown. Without a step to take, the current.
    const Board& undo();
    const Board& redo();

    const Board& current() const { return boards[std::size_t(cursor)]; }
    // Moves recorded (undone ones awaiting redo included), and the index of the last move
    // applied: -1 when every recorded move is undone or none was made.
    int moveCount() const { return int(slides.size()); }
    int lastApplied() const { return cursor - 1; }
    // Recorded move k (0 .. moveCount() - 1): the slide from arrangement k to k + 1.
    const Slide& slideAt(int k) const { return slides[std::size_t(k)]; }

  private:
    std::vector<Board> boards{Board{}};
    std::vector<Slide> slides; // slides[k] leads from boards[k] to boards[k + 1]
    int cursor = 0;
};

} // namespace tw::core
