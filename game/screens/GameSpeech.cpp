/*
 * Turns the state of a board and of a play into short English sentences and passes some of them to
 * the Announcer. The wording functions return strings and touch no state, so a phrase can be built
 * without being spoken; the functions that speak build theirs through them. A cell's sentence is
 * assembled from its position, the track on it, then its fixed and star marks. Each full sentence
 * carries its own closing period, while the private helpers return fragments that the caller must
 * punctuate.
 */
#include "game/screens/GameSpeech.h"

#include "game/board/TileMatrix.h"
#include "game/board/TileSprite.h"
#include "game/core/Cell.h"
#include "game/core/TrackRules.h"
#include "game/services/Announcer.h"

#include <cctype>

namespace gamespeech {
namespace {
std::string counted(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string target(int moves) {
    // Starts with a space and has no period, because it follows a finished sentence and levelBegun
    // may still add the best count. Zero or less means no target and gives an empty string.
    return moves > 0 ? " Target " + counted(moves, "move", "moves") : std::string();
}
const char* side(tw::core::TilePath p) {
    switch (p) {
    case tw::core::PathUp:
        return "top";
    case tw::core::PathDown:
        return "bottom";
    case tw::core::PathLeft:
        return "left";
    // Everything but the three sides above reads as right, so track checks the opening count
    // before it asks for a side.
    default:
        return "right";
    }
}

std::string track(const tw::core::Cell& cell) {
    const tw::core::TileOpenings o = tw::core::tileOpenings(cell.kind, cell.opening);
    switch (cell.kind) {
    case tw::core::TileStart:
        return o.count ? std::string("start, open to the ") + side(o.p[0]) : "start";
    case tw::core::TileGoal:
        return o.count ? std::string("goal, open to the ") + side(o.p[0]) : "goal";
    case tw::core::TileStraight:
    case tw::core::TileCurve:
        if (o.count < 2) break; // drawn and played as a blank
        return std::string(cell.kind == tw::core::TileStraight ? "straight" : "curve") +
               " joining " + side(o.p[0]) + " and " + side(o.p[1]);
    default:
        break;
    }
    return "blank tile";
}
} // namespace

std::string cellWords(int column, int row, const tw::core::Cell* cell, bool star) {
    std::string s =
        "Column " + std::to_string(column + 1) + ", row " + std::to_string(row + 1) + ": ";
    // An empty cell ends here, so its star flag is not spoken.
    if (!cell || cell->kind == tw::core::TileNone) return s + "empty.";
    s += track(*cell);
    if (cell->fixed) s += ", fixed";
    if (star) s += ", with a star";
    return s + ".";
}

std::string levelBegun(int world, int level, int targetMoves, int best) {
    std::string s = "World " + std::to_string(world) + ", level " + std::to_string(level) + ".";
    s += target(targetMoves);
    // With target 5 and best 6 the text ends " Target 5 moves, best 6."; without a target, best
    // starts the sentence: " Best 6."
    if (best > 0) s += (targetMoves > 0 ? ", best " : " Best ") + std::to_string(best);
    if (targetMoves > 0 || best > 0) s += ".";
    return s;
}

// "4 JAN" reads "4 Jan": a caption's words as a sentence spells them.
std::string titleCase(const std::string& caption) {
    std::string s = caption;
    for (size_t k = 0; k < s.size(); ++k) {
        // toupper and tolower are undefined for negative values other than EOF, which a plain char
        // can hold for non-ASCII bytes.
        const auto c = static_cast<unsigned char>(s[k]);
        const bool first = k == 0 || s[k - 1] == ' ';
        s[k] = char(first ? std::toupper(c) : std::tolower(c));
    }
    return s;
}

std::string puzzleBegun(const std::string& kind, const std::string& caption, int targetMoves) {
    // A shared board's captions ("SHARED", "PUZZLE") read as one thing; the day's and the
    // endless ones say which ("DAILY", "JAN 4" reads "Daily, Jan 4.").
    std::string s = kind.empty() || kind == "SHARED" ? "Shared puzzle."
                    : caption.empty()                ? titleCase(kind) + "."
                                      : titleCase(kind) + ", " + titleCase(caption) + ".";
    s += target(targetMoves);
    if (targetMoves > 0) s += ".";
    return s;
}

std::string soFar(int count) {
    return counted(count, "move", "moves") + " so far.";
}

std::string moves(int count) {
    return counted(count, "move", "moves");
}

std::string starCollected(int count) {
    return "Star collected, " + std::to_string(count) + " of 3.";
}

std::string completed(bool puzzle, int stars) {
    return std::string(puzzle ? "Puzzle" : "Level") + " complete with " +
           counted(stars, "star", "stars") + ".";
}

void sayMoves(int count) {
    Announcer::get().sayCalmly(kMovesTopic, moves(count));
}

void sayStar(int count) {
    Announcer::get().say(starCollected(count));
}

void sayCursor(const TileMatrix& board, int column, int row, bool picked) {
    const TileSprite* tile = board.getTile(column, row);
    // A missing tile passes a null cell, which reads as "empty."; the && keeps hasStar from being
    // called on null.
    const std::string where =
        cellWords(column, row, tile ? &tile->getCell() : nullptr, tile && tile->hasStar());
    Announcer::get().say(picked ? "Picked. " + where + " An arrow slides it." : where);
}

} // namespace gamespeech
