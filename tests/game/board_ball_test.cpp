// The track check and the ball's run: routes, positions, step times, stars, completion.
#include "board_fixture.h"

#include "game/screens/OverLayer.h"

#include <cmath>
#include <map>

using namespace tw;
using namespace tw::core;
using boardtest::Rows;
using boardtest::slide;
using boardtest::Stage;

namespace {

constexpr float kFrame = 1.0f / 60;

std::vector<int> routeCells(const TileMatrix* board) {
    std::vector<int> cells;
    for (TileSprite* tile : board->getBallRoute())
        cells.push_back(cellNumber(tile->getIndexI(), tile->getIndexJ()));
    return cells;
}

// Stands in for the level-complete dialog and notes when and how it was opened.
class OverSpy : public OverLayer {
  public:
    explicit OverSpy(const int* clock) : clock(clock) {}
    void enter(GameStage, int, int, int stars) override { calls.push_back({*clock, stars}); }
    struct Call {
        int frame, stars;
    };
    std::vector<Call> calls;

  private:
    const int* clock;
};

TEST_F(Stage, TrackCheckFailuresAndCompleteRoutes) {
    struct WalkCase {
        const char* what;
        Rows rows;
        bool complete;
        std::vector<int> route;
    };
    const WalkCase cases[] = {
        {"start opens off the grid",
         {"S2 T0 G2 B0", "B0 B0 B0 B0", "B0 B0 B0 B0", "B0 B0 B0 .."},
         false,
         {0}},
        {"start opens onto an empty cell",
         {"S0 .. G2 B0", "B0 B0 B0 B0", "B0 B0 B0 B0", "B0 B0 B0 B0"},
         false,
         {0}},
        {"start opens onto a blank",
         {"S0 B0 G2 B0", "B0 B0 B0 ..", "B0 B0 B0 B0", "B0 B0 B0 B0"},
         false,
         {0}},
        {"straight entered across its track",
         {"S0 T1 G2 B0", "B0 B0 B0 ..", "B0 B0 B0 B0", "B0 B0 B0 B0"},
         false,
         {0, 4}},
        {"goal entered from its blind side",
         {"S0 G0 B0 B0", "B0 B0 B0 ..", "B0 B0 B0 B0", "B0 B0 B0 B0"},
         false,
         {0, 4}},
        {"start without a valid opening code",
         {"S6 T0 G2 B0", "B0 B0 B0 ..", "B0 B0 B0 B0", "B0 B0 B0 B0"},
         false,
         {0}},
        {"track runs into a gap",
         {"S0 T0 .. G2", "B0 B0 B0 B0", "B0 B0 B0 B0", "B0 B0 B0 B0"},
         false,
         {0, 4}},
        {"straight row",
         {"S0 T0 T0 G2", "B0 B0 B0 ..", "B0 B0 B0 B0", "B0 B0 B0 B0"},
         true,
         {0, 4, 8, 12}},
        {"down and round a bend",
         {"S1 .. B0 B0", "T1 B0 B0 B0", "C3 G2 B0 B0", "B0 B0 B0 B0"},
         true,
         {0, 1, 2, 6}},
        {"bends both ways",
         {"S0 C1 B0 B0", ".. C3 C1 B0", "B0 B0 T1 B0", "B0 B0 G3 B0"},
         true,
         {0, 4, 5, 9, 10, 11}},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.what);
        TileMatrix* board = makeBoard(c.rows);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->CheckComplete(), c.complete);
        EXPECT_EQ(routeCells(board), c.route);
        board->removeFromParent();
    }
}

