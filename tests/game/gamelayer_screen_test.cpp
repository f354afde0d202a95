// The game screen: entering a level, captions and counters, the hint's price, best moves,
// touch forwarding to the board, replay.
#include "board_fixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/XRGameMgr.h"
#include "game/board/LessonHand.h"
#include "game/level/BRIXLvData.h"
#include "game/screens/OverLayer.h"
#include "game/screens/ShopLayer.h"
#include "game/services/PlayerStats.h"
#include "game/services/XRDataUser.h"

#include <sstream>

using namespace tw;
using namespace tw::core;
using boardtest::Rows;
using boardtest::Stage;

namespace {

// Level text in the level file's format: "data" holds the columns, each top to bottom.
std::string levelJson(const Rows& rows, const std::vector<pathConfig>& path, int moves) {
    const std::vector<dataConfig> cells = boardtest::cellsFromRows(rows);
    std::ostringstream out;
    out << "{\"data\":[";
    for (int i = 0; i < 4; ++i) {
        out << (i ? "," : "") << "[";
        for (int j = 0; j < 4; ++j) {
            const dataConfig& c = cells[size_t(i * 4 + j)];
            out << (j ? "," : "") << "{\"t\":" << c.t << ",\"a\":" << c.a
                << ",\"isFix\":" << (c.isFix ? "true" : "false") << ",\"isPathCell\":false}";
        }
        out << "]";
    }
    out << "],\"path\":[";
    for (size_t k = 0; k < path.size(); ++k)
        out << (k ? "," : "") << "{\"x\":" << path[k].x << ",\"y\":" << path[k].y
            << ",\"t\":" << path[k].t << ",\"a\":" << path[k].a << "}";
    out << "],\"moves\":[";
    for (int k = 0; k < moves; ++k)
        out << (k ? "," : "") << "{\"x\":0,\"y\":0,\"d\":0}";
    out << "]}";
    return out.str();
}

// Every level: a straight piece at (1, 1) to slide up between start and goal; (0, 1) is a
// movable blank over a gap. Level 95 alone has a bend in its last cell.
const Rows kLevel = {"S0* .. G2* B0*", "B0 T0 B0* B0*", ".. B0* B0* B0*", "B0* B0* B0* B0*"};
const Rows kLevel95 = {"S0* .. G2* B0*", "B0 T0 B0* B0*", ".. B0* B0* B0*", "B0* B0* B0* C3"};
const std::vector<pathConfig> kRoute = {{0, 0, 2, 0}, {1, 0, 4, 0}, {2, 0, 3, 2}};

class Screen : public Stage {
  protected:
    void SetUp() override {
        Stage::SetUp();
        std::string text = "[";
        for (int k = 0; k < 100; ++k)
            text += (k ? "," : "") + levelJson(k == 94 ? kLevel95 : kLevel, kRoute, k % 9 + 2);
        text += "]";
        BRIXLvData::getInstance()->clear();
        BRIXLvData::getInstance()->parseJsonText(text);
        ASSERT_EQ(BRIXLvData::getInstance()->getLevelDataVec().size(), 100u);
        shopRoot = Node::create();
        scene->addChild(shopRoot);
        shop.registerLayer(shopRoot);
        shop.exit();
        game->regShopLayer(&shop);
    }
    void TearDown() override {
        game->regShopLayer(nullptr);
        BRIXLvData::getInstance()->clear();
        Stage::TearDown();
    }
    std::string text(const char* path) const {
        auto* label = dynamic_cast<ui::Text*>(gameRoot->getChildByPath(path));
        return label ? label->getString() : "<missing>";
    }
    ui::Button* button(const char* name) const {
        return dynamic_cast<ui::Button*>(gameRoot->getChildByPath(std::string("footer/") + name));
    }
    void press(const char* name) { game->dealBtnClick(button(name), screen::TouchType::BEGAN); }
    Node* starIcon(int k) const {
        return gameRoot->getChildByPath("header/star" + std::to_string(k));
    }

