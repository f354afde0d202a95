// Building a board: cell placement, the hit test, stars, the ball, refused levels.
#include "board_fixture.h"

#include <set>

using namespace tw;
using namespace tw::core;
using boardtest::cellCentre;
using boardtest::Rows;
using boardtest::Stage;

namespace {

TEST_F(Stage, CellsAreLaidOutColumnByColumn) {
    std::vector<dataConfig> cells(16, dataConfig{TileBlank, 1, false, false});
    cells[5] = {TileStart, 0, true, false};
    cells[3] = {TileGoal, 1, false, false};
    cells[10] = {TileNone, 0, false, false};
    TileMatrix* board = TileMatrix::create(game.get(), cells, {});
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getTile(1, 1), board->getStartTile());
    EXPECT_EQ(board->getStartTile()->getPosition(), Vec2(198, -198));
    EXPECT_EQ(board->getTile(0, 3), board->getGoalTile());
    EXPECT_EQ(board->getGoalTile()->getPosition(), Vec2(66, -462));
    EXPECT_EQ(board->getTile(2, 2), nullptr);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            TileSprite* tile = board->getTile(i, j);
            if (!tile) continue;
            EXPECT_EQ(tile->getIndexI(), i);
            EXPECT_EQ(tile->getIndexJ(), j);
            EXPECT_EQ(tile->getParent(), board);
            EXPECT_EQ(tile->getLocalZOrder(), 0);
        }
    // The ball rests on the start tile, above everything else on the board.
    ASSERT_NE(board->getBall(), nullptr);
    EXPECT_EQ(board->getBall()->getPosition(), Vec2(198, -198));
    EXPECT_EQ(board->getBall()->getLocalZOrder(), 5);
    EXPECT_EQ(board->getBall()->getSpriteFrameName(), "res/ball00.png");
    EXPECT_EQ(board->getMoveCursor(), -1);
    EXPECT_TRUE(board->getMoves().empty());
    EXPECT_EQ(board->getBallStep(), 0);
}

TEST_F(Stage, HitTestScansColumnsThenRows) {
    TileMatrix* board = makeBoard({"S0 B0 .. B0", "B0 B0 .. G2", "B0 .. .. B0", "B0 B0 B0 B0"});
    ASSERT_NE(board, nullptr);
    auto at = [&](Vec2 local) { return board->getTileByTouch(board->convertToWorldSpace(local)); };
    EXPECT_EQ(at({198, -198}), board->getTile(1, 1));
    EXPECT_EQ(at({10, -520}), board->getTile(0, 3));
    // Empty cells are never hit, nor is anything off the grid.
    EXPECT_EQ(at({330, -66}), nullptr);
    EXPECT_EQ(at({198, -330}), nullptr);
    EXPECT_EQ(at({600, -66}), nullptr);
    // Shared edges belong to the first tile in column-then-row order.
    EXPECT_EQ(at({132, -66}), board->getTile(0, 0));
    EXPECT_EQ(at({66, -132}), board->getTile(0, 0));
    EXPECT_EQ(at({132, -132}), board->getTile(0, 0));
    EXPECT_EQ(at({396, -132}), board->getTile(3, 0));
    // A tile is hit where it stands now, even off its cell; overlaps go to the earlier column.
    board->getTile(1, 1)->setPosition(Vec2(198 + 100, -198));
    EXPECT_EQ(at({280, -198}), board->getTile(1, 1));
    board->getTile(3, 1)->setPosition(Vec2(462 - 150, -198));
    EXPECT_EQ(at({320, -198}), board->getTile(1, 1));
}

// Every kind but blank, start and goal may carry a star, whatever its code: a straight without
// track (K4:2) and a kind the tables do not name (K7:0) as well as the pieces of track.
TEST_F(Stage, StarsNeverGoOnBlankStartOrGoalTilesAndAreDrawnAnewEachBuild) {
    const Rows rows = {"S0 T0 T1 B0", "C0 C1 C2 K7:0", "B1* G3 C3 ..", "T0* .. B0 K4:2"};
    std::set<std::set<int>> seen;
    for (int build = 0; build < 30; ++build) {
        TileMatrix* board = makeBoard(rows);
        ASSERT_NE(board, nullptr);
        std::set<int> starred;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                if (TileSprite* tile = board->getTile(i, j); tile && tile->hasStar()) {
                    const int t = tile->getTileT();
                    EXPECT_TRUE(t != TileBlank && t != TileStart && t != TileGoal)
                        << "star on kind " << t;
                    starred.insert(i * 4 + j);
                }
        EXPECT_EQ(starred.size(), 3u);
        // Candidates: the straight and curve tiles (a fixed one and one without track
        // included) and the tile of kind 7.
        EXPECT_EQ(board->getStarCandidates().size(), 9u);
        seen.insert(starred);
        board->removeFromParent();
    }
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(Stage, FewerCandidatesThanStarsGetOneEach) {
    TileMatrix* board = makeBoard({"S0 T0 G2 ..", "B0 B0 B0 B0", "B0 B0 B0 B0", "B0 B0 B0 B0"});
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->getTile(1, 0)->hasStar());
    EXPECT_EQ(board->getStarCandidates(), std::vector<int>{4});
}

