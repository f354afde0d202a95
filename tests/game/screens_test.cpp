// The main scene and the screens around the game screen, built from the shipped layouts and
// sheets, on an exact 1/60 s frame loop.
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Ref.h"
#include "engine/events/Event.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Text.h"
#include "game/app/BRIXBaseScene.h"
#include "game/app/XRGameEvCenter.h"
#include "game/app/XRGameMgr.h"
#include "game/app/XRResourceUtil.h"
#include "game/level/BRIXLvData.h"
#include "game/screens/GameLayer.h"
#include "game/board/TileMatrix.h"
#include "engine/events/EventDispatcher.h"
#include "game/screens/OverLayer.h"
#include "game/screens/StageLayer.h"
#include "game/services/XRDataUser.h"

#include "../support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace tw;

namespace {

class ScreensView : public GLView {};

class Screens : public ::testing::Test {
  protected:
    void SetUp() override {
        static const twtest::ScratchFolder scratch("tw_screens_");
        static const std::string folder = (scratch.made() ? scratch.path() : "/tmp") + "/";
        FileUtils* files = FileUtils::getInstance();
        files->setWritablePath(folder);
        files->setDefaultResourceRootPath(std::string(TW_ASSETS_DIR) + "/");
        XRResourceUtil::initLocal();
        UserDefault::destroyInstance();
        UserDefault::getInstance()->clear();
        AudioPlayer::getInstance()->setSilent(true);
        BRIXLvData* levels = BRIXLvData::getInstance();
        if (levels->getLevelDataVec().empty()) levels->parseJsonFile();

        Director* director = Director::getInstance();
        director->reset();
        auto* view = new ScreensView();
        view->setFrameSize(720, 1280);
        view->setDesignResolutionSize(720, 1280, ResolutionPolicy::SHOW_ALL);
        director->setOpenGLView(view);
        view->release();
        director->runWithScene(BRIXBaseScene::createScene());
        frames(1);
        main = BRIXBaseScene::current();
        ASSERT_NE(main, nullptr);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        AutoreleasePool::getInstance()->clear();
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k)
            Director::getInstance()->mainLoop(1.0f / 60);
    }
    Node* nodeAt(const char* screen, const char* path) const {
        for (Node* child : main->getChildren())
            if (child->getName() == screen) return child->getChildByPath(path);
        return nullptr;
    }
    BRIXBaseScene* main = nullptr;
};

// The game screen saves a finished level as it opens the dialog over itself.
TEST_F(Screens, CompletionStoresStarsUnlockAndProgress) {
    GameLayer* game = main->getGameLayer();
    OverLayer* over = main->getOverLayer();
    XRDataUser::setUnlockNum(1, 12);
    XRDataUser::setStarNum(1, 7, 3);
    game->enter(1, 97, 7);
    game->addStar();
    game->gameCompleted();
    EXPECT_TRUE(over->isActive());
    EXPECT_EQ(XRDataUser::getStarNum(1, 7), 1) << "the last play's stars replace a better one";
    EXPECT_TRUE(XRDataUser::isLevelUnlock(1, 8));
    EXPECT_EQ(XRDataUser::getUnlockNum(1), 12) << "an earlier level leaves the progress";
    over->exit();
    game->enter(1, 103, 13);
    game->gameCompleted();
    EXPECT_EQ(XRDataUser::getUnlockNum(1), 13);
    EXPECT_TRUE(XRDataUser::isLevelUnlock(1, 14)) << "no stars still unlocks the next level";
}

TEST_F(Screens, StarsLandOneAfterAnotherOnceTheDialogIsIn) {
    OverLayer* over = main->getOverLayer();
    Node* stars[3] = {nodeAt("OverLayer", "dialog/star1"), nodeAt("OverLayer", "dialog/star2"),
                      nodeAt("OverLayer", "dialog/star3")};
    ASSERT_TRUE(stars[0] && stars[1] && stars[2]);
    over->enter(0, 1, 1, 3);
    auto shown = [&] {
        return int(stars[0]->isVisible()) + stars[1]->isVisible() + stars[2]->isVisible();
    };
    frames(18); // the pop-in: 0.3 s
    EXPECT_EQ(shown(), 0);
    frames(2);
    EXPECT_EQ(shown(), 1);
    frames(36);
    EXPECT_EQ(shown(), 2);
    frames(36);
    EXPECT_EQ(shown(), 3);
    frames(40);
    for (Node* s : stars)
        EXPECT_FLOAT_EQ(s->getScale(), 1.0f);
    over->exit();
    EXPECT_EQ(shown(), 0);
}

TEST_F(Screens, TheStarTipShowsOnlyWhenAStarWasLeftBehind) {
    OverLayer* over = main->getOverLayer();
    Node* tip = nodeAt("OverLayer", "dialog/txt_tip");
    ASSERT_NE(tip, nullptr);
    for (int stars : {0, 1, 2, 3, 2}) {
        over->enter(0, 1, 1, stars);
        EXPECT_EQ(tip->isVisible(), stars < 3) << stars << " stars";
        over->exit();
    }
}

