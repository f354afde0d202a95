// The main scene and the screens around the game screen, built from the shipped layouts and
// sheets, on an exact 1/60 s frame loop.
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Ref.h"
#include "engine/events/Event.h"
#include "engine/events/Keyboard.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Text.h"
#include "game/app/BRIXBaseScene.h"
#include "game/app/GameStateDump.h"
#include "game/app/ScreenTable.h"
#include "game/services/XRGameEvCenter.h"
#include "game/services/XRGameMgr.h"
#include "game/app/XRResourceUtil.h"
#include "game/level/BRIXLvData.h"
#include "game/screens/GameLayer.h"
#include "game/screens/HomeLayer.h"
#include "game/screens/ShopLayer.h"
#include "game/board/TileMatrix.h"
#include "engine/events/EventDispatcher.h"
#include "game/screens/LevelLayer.h"
#include "game/screens/OverLayer.h"
#include "game/screens/StageLayer.h"
#include "game/services/XRDataUser.h"

#include "../support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>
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
    GameLayer* game = main->screen<GameLayer>();
    OverLayer* over = main->screen<OverLayer>();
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
    OverLayer* over = main->screen<OverLayer>();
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
    OverLayer* over = main->screen<OverLayer>();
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
    StageLayer* stage = main->screen<StageLayer>();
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
    GameLayer* game = main->screen<GameLayer>();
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

// On a window wider than the game screen's header may grow (a tablet on its side), the
// header's picture still runs from side to side, as the footer's does, under every part of
// the header; where the header itself spans the window the band is not drawn.
TEST_F(Screens, TheGameHeaderSpansAWideWindowLikeTheFooter) {
    Node* band = nodeAt("GameLayer", "header/header_band");
    Node* header = nodeAt("GameLayer", "header");
    ASSERT_TRUE(band && header);
    EXPECT_FALSE(band->isVisible());
    for (Node* part : header->getChildren()) {
        if (part != band) {
            EXPECT_GT(part->getLocalZOrder(), band->getLocalZOrder()) << part->getName();
        }
    }
    GLView* view = Director::getInstance()->getOpenGLView();
    view->setFrameSize(1280, 960);
    view->setDesignResolutionSize(1280.0f * 1280 / 960, 1280, ResolutionPolicy::SHOW_ALL);
    main->relayoutScreens();
    main->screen<GameLayer>()->enter(0, 1, 1);
    frames(1);
    const float width = Director::getInstance()->getWinSize().width;
    auto spanOf = [](const Node* n) {
        const Size s = n->getContentSize();
        return n->convertToWorldSpace(Vec2(s.width, 0)).x - n->convertToWorldSpace(Vec2()).x;
    };
    EXPECT_TRUE(band->isVisible());
    EXPECT_NEAR(spanOf(band), width, 0.5f);
    EXPECT_NEAR(spanOf(nodeAt("GameLayer", "footer/footer_bg")), width, 0.5f);
    EXPECT_LT(spanOf(header), width) << "the header's parts keep their tablet size";
}

// The main scene's screens come from its one table: every row is built on its own root at its
// z-order, only home starts shown, keys have one order with no ties, and the state dump
// names every row.
TEST_F(Screens, EveryRowOfTheScreenTableIsBuiltAndDumped) {
    const std::span<const ScreenRow> rows = screenTable();
    const ScreenSet& screens = main->getScreens();
    std::vector<int> keyOrders;
    const std::string dump = gamestate::toJson(main);
    for (size_t row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(rows[row].name);
        const BRIXLayerBase* layer = screens.layer(row);
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(screens.root(row), nullptr);
        EXPECT_EQ(layer->getRootNode(), screens.root(row));
        EXPECT_EQ(screens.root(row)->getParent(), main);
        EXPECT_EQ(screens.root(row)->getLocalZOrder(), rows[row].z);
        EXPECT_EQ(layer->isActive(), rows[row].enteredAtStart);
        EXPECT_NE(dump.find("\"" + std::string(rows[row].name) + "\":"), std::string::npos);
        keyOrders.push_back(rows[row].keyOrder);
    }
    std::sort(keyOrders.begin(), keyOrders.end());
    for (size_t k = 0; k < keyOrders.size(); ++k)
        EXPECT_EQ(keyOrders[k], int(k));
    // Links: the game screen leads to its three dialogs and back to the level select.
    EXPECT_EQ(screens.topShown(), screens.find<HomeLayer>());
    main->screen<GameLayer>()->enter(0, 1, 1);
    EXPECT_EQ(screens.topShown(), main->screen<GameLayer>());
    main->screen<ShopLayer>()->enter();
    EXPECT_EQ(screens.topShown(), main->screen<ShopLayer>());
}

