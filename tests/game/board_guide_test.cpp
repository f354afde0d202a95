// The guide overlay: its pictures, where it is drawn, and what removes it.
#include "board_fixture.h"

using namespace tw;
using namespace tw::core;
using boardtest::Rows;
using boardtest::slide;
using boardtest::Stage;

namespace {

TEST(GuideImage, NamesForEveryKindAndCode) {
    struct GuideCase {
        int t, a;
        const char* image;
    };
    const GuideCase cases[] = {
        {2, 0, "guide/b_guide09.png"},  {2, 1, "guide/b_guide00.png"},
        {2, 2, "guide/b_guide07.png"},  {2, 3, "guide/b_guide08.png"},
        {3, 0, "guide/b_guide09.png"},  {3, 2, "guide/b_guide07.png"},
        {3, 3, "guide/b_guide08.png"},  {4, 0, "guide/b_guide06.png"},
        {4, 1, "guide/b_guide02.png"},  {4, 2, "guide/b_guide00.png"},
        {4, 3, "guide/b_guide00.png"},  {5, 0, "guide/b_guide05.png"},
        {5, 1, "guide/b_guide01.png"},  {5, 2, "guide/b_guide03.png"},
        {5, 3, "guide/b_guide04.png"},  {5, 4, "guide/b_guide00.png"},
        {5, -1, "guide/b_guide00.png"}, {1, 0, "guide/b_guide00.png"},
        {0, 2, "guide/b_guide00.png"},  {6, 0, "guide/b_guide00.png"},
    };
    for (const GuideCase& c : cases)
        EXPECT_EQ(TileMatrix::getGuideImageByTA(c.t, c.a), c.image) << c.t << "," << c.a;
}

// Row 1 has a movable straight piece beside a gap; the route list is the solved row 0.
const Rows kBoard = {"S0* .. G2* B0*", "B0* T0 .. B0*", "B0* B0* B0* B0*", "B0* B0* B0* B0*"};
const std::vector<pathConfig> kRoute = {{0, 0, 2, 0}, {1, 0, 4, 0}, {2, 0, 3, 2}};

TEST_F(Stage, GuideShowsOnePictureAboveEachRouteCell) {
    TileMatrix* board = makeBoard(kBoard, kRoute);
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->isShowedGuide());
    board->showGuideTiles();
    EXPECT_TRUE(board->isShowedGuide());
    ASSERT_EQ(board->getGuideSprites().size(), kRoute.size());
    const char* images[] = {"guide/b_guide09.png", "guide/b_guide06.png", "guide/b_guide07.png"};
    for (size_t k = 0; k < kRoute.size(); ++k) {
        Sprite* sprite = board->getGuideSprites()[k];
        EXPECT_EQ(sprite->getParent(), board);
        EXPECT_EQ(sprite->getLocalZOrder(), 3);
        EXPECT_EQ(sprite->getPosition(), board->getPosByIndex(kRoute[k].x, kRoute[k].y));
        EXPECT_EQ(sprite->getSpriteFrameName(), images[k]);
    }
    // Drawn over the tiles and under the ball.
    board->sortAllChildren();
    const auto& children = board->getChildren();
    auto indexOf = [&](Node* n) { return children.getIndex(n); };
    EXPECT_GT(indexOf(board->getGuideSprites()[0]), indexOf(board->getTile(1, 1)));
    EXPECT_GT(indexOf(board->getBall()), indexOf(board->getGuideSprites()[2]));
}

TEST_F(Stage, OneSlideRemovesTheGuideUndoAndRedoKeepIt) {
    TileMatrix* board = makeBoard(kBoard, kRoute);
    ASSERT_NE(board, nullptr);
    const size_t bare = board->getChildrenCount();
    board->showGuideTiles();
    EXPECT_EQ(board->getChildrenCount(), bare + 3);
    // A drag that does not commit leaves the overlay.
    boardtest::drag(board, boardtest::cellCentre(board, 1, 1), {{20, 0}});
    EXPECT_TRUE(board->isShowedGuide());
    slide(board, 1, 1, DirRight);
    EXPECT_FALSE(board->isShowedGuide());
    EXPECT_EQ(board->getChildrenCount(), bare);

    board->showGuideTiles();
    board->UndoMove();
    EXPECT_EQ(board->getGuideSprites().size(), 3u);
    board->RedoMove();
    EXPECT_EQ(board->getGuideSprites().size(), 3u);
    EXPECT_EQ(board->getChildrenCount(), bare + 3);
}

} // namespace
