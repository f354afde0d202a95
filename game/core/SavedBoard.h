#pragma once

// A level's board in progress as the save store keeps it between runs: the level, the move
// counter, the stars drawn for it, whether the paid guide is up, whether the hint's mark of the
// next slide follows the play, the slides of the play (undone ones awaiting redo included) and
// how many of them are applied.
//
// Text, one line of ASCII, fields split by one space:
//
//     B2 <level> <moves> <stars> <guide> <mark> <applied> <slides>
//
// "B2" is the format's version. <level> the overall level number (1..350), <moves> the move
// counter, <stars> the star cells as hex digits in draw order ("." for none), <guide> 0 or 1,
// <mark> 0 or 1, <applied> how many of the slides are applied (the history's cursor), <slides>
// one character a slide from kSlideDigits, cell * 4 + direction ("." for none). Numbers are
// decimal without leading zeros, so a board has exactly one text and a reader's answer writes
// back the same.
//
// Builds before the mark wrote "B1", the same fields without <mark>. Such a line is still read
// (its mark does not follow) and, untouched, writes back as the same B1 line; the game's own
// saves are always B2.

#include "game/core/Board.h"
#include "game/core/Slide.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::core {

// Longer plays than this are not kept: 10 000 slides are hours of play and 10 KB of text.
constexpr std::size_t kMaxSavedSlides = 10000;
// The move counter never goes past this in a play that could be saved.
constexpr int kMaxSavedMoves = 1000000000;
constexpr int kMaxSavedStars = 3;
constexpr int kSavedBoardFormat = 2; // the one written; 1 is still read
constexpr std::string_view kSlideDigits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

struct SavedBoard {
    int levelId = 1;
    int moveCount = 0;          // every committed slide, undone and forgotten ones too
    std::vector<int> starCells; // cells of the level's start arrangement, in draw order
    bool guideShown = false;
    bool followsNextSlide = false; // the bought hint's mark, which outlives the guide
    std::vector<Slide> slides;
    int applied = 0; // 0 .. slides.size()
    // The text's version: 1 for a board read from a B1 line, which has no mark to follow.
    int format = kSavedBoardFormat;
    bool operator==(const SavedBoard&) const = default;
};

struct SavedBoardRead {
    std::optional<SavedBoard> board; // none for the empty text, or when refused
    std::string message;             // why it was refused; empty otherwise
    bool refused() const { return !message.empty(); }
};

// The text's own shape only: fields, numbers and their ranges, the slides' characters, the
// counter not below the slides recorded, the cursor within them. The empty text is no board.
SavedBoardRead readSavedBoard(std::string_view text);
// A B1 board (format 1) is written as B1 while its mark does not follow; every other as B2.
std::string writeSavedBoard(const SavedBoard& board);

// Why the saved play cannot have happened on a level starting as `start` (empty when it can):
// every slide allowed on the arrangement it is made on, the stars on distinct tiles that may
// carry one, as many as the level has room for, and a joined track only after the last slide,
// with every slide applied (the ball takes the board from there).
std::string checkSavedBoard(const SavedBoard& board, const Board& start);

} // namespace tw::core
