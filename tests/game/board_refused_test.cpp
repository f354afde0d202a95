// Slides the rule refuses: nothing moves, the owner hears of a plain try once per touch, and
// the game screen answers with a short blush on the tile and a tick in the hand.
#include "board_fixture.h"

#include "game/board/RefusedSlide.h"

using namespace tw;
using namespace tw::core;
using boardtest::Rows;
using boardtest::Stage;

namespace {

TEST(RefusedDrag, OneReportPerTouchOnceThePlainTryIsFarEnough) {
    const auto shut = [](EnumDirection d) { return d == DirLeft; }; // only left is open
    struct Case {
        const char* what;
        std::vector<Vec2> path; // finger points after it came down at (0, 0)
        std::optional<EnumDirection> refused;
    };
    const Case cases[] = {
        {"a wobble", {{10, 0}, {-8, 6}, {20, -20}}, std::nullopt},
        {"toward the open way", {{-30, 0}, {-60, 4}}, std::nullopt},
        {"right, past the distance", {{10, 0}, {RefusedDrag::kDistance + 1, 3}}, DirRight},
        {"up (y grows upwards)", {{2, 30}}, DirUp},
        {"down", {{-5, -40}}, DirDown},
        {"the dominant axis counts", {{20, 26}}, DirUp},
        {"left first, then right", {{-30, 0}, {30, 0}}, DirRight},
    };
    for (const Case& c : cases) {
        RefusedDrag drag;
        drag.begin({0, 0});
        std::optional<EnumDirection> got;
        int reports = 0;
        for (const Vec2& p : c.path)
            if (auto r = drag.refused(p, shut)) {
                got = r;
                ++reports;
            }
        // The finger going on further says nothing more in the same touch.
        if (drag.refused({90, 0}, shut)) ++reports;
        EXPECT_EQ(got, c.refused) << c.what;
        EXPECT_LE(reports, 1) << c.what;
    }
    RefusedDrag ended;
    ended.begin({0, 0});
    ended.end();
    EXPECT_FALSE(ended.refused({60, 0}, shut));
}

class Refusals : public BoardListener {
  public:
    void addMoves() override { ++moves; }
    void UpdateUndoButton(bool) override {}
    void UpdateRedoButton(bool) override {}
    void addStar() override {}
    void gameCompleted() override {}
    void boardSound(BoardSound) override {}
    void slideRefused(int cell, EnumDirection d) override { heard.push_back({cell, d}); }
    std::vector<Slide> heard;
    int moves = 0;
};

// (0, 0) a fixed start; (1, 1) a loose straight between full cells with (1, 2) empty below;
// (3, 3) a loose blank in the corner beside an empty (3, 2).
const Rows kRows = {"S0* .. G2* B0*", "B0* T0 B0 B0*", "B0* .. C1 ..", "B0* B0* B0* B0"};

class RefusedOnTheBoard : public Stage {
  protected:
    TileMatrix* build() {
        TileMatrix* board = TileMatrix::create(&owner, boardtest::cellsFromRows(kRows), {});
        if (board) {
            board->setPosition(Vec2(96, 904));
            scene->addChild(board);
        }
        return board;
    }
    std::vector<Vec2> tilePositions(const TileMatrix* board) {
        std::vector<Vec2> out;
        for (int cell = 0; cell < kCellCount; ++cell)
            if (const TileSprite* t = board->getTile(cellColumn(cell), cellRow(cell)))
                out.push_back(t->getPosition());
        return out;
    }
    Refusals owner;
};

TEST_F(RefusedOnTheBoard, DragsTowardShutWaysAreHeardAndMoveNothing) {
    TileMatrix* board = build();
    ASSERT_NE(board, nullptr);
    const std::vector<Vec2> before = tilePositions(board);
    struct Try {
        const char* what;
        int i, j;
        Vec2 step;
        EnumDirection d;
    };
    const Try tries[] = {
        {"into a full cell", 1, 1, {30, 0}, DirRight},
        {"off the board", 3, 3, {30, 0}, DirRight},
        {"off the board, downwards", 3, 3, {0, -30}, DirDown},
    };
    for (const Try& t : tries) {
        owner.heard.clear();
        // Two moves the same way: the second, further on, must not report again.
        boardtest::drag(board, boardtest::cellCentre(board, t.i, t.j), {t.step, t.step});
        ASSERT_EQ(owner.heard.size(), 1u) << t.what;
        EXPECT_EQ(owner.heard[0], (Slide{cellNumber(t.i, t.j), t.d})) << t.what;
        EXPECT_EQ(tilePositions(board), before) << t.what;
    }
    // A finger on a fixed tile is ignored, refusal and all.
    owner.heard.clear();
    boardtest::drag(board, boardtest::cellCentre(board, 0, 0), {{0, -30}, {0, -30}});
    EXPECT_TRUE(owner.heard.empty());
    EXPECT_EQ(tilePositions(board), before);
    EXPECT_EQ(owner.moves, 0);
    // A slide the rule allows is no refusal, however far the finger goes.
    owner.heard.clear();
    boardtest::drag(board, boardtest::cellCentre(board, 1, 1), {{0, -30}, {0, -30}});
    EXPECT_EQ(owner.moves, 1);
    EXPECT_TRUE(owner.heard.empty());
}

TEST_F(RefusedOnTheBoard, KeysTowardShutWaysAreHeardButNotOnceTheTrackIsJoined) {
    TileMatrix* board = build();
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->slideTile(3, 3, DirRight)); // off the board
    EXPECT_FALSE(board->slideTile(1, 1, DirLeft));  // a full cell
    EXPECT_FALSE(board->slideTile(0, 0, DirRight)); // a fixed tile
    EXPECT_FALSE(board->slideTile(1, 2, DirUp));    // an empty cell: no tile tried
    const std::vector<Slide> want = {
        {cellNumber(3, 3), DirRight}, {cellNumber(1, 1), DirLeft}, {cellNumber(0, 0), DirRight}};
    EXPECT_EQ(owner.heard, want);
    // The straight slides up: the track joins and the board takes no more tries.
    EXPECT_TRUE(board->slideTile(1, 1, DirUp));
    ASSERT_TRUE(board->isTrackComplete());
    owner.heard.clear();
    EXPECT_FALSE(board->slideTile(3, 3, DirRight));
    boardtest::drag(board, boardtest::cellCentre(board, 0, 0), {{0, -30}});
    EXPECT_TRUE(owner.heard.empty());
}

} // namespace
