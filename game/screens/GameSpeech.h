#pragma once

// The game screen's sentences for the announcer (game/services/Announcer): the words a
// sighted player reads off the header as a level is played.

#include <string>

class TileMatrix;
namespace tw::core {
struct Cell;
} // namespace tw::core

namespace gamespeech {

// The slide count is a running figure: its topic is said calmly and dropped at a new start.
inline constexpr const char* kMovesTopic = "moves";

// "World 1, level 5. Target 12 moves." with ", best 9" when there is a best.
std::string levelBegun(int world, int level, int target, int best);
// "7 moves so far." (a board continued from where it was left).
std::string soFar(int count);
// A board that is no level, by its header's captions: "Shared puzzle. Target 12 moves.",
// "Daily, Jan 4. Target 9 moves.".
std::string puzzleBegun(const std::string& kind, const std::string& caption, int target);
// "1 move", "6 moves".
std::string moves(int count);
// "Star collected, 2 of 3."
std::string starCollected(int count);
// "Level complete with 2 stars." ("Puzzle complete ..." for a shared board).
std::string completed(bool puzzle, int stars);

// The cell under the keyboard's cursor, as a sighted player reads it off the board: "Column 2,
// row 3: curve joining top and right, with a star." ("... fixed", "... empty"). Null: empty.
std::string cellWords(int column, int row, const tw::core::Cell* cell, bool star);

// Said by the game screen as the board reports.
void sayMoves(int count);
void sayStar(int count);
// After a key moved the cursor or picked a tile: where it is, and whether the tile is picked.
void sayCursor(const TileMatrix& board, int column, int row, bool picked);

} // namespace gamespeech
