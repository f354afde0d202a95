// The remembered answers of one play: the solver's own, searched once per board, and the
// boards one slide away searched ahead so the next slide finds its answer waiting.
#include "../support/ShippedLevels.h"
#include "game/core/Slide.h"
#include "game/core/search/NextSlide.h"
#include "game/core/search/NextSlideMemo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace tw::core;

namespace {

std::vector<Board> oneSlideAway(const Board& board) {
    std::vector<Board> out;
    for (int cell = 0; cell < kCellCount; ++cell)
        for (EnumDirection d : kDirections)
            if (auto next = slide(board, cell, d)) out.push_back(*next);
    return out;
}

const Board& someLevel(int index) {
    static const std::vector<LevelRecord> levels = tw::test::shippedLevels();
    return levels.at(size_t(index)).board;
}

TEST(NextSlideMemo, AnswersAsTheSolverAndSearchesEachBoardOnce) {
    NextSlideMemo memo;
    const Board& board = someLevel(40);
    const NextSlide want = bestNextSlide(board);
    ASSERT_EQ(want.outcome, SearchOutcome::Found);
    const NextSlide got = memo.answer(board);
    EXPECT_EQ(got.slide, want.slide);
    EXPECT_EQ(got.remaining, want.remaining);
    EXPECT_EQ(memo.searches(), 1);
    EXPECT_TRUE(memo.remembers(board));
    EXPECT_EQ(memo.answer(board).slide, want.slide);
    EXPECT_EQ(memo.searches(), 1); // remembered, not searched again
}

TEST(NextSlideMemo, SearchingAheadCoversEveryBoardOneSlideAwayBestFirst) {
    NextSlideMemo memo;
    const Board& board = someLevel(120);
    const NextSlide here = memo.answer(board);
    ASSERT_EQ(here.outcome, SearchOutcome::Found);
    const Board best = *slide(board, here.slide.cell, here.slide.dir);
    ASSERT_TRUE(memo.searchAhead(board));
    EXPECT_TRUE(memo.remembers(best)); // the way the arrow points is searched first
    const std::vector<Board> ahead = oneSlideAway(board);
    ASSERT_FALSE(ahead.empty());
    int rounds = 1;
    while (memo.searchAhead(board))
        ++rounds;
    for (const Board& b : ahead) {
        ASSERT_TRUE(memo.remembers(b));
        const NextSlide want = bestNextSlide(b);
        const NextSlide got = memo.answer(b);
        EXPECT_EQ(got.outcome, want.outcome);
        EXPECT_EQ(got.remaining, want.remaining);
        if (want.outcome == SearchOutcome::Found) {
            EXPECT_EQ(got.slide, want.slide);
        }
    }
    // One search per distinct board: the board itself and those one slide away.
    EXPECT_EQ(rounds, int(ahead.size()));
    EXPECT_EQ(memo.searches(), 1 + int(ahead.size()));
    EXPECT_FALSE(memo.searchAhead(board)); // nothing left: no search runs
    EXPECT_EQ(memo.searches(), 1 + int(ahead.size()));
}

TEST(NextSlideMemo, KeepsTheNewestBoardsAndForgetsOnAsking) {
    NextSlideMemo memo;
    // More distinct boards than the memory holds, in the order a breadth-first walk finds them.
    std::vector<Board> walk{someLevel(5)};
    for (size_t k = 0; k < walk.size() && walk.size() < NextSlideMemo::kRemembered + 8; ++k)
        for (const Board& b : oneSlideAway(walk[k]))
            if (std::find(walk.begin(), walk.end(), b) == walk.end()) walk.push_back(b);
    ASSERT_GE(walk.size(), NextSlideMemo::kRemembered + 8);
    walk.resize(NextSlideMemo::kRemembered + 8);
    for (const Board& b : walk)
        memo.answer(b);
    for (size_t k = 0; k < walk.size(); ++k)
        EXPECT_EQ(memo.remembers(walk[k]), k >= 8) << k; // the oldest eight let go
    memo.forget();
    EXPECT_FALSE(memo.remembers(walk.back()));
}

TEST(NextSlideMemo, AJoinedBoardHasNothingToSlide) {
    static const std::vector<LevelRecord> levels = tw::test::shippedLevels();
    Board b = levels[0].board;
    for (const SolutionSlide& s : levels[0].slides)
        b = slide(b, cellNumber(s.x, s.y), EnumDirection(s.dir)).value_or(b);
    NextSlideMemo memo;
    EXPECT_EQ(memo.answer(b).outcome, SearchOutcome::Joined);
}

} // namespace
