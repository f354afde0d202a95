// The board editor's model: a tap cycles the tile, a turn steps its opening codes, a hold
// fixes or frees it, undo takes each edit back; the solver's verdict on what was built; the
// saved list of the player's boards and how a damaged one is refused.
#include "game/core/share/BoardEdit.h"
#include "game/core/share/MyBoards.h"
#include "game/core/share/ShareCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tw::core;
using namespace tw::core::share;

namespace {

constexpr int kA = cellNumber(0, 0), kB = cellNumber(1, 0), kC = cellNumber(2, 0);

// A fixed start at (0, 0) facing right, an empty cell, a loose goal facing left: one slide
// joins.
BoardEdit oneSlideBoard() {
    BoardEdit e;
    e.cycle(kA); // start, opening 0: right
    e.toggleFixed(kA);
    for (int k = 0; k < 5; ++k)
        e.cycle(kB); // round to empty
    e.cycle(kC);
    e.cycle(kC); // goal, opening 0: right
    e.turn(kC);
    e.turn(kC); // opening 2: left
    return e;
}

// The codes of n different boards: the one-slide board with fixed blanks in the pattern of
// each number's bits.
std::vector<std::string> distinctCodes(int n) {
    std::vector<std::string> out;
    for (int k = 0; k < n; ++k) {
        BoardEdit e = oneSlideBoard();
        const int spots[] = {9, 10, 11, 13, 14};
        for (int bit = 0; bit < 5; ++bit)
            if ((k >> bit) & 1) e.toggleFixed(spots[bit]);
        out.push_back(encode(e.board()).code);
    }
    return out;
}

} // namespace

TEST(BoardEdit, TapCyclesThroughTheTilesAndRoundAgain) {
    BoardEdit e;
    const EditTile order[] = {EditTile::Start, EditTile::Goal,  EditTile::Straight,
                              EditTile::Curve, EditTile::Empty, EditTile::Blank};
    for (EditTile want : order) {
        e.cycle(5);
        EXPECT_EQ(editTileOf(e.board().cells[5]), want) << editTileName(want);
        EXPECT_EQ(e.board().cells[5].opening, 0);
    }
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (cell != 5) {
            EXPECT_EQ(e.board().cells[size_t(cell)], (Cell{TileBlank, 0, false}));
        }
    }
}

TEST(BoardEdit, TurnStepsEachKindsOpeningCodes) {
    struct Case {
        int taps; // from blank
        int codes;
    } cases[] = {{1, 4}, {2, 4}, {3, 2}, {4, 4}};
    for (const Case& c : cases) {
        BoardEdit e;
        for (int k = 0; k < c.taps; ++k)
            e.cycle(0);
        for (int k = 1; k <= c.codes; ++k) {
            ASSERT_TRUE(e.turn(0));
            EXPECT_EQ(e.board().cells[0].opening, k % c.codes) << "taps " << c.taps;
        }
    }
    BoardEdit e;
    EXPECT_FALSE(e.turn(0)); // a blank has no track to turn
    for (int k = 0; k < 5; ++k)
        e.cycle(0);
    EXPECT_FALSE(e.turn(0)); // nor has an empty cell
    EXPECT_FALSE(e.turn(kCellCount));
}

TEST(BoardEdit, HoldFixesAndFreesButNeverAnEmptyCell) {
    BoardEdit e;
    e.cycle(3); // start
    ASSERT_TRUE(e.toggleFixed(3));
    EXPECT_TRUE(e.board().cells[3].fixed);
    e.cycle(3); // a fixed tile stays fixed through the cycle...
    EXPECT_TRUE(e.board().cells[3].fixed);
    for (int k = 0; k < 3; ++k)
        e.cycle(3);
    EXPECT_EQ(e.board().cells[3], (Cell{TileNone, 0, false})); // ...but not into empty
    EXPECT_FALSE(e.toggleFixed(3));
    e.cycle(3);
    EXPECT_EQ(e.board().cells[3], (Cell{TileBlank, 0, false}));
    ASSERT_TRUE(e.toggleFixed(3));
    ASSERT_TRUE(e.toggleFixed(3));
    EXPECT_FALSE(e.board().cells[3].fixed);
}

TEST(BoardEdit, UndoTakesBackEveryEditInTurn) {
    BoardEdit e;
    std::vector<Board> seen{e.board()};
    e.cycle(0);
    seen.push_back(e.board());
    e.turn(0);
    seen.push_back(e.board());
    e.toggleFixed(0);
    seen.push_back(e.board());
    EXPECT_FALSE(e.turn(1)); // refused edits leave nothing to undo
    Board other;
    other.cells[0] = {TileGoal, 1, true};
    e.load(other);
    EXPECT_EQ(e.board(), other);
    while (!seen.empty()) {
        ASSERT_TRUE(e.undo());
        EXPECT_EQ(e.board(), seen.back());
        seen.pop_back();
    }
    EXPECT_FALSE(e.canUndo());
    EXPECT_FALSE(e.undo());
}

