// The hint's solver must give exactly the answers of the plain search it replaced (breadth
// first over whole boards, keyed by their bytes): the same first slide among equally short
// ways, the same number of slides, on the shipped levels' boards and on boards the player
// can reach from them.
#include "../support/DrawnBoard.h"
#include "../support/ShippedLevels.h"
#include "../support/WholeBoardSearch.h"
#include "game/core/LevelReader.h"
#include "game/core/Slide.h"
#include "game/core/TrackRules.h"
#include "game/core/World.h"
#include "game/core/search/NextSlide.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

using namespace tw::core;

namespace {

using tw::test::shippedLevels;

Board solvedBoard(const LevelRecord& level) {
    Board b = level.board;
    for (const SolutionSlide& s : level.slides)
        b = slide(b, cellNumber(s.x, s.y), EnumDirection(s.dir)).value_or(b);
    return b;
}

// A deterministic walk of `slides` legal slides from `board`, as a player might wander.
Board wander(Board board, int slides, uint64_t& seed) {
    for (int n = 0; n < slides; ++n) {
        std::vector<Slide> legal;
        for (int cell = 0; cell < kCellCount; ++cell)
            for (EnumDirection d : kDirections)
                if (canSlide(board, cell, d)) legal.push_back({cell, d});
        if (legal.empty()) break;
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        const Slide s = legal[(seed >> 33) % legal.size()];
        board = *slide(board, s.cell, s.dir);
    }
    return board;
}

void expectSame(const Board& board, int bound, const std::string& what) {
    const std::optional<twtest::WholeBoardWay> want = twtest::wholeBoardSearch(board, bound);
    const NextSlide got = bestNextSlide(board, {.maxSlides = bound});
    if (!want) {
        EXPECT_NE(got.outcome, SearchOutcome::Found) << what;
        return;
    }
    ASSERT_EQ(got.outcome, SearchOutcome::Found) << what << ": " << describe(got.outcome);
    EXPECT_EQ(got.slide, want->first) << what;
    EXPECT_EQ(got.remaining, want->slides) << what;
}

TEST(NextSlide, GivesThePlainSearchsSlideOnBoardsNearEverySolvedLevel) {
    const std::vector<LevelRecord> levels = shippedLevels();
    ASSERT_EQ(levels.size(), size_t(kLevelCount));
    uint64_t seed = 2026;
    int compared = 0;
    for (size_t k = 0; k < levels.size(); ++k) {
        const Board solved = solvedBoard(levels[k]);
        ASSERT_TRUE(walkTrack(solved, nullptr)) << "level " << k + 1;
        // Up to eight slides away: the plain search stays quick there.
        for (int away = 1; away <= 8; ++away) {
            expectSame(wander(solved, away, seed), 8,
                       "level " + std::to_string(k + 1) + ", " + std::to_string(away) + " away");
            ++compared;
        }
    }
    EXPECT_EQ(compared, kLevelCount * 8);
}

TEST(NextSlide, GivesThePlainSearchsSlideFromTheFirstLevelsAndBoardsPlayedFromThem) {
    const std::vector<LevelRecord> levels = shippedLevels();
    uint64_t seed = 350;
    for (int k = 0; k < 40; ++k) {
        const Board& start = levels[size_t(k)].board;
        expectSame(start, kNoSlideBound, "level " + std::to_string(k + 1));
        for (int played : {3, 10, 25})
            expectSame(wander(start, played, seed), kNoSlideBound,
                       "level " + std::to_string(k + 1) + " after " + std::to_string(played));
    }
}

TEST(NextSlide, EveryShippedLevelTakesItsTargetMoves) {
    const std::vector<LevelRecord> levels = shippedLevels();
    for (size_t k = 0; k < levels.size(); ++k) {
        const NextSlide next = bestNextSlide(levels[k].board);
        ASSERT_EQ(next.outcome, SearchOutcome::Found) << "level " << k + 1;
        EXPECT_EQ(next.remaining, levels[k].targetMoves) << "level " << k + 1;
        const auto after = slide(levels[k].board, next.slide.cell, next.slide.dir);
        EXPECT_TRUE(after) << "level " << k + 1;
    }
}

// Far from the goal the plain search is too slow to ask; there the search from both ends must
// agree with the search from the board alone, which the tests above hold to the plain one.
TEST(NextSlide, FromBothEndsAgreesWithTheSearchFromTheBoardAlone) {
    const std::vector<LevelRecord> levels = shippedLevels();
    uint64_t seed = 25;
    int compared = 0;
    for (size_t k = 9; k < levels.size(); k += 20) {
        for (int played : {0, 7, 30, 200}) {
            const Board board = wander(levels[k].board, played, seed);
            const NextSlide both = bestNextSlide(board);
            const NextSlide alone = bestNextSlide(board, {.bothEnds = false});
            const std::string what =
                "level " + std::to_string(k + 1) + " after " + std::to_string(played);
            ASSERT_EQ(both.outcome, alone.outcome) << what;
            EXPECT_EQ(both.slide, alone.slide) << what;
            EXPECT_EQ(both.remaining, alone.remaining) << what;
            compared += both.outcome == SearchOutcome::Found;
        }
    }
    EXPECT_GT(compared, 60);
}

struct OutcomeCase {
    const char* name;
    twtest::Rows rows;
    SearchBounds bounds;
    SearchOutcome outcome;
    int remaining;
};

// Start at the top left, opening right; the goal opens left.
const OutcomeCase kOutcomes[] = {
    {"joined",
     {"S0* T0 G2 ..", ".. .. .. ..", ".. .. .. ..", ".. .. .. .."},
     {},
     SearchOutcome::Joined,
     0},
    {"one slide",
     {"S0* .. G2 ..", ".. T0 .. ..", ".. .. .. ..", ".. .. .. .."},
     {},
     SearchOutcome::Found,
     1},
    {"beyond the bound",
     {"S0* .. .. G2*", ".. .. T0 ..", "T0 .. .. ..", ".. .. .. .."},
     {.maxSlides = 2},
     SearchOutcome::TooFar,
     -1},
    {"the start faces the edge",
     {"S2* T0 G2 ..", ".. .. .. ..", ".. .. .. ..", ".. .. .. .."},
     {},
     SearchOutcome::NoWay,
     -1},
    {"beyond the cap",
     {"S0* .. .. ..", ".. B0 .. B1", "T1 .. B0 ..", ".. C0 .. G2"},
     {.maxBoards = 50},
     SearchOutcome::TooLarge,
     -1},
    {"two starts",
     {"S0* T0 G2 ..", "S0 .. .. ..", ".. .. .. ..", ".. .. .. .."},
     {},
     SearchOutcome::NotPlayable,
     -1},
    {"no goal",
     {"S0* T0 .. ..", ".. .. .. ..", ".. .. .. ..", ".. .. .. .."},
     {},
     SearchOutcome::NotPlayable,
     -1},
};

void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.name;
}

class NextSlideOutcome : public testing::TestWithParam<OutcomeCase> {};

TEST_P(NextSlideOutcome, IsClear) {
    const OutcomeCase& c = GetParam();
    const NextSlide next = bestNextSlide(twtest::drawnBoard(c.rows), c.bounds);
    EXPECT_EQ(next.outcome, c.outcome) << describe(next.outcome);
    EXPECT_EQ(next.remaining, c.remaining);
    if (c.bounds.maxBoards != kSearchBoardCap) {
        EXPECT_LE(next.boards, c.bounds.maxBoards + 24); // one board's slides past the cap
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, NextSlideOutcome, testing::ValuesIn(kOutcomes),
                         [](const testing::TestParamInfo<OutcomeCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

} // namespace
