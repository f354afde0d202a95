// Puzzles made on the device: every rung gives boards that keep the rules of the shipped
// levels (proven optimum in the rung's band, enough boards to explore, fair stars, a real
// track), the same board for the same seed, and the players rank the rungs as they rank the
// worlds.
#include "game/core/Slide.h"
#include "game/core/TrackRules.h"
#include "game/core/generate/Component.h"
#include "game/core/generate/Level.h"
#include "game/core/generate/LevelRules.h"
#include "game/core/generate/Puzzle.h"
#include "game/core/generate/Stars.h"
#include "game/core/generate/Tier.h"
#include "game/core/share/Certify.h"
#include "game/core/share/ShareCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace tw::core;
using namespace tw::core::gen;

namespace {

constexpr int kSeedsPerRung = 12;

// The board re-graded from its record alone: the component from the starting board, its
// distance, the cheap rules and the stars, without the generator's own figures.
void expectKeepsTheRules(const Puzzle& p, int rung) {
    const RungTargets& t = rungTargets(rung);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.rung, rung);
    const Board& board = p.record.board;
    Level lv;
    lv.cells = board.cells;
    const TrackRules rules = levelRules(lv);
    Component comp;
    ASSERT_TRUE(gradeComponent(packBoard(lv), rules, 4 * t.componentCap, comp));
    EXPECT_EQ(comp.dist[0], p.record.targetMoves);
    EXPECT_GE(p.record.targetMoves, t.optimumLo);
    EXPECT_LE(p.record.targetMoves, t.optimumHi);
    EXPECT_GE(comp.boards.size(), t.componentMin);
    EXPECT_LE(comp.boards.size(), t.componentCap);
    const StateGraph g = buildGraph(comp, rules);
    EXPECT_GE(g.offset[1] - g.offset[0], uint32_t(kMinLegalFirst));
    EXPECT_LT(randomOptimalChance(comp, g, 0), kMaxChance);
    EXPECT_GE(techniqueTier(comp, g, rules, 0), t.tierMin);
    // The record's solution is legal slide by slide and joins the track at the last one.
    Board at = board;
    for (const SolutionSlide& s : p.record.slides) {
        EXPECT_FALSE(walkTrack(at, nullptr));
        const auto next = slide(at, cellNumber(s.x, s.y), EnumDirection(s.dir));
        ASSERT_TRUE(next.has_value());
        at = *next;
    }
    EXPECT_TRUE(walkTrack(at, nullptr));
    lv.moves = p.record.slides;
    ASSERT_TRUE(fillRoute(lv));
    EXPECT_GE(routePieces(lv), kMinRoutePieces);
    StarFairness stars;
    ASSERT_TRUE(starFairness(lv, size_t(4) << 20, stars));
    EXPECT_GE(stars.share(), kMinStarShare);
    EXPECT_EQ(stars.winnable, p.starWinnable);
    EXPECT_EQ(stars.draws, p.starDraws);
}

TEST(Puzzle, EveryRungKeepsTheLevelRules) {
    for (int rung = 0; rung < kRungCount; ++rung)
        for (uint64_t seed = 1; seed <= kSeedsPerRung; ++seed) {
            SCOPED_TRACE("rung " + std::to_string(rung) + " seed " + std::to_string(seed));
            expectKeepsTheRules(makePuzzle(seed * 7919, rung), rung);
        }
}

TEST(Puzzle, TheSameSeedMakesTheSameBoardAndOthersDiffer) {
    std::set<std::string> codes;
    for (int rung : {0, 6}) {
        for (uint64_t seed = 100; seed < 110; ++seed) {
            const Puzzle a = makePuzzle(seed, rung), b = makePuzzle(seed, rung);
            ASSERT_TRUE(a.ok && b.ok);
            EXPECT_EQ(a.record.board, b.record.board);
            EXPECT_EQ(a.record.slides, b.record.slides);
            EXPECT_EQ(a.efforts, b.efforts);
            codes.insert(share::encode(a.record.board).code);
        }
    }
    EXPECT_EQ(codes.size(), 20u);
}

// Harder rungs ask more of every player: the medians over many seeds rise from easy to expert.
TEST(Puzzle, PlayersFeelTheRungsRise) {
    auto medianOf = [](std::vector<uint32_t> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    for (int kind = 0; kind < kPlayerKinds; ++kind) {
        uint32_t easy = 0, expert = 0;
        for (int rung : {0, kRungCount - 1}) {
            std::vector<uint32_t> efforts;
            for (uint64_t seed = 1; seed <= 15; ++seed)
                efforts.push_back(makePuzzle(seed * 104729, rung).efforts[kind]);
            (rung == 0 ? easy : expert) = medianOf(efforts);
        }
        EXPECT_GT(expert, 2 * easy) << playerName(kind);
    }
}

TEST(Puzzle, DifficultiesAndWeekdaysMapOntoRungs) {
    EXPECT_EQ(rungOf(Difficulty::Easy), weekdayRung(0)); // Monday
    EXPECT_EQ(rungOf(Difficulty::Hard), weekdayRung(6)); // Sunday
    EXPECT_LT(rungOf(Difficulty::Easy), rungOf(Difficulty::Medium));
    EXPECT_LT(rungOf(Difficulty::Medium), rungOf(Difficulty::Hard));
    EXPECT_LT(rungOf(Difficulty::Hard), rungOf(Difficulty::Expert));
    for (int day = 1; day < 7; ++day)
        EXPECT_GT(weekdayRung(day), weekdayRung(day - 1));
    EXPECT_FALSE(makePuzzle(1, -1).ok);
    EXPECT_FALSE(makePuzzle(1, kRungCount).ok);
}

} // namespace