TEST_F(Stage, LevelsWithoutExactlyOneStartAndGoalAreRefused) {
    const Rows broken[] = {
        {"B0 T0 G2 ..", "B0 B0 B0 B0", "B0 B0 B0 B0", "B0 B0 B0 B0"}, // no start
        {"S0 T0 B0 ..", "B0 B0 B0 B0", "B0 B0 B0 B0", "B0 B0 B0 B0"}, // no goal
        {"S0 T0 G2 ..", "S1 B0 B0 B0", "B0 B0 B0 B0", "B0 B0 B0 B0"}, // two starts
        {"S0 T0 G2 ..", "G1 B0 B0 B0", "B0 B0 B0 B0", "B0 B0 B0 B0"}, // two goals
    };
    for (const Rows& rows : broken) {
        logLines.clear();
        EXPECT_EQ(makeBoard(rows), nullptr);
        EXPECT_TRUE(logged("level refused"));
    }
    logLines.clear();
    std::vector<dataConfig> shortList =
        boardtest::cellsFromRows({"S0 T0 G2 ..", "B0 B0 B0 B0", "B0 B0 B0 B0", "B0 B0 B0 B0"});
    shortList.resize(15);
    EXPECT_EQ(TileMatrix::create(game.get(), shortList, {}), nullptr);
    EXPECT_TRUE(logged("level refused"));
    // Cells past the sixteenth are ignored.
    std::vector<dataConfig> longList =
        boardtest::cellsFromRows({"S0 T0 G2 ..", "B0 B0 B0 B0", "B0 B0 B0 B0", "B0 B0 B0 B0"});
    longList.push_back({TileStart, 0, false, false});
    EXPECT_NE(TileMatrix::create(game.get(), longList, {}), nullptr);
}

} // namespace

// Codes the tables do not name are plain blanks without track: drawn plain, guided with the
// plain guide picture, sliding unless fixed, and never part of a track.
TEST_F(Stage, ALevelWithCodesOutsideTheTablesIsBuiltAndPlayed) {
    const Rows rows = {"S4 K6:0 .. G2", "T2 B0 B0 B0", "K99:3* B0 B0 B0", "T0 C1 C2 B0"};
    const std::vector<pathConfig> route = {{0, 0, 4, 2}, {1, 0, 6, 0}, {3, 0, 3, 2}};
    TileMatrix* board = makeBoard(rows, route);
    ASSERT_NE(board, nullptr);
    for (auto [i, j] : {std::pair{0, 0}, {1, 0}, {0, 1}, {0, 2}}) {
        const TileSprite* tile = board->getTile(i, j);
        ASSERT_NE(tile, nullptr) << i << "," << j;
        EXPECT_EQ(tile->getSpriteFrameName(), "tile/b_normal06.png") << i << "," << j;
        EXPECT_TRUE(tile->getMyTilePath().empty()) << i << "," << j;
    }
    EXPECT_EQ(board->getStartTile(), board->getTile(0, 0)); // still the level's one start
    board->showGuideTiles();
    ASSERT_EQ(board->getGuideSprites().size(), 3u);
    EXPECT_EQ(board->getGuideSprites().at(0)->getSpriteFrameName(), "guide/b_guide00.png");
    EXPECT_EQ(board->getGuideSprites().at(1)->getSpriteFrameName(), "guide/b_guide00.png");
    EXPECT_EQ(board->getGuideSprites().at(2)->getSpriteFrameName(), "guide/b_guide07.png");
    // The kind-6 tile slides into the gap; the fixed kind-99 tile never does.
    TileSprite* six = board->getTile(1, 0);
    boardtest::slide(board, 1, 0, DirRight);
    EXPECT_EQ(board->getTile(2, 0), six);
    EXPECT_EQ(game->getMoveNum(), 1);
    EXPECT_FALSE(board->isTrackComplete());
    EXPECT_TRUE(board->getBallRoute().size() <= 1u);
}