    ShopLayer shop;
    Node* shopRoot = nullptr;
};

TEST_F(Screen, EnterBuildsTheLevelWithItsCaptionsAndCounters) {
    XRDataUser::setBestMoves(1, 5, 7);
    game->exit();
    game->enter(1, 95, 5);
    EXPECT_TRUE(game->isActive());
    EXPECT_TRUE(XRGameMgr::getInstance()->isStarted());
    EXPECT_EQ(game->getLevelId(), 95);
    EXPECT_EQ(text("header/header_world/txt_wolrd"), "WORLD 2");
    EXPECT_EQ(text("header/header_level/txt_level"), "LEVEL 5");
    EXPECT_EQ(text("header/header_point/num_target"), std::to_string(94 % 9 + 2));
    EXPECT_EQ(text("header/header_point/num_move"), "0");
    EXPECT_EQ(text("header/header_point/num_best"), "7");
    for (const char* name : {"btn_undo", "btn_undonext"}) {
        EXPECT_FALSE(button(name)->isBright()) << name;
        EXPECT_FALSE(button(name)->isTouchEnabled()) << name;
    }
    for (int k = 1; k <= 3; ++k)
        EXPECT_FALSE(starIcon(k)->isVisible());

    TileMatrix* board = game->getTileMatrix();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getParent(), gameRoot);
    EXPECT_EQ(board->getLocalZOrder(), 100);
    // The grid's corner sits 30 points inside the background's top-left corner.
    EXPECT_EQ(board->getPosition(), Vec2(360 - 294 + 30, 640 + 294 - 30));
    ASSERT_NE(board->getTile(3, 3), nullptr);
    EXPECT_EQ(board->getTile(3, 3)->getTileT(), TileCurve); // record 94 is the one shown

    // A level never finished shows a best of 0.
    game->enter(0, 3, 3);
    EXPECT_EQ(text("header/header_point/num_best"), "0");
    EXPECT_EQ(text("header/header_world/txt_wolrd"), "WORLD 1");
}

TEST_F(Screen, ALevelWithoutARecordLeavesNoBoard) {
    game->enter(3, 350, 80);
    EXPECT_EQ(game->getTileMatrix(), nullptr);
    EXPECT_TRUE(logged("level 350"));
    // Every board input is then a no-op rather than a crash.
    press("btn_undo");
    press("btn_undonext");
    press("btn_hitn");
    game->onTouchBegin(Vec2(360, 640));
    game->onTouchMove(Vec2(380, 640));
    game->onTouchEnd(Vec2(380, 640));
    EXPECT_EQ(text("header/header_level/txt_level"), "LEVEL 80");
}

TEST_F(Screen, HintCostsFiveRubiesOnceAndOpensTheShopWhenShort) {
    game->enter(0, 1, 1);
    TileMatrix* board = game->getTileMatrix();
    ASSERT_NE(board, nullptr);

    XRDataUser::setRubiesNum(4);
    press("btn_hitn");
    EXPECT_TRUE(shop.isActive());
    EXPECT_EQ(XRDataUser::getRubiesNum(), 4);
    EXPECT_FALSE(board->isShowedGuide());
    shop.exit();

    XRDataUser::setRubiesNum(5);
    press("btn_hitn");
    EXPECT_EQ(XRDataUser::getRubiesNum(), 0);
    EXPECT_EQ(board->getGuideSprites().size(), kRoute.size());
    EXPECT_FALSE(shop.isActive());
    // Pressed again while shown: logged, free, unchanged.
    press("btn_hitn");
    EXPECT_TRUE(logged("Guide Showed!!!"));
    EXPECT_EQ(XRDataUser::getRubiesNum(), 0);
    EXPECT_EQ(board->getGuideSprites().size(), kRoute.size());
    EXPECT_FALSE(shop.isActive());
    EXPECT_EQ(effectCount("button.mp3"), 3);
    // Only the start of a press acts.
    XRDataUser::setRubiesNum(9);
    boardtest::slide(board, 0, 1, DirDown); // hides the overlay
    game->dealBtnClick(button("btn_hitn"), screen::TouchType::ENDED);
    EXPECT_FALSE(board->isShowedGuide());
    press("btn_hitn");
    EXPECT_EQ(XRDataUser::getRubiesNum(), 4);
    EXPECT_TRUE(board->isShowedGuide());
}