class BallRun : public Stage {
  protected:
    struct Sample {
        int frame;
        Vec2 ball;
        int stars;
    };
    // Runs frames until the level is reported complete (or a time limit), noting the ball.
    void run(TileMatrix* board, int maxFrames = 180) {
        for (int k = 0; k < maxFrames && spy.calls.empty(); ++k) {
            frames(1);
            samples.push_back({frameCount(), board->getBall()->getPosition(), game->getStarNum()});
        }
    }
    // Time in seconds from the committing slide (made at frame `startFrame`) to the first
    // sample matching pred.
    template <class Pred> float firstTime(Pred pred) const {
        for (const Sample& s : samples)
            if (pred(s)) return float(s.frame - startFrame) * kFrame;
        return -1;
    }
    void SetUp() override {
        Stage::SetUp();
        game->regOverLayer(&spy);
    }
    void TearDown() override {
        game->regOverLayer(nullptr);
        Stage::TearDown();
    }
    OverSpy spy{&framesRun};
    std::vector<Sample> samples;
    int startFrame = 0;
};

// The straight piece at (1, 1) slides up and joins start (0, 0) to goal (2, 0); it is the
// only track tile, so it carries the one star.
const Rows kStraightRun = {"S0* .. G2* B0*", "B0* T0 B0* B0*", "B0* B0* B0* B0*",
                           "B0* B0* B0* B0*"};

TEST_F(BallRun, StraightRouteStepsAndCompletion) {
    TileMatrix* board = makeBoard(kStraightRun);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->getTile(1, 1)->hasStar());
    EXPECT_EQ(board->getBall()->getPosition(), Vec2(66, -66));
    startFrame = frameCount();
    slide(board, 1, 1, DirUp);
    EXPECT_TRUE(logged("LEVEL PASS!!!!"));
    EXPECT_TRUE(board->isTrackComplete());
    EXPECT_EQ(routeCells(board), (std::vector<int>{0, 4, 8}));
    run(board);
    ASSERT_EQ(spy.calls.size(), 1u);

    // The ball stays on row 0 and only ever rolls right, at 660 points a second throughout.
    for (const Sample& s : samples)
        EXPECT_EQ(s.ball.y, -66);
    for (size_t k = 1; k < samples.size(); ++k)
        EXPECT_GE(samples[k].ball.x, samples[k - 1].ball.x);
    EXPECT_EQ(samples.back().ball, Vec2(330, -66));
    // Each step ends on its exact point: half a tile, a whole tile, half a tile.
    for (float x : {132.0f, 264.0f, 330.0f}) {
        const bool hit = std::any_of(samples.begin(), samples.end(),
                                     [&](const Sample& s) { return s.ball.x == x; });
        EXPECT_TRUE(hit) << "no frame ends with the ball at x = " << x;
    }
    const float at132 = firstTime([](const Sample& s) { return s.ball.x >= 132; });
    const float at264 = firstTime([](const Sample& s) { return s.ball.x >= 264; });
    const float at330 = firstTime([](const Sample& s) { return s.ball.x >= 330; });
    const float star = firstTime([](const Sample& s) { return s.stars == 1; });
    // An action's first frame only starts it, so the run may begin one frame late; after
    // that every step lasts exactly its time.
    const float half = 0.5f * kFrame;
    EXPECT_NEAR(at132, 0.1f, kFrame + half);
    EXPECT_NEAR(at264 - at132, 0.2f, half);
    EXPECT_NEAR(at330 - at264, 0.1f, half);
    // The star goes 0.2 s after the ball enters its tile, as the ball leaves it.
    EXPECT_NEAR(star - at132, 0.2f, half);
    EXPECT_FALSE(board->getTile(1, 0)->getStar()->isVisible());
    EXPECT_EQ(effectCount("get_star.mp3"), 1);

    const int goalFrame = loggedAt("On Ball To Goal!!!");
    ASSERT_GE(goalFrame, 0);
    EXPECT_NEAR(float(goalFrame - startFrame) * kFrame, at330, half);
    EXPECT_EQ(effectCount("ball_end.mp3"), 1);
    EXPECT_NEAR(float(spy.calls[0].frame - goalFrame) * kFrame, 0.5f, half);
    EXPECT_EQ(spy.calls[0].stars, 1);
}

