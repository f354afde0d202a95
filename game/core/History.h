#pragma once

// The arrangements of one play in the order they were reached, with a cursor on the one shown.
// Undo and redo walk the cursor; a new arrangement after undo forgets the undone ones.

#include "game/core/Board.h"

#include <cstddef>
#include <vector>

namespace tw::core {

class History {
  public:
    // Forgets everything: the play starts again from `start`.
    void reset(const Board& start);
    // A new arrangement reached by a move: the redo tail goes, the cursor moves onto it.
    void push(const Board& next);
    bool canUndo() const { return cursor > 0; }
    bool canRedo() const { return cursor + 1 < int(boards.size()); }
    // Step back or forward; the arrangement then shown. Without a step to take, the current.
    const Board& undo();
    const Board& redo();

    const Board& current() const { return boards[std::size_t(cursor)]; }
    // Moves recorded (undone ones awaiting redo included), and the index of the last move
    // applied: -1 when every recorded move is undone or none was made.
    int moveCount() const { return int(boards.size()) - 1; }
    int lastApplied() const { return cursor - 1; }

  private:
    std::vector<Board> boards{Board{}};
    int cursor = 0;
};

} // namespace tw::core