// The statistics' counts: every committed slide once (undo takes none back), a bought hint
// once; a press on a hint already shown or one the rubies do not cover buys nothing.
TEST_F(Screen, SlidesAndBoughtHintsAreCounted) {
    game->enter(0, 1, 1);
    TileMatrix* board = game->getTileMatrix();
    ASSERT_NE(board, nullptr);
    XRDataUser::setRubiesNum(10);
    press("btn_hitn");
    press("btn_hitn");
    EXPECT_EQ(XRDataUser::getRubiesNum(), 5);
    EXPECT_EQ(playerstats::hintsBought(), 1);
    XRDataUser::setRubiesNum(3);
    boardtest::slide(board, 0, 1, DirDown); // clears the guide
    press("btn_hitn");
    EXPECT_TRUE(shop.isActive());
    EXPECT_EQ(playerstats::hintsBought(), 1);
    shop.exit();
    EXPECT_EQ(playerstats::slidesMade(), 1);
    press("btn_undo");
    EXPECT_EQ(game->getMoveNum(), 1);
    EXPECT_EQ(playerstats::slidesMade(), 1);
    boardtest::slide(board, 0, 1, DirDown);
    EXPECT_EQ(playerstats::slidesMade(), 2);
}

TEST_F(Screen, BestMovesKeepTheLowestFinish) {
    struct Finish {
        int moves, bestAfter;
    };
    const Finish finishes[] = {{12, 12}, {12, 12}, {10, 10}, {14, 10}};
    for (const Finish& f : finishes) {
        game->enter(2, 190, 10);
        for (int k = 0; k < f.moves; ++k)
            game->addMoves();
        EXPECT_EQ(text("header/header_point/num_move"), std::to_string(f.moves));
        game->gameCompleted();
        EXPECT_EQ(XRDataUser::getBestMoves(2, 10), f.bestAfter) << f.moves << " moves";
    }
}

TEST_F(Screen, StarsLightInOrderAndTheDialogGetsTheCount) {
    struct Spy : OverLayer {
        void enter(GameStage s, int id, int l, int stars) override { got = {s, id, l, stars}; }
        std::vector<int> got;
    } spy;
    game->regOverLayer(&spy);
    game->enter(1, 95, 5);
    game->addStar();
    game->addStar();
    frames(20);
    EXPECT_TRUE(starIcon(1)->isVisible());
    EXPECT_TRUE(starIcon(2)->isVisible());
    EXPECT_FALSE(starIcon(3)->isVisible());
    EXPECT_FLOAT_EQ(starIcon(2)->getScale(), 1.0f);
    game->gameCompleted();
    EXPECT_EQ(spy.got, (std::vector<int>{1, 95, 5, 2}));
    game->regOverLayer(nullptr);
}

TEST_F(Screen, ReplayStartsTheLevelAfresh) {
    game->enter(0, 1, 1);
    boardtest::slide(game->getTileMatrix(), 0, 1, DirDown);
    game->addStar();
    ASSERT_EQ(game->getMoveNum(), 1);
    press("btn_undo");
    EXPECT_NE(game->getTileMatrix()->getTile(0, 1), nullptr);
    EXPECT_EQ(game->getMoveNum(), 1);

    press("btn_replay");
    TileMatrix* board = game->getTileMatrix();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(game->getMoveNum(), 0);
    EXPECT_EQ(game->getStarNum(), 0);
    EXPECT_EQ(text("header/header_point/num_move"), "0");
    EXPECT_FALSE(starIcon(1)->isVisible());
    EXPECT_FALSE(button("btn_undonext")->isBright());
    EXPECT_TRUE(board->getMoves().empty());
    EXPECT_NE(board->getTile(0, 1), nullptr);
    EXPECT_EQ(board->getTile(0, 2), nullptr);
    int boards = 0;
    for (Node* child : gameRoot->getChildren())
        boards += dynamic_cast<TileMatrix*>(child) != nullptr;
    EXPECT_EQ(boards, 1);
}

