#include "HandBoards.h"
#include "CoreGen.h"
#include "Solver.h"

#include <gtest/gtest.h>

#include <unordered_set>
#include <vector>

using namespace tw::core;

namespace {

using lv::Slide;

// The fifteen puzzle from the sorted arrangement: boards at each distance, as published
// (OEIS A089484, hole starting in a corner).
TEST(Solver, FifteenPuzzleLayersMatchPublishedCounts) {
    const std::vector<uint64_t> published = {1,    2,     4,     10,    24,     54,
                                             107,  212,   446,   946,   1948,   3938,
                                             7808, 15544, 30821, 60842, 119000, 231844};
    const auto counts = lv::layerCounts({lv::fifteenSorted()}, 0, 17);
    EXPECT_EQ(counts, published);
}

// Layer sizes the plain way: a set of every board seen and a vector per layer.
std::vector<uint64_t> plainLayerCounts(const std::vector<uint64_t>& sources, uint64_t fixedBits,
                                       int maxDepth) {
    std::unordered_set<uint64_t> seen(sources.begin(), sources.end());
    std::vector<uint64_t> frontier(seen.begin(), seen.end()), next, counts;
    for (int d = 0; !frontier.empty(); ++d) {
        counts.push_back(frontier.size());
        if (d == maxDepth) break;
        next.clear();
        for (uint64_t s : frontier)
            lv::forEachSlide(s, fixedBits, [&](uint64_t n, Slide) {
                if (seen.insert(n).second) next.push_back(n);
            });
        frontier.swap(next);
    }
    return counts;
}

// Boards with several empty cells, repeated tiles and fixed cells, searched from a few
// sources at once (one given twice): whole components and cut at a depth.
TEST(Solver, LayerCountsAgreeWithAPlainSearchOnTrackBoards) {
    struct Case {
        uint64_t seed;
        int empties, fixed, classes, depth;
    };
    const Case cases[] = {{1, 6, 4, 3, 1000}, {2, 2, 0, 15, 9},  {3, 9, 2, 2, 1000},
                          {4, 5, 6, 4, 1000}, {5, 1, 3, 15, 14}, {6, 12, 0, 3, 0}};
    for (const Case& c : cases) {
        lv::Rng rng(c.seed);
        int cells[16];
        for (int k = 0; k < 16; ++k)
            cells[k] = k;
        rng.shuffle(cells, 16);
        uint64_t board = 0, fixedBits = 0;
        for (int k = c.empties; k < 16; ++k)
            board = lv::withNibble(board, cells[k], 1 + rng.range(0, c.classes - 1));
        for (int k = c.empties; k < c.empties + c.fixed; ++k)
            fixedBits |= uint64_t(1) << (4 * cells[k]);
        std::vector<uint64_t> sources = {board};
        for (int k = 0; k < 3; ++k) {
            std::vector<uint64_t> next;
            lv::forEachSlide(sources.back(), fixedBits,
                             [&](uint64_t n, Slide) { next.push_back(n); });
            if (next.empty()) break;
            sources.push_back(next[rng.below(static_cast<uint32_t>(next.size()))]);
        }
        sources.push_back(board);
        const auto expect = plainLayerCounts(sources, fixedBits, c.depth);
        EXPECT_EQ(lv::layerCounts(sources, fixedBits, c.depth), expect) << "case " << c.seed;
    }
}

TEST(Solver, FifteenPuzzleForwardSearchFindsTheShortestWayHome) {
    // Scramble the sorted arrangement by a walk of 12 slides, then search back.
    const uint64_t goal = lv::fifteenSorted();
    lv::Rng rng(3);
    uint64_t s = goal;
    for (int k = 0; k < 12; ++k) {
        std::vector<uint64_t> next;
        lv::forEachSlide(s, 0, [&](uint64_t n, Slide) { next.push_back(n); });
        s = next[rng.below(static_cast<uint32_t>(next.size()))];
    }
    const auto r = lv::solveForward(
        s, 0, [&](uint64_t b) { return b == goal; }, 1u << 24);
    ASSERT_TRUE(r.solved);
    EXPECT_LE(r.optimum, 12);
    // The layer counts say at which distance from home this board lies.
    const auto fromGoal = lv::solveForward(
        goal, 0, [&](uint64_t b) { return b == s; }, 1u << 24);
    EXPECT_EQ(fromGoal.optimum, r.optimum);
    uint64_t b = s;
    for (Slide m : r.moves) {
        bool legal = false;
        lv::forEachSlide(b, 0, [&](uint64_t n, Slide x) {
            if (x.cell == m.cell && x.dir == m.dir) b = n, legal = true;
        });
        ASSERT_TRUE(legal);
    }
    EXPECT_EQ(b, goal);
}

TEST(Solver, SlidesMoveOnlyLooseTilesIntoEmptyNeighbours) {
    const lv::Level lv = pocketBoard();
    std::vector<std::pair<int, int>> slides;
    lv::forEachSlide(lv::packBoard(lv), lv::packFixed(lv),
                     [&](uint64_t, Slide s) { slides.emplace_back(s.cell, s.dir); });
    // Right, up, down in that order; fixed tiles next to the empty cells never move.
    const std::vector<std::pair<int, int>> expect = {{5, 1}, {5, 2}, {6, 3}};
    EXPECT_EQ(slides, expect);
}

TEST(Solver, HandBoardOptimum) {
    const lv::Level lv = pocketBoard();
    const lv::TrackRules rules = lv::levelRules(lv);
    const auto r = lv::solveForward(
        lv::packBoard(lv), rules.fixedBits, [&](uint64_t s) { return rules.isComplete(s); },
        1u << 20);
    ASSERT_TRUE(r.solved);
    EXPECT_EQ(r.optimum, 3);
    lv::Level solved = lv;
    for (Slide s : r.moves)
        solved.moves.push_back(lv::toSolutionSlide(s));
    ASSERT_TRUE(lv::fillRoute(solved));
    const std::vector<lv::RouteStep> route = {
        {0, 0, TileStart, 0}, {1, 0, TileStraight, 0}, {2, 0, TileGoal, 2}};
    EXPECT_EQ(solved.path, route);
    EXPECT_TRUE(solved.pathCells[6]);  // the straight that moved up
    EXPECT_FALSE(solved.pathCells[5]); // the one that made room
    EXPECT_TRUE(solved.pathCells[0]);
}

// The backward grading of a component must give every board the forward optimum.
TEST(Solver, ComponentGradingAgreesWithForwardSearch) {
    lv::Level lv = pocketBoard();
    const lv::TrackRules rules = lv::levelRules(lv);
    lv::Component comp;
    ASSERT_TRUE(lv::gradeComponent(lv::packBoard(lv), rules, 1u << 20, comp));
    ASSERT_EQ(comp.boards.size(), 20u); // two distinct tiles over five free cells
    for (uint32_t k = 0; k < comp.boards.size(); ++k) {
        const auto r = lv::solveForward(
            comp.boards[k], rules.fixedBits, [&](uint64_t s) { return rules.isComplete(s); },
            1u << 20);
        const int expect = r.solved ? r.optimum : 255;
        ASSERT_EQ(comp.dist[k], expect) << "board " << k;
        if (r.solved && r.optimum > 0) {
            EXPECT_EQ(comp.downhill(k).size(), static_cast<size_t>(r.optimum));
            EXPECT_GE(comp.optimalFirstMoves(k), 1);
        }
    }
}

} // namespace
