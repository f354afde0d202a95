#include "Graded.h"
#include "HandBoards.h"
#include "Solver.h"
#include "LevelFile.h"
#include "CoreGen.h"
#include "Stats.h"
#include "ShippedFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace tw::core;

namespace {

TEST(Stats, FiguresOfAHandBoard) {
    lv::Level lv = pocketBoard();
    const lv::TrackRules rules = lv::levelRules(lv);
    const auto r = lv::solveForward(
        lv::packBoard(lv), rules.fixedBits, [&](uint64_t s) { return rules.isComplete(s); }, 1000);
    for (lv::Slide s : r.moves)
        lv.moves.push_back(lv::toSolutionSlide(s));
    ASSERT_TRUE(lv::fillRoute(lv));
    lv::LevelFigures f;
    ASSERT_TRUE(lv::levelFigures(lv, f));
    EXPECT_EQ(f.optimum, 3);
    EXPECT_EQ(f.firstMoves, 1); // only stepping the vertical piece aside keeps 3 possible
    EXPECT_EQ(f.moved, 2);
    EXPECT_EQ(f.empties, 3);
    EXPECT_EQ(f.track, 1);
    EXPECT_EQ(f.decoys, 2); // the vertical straight and the fixed curve
    EXPECT_TRUE(f.goalFixed);
    EXPECT_EQ(f.searched, 20u);
    // Up or right for the vertical piece, down for the horizontal one.
    EXPECT_EQ(f.player.legalFirst, 3);
    EXPECT_EQ(f.player.tier, 0); // nothing joins start or goal before the last slide
    EXPECT_EQ(f.player.states, 20u);
    EXPECT_GE(f.player.greedy, 3.0);
    EXPECT_EQ(f.fullStars, 0.0); // one of the three pieces is on the track

    const std::string table = lv::statsTable({f, f});
    EXPECT_NE(table.find("| 2 | 1 | 2 | 3 | "), std::string::npos) << table;
    EXPECT_NE(table.find("| 3 | 0 | 1 | 2 | 13 | 3 |"), std::string::npos) << table;
    const std::string svg = lv::difficultySvg({f, f});
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("<polyline"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

} // namespace

namespace {

// The random player's expectation by plain Gaussian elimination on the dense system, an
// independent check of the iterative solve.
double denseExpected(const lv::StateGraph& g) {
    const size_t n = g.complete.size();
    std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
    for (size_t v = 0; v < n; ++v) {
        a[v][v] = 1;
        if (g.complete[v]) continue;
        const double deg = g.offset[v + 1] - g.offset[v];
        for (uint32_t e = g.offset[v]; e < g.offset[v + 1]; ++e)
            a[v][g.edges[e]] -= 1 / deg;
        a[v][n] = 1;
    }
    for (size_t c = 0; c < n; ++c) {
        size_t piv = c;
        for (size_t r = c; r < n; ++r)
            if (std::abs(a[r][c]) > std::abs(a[piv][c])) piv = r;
        std::swap(a[c], a[piv]);
        for (size_t r = 0; r < n; ++r) {
            if (r == c || a[r][c] == 0) continue;
            const double f = a[r][c] / a[c][c];
            for (size_t k = c; k <= n; ++k)
                a[r][k] -= f * a[c][k];
        }
    }
    return a[0][n] / a[0][0];
}

// Every slide sequence of exactly `left` slides from board k: the chance that random slides
// follow one that first joins the track at its end, and the fewest breaking slides among those.
void enumerate(const Graded& g, uint32_t k, int left, double p, double& chance, int breaks,
               int& fewest) {
    if (g.graph.complete[k]) {
        if (left == 0) chance += p, fewest = std::min(fewest, breaks);
        return;
    }
    if (left == 0) return;
    const uint32_t lo = g.graph.offset[k], hi = g.graph.offset[k + 1];
    const uint16_t chain = lv::chainedCells(g.comp.boards[k], g.rules);
    for (uint32_t e = lo; e < hi; ++e)
        enumerate(g, g.graph.edges[e], left - 1, p / (hi - lo), chance,
                  breaks + ((chain >> g.graph.moved[e]) & 1), fewest);
}

TEST(PlayerModel, RandomExpectationMatchesADenseSolve) {
    std::vector<lv::Level> boards = {pocketBoard()};
    for (int k : {0, 5, 9, 20, 40})
        boards.push_back(shippedLevelFile().levels.at(k));
    for (const lv::Level& lv : boards) {
        const Graded g = grade(lv);
        if (g.comp.boards.size() > 600) continue; // the dense solve is cubic
        const double want = denseExpected(g.graph);
        EXPECT_NEAR(lv::randomExpected(g.graph, 0), want, 1e-6 * want) << g.comp.boards.size();
    }
    // The pocket board by hand: from the start only one slide leads anywhere but back, and
    // the expectation is far above the optimum of 3.
    const Graded pocket = grade(pocketBoard());
    EXPECT_GT(lv::randomExpected(pocket.graph, 0), 3.0);
}

TEST(PlayerModel, ChanceAndTierAgreeWithEveryOptimalSequence) {
    int withBreaks = 0, tried = 0;
    for (const lv::Level& lv : shippedLevelFile().levels) {
        if (lv.moves.size() > 6) continue; // the enumeration grows with the optimum's power
        const Graded g = grade(lv);
        const int opt = g.comp.dist[0];
        double chance = 0;
        int fewest = 1 << 20;
        enumerate(g, 0, opt, 1.0, chance, 0, fewest);
        EXPECT_NEAR(lv::randomOptimalChance(g.comp, g.graph, 0), chance, 1e-12);
        EXPECT_EQ(lv::techniqueTier(g.comp, g.graph, g.rules, 0), fewest);
        withBreaks += fewest > 0;
        if (++tried == 20) break;
    }
    EXPECT_EQ(tried, 20);
    EXPECT_GT(withBreaks, 0); // the table must hold levels that need a breaking slide
}

TEST(PlayerModel, ChainedCellsFollowTheTrackFromBothEnds) {
    // Start (0,0) opening right, a horizontal straight at (1,0) chained to it, a gap at
    // (2,0); goal (3,1) opening up into a curve at (3,0) that turns left toward the gap. A
    // loose straight at (1,2) touches nothing.
    lv::Level lv;
    for (tw::core::Cell& c : lv.cells)
        c = {TileBlank, 0, false};
    lv.cells[0] = {TileStart, 0, true};
    lv.cells[4] = {TileStraight, 0, false};
    lv.cells[8] = {};
    lv.cells[13] = {TileGoal, 3, true};
    lv.cells[12] = {TileCurve, 1, false}; // left and down: joins (2,0) and the goal below
    lv.cells[6] = {TileStraight, 0, false};
    const lv::TrackRules rules = lv::levelRules(lv);
    const uint64_t b = lv::packBoard(lv);
    EXPECT_EQ(lv::chainedCells(b, rules), (1u << 4) | (1u << 12) | (1u << 13));
    EXPECT_EQ(lv::chainedTiles(b, rules), 2);
    // Sliding the straight into the gap takes it from the start's chain to the goal's.
    lv.cells[8] = lv.cells[4];
    lv.cells[4] = {};
    EXPECT_EQ(lv::chainedCells(lv::packBoard(lv), rules), (1u << 8) | (1u << 12) | (1u << 13));
}

TEST(PlayerModel, GreedyIsSeededAndNeverBeatsTheOptimum) {
    for (int k : {0, 30, 95, 200}) {
        const Graded g = grade(shippedLevelFile().levels.at(k));
        lv::GreedyOptions opt;
        opt.seed = 7;
        const double a = lv::greedyMedian(g.comp, g.graph, g.rules, 0, opt);
        EXPECT_EQ(a, lv::greedyMedian(g.comp, g.graph, g.rules, 0, opt));
        EXPECT_GE(a, g.comp.dist[0]);
        opt.runs = 1;
        opt.maxSlides = 1;
        const double capped = lv::greedyMedian(g.comp, g.graph, g.rules, 0, opt);
        EXPECT_EQ(capped, 1.0); // a run that runs out of slides counts as the cap
    }
}

TEST(Stats, RankCorrelationAndStarShares) {
    EXPECT_DOUBLE_EQ(lv::rankCorrelationWithPosition({1, 2, 3, 10}), 1.0);
    EXPECT_DOUBLE_EQ(lv::rankCorrelationWithPosition({9, 4, 3, 1}), -1.0);
    // Ranks 0, 1.5, 1.5, 3 against 0..3: 4.5 / sqrt(5 * 4.5).
    EXPECT_NEAR(lv::rankCorrelationWithPosition({1, 5, 5, 7}), 4.5 / std::sqrt(5 * 4.5), 1e-12);
    EXPECT_DOUBLE_EQ(lv::fullStarShare(3, 3), 1.0);
    EXPECT_DOUBLE_EQ(lv::fullStarShare(3, 4), 0.25);
    EXPECT_DOUBLE_EQ(lv::fullStarShare(4, 5), 0.4);
    EXPECT_DOUBLE_EQ(lv::fullStarShare(2, 5), 0.0);
}

} // namespace
