// The slide rule and the history of boards, on plain values.
#include "game/core/History.h"
#include "game/core/Slide.h"
#include "game/core/TrackRules.h"
#include "../support/DrawnBoard.h"

#include <gtest/gtest.h>

#include <string>

using namespace tw::core;
using twtest::drawnBoard;

namespace {

// Straight at (1,1) with an empty cell on each side but below; a fixed blank at (1,2),
// a loose blank in the corner (0,0), the right column full.
const twtest::Rows kRows = {"B0 .. .. B0", ".. T0 .. B0", ".. B0* .. B0", "B0 .. .. B0"};

struct SlideCase {
    const char* name;
    int i, j;
    int dir;
    SlideRefusal expect;
    int ti, tj; // where the tile lands when allowed
};

TEST(SlideRule, RuleRefusesEverySlideTheGameRefuses) {
    const Board board = drawnBoard(kRows);
    const SlideCase cases[] = {
        {"left into an empty cell", 1, 1, DirLeft, SlideRefusal::None, 0, 1},
        {"right into an empty cell", 1, 1, DirRight, SlideRefusal::None, 2, 1},
        {"up into an empty cell", 1, 1, DirUp, SlideRefusal::None, 1, 0},
        {"down onto a fixed tile", 1, 1, DirDown, SlideRefusal::OccupiedTarget, 0, 0},
        {"a fixed tile never moves", 1, 2, DirRight, SlideRefusal::FixedTile, 0, 0},
        {"an empty cell has nothing to slide", 2, 2, DirLeft, SlideRefusal::EmptyCell, 0, 0},
        {"off the left edge", 0, 0, DirLeft, SlideRefusal::OffTheGrid, 0, 0},
        {"off the top edge", 0, 0, DirUp, SlideRefusal::OffTheGrid, 0, 0},
        {"off the bottom edge", 0, 3, DirDown, SlideRefusal::OffTheGrid, 0, 0},
        {"off the right edge", 3, 1, DirRight, SlideRefusal::OffTheGrid, 0, 0},
        {"the corner blank steps right", 0, 0, DirRight, SlideRefusal::None, 1, 0},
        {"no such direction", 1, 1, 4, SlideRefusal::NoSuchDirection, 0, 0},
        {"a negative direction", 1, 1, -1, SlideRefusal::NoSuchDirection, 0, 0},
    };
    for (const SlideCase& c : cases) {
        const int cell = cellNumber(c.i, c.j);
        EXPECT_EQ(slideRefusal(board, cell, c.dir), c.expect) << c.name;
        if (c.dir < 0 || c.dir > 3) continue;
        const auto next = slide(board, cell, EnumDirection(c.dir));
        ASSERT_EQ(next.has_value(), c.expect == SlideRefusal::None) << c.name;
        if (!next) continue;
        Board want = board;
        want.at(c.ti, c.tj) = board.at(c.i, c.j);
        want.at(c.i, c.j) = Cell{};
        EXPECT_EQ(*next, want) << c.name;
    }
    EXPECT_EQ(slideRefusal(board, -1, DirLeft), SlideRefusal::NoSuchCell);
    EXPECT_EQ(slideRefusal(board, 16, DirLeft), SlideRefusal::NoSuchCell);
    EXPECT_STREQ(describe(SlideRefusal::OccupiedTarget), "slide onto an occupied cell");
}

TEST(SlideRule, TheTileKeepsItsCodesAndItsFixedFlagTravelsWithIt) {
    Board b;
    b.at(2, 2) = {TileCurve, 3, false};
    const auto next = slide(b, cellNumber(2, 2), DirDown);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->at(2, 3), (Cell{TileCurve, 3, false}));
    EXPECT_TRUE(next->isEmpty(2, 2));
    EXPECT_FALSE(next->isEmpty(2, 4)); // off the grid is never a place to go
}