TEST(BoardEdit, TheSolverJudgesWhatWasBuilt) {
    BoardEdit e = oneSlideBoard();
    Assessment a = assess(e.board());
    ASSERT_EQ(a.verdict, Verdict::Solvable) << a.message;
    EXPECT_EQ(a.slides, 1);
    EXPECT_EQ(a.difficulty, Difficulty::Easy);
    EXPECT_EQ(a.record.targetMoves, 1);
    ASSERT_TRUE(decode(a.code).ok());
    EXPECT_EQ(decode(a.code).board, e.board());

    e.toggleFixed(kC); // the goal can no longer slide
    a = assess(e.board());
    EXPECT_EQ(a.verdict, Verdict::Unsolvable);
    EXPECT_FALSE(a.code.empty()); // an unsolvable board still has a code to keep it by
    e.undo();

    e.cycle(kB); // a blank fills the empty cell: nothing can slide
    EXPECT_EQ(assess(e.board()).verdict, Verdict::Unsolvable);
    e.undo();

    e.load(e.board());
    e.cycle(kB); // blank
    e.cycle(kB); // start: two starts
    a = assess(e.board());
    EXPECT_EQ(a.verdict, Verdict::NotPlayable);
    EXPECT_TRUE(a.code.empty());

    BoardEdit joined;
    joined.cycle(kA);
    joined.cycle(kB);
    joined.cycle(kB);
    joined.turn(kB);
    joined.turn(kB); // goal facing left beside the start
    EXPECT_EQ(assess(joined.board()).verdict, Verdict::AlreadyJoined);

    // With a cap too small for the proof the answer says so rather than guessing.
    BoardEdit far = oneSlideBoard();
    for (int cell = 4; cell < kCellCount; cell += 3)
        for (int k = 0; k < 5; ++k)
            far.cycle(cell);
    a = assess(far.board(), {.maxBoards = 2});
    EXPECT_EQ(a.verdict, Verdict::BeyondCap) << verdictName(a.verdict);
}

TEST(BoardEdit, DifficultyFollowsTheOptimum) {
    const struct {
        int slides;
        Difficulty want;
    } cases[] = {{0, Difficulty::None},   {1, Difficulty::Easy},    {5, Difficulty::Easy},
                 {6, Difficulty::Medium}, {10, Difficulty::Medium}, {11, Difficulty::Hard},
                 {18, Difficulty::Hard},  {19, Difficulty::Expert}};
    for (const auto& c : cases)
        EXPECT_EQ(difficultyFor(c.slides), c.want) << c.slides;
}

TEST(MyBoards, AListRoundTripsNewestFirstAndCapped) {
    std::vector<std::string> codes;
    const std::vector<std::string> made = distinctCodes(int(kMaxMyBoards) + 2);
    for (const std::string& code : made)
        keepMyBoard(codes, code);
    ASSERT_EQ(codes.size(), kMaxMyBoards);
    EXPECT_EQ(codes.front(), made.back());
    keepMyBoard(codes, codes[5]); // kept again: moves to the front, once
    EXPECT_EQ(codes.size(), kMaxMyBoards);
    const MyBoardsRead back = readMyBoards(writeMyBoards(codes));
    ASSERT_TRUE(back.ok) << back.message;
    EXPECT_EQ(back.codes, codes);
    EXPECT_TRUE(readMyBoards("").ok);
    EXPECT_TRUE(readMyBoards("").codes.empty());
}

TEST(MyBoards, ADamagedListIsRefusedWhole) {
    const std::string good = encode(oneSlideBoard().board()).code;
    std::string flipped = good;
    flipped[3] = flipped[3] == 'A' ? 'B' : 'A';
    const std::vector<std::string> all = distinctCodes(int(kMaxMyBoards) + 1);
    const std::string many = writeMyBoards(all); // one more than the cap, all distinct
    ASSERT_EQ(readMyBoards(writeMyBoards({all.begin(), all.end() - 1})).codes.size(), kMaxMyBoards);
    EXPECT_NE(readMyBoards(many).message.find("more than"), std::string::npos);
    const std::string cases[] = {
        "x",     good + ",",           "," + good,         good + "," + good,
        flipped, good + "," + flipped, good.substr(0, 10), many};
    for (const std::string& text : cases) {
        const MyBoardsRead r = readMyBoards(text);
        EXPECT_FALSE(r.ok) << text;
        EXPECT_TRUE(r.codes.empty()) << text;
        EXPECT_FALSE(r.message.empty()) << text;
    }
}
