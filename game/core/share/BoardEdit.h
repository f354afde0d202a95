#pragma once

// The board editor's model: a 4 x 4 board a player builds cell by cell, with an undo list,
// and the solver's verdict on it. No engine: the editor screen shows it and feeds it taps
// and keys.

#include "game/core/Board.h"
#include "game/core/share/Certify.h"

#include <string>
#include <vector>

namespace tw::core::share {

// The tiles a tap steps through, in this order, then round again.
enum class EditTile { Blank, Start, Goal, Straight, Curve, Empty };

EditTile editTileOf(const Cell& cell);
const char* editTileName(EditTile tile);

class BoardEdit {
  public:
    // A fresh board: every cell a loose blank tile.
    BoardEdit();
    explicit BoardEdit(const Board& start);

    const Board& board() const { return current; }

    // The next tile of the cycle, at opening code 0; an empty cell is never fixed, so the
    // cell loses its fixed flag on the way to empty and stays loose after it.
    void cycle(int cell);
    // The next opening code of the cell's tile (start and goal 0-3, straight 0-1, curve 0-3).
    // False (nothing changes, nothing to undo) for a blank or an empty cell, which have no
    // track to turn.
    bool turn(int cell);
    // Fixes a loose tile or frees a fixed one. False for an empty cell.
    bool toggleFixed(int cell);
    // Puts a whole board in place (a saved one reopened), undoable like any edit.
    void load(const Board& board);

    bool canUndo() const { return !history.empty(); }
    // Takes back the last edit; false when there is none.
    bool undo();

  private:
    void remember();

    Board current;
    std::vector<Board> history; // the boards before each edit, oldest first
};

// What the solver says about a board, for the editor to show at once.
enum class Verdict { Solvable, NotPlayable, AlreadyJoined, Unsolvable, BeyondCap };

// A difficulty from the proven optimum alone (the number of slides of the shortest way).
enum class Difficulty { None, Easy, Medium, Hard, Expert };

struct Assessment {
    Verdict verdict = Verdict::NotPlayable;
    int slides = 0;            // the optimum when solvable
    size_t boardsSearched = 0; // boards the proof stored
    Difficulty difficulty = Difficulty::None;
    std::string code;    // the share code when the board has one start and one goal
    std::string message; // the solver's refusal, empty when solvable
    LevelRecord record;  // the certified board, when solvable
    bool solvable() const { return verdict == Verdict::Solvable; }
};

Assessment assess(const Board& board, const SearchBounds& bounds = {});
Difficulty difficultyFor(int slides);
const char* verdictName(Verdict verdict);
const char* difficultyName(Difficulty difficulty);

} // namespace tw::core::share