TEST_F(Screen, ReplayDuringTheBallRunCancelsTheOldCompletion) {
    struct Spy : OverLayer {
        void enter(GameStage, int, int, int) override { ++opened; }
        int opened = 0;
    } spy;
    game->regOverLayer(&spy);
    game->enter(0, 1, 1);
    boardtest::slide(game->getTileMatrix(), 1, 1, DirUp);
    ASSERT_TRUE(game->getTileMatrix()->isTrackComplete());
    frames(10);
    press("btn_replay");
    frames(120);
    // The old board went with its pending steps; the new one waits for its own slide.
    EXPECT_EQ(spy.opened, 0);
    EXPECT_FALSE(game->getTileMatrix()->isTrackComplete());
    boardtest::slide(game->getTileMatrix(), 1, 1, DirUp);
    frames(120);
    EXPECT_EQ(spy.opened, 1);
    game->regOverLayer(nullptr);
}

// A held board keeps its run where it stood and takes no slide; released, the run goes on.
// Leaving the screen during a run drops it: no dialog opens afterwards.
TEST_F(Screen, AHeldBoardWaitsAndLeavingDropsTheRun) {
    struct Spy : OverLayer {
        void enter(GameStage, int, int, int) override { ++opened; }
        int opened = 0;
    } spy;
    game->regOverLayer(&spy);
    game->enter(0, 1, 1);
    auto slideUp = [this] {
        const Vec2 from = boardtest::cellCentre(game->getTileMatrix(), 1, 1);
        game->onTouchBegin(from);
        game->onTouchMove(from + Vec2(0, 41));
        game->onTouchEnd(from + Vec2(0, 41));
    };
    game->holdBoard(true);
    slideUp();
    EXPECT_EQ(game->getMoveNum(), 0);
    game->holdBoard(false);
    slideUp();
    ASSERT_TRUE(game->getTileMatrix()->isTrackComplete());
    frames(10);
    game->holdBoard(true);
    const int step = game->getTileMatrix()->getBallStep();
    frames(240);
    EXPECT_EQ(game->getTileMatrix()->getBallStep(), step);
    EXPECT_EQ(spy.opened, 0);
    game->holdBoard(false);
    frames(120);
    EXPECT_EQ(spy.opened, 1);

    game->enter(0, 1, 1);
    slideUp();
    ASSERT_TRUE(game->getTileMatrix()->isTrackComplete());
    frames(10);
    game->exit();
    frames(240);
    EXPECT_EQ(spy.opened, 1);
    game->regOverLayer(nullptr);
}

TEST_F(Screen, TouchesReachTheBoardOnlyOverItsBackground) {
    // A small background, so that its edges run across tiles: 200 x 200 around (360, 640).
    Node* root = boardtest::makeGameLayout({360, 640}, 200);
    scene->addChild(root);
    GameLayer gl;
    gl.registerLayer(root);
    gl.enter(0, 1, 1);
    TileMatrix* board = gl.getTileMatrix();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->getPosition(), Vec2(290, 710));
    struct TouchCase {
        Vec2 at;
        int i, j; // the tile expected to be taken, or -1 for none
    };
    const TouchCase cases[] = {
        {{320, 540}, 0, 1},   // on the bottom edge
        {{320, 539}, -1, -1}, // one point below it
        {{460, 560}, 1, 1},   // on the right edge
        {{461, 560}, -1, -1}, // one point right of it
    };
    for (const TouchCase& c : cases) {
        gl.onTouchBegin(c.at);
        EXPECT_EQ(board->getTouchedTile(), c.i < 0 ? nullptr : board->getTile(c.i, c.j))
            << c.at.x << "," << c.at.y;
        gl.onTouchEnd(c.at);
    }
    // A drag that leaves the background stops moving its tile, and ending out there lets go.
    TileSprite* blank = board->getTile(0, 1);
    gl.onTouchBegin({320, 560});
    gl.onTouchMove({320, 545});
    EXPECT_EQ(blank->getPosition(), Vec2(66, -198 - 15));
    gl.onTouchMove({320, 500});
    EXPECT_EQ(blank->getPosition(), Vec2(66, -198 - 15));
    gl.onTouchEnd({320, 500});
    EXPECT_EQ(blank->getPosition(), Vec2(66, -198));
    EXPECT_EQ(board->getTouchedTile(), nullptr);
    EXPECT_EQ(gl.getMoveNum(), 0);
}

