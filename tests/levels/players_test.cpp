#include "Graded.h"
#include "HandBoards.h"
#include "CoreGen.h"
#include "ShippedFile.h"
#include "Solver.h"
#include "Stats.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace tw::core;

TEST(Stars, StarsRideWithTheirOwnTile) {
    lv::StarFairness f;
    ASSERT_TRUE(lv::starFairness(twinStraights(), 1000, f));
    EXPECT_EQ(f.pieces, 4);
    EXPECT_EQ(f.draws, 4u);
    // Only A, B and the curve can be on the track together. A count by kind would also take
    // the walled-in D for A or B and call three of the four draws winnable.
    EXPECT_EQ(f.winnable, 1u);
    EXPECT_DOUBLE_EQ(f.share(), 0.25);
}

TEST(Stars, TheSearchStopsWhereThePlayerStops) {
    // The pocket board joins with its only loose piece on the track and the fixed curve and the
    // vertical straight off it: no draw of its three pieces is winnable.
    lv::StarFairness f;
    ASSERT_TRUE(lv::starFairness(pocketBoard(), 1000, f));
    EXPECT_EQ(f.draws, 1u);
    EXPECT_EQ(f.winnable, 0u);
    EXPECT_FALSE(lv::starFairness(pocketBoard(), 3, f)); // over budget proves nothing
}

TEST(Stars, ShippedFirstWorldKeepsEveryPieceOnTheTrack) {
    // The verifier holds the first worlds to every piece on the stored track, so every draw is
    // winnable there: a tracked search must agree.
    for (int k : {0, 12, 47, 95}) {
        lv::StarFairness f;
        ASSERT_TRUE(lv::starFairness(shippedLevelFile().levels.at(k), 1u << 22, f)) << k;
        EXPECT_EQ(f.winnable, f.draws) << k;
        EXPECT_GE(lv::routePieces(shippedLevelFile().levels.at(k)), 1) << k;
    }
}

TEST(Players, PlannersAndExplorerAreSeededAndNeverBeatTheOptimum) {
    for (int k : {5, 30, 120, 200}) {
        const Graded g = grade(shippedLevelFile().levels.at(k));
        lv::GreedyOptions opt;
        opt.seed = 11;
        const auto a = lv::playerEfforts(g.comp, g.graph, g.rules, 0, opt);
        EXPECT_EQ(a, lv::playerEfforts(g.comp, g.graph, g.rules, 0, opt)) << k;
        for (double e : a)
            EXPECT_GE(e, g.comp.dist[0]) << k;
    }
}

// One sight of a component serves every player and every starting board: each median is the
// one a player grading alone finds, whichever boards were graded before it, and a cut that
// more than half of the runs reach is the median.
TEST(Players, ASharedSightGradesEveryStartLikeAFreshOne) {
    for (int k : {30, 200}) {
        const Graded g = grade(shippedLevelFile().levels.at(k));
        lv::BoardSight sight(g.comp, g.graph, g.rules);
        for (uint32_t from : {0u, 7u, 3u, 0u}) {
            if (from >= g.comp.boards.size()) continue;
            for (uint32_t cut : {4u, 40u, 200000u}) {
                lv::GreedyOptions opt;
                opt.seed = 5 + from;
                opt.maxSlides = cut;
                EXPECT_EQ(lv::greedyMedian(g.graph, from, opt, sight),
                          lv::greedyMedian(g.comp, g.graph, g.rules, from, opt))
                    << k << " " << from << " " << cut;
                for (int depth = 1; depth <= 3; ++depth)
                    EXPECT_EQ(lv::plannerMedian(g.graph, from, depth, opt, sight),
                              lv::plannerMedian(g.comp, g.graph, g.rules, from, depth, opt))
                        << k << " " << from << " " << depth << " " << cut;
            }
        }
        // Every run of the greedy player from the start takes more than 2 slides (the optimum
        // is higher): the median is the cut.
        lv::GreedyOptions opt;
        opt.maxSlides = 2;
        ASSERT_GT(g.comp.dist[0], 2);
        EXPECT_EQ(lv::greedyMedian(g.graph, 0, opt, sight), 2.0);
        EXPECT_EQ(lv::plannerMedian(g.graph, 0, 2, opt, sight), 2.0);
    }
}

