// Sliding with the finger, the commit distance, the axis rule and fixed tiles.
#include "board_fixture.h"

using namespace tw;
using namespace tw::core;
using boardtest::cellCentre;
using boardtest::drag;
using boardtest::Rows;
using boardtest::Stage;

namespace {

// The straight piece at (1, 1) may go up into the empty (1, 0); nothing else can move.
const Rows kOneGap = {"S0* .. G1* B0*", "B0* T0 B0* B0*", "B0* B0* B0* B0*", "B0* B0* B0* B0*"};

TEST_F(Stage, DragOfFortyPointsSnapsBackAndCountsNothing) {
    TileMatrix* board = makeBoard(kOneGap);
    ASSERT_NE(board, nullptr);
    TileSprite* tile = board->getTile(1, 1);
    const Vec2 start = cellCentre(board, 1, 1);
    // Two events adding up to 40 points: the tile follows the finger one-to-one.
    const Vec2 end = drag(board, start, {{0, 25}, {0, 15}}, false);
    EXPECT_EQ(tile->getPosition(), Vec2(198, -198 + 40));
    board->onTouchEnd(end);
    EXPECT_EQ(tile->getPosition(), Vec2(198, -198));
    EXPECT_EQ(board->getTile(1, 1), tile);
    EXPECT_EQ(board->getTile(1, 0), nullptr);
    EXPECT_EQ(game->getMoveNum(), 0);
    EXPECT_TRUE(board->getMoves().empty());
    EXPECT_EQ(effectCount("slide.mp3"), 0);
}

TEST_F(Stage, DragPastFortyPointsCommitsDuringTheDrag) {
    TileMatrix* board = makeBoard(kOneGap);
    ASSERT_NE(board, nullptr);
    TileSprite* tile = board->getTile(1, 1);
    const Vec2 p = drag(board, cellCentre(board, 1, 1), {{0, 41}}, false);
    // Before the finger is lifted the tile already stands in its new cell.
    EXPECT_EQ(board->getTile(1, 0), tile);
    EXPECT_EQ(board->getTile(1, 1), nullptr);
    EXPECT_EQ(tile->getPosition(), Vec2(198, -66));
    EXPECT_EQ(tile->getIndexI(), 1);
    EXPECT_EQ(tile->getIndexJ(), 0);
    EXPECT_EQ(game->getMoveNum(), 1);
    ASSERT_EQ(board->getMoves().size(), 1u);
    EXPECT_EQ(board->getMoves()[0]->tile, tile);
    EXPECT_EQ(board->getMoves()[0]->from, Vec2(1, 1));
    EXPECT_EQ(board->getMoves()[0]->to, Vec2(1, 0));
    EXPECT_EQ(effectCount("slide.mp3"), 1);
    // The rest of that finger's travel moves nothing.
    board->onTouchMove(p + Vec2(0, -80));
    board->onTouchMove(p + Vec2(0, -200));
    board->onTouchEnd(p + Vec2(0, -200));
    EXPECT_EQ(tile->getPosition(), Vec2(198, -66));
    EXPECT_EQ(game->getMoveNum(), 1);
    EXPECT_EQ(effectCount("slide.mp3"), 1);
}

TEST_F(Stage, EachEventFollowsItsDominantAxisTowardAnEmptyNeighbour) {
    // (1, 1) has empty cells to its left and above.
    TileMatrix* board =
        makeBoard({"S0* .. G1* B0*", ".. T0 B0* B0*", "B0 B0 B0 B0", "B0 B0 B0 B0"});
    ASSERT_NE(board, nullptr);
    TileSprite* tile = board->getTile(1, 1);
    Vec2 p = drag(board, cellCentre(board, 1, 1), {{-30, 10}}, false);
    EXPECT_EQ(tile->getPosition(), Vec2(198 - 30, -198)); // horizontal event: x only
    p += Vec2(-5, 20);
    board->onTouchMove(p);
    EXPECT_EQ(tile->getPosition(), Vec2(198 - 30, -198 + 20)); // vertical event: y only
    EXPECT_EQ(game->getMoveNum(), 0);                          // 36 points from home
    p += Vec2(0, 15);
    board->onTouchMove(p); // now 46 points away, carried there by an upward event
    EXPECT_EQ(board->getTile(1, 0), tile);
    EXPECT_EQ(tile->getPosition(), Vec2(198, -66));
    EXPECT_EQ(board->getTile(0, 1), nullptr);
    EXPECT_EQ(game->getMoveNum(), 1);
    board->onTouchEnd(p);
}

TEST_F(Stage, ABlockedDirectionIsNotTradedForTheOtherWay) {
    // (1, 1): left neighbour taken, right one empty; up taken, down empty.
    TileMatrix* board = makeBoard({"S0* B0 G2* B0*", "B0 T0 .. B0*", "B0 .. B0 B0", "B0 B0 B0 B0"});
    ASSERT_NE(board, nullptr);
    TileSprite* tile = board->getTile(1, 1);
    for (Vec2 step : {Vec2(-60, 0), Vec2(0, 60)}) {
        drag(board, cellCentre(board, 1, 1), {step}, false);
        EXPECT_EQ(tile->getPosition(), Vec2(198, -198));
        board->onTouchEnd(cellCentre(board, 1, 1));
    }
    EXPECT_EQ(game->getMoveNum(), 0);
    // The open ways work.
    boardtest::slide(board, 1, 1, DirRight);
    EXPECT_EQ(board->getTile(2, 1), tile);
    boardtest::slide(board, 2, 1, DirLeft);
    boardtest::slide(board, 1, 1, DirDown);
    EXPECT_EQ(board->getTile(1, 2), tile);
    EXPECT_EQ(game->getMoveNum(), 3);
}

TEST_F(Stage, FixedTilesNeverMoveMovableOnesOfAnyKindDo) {
    struct KindCase {
        const char* token;
        bool moves;
    };
    const KindCase cases[] = {{"B0*", false}, {"B1*", false}, {"T1*", false}, {"C0*", false},
                              {"B0", true},   {"T1", true},   {"C2", true},   {"K9:0", true}};
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.token);
        std::string row1 = std::string("B0* ") + c.token + " .. B0*";
        TileMatrix* board =
            makeBoard({"S0* B0* G2* B0*", row1.c_str(), "B0* B0* B0* B0*", "B0* B0* B0* B0*"});
        ASSERT_NE(board, nullptr);
        TileSprite* tile = board->getTile(1, 1);
        const int movesBefore = game->getMoveNum();
        drag(board, cellCentre(board, 1, 1), {{-30, 0}, {90, 0}, {20, 0}}, false);
        if (!c.moves) {
            EXPECT_EQ(tile->getPosition(), Vec2(198, -198));
        }
        board->onTouchEnd(cellCentre(board, 2, 1));
        EXPECT_EQ(board->getTile(c.moves ? 2 : 1, 1), tile);
        EXPECT_EQ(game->getMoveNum(), movesBefore + (c.moves ? 1 : 0));
        board->removeFromParent();
    }
    // Start and goal tiles without the fixed flag slide too.
    TileMatrix* board =
        makeBoard({"S0 .. G0 ..", "B0* B0* B0* B0*", "B0* B0* B0* B0*", "B0* B0* B0* B0*"});
    ASSERT_NE(board, nullptr);
    boardtest::slide(board, 0, 0, DirRight);
    boardtest::slide(board, 2, 0, DirRight);
    EXPECT_EQ(board->getTile(1, 0), board->getStartTile());
    EXPECT_EQ(board->getTile(3, 0), board->getGoalTile());
}

TEST_F(Stage, ATouchThatEndsLetsGoOfItsTile) {
    TileMatrix* board = makeBoard(kOneGap);
    ASSERT_NE(board, nullptr);
    board->onTouchBegin(cellCentre(board, 1, 1));
    EXPECT_EQ(board->getTouchedTile(), board->getTile(1, 1));
    board->onTouchEnd(cellCentre(board, 1, 1));
    EXPECT_EQ(board->getTouchedTile(), nullptr);
    // A later touch whose beginning the board never saw drags nothing.
    board->onTouchMove(cellCentre(board, 1, 1) + Vec2(0, 60));
    EXPECT_EQ(board->getTile(1, 1)->getPosition(), Vec2(198, -198));
    EXPECT_EQ(game->getMoveNum(), 0);
    // A tile held by a touch that is lost goes home.
    drag(board, cellCentre(board, 1, 1), {{0, 30}}, false);
    board->onTouchLost();
    EXPECT_EQ(board->getTile(1, 1)->getPosition(), Vec2(198, -198));
    EXPECT_EQ(board->getTouchedTile(), nullptr);
}

} // namespace