// A snake down the first column, up the second, down the third and into the fourth: the goal
// slides down from the top right corner and joins fifteen tiles. The ball rolls the walk's
// steps: the way in and out of every bend and straight, in travel order.
TEST_F(BallRun, ALongSnakeIsRolledStepByStep) {
    TileMatrix* board =
        makeBoard({"S1* C0* C1* G1", "T1* T1* T1* ..", "T1* T1* T1* T1*", "C3* C2* C3* C2*"});
    ASSERT_NE(board, nullptr);
    startFrame = frameCount();
    slide(board, 3, 0, DirDown);
    ASSERT_TRUE(board->isTrackComplete());
    EXPECT_EQ(routeCells(board),
              (std::vector<int>{0, 1, 2, 3, 7, 6, 5, 4, 8, 9, 10, 11, 15, 14, 13}));
    ASSERT_EQ(board->getBallWalk().size(), 15u);
    run(board, 300);
    ASSERT_EQ(spy.calls.size(), 1u);
    // Every sample lies on the track of the tile it is over, as the walk found it: on the
    // centre line of a straight piece or the start and goal, on the quarter circle about the
    // corner a bend's way in and way out share.
    std::map<int, WalkStep> byCell;
    for (const WalkStep& w : board->getBallWalk())
        byCell[w.cell] = w;
    auto side = [](TilePath p) { return Vec2(float(columnStep(p)), -float(rowStep(p))); };
    for (const Sample& smp : samples) {
        const int i = int(smp.ball.x / 132), j = int(-smp.ball.y / 132);
        ASSERT_TRUE(byCell.count(cellNumber(i, j))) << smp.ball.x << "," << smp.ball.y;
        const WalkStep& w = byCell[cellNumber(i, j)];
        const Vec2 centre = board->getPosByIndex(i, j);
        const Vec2 in = side(w.entry), out = side(w.exit);
        if (in.x * out.x + in.y * out.y != 0) { // straight through, or the start and goal
            const Vec2 off = smp.ball - centre;
            EXPECT_NEAR(off.x * out.y - off.y * out.x, 0.0f, 0.01f) << w.cell;
        } else {
            const Vec2 pivot = centre + (in + out) * 66;
            EXPECT_NEAR(smp.ball.distance(pivot), 66.0f, 0.6f) << w.cell;
        }
    }
    EXPECT_EQ(samples.back().ball, board->getPosByIndex(3, 1));
    // 0.1 s off the start, 0.2 s over each of the 13 pieces, 0.1 s into the goal.
    const int goalFrame = loggedAt("On Ball To Goal!!!");
    ASSERT_GE(goalFrame, 0);
    EXPECT_NEAR(float(goalFrame - startFrame) * kFrame, 2.8f, 1.5f * kFrame);
    EXPECT_NEAR(float(spy.calls[0].frame - goalFrame) * kFrame, 0.5f, 0.5f * kFrame);
}

TEST_F(BallRun, FinishedBoardTakesNoMoreInput) {
    TileMatrix* board =
        makeBoard({"S0* .. G2* ..", "B0* T0 B0* B0", "B0* B0* B0* B0*", "B0* B0* B0* B0*"});
    ASSERT_NE(board, nullptr);
    TileSprite* movable = board->getTile(3, 1);
    slide(board, 1, 1, DirUp);
    ASSERT_TRUE(board->isTrackComplete());
    frames(6);
    // Neither a slide nor undo may rebuild the route under the rolling ball.
    slide(board, 3, 1, DirUp);
    board->UndoMove();
    EXPECT_EQ(board->getTile(3, 1), movable);
    EXPECT_EQ(board->getTile(1, 1), nullptr);
    EXPECT_EQ(game->getMoveNum(), 1);
    run(board);
    EXPECT_EQ(spy.calls.size(), 1u);
    EXPECT_EQ(std::count_if(
                  logLines.begin(), logLines.end(),
                  [](const auto& l) { return l.second.find("LEVEL PASS") != std::string::npos; }),
              1);
}