TEST(Players, APlannerSeeingTheJoinTakesTheShortestWay) {
    // The pocket board's optimum is 3: a planner looking 3 slides ahead sees the joined track
    // from the start and walks straight to it in every run; one looking 1 ahead does not.
    const Graded g = grade(pocketBoard());
    ASSERT_EQ(g.comp.dist[0], 3);
    lv::GreedyOptions opt;
    EXPECT_EQ(lv::plannerMedian(g.comp, g.graph, g.rules, 0, 3, opt), 3.0);
    EXPECT_GE(lv::plannerMedian(g.comp, g.graph, g.rules, 0, 1, opt), 3.0);
    opt.runs = 1;
    opt.maxSlides = 2;
    EXPECT_EQ(lv::explorerMedian(g.graph, 0, opt), 2.0); // a run cut off counts as the cap
}

TEST(Players, ProgressCountsChainedTrackLessTheGap) {
    // Start (0,0) right with a straight at (1,0): the start's chain wants (2,0). Goal (3,1)
    // up into a curve at (3,0) turning left: the goal's chain wants (2,0) too.
    lv::Level lv;
    for (tw::core::Cell& c : lv.cells)
        c = {TileBlank, 0, false};
    lv.cells[0] = {TileStart, 0, true};
    lv.cells[4] = {TileStraight, 0, false};
    lv.cells[8] = {};
    lv.cells[13] = {TileGoal, 3, true};
    lv.cells[12] = {TileCurve, 1, false};
    const lv::TrackRules rules = lv::levelRules(lv);
    EXPECT_EQ(lv::progressScore(lv::packBoard(lv), rules), 4 * 2 - 0);
    // Without the curve the goal's chain is empty and wants (3,0): one cell from (2,0).
    lv.cells[12] = {TileBlank, 0, false};
    EXPECT_EQ(lv::progressScore(lv::packBoard(lv), rules), 4 * 1 - 1);
}

TEST(Stats, NeighbourBandFlagsSpikesAndDrops) {
    const std::vector<double> ys = {10, 10, 10, 100, 10, 10, 1, 10, 10};
    EXPECT_EQ(lv::bandOutliers(ys, std::vector<bool>(ys.size(), false)), (std::vector<int>{3, 6}));
    std::vector<bool> mayRise(ys.size(), false);
    mayRise[3] = mayRise[6] = true; // allowed to rise, never to fall
    EXPECT_EQ(lv::bandOutliers(ys, mayRise), (std::vector<int>{6}));
    EXPECT_TRUE(lv::bandOutliers({10, 30, 10}, {}).empty()); // 3x and 1/3 are inside
}

} // namespace

namespace {

TEST(Stars, TheGraphWalkAgreesWithTheTrackedSearch) {
    // Two independent ways of following every tile: boards that carry each tile's identity,
    // hashed; and the graded component's graph with twins followed by their order.
    std::vector<lv::Level> levels = {twinStraights(), pocketBoard()};
    for (int k : {3, 60, 130, 185, 200, 245, 252, 267, 300, 336, 339})
        levels.push_back(shippedLevelFile().levels.at(k));
    for (const lv::Level& lv : levels) {
        lv::StarFairness hashed, walked;
        ASSERT_TRUE(lv::starFairness(lv, 1u << 24, hashed));
        const Graded g = grade(lv);
        ASSERT_TRUE(lv::starFairness(lv, g.comp, g.graph, g.rules, 0, walked));
        EXPECT_EQ(walked.draws, hashed.draws);
        EXPECT_EQ(walked.winnable, hashed.winnable);
    }
}

} // namespace
