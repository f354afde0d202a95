/*
 * Holds a board being edited and turns the solver's certificate for it into a verdict with a
 * difficulty. Each edit that is accepted first saves the whole board, and undo puts the last saved
 * one back. assess keeps no state: it encodes the board, certifies it and maps the fault to a
 * verdict.
 */
#include "game/core/share/BoardEdit.h"

#include "game/core/share/ShareCode.h"

namespace tw::core::share {

namespace {

// Opening codes of each kind's track (the openings table's).
int openingCount(int32_t kind) {
    // A kind without track gives 0, which turn takes as nothing to turn and which keeps its modulo
    // from dividing by zero.
    switch (kind) {
    case TileStart:
    case TileGoal:
    case TileCurve:
        return 4;
    case TileStraight:
        return 2;
    default:
        return 0;
    }
}

Cell cellFor(EditTile tile) {
    switch (tile) {
    case EditTile::Blank:
        return {TileBlank, 0, false};
    case EditTile::Start:
        return {TileStart, 0, false};
    case EditTile::Goal:
        return {TileGoal, 0, false};
    case EditTile::Straight:
        return {TileStraight, 0, false};
    case EditTile::Curve:
        return {TileCurve, 0, false};
    case EditTile::Empty:
        break;
    }
    return {TileNone, 0, false};
}

Board blankBoard() {
    Board b;
    for (Cell& c : b.cells)
        c = cellFor(EditTile::Blank);
    return b;
}

} // namespace

EditTile editTileOf(const Cell& cell) {
    switch (cell.kind) {
    case TileNone:
        return EditTile::Empty;
    case TileStart:
        return EditTile::Start;
    case TileGoal:
        return EditTile::Goal;
    case TileStraight:
        return EditTile::Straight;
    case TileCurve:
        return EditTile::Curve;
    default:
        return EditTile::Blank;
    }
}

const char* editTileName(EditTile tile) {
    // Indexed by the enum's value, so the order here must follow EditTile; the same holds for the
    // verdict and difficulty names below.
    constexpr const char* names[] = {"blank", "start", "goal", "straight", "curve", "empty"};
    return names[int(tile)];
}

BoardEdit::BoardEdit() : current(blankBoard()) {}

BoardEdit::BoardEdit(const Board& start) : current(start) {}

void BoardEdit::remember() {
    // A full copy of the board, so undo needs no knowledge of which edit was made.
    history.push_back(current);
}

void BoardEdit::cycle(int cell) {
    if (!onGrid(cell)) return;
    remember();
    Cell& c = current.cells[size_t(cell)];
    // The modulo closes the cycle: a curve (4) becomes empty (5), and empty goes to (5 + 1) % 6 =
    // 0, a blank. A kind editTileOf does not know counts as blank and so becomes a start.
    const EditTile next = EditTile((int(editTileOf(c)) + 1) % 6);
    // Read before cellFor overwrites the whole cell with a loose one.
    const bool fixed = c.fixed;
    c = cellFor(next);
    c.fixed = fixed && next != EditTile::Empty;
}

bool BoardEdit::turn(int cell) {
    if (!onGrid(cell)) return false;
    Cell& c = current.cells[size_t(cell)];
    const int count = openingCount(c.kind);
    if (count == 0) return false;
    // Saved only after the checks, so a refused turn leaves no undo step. The reference c stays
    // valid because current is copied, not moved.
    remember();
    // A curve at opening 3 goes to (3 + 1) % 4 = 0, a straight at 1 back to 0.
    c.opening = (c.opening + 1) % count;
    return true;
}

bool BoardEdit::toggleFixed(int cell) {
    if (!onGrid(cell) || current.cells[size_t(cell)].kind == TileNone) return false;
    remember();
    Cell& c = current.cells[size_t(cell)];
    c.fixed = !c.fixed;
    return true;
}

void BoardEdit::load(const Board& board) {
    remember();
    current = board;
}

bool BoardEdit::undo() {
    if (history.empty()) return false;
    // The board being replaced is not kept, so an undone edit cannot be redone from here.
    current = history.back();
    history.pop_back();
    return true;
}

// Upper limits are inclusive: 5 slides are easy, 6 medium, 18 hard and 19 expert.
Difficulty difficultyFor(int slides) {
    if (slides <= 0) return Difficulty::None;
    if (slides <= 5) return Difficulty::Easy;
    if (slides <= 10) return Difficulty::Medium;
    if (slides <= 18) return Difficulty::Hard;
    return Difficulty::Expert;
}

Assessment assess(const Board& board, const SearchBounds& bounds) {
    Assessment a;
    const Encoded encoded = encode(board);
    // Set apart from the verdict, so a board the solver refuses can still carry its code.
    if (encoded.ok()) a.code = encoded.code;
    Certified c = certify(board, bounds);
    a.boardsSearched = c.boardsSearched;
    a.message = c.message;
    switch (c.fault) {
    case CertifyFault::None:
        a.verdict = Verdict::Solvable;
        a.slides = c.record.targetMoves;
        a.difficulty = difficultyFor(a.slides);
        // Moved last, after the slide count has been read from the record.
        a.record = std::move(c.record);
        break;
    case CertifyFault::NotPlayable:
        a.verdict = Verdict::NotPlayable;
        break;
    case CertifyFault::AlreadyJoined:
        a.verdict = Verdict::AlreadyJoined;
        break;
    case CertifyFault::Unsolvable:
        a.verdict = Verdict::Unsolvable;
        break;
    case CertifyFault::TooLarge:
        a.verdict = Verdict::BeyondCap;
        break;
    }
    return a;
}

const char* verdictName(Verdict verdict) {
    constexpr const char* names[] = {"solvable", "not playable", "already joined", "unsolvable",
                                     "beyond the search's cap"};
    return names[int(verdict)];
}

const char* difficultyName(Difficulty difficulty) {
    constexpr const char* names[] = {"", "easy", "medium", "hard", "expert"};
    return names[int(difficulty)];
}

} // namespace tw::core::share