TEST(SlideRule, ASlideCanCompleteTheTrack) {
    // Start at (0,0) opening right, the straight waiting below (1,0), the goal at (2,0).
    const twtest::Rows rows = {"S0* .. G2*  B0*", "B0* T0 B0* B0*", "B0* B0* B0* B0*",
                               "B0* B0* B0* B0*"};
    const Board board = drawnBoard(rows);
    EXPECT_FALSE(walkTrack(board, nullptr));
    const auto solved = slide(board, cellNumber(1, 1), DirUp);
    ASSERT_TRUE(solved);
    std::vector<int> route;
    EXPECT_TRUE(walkTrack(*solved, &route));
    EXPECT_EQ(route, (std::vector<int>{0, 4, 8}));
}

TEST(MoveHistory, UndoRedoAndANewMoveAfterUndo) {
    Board a;
    a.at(0, 0) = {TileBlank, 0, false};
    const Board b = *slide(a, 0, DirRight);
    const Board c = *slide(b, cellNumber(1, 0), DirDown);
    const Board d = *slide(c, cellNumber(1, 1), DirRight);
    History h;
    h.reset(a);
    EXPECT_FALSE(h.canUndo());
    EXPECT_FALSE(h.canRedo());
    EXPECT_EQ(h.lastApplied(), -1);
    h.push({0, DirRight}, b);
    h.push({cellNumber(1, 0), DirDown}, c);
    h.push({cellNumber(1, 1), DirRight}, d);
    EXPECT_EQ(h.moveCount(), 3);
    EXPECT_EQ(h.lastApplied(), 2);
    EXPECT_EQ(h.undo(), c);
    EXPECT_EQ(h.undo(), b);
    EXPECT_TRUE(h.canRedo());
    EXPECT_EQ(h.redo(), c);
    // A new arrangement after undo forgets the undone one.
    const Board e = *slide(c, cellNumber(1, 1), DirLeft);
    h.push({cellNumber(1, 1), DirLeft}, e);
    EXPECT_EQ(h.moveCount(), 3);
    // The slides stay beside the arrangements they lead to.
    EXPECT_EQ(h.slideAt(1), (Slide{cellNumber(1, 0), DirDown}));
    EXPECT_EQ(h.slideAt(2), (Slide{cellNumber(1, 1), DirLeft}));
    EXPECT_FALSE(h.canRedo());
    EXPECT_EQ(h.current(), e);
    // Walking past either end stays put.
    EXPECT_EQ(h.redo(), e);
    h.undo();
    h.undo();
    h.undo();
    EXPECT_EQ(h.undo(), a);
    EXPECT_EQ(h.lastApplied(), -1);
    h.reset(d);
    EXPECT_EQ(h.moveCount(), 0);
    EXPECT_EQ(h.current(), d);
}

} // namespace

namespace {

// The one neighbour rule: a slide goes where its edge leads, and off the grid nowhere.
TEST(Grid, StepThroughEachEdgeAndEachSlideDirection) {
    EXPECT_EQ(sideOf(DirLeft), PathLeft);
    EXPECT_EQ(sideOf(DirRight), PathRight);
    EXPECT_EQ(sideOf(DirUp), PathUp);
    EXPECT_EQ(sideOf(DirDown), PathDown);
    EXPECT_EQ(step(cellNumber(1, 2), PathUp), cellNumber(1, 1));
    EXPECT_EQ(step(cellNumber(1, 2), PathDown), cellNumber(1, 3));
    EXPECT_EQ(step(cellNumber(1, 2), PathLeft), cellNumber(0, 2));
    EXPECT_EQ(step(cellNumber(1, 2), PathRight), cellNumber(2, 2));
    EXPECT_EQ(step(cellNumber(0, 0), PathUp), kNoCell);
    EXPECT_EQ(step(cellNumber(0, 3), PathLeft), kNoCell);
    EXPECT_EQ(step(cellNumber(3, 3), PathDown), kNoCell);
    EXPECT_EQ(step(cellNumber(3, 1), DirRight), kNoCell);
    for (int cell = 0; cell < kCellCount; ++cell)
        for (EnumDirection d : kDirections) {
            EXPECT_EQ(step(cell, d), step(cell, sideOf(d)));
            const int to = step(cell, d);
            if (to != kNoCell) {
                EXPECT_EQ(step(to, oppositePath(sideOf(d))), cell);
            }
        }
}

} // namespace