// --- keys in the lists -------------------------------------------------------------------

void press(KeyCode code) {
    Director::getInstance()->getEventDispatcher()->keyPressed({code, false, false});
}

int focusedTag(const BRIXLayerBase* screen) {
    const ui::Button* b = screen->getFocusedButton();
    return b ? b->getTag() : -1;
}

// Arrows walk the level grid: a column at a time within a row, a row at a time within the
// world's levels, never off the grid; the ringed item is scrolled into the grid's view.
TEST_F(Screens, ArrowsWalkTheLevelGridFourColumnsWide) {
    LevelLayer* level = main->screen<LevelLayer>();
    level->enter(GameStage(0));
    frames(1);
    struct Step {
        KeyCode key;
        int focused;
    };
    const Step walk[] = {
        {KeyCode::Down, 1},  {KeyCode::Right, 2}, {KeyCode::Down, 6},  {KeyCode::Left, 5},
        {KeyCode::Left, 5},  {KeyCode::Up, 1},    {KeyCode::Up, 1},    {KeyCode::Right, 2},
        {KeyCode::Right, 3}, {KeyCode::Right, 4}, {KeyCode::Right, 4},
    };
    for (const Step& step : walk) {
        press(step.key);
        EXPECT_EQ(focusedTag(level), step.focused);
    }
    // Down to the last row of the first world (item 88 in row 21, then 92 is not a level).
    for (int k = 0; k < 30; ++k)
        press(KeyCode::Down);
    EXPECT_EQ(focusedTag(level), 88);
    const Node* view = nodeAt("LevelLayer", "ScrollView");
    const ui::Button* ringed = level->getFocusedButton();
    ASSERT_TRUE(view && ringed);
    const Vec2 centre = view->convertToNodeSpace(ringed->convertToWorldSpace(
        Vec2(ringed->getContentSize().width / 2, ringed->getContentSize().height / 2)));
    EXPECT_GE(centre.y, 0);
    EXPECT_LE(centre.y, view->getContentSize().height);
    // The fourth world ends at 80: its items 81 to 88 are hidden, so the ring starts again
    // from the first item in view and stops at the world's last row.
    level->enter(GameStage(3));
    for (KeyCode key : {KeyCode::Right, KeyCode::Right, KeyCode::Right, KeyCode::Right})
        press(key);
    for (int k = 0; k < 30; ++k)
        press(KeyCode::Down);
    EXPECT_EQ(focusedTag(level), 80);
    // Tab still rings the bars' buttons too.
    press(KeyCode::Tab);
    EXPECT_NE(focusedTag(level), -1);
}

TEST_F(Screens, ArrowsWalkTheWorldList) {
    StageLayer* stage = main->screen<StageLayer>();
    stage->enter(GameMode(0));
    frames(60); // the world buttons fly in
    const std::pair<KeyCode, int> walk[] = {
        {KeyCode::Down, 2003}, {KeyCode::Down, 2004}, {KeyCode::Right, 2005}, {KeyCode::Down, 2006},
        {KeyCode::Down, 2006}, {KeyCode::Up, 2005},   {KeyCode::Left, 2004},
    };
    for (const auto& [key, tag] : walk) {
        press(key);
        EXPECT_EQ(focusedTag(stage), tag);
    }
}

// A locked level answers a press by shaking its item, and with nothing else: no sound, no
// navigation, its one log line; the item ends where it was.
TEST_F(Screens, ALockedLevelShakesItsItemOnly) {
    LevelLayer* level = main->screen<LevelLayer>();
    level->enter(GameStage(0));
    frames(1);
    ui::Button* second = nullptr;
    for (ui::Button* b : level->getLevelItems())
        if (b->getTag() == 2) second = b;
    ASSERT_NE(second, nullptr);
    Node* lock = second->getChildByName("level_locked");
    ASSERT_TRUE(lock && lock->isVisible());
    const Vec2 home = second->getPosition();
    std::vector<std::string> lines;
    tw::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    AudioPlayer::getInstance()->clearPlayed();
    press(KeyCode::Down);
    press(KeyCode::Right);
    ASSERT_EQ(focusedTag(level), 2);
    press(KeyCode::Enter);
    frames(4);
    EXPECT_NE(second->getPosition(), home) << "the item shakes";
    press(KeyCode::Enter); // again, mid-shake
    frames(30);
    tw::setLogSink(nullptr);
    EXPECT_EQ(second->getPosition(), home);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("lock!!!!")), 2);
    EXPECT_TRUE(AudioPlayer::getInstance()->played().empty());
    EXPECT_TRUE(level->isActive());
    EXPECT_FALSE(main->screen<GameLayer>()->isActive());
}

} // namespace