TEST_F(Screens, RubyEventsRefreshEveryLabel) {
    const char* labels[][2] = {{"ShopLayer_0", "dialog/dialog_footer_19/Text_num"},
                               {"StageLayer", "btn_shop/dm_num"},
                               {"LevelLayer", "btn_shop/dm_num"},
                               {"GameLayer", "header/btn_shop/dm_num"}};
    auto label = [&](int k) {
        auto* atlas = dynamic_cast<ui::TextAtlas*>(nodeAt(labels[k][0], labels[k][1]));
        return atlas ? atlas->getString() : std::string("<missing>");
    };
    XRDataUser::setRubiesNum(20);
    XRGameEvCenter::throwEvent(EVENT_GAME_UPDATE_VEDIO, nullptr);
    EXPECT_EQ(XRDataUser::getRubiesNum(), 23);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(label(k), "23") << labels[k][0];
    XRDataUser::setRubiesNum(8);
    XRGameEvCenter::throwEvent(EVENT_GAME_TOOL_CHANGE, nullptr);
    EXPECT_EQ(XRDataUser::getRubiesNum(), 8) << "a refresh changes no balance";
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(label(k), "8") << labels[k][0];
}

// A reward near the top of the balance stops there instead of wrapping negative, and a
// negative balance a damaged save holds shows as none.
TEST_F(Screens, RubyBalanceStaysInRange) {
    auto shopLabel = [&] {
        auto* atlas = dynamic_cast<ui::TextAtlas*>(nodeAt("StageLayer", "btn_shop/dm_num"));
        return atlas ? atlas->getString() : std::string("<missing>");
    };
    XRDataUser::setRubiesNum(2147483646);
    XRGameEvCenter::throwEvent(EVENT_GAME_UPDATE_VEDIO, nullptr);
    EXPECT_EQ(XRDataUser::getRubiesNum(), 2147483647);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("user_data_rubies", 0), 2147483647);
    EXPECT_EQ(shopLabel(), "2147483647");
    UserDefault::getInstance()->setIntegerForKey("user_data_rubies", -100);
    XRGameEvCenter::throwEvent(EVENT_GAME_TOOL_CHANGE, nullptr);
    EXPECT_EQ(shopLabel(), "0");
}

TEST_F(Screens, WorldButtonsFlyInToTheFirstColumn) {
    StageLayer* stage = main->getStageLayer();
    Node* first = nodeAt("StageLayer", "btn_stage1");
    Node* last = nodeAt("StageLayer", "btn_stage4");
    ASSERT_TRUE(first && last);
    const float x0 = first->getPositionX();
    stage->enter(GameMode(0));
    EXPECT_FLOAT_EQ(last->getPositionX(), -first->getContentSize().width * 0.7f);
    frames(60);
    EXPECT_FLOAT_EQ(first->getPositionX(), x0);
    EXPECT_FLOAT_EQ(last->getPositionX(), x0) << "world 4 starts 0.45 s late and takes 0.4 s";
}

TEST_F(Screens, TouchesReachTheGameOnlyOnceALevelStarted) {
    if (XRGameMgr::getInstance()->isStarted())
        GTEST_SKIP() << "needs a process where no level started";
    Touch touch;
    touch.setTouchInfo(0, Vec2(360, 640));
    EXPECT_FALSE(main->onTouchBegan(&touch, nullptr));
    XRGameMgr::getInstance()->startGame();
    EXPECT_TRUE(main->onTouchBegan(&touch, nullptr));
}

// A drag the platform takes back (the window lost focus, or was resized) puts its tile home.
TEST_F(Screens, ACancelledTouchPutsAHeldTileBackInItsCell) {
    GameLayer* game = main->getGameLayer();
    ASSERT_NE(game, nullptr);
    game->enter(0, 1, 1);
    frames(2);
    TileMatrix* board = game->getTileMatrix();
    ASSERT_NE(board, nullptr);
    EventDispatcher* touches = Director::getInstance()->getEventDispatcher();
    // Find a tile that follows the finger towards an empty neighbour.
    const Vec2 steps[4] = {{-30, 0}, {30, 0}, {0, 30}, {0, -30}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            TileSprite* tile = board->getTile(i, j);
            if (!tile) continue;
            const Vec2 home = tile->getPosition();
            const Vec2 at = board->convertToWorldSpace(board->getPosByIndex(i, j));
            for (const Vec2& step : steps) {
                touches->touchBegan(at);
                touches->touchMoved(at + step);
                const bool followed = tile->getPosition() != home;
                touches->touchCancelled(at + step);
                if (!followed) continue;
                EXPECT_EQ(tile->getPosition(), home);
                EXPECT_EQ(board->getTile(i, j), tile);
                EXPECT_EQ(board->getTouchedTile(), nullptr);
                return;
            }
        }
    FAIL() << "no tile of level 1 could be dragged";
}

} // namespace