TEST_F(BallRun, BallSetsOffFromWhereTheStartTileStandsNow) {
    // The start tile itself slides up into (0, 0) and so joins the track.
    TileMatrix* board =
        makeBoard({".. T0 G2* B0*", "S0 B0* B0* B0*", "B0* B0* B0* B0*", "B0* B0* B0* B0*"});
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getBall()->getPosition(), Vec2(66, -198));
    slide(board, 0, 1, DirUp);
    ASSERT_TRUE(board->isTrackComplete());
    run(board);
    ASSERT_EQ(spy.calls.size(), 1u);
    for (const Sample& s : samples)
        EXPECT_EQ(s.ball.y, -66);
    EXPECT_EQ(samples.back().ball, Vec2(330, -66));
}

// The ball on a bend keeps its distance from the pivot corner and sweeps the right way.
struct Turn {
    const char* what;
    Rows rows;    // the bend at (2, 1) slides left into (1, 1), entered from the start at (0, 1)
    Vec2 pivot;   // board space
    float sweep;  // +90 counter-clockwise, -90 clockwise
    Vec2 exitMid; // where the bend leaves the ball
};

void PrintTo(const Turn& turn, std::ostream* os) {
    *os << turn.what << " (sweep " << turn.sweep << ")";
}

class BendRun : public BallRun, public testing::WithParamInterface<Turn> {};

TEST_P(BendRun, BallFollowsTheQuarterCircle) {
    const Turn& turn = GetParam();
    TileMatrix* board = makeBoard(turn.rows);
    ASSERT_NE(board, nullptr);
    slide(board, 2, 1, DirLeft);
    ASSERT_TRUE(board->isTrackComplete());
    run(board);
    ASSERT_EQ(spy.calls.size(), 1u);
    // Samples while the ball is on the bend: off the start's edge and not yet at the exit.
    const Vec2 entryMid(132, -198);
    float lastAngle = std::atan2(entryMid.y - turn.pivot.y, entryMid.x - turn.pivot.x);
    bool reachedExit = false;
    int onArc = 0;
    for (const Sample& s : samples) {
        const Vec2 r = s.ball - turn.pivot;
        if (s.ball.distance(turn.exitMid) < 0.01f) reachedExit = true;
        // On the bend's own quarter: past the start's edge, short of the exit's row.
        const bool inRow =
            turn.sweep > 0 ? s.ball.y < turn.exitMid.y - 0.01f : s.ball.y > turn.exitMid.y + 0.01f;
        if (s.ball.x <= entryMid.x + 0.001f || !inRow) continue;
        ++onArc;
        EXPECT_NEAR(r.length(), 66.0f, 0.6f);
        const float angle = std::atan2(r.y, r.x);
        if (turn.sweep > 0)
            EXPECT_GT(angle, lastAngle);
        else
            EXPECT_LT(angle, lastAngle);
        lastAngle = angle;
    }
    EXPECT_TRUE(reachedExit);
    EXPECT_GE(onArc, 8); // about 0.2 s of frames on the arc
}

INSTANTIATE_TEST_SUITE_P(
    BothSenses, BendRun,
    testing::Values(
        // Entered from the left, out through the top: counter-clockwise about the top-left corner.
        Turn{"ccw",
             {"B0* G1* B0* B0*", "S0* .. C2 B0*", "B0* B0* B0* B0*", "B0* B0* B0* B0*"},
             {132, -132},
             90,
             {198, -132}},
        // Entered from the left, out through the bottom: clockwise about the bottom-left corner.
        Turn{"cw",
             {"B0* B0* B0* B0*", "S0* .. C1 B0*", "B0* G3* B0* B0*", "B0* B0* B0* B0*"},
             {132, -264},
             -90,
             {198, -264}}),
    [](const testing::TestParamInfo<Turn>& info) { return std::string(info.param.what); });

} // namespace