TEST_F(Screen, TheFirstLevelsTeachUntilTheFirstWorldsThirdIsDone) {
    auto line = [&]() -> std::string {
        auto* label = dynamic_cast<ui::Text*>(game->getLessonLine());
        return label && label->isVisible() ? label->getString() : "<none>";
    };
    game->enter(0, 1, 1);
    EXPECT_EQ(line(), "One slide joins the track.");
    LessonHand* hand = game->getLessonHand();
    ASSERT_NE(hand, nullptr);
    TileMatrix* board = game->getTileMatrix();
    EXPECT_EQ(hand->getParent(), board);
    // The one slide that joins the track: the straight at (1, 1) goes up.
    EXPECT_EQ(hand->getFrom(), board->getPosByIndex(1, 1));
    EXPECT_EQ(hand->getTo(), board->getPosByIndex(1, 0));

    // A touch off the board fades the gesture and still reaches nothing it should not.
    game->onTouchBegin({20, 20});
    frames(20);
    EXPECT_TRUE(hand->isFadingOut());
    EXPECT_FLOAT_EQ(hand->getStrength(), 0.0f);
    game->onTouchEnd({20, 20});
    EXPECT_FLOAT_EQ(hand->getStrength(), 1.0f);
    EXPECT_EQ(game->getLessonHand(), hand);
    // The first slide of the play ends it.
    game->addMoves();
    EXPECT_EQ(game->getLessonHand(), nullptr);
    EXPECT_EQ(board->getChildByName("lesson_hand"), nullptr);
    EXPECT_EQ(line(), "One slide joins the track.");

    // Past the third level neither the line nor the gesture.
    game->enter(0, 4, 4);
    EXPECT_EQ(line(), "<none>");
    EXPECT_EQ(game->getLessonHand(), nullptr);

    // The third level of another world does not end the lessons; the first world's does.
    game->enter(1, 93, 3);
    game->gameCompleted();
    EXPECT_FALSE(XRDataUser::isLessonDone());
    game->enter(0, 3, 3);
    EXPECT_NE(game->getLessonHand(), nullptr);
    EXPECT_EQ(line(), "A fixed tile stands in the way: take a piece around it.");
    game->gameCompleted();
    EXPECT_TRUE(XRDataUser::isLessonDone());
    game->enter(0, 1, 1);
    EXPECT_EQ(game->getLessonHand(), nullptr);
    EXPECT_EQ(line(), "One slide joins the track.");
}

} // namespace

namespace {

TEST_F(Screen, TheLessonGestureMovesOnAfterEverySlide) {
    game->enter(0, 1, 1);
    TileMatrix* board = game->getTileMatrix();
    ASSERT_NE(game->getLessonHand(), nullptr);
    // A slide off the way: the blank steps down into the gap. Once it has landed the gesture
    // shows the next slide from the board as it is now, the straight going up.
    ASSERT_TRUE(board->slideTile(0, 1, DirDown));
    EXPECT_EQ(game->getLessonHand(), nullptr);
    frames(2);
    LessonHand* hand = game->getLessonHand();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getFrom(), board->getPosByIndex(1, 1));
    EXPECT_EQ(hand->getTo(), board->getPosByIndex(1, 0));
    // The slide that joins the track leaves nothing more to show.
    ASSERT_TRUE(board->slideTile(1, 1, DirUp));
    frames(2);
    EXPECT_EQ(game->getLessonHand(), nullptr);
}

} // namespace
