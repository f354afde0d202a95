#include "game/app/BRIXBaseScene.h"

#include "engine/ui/LayoutLoader.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Keyboard.h"
#include "engine/scene/Director.h"
#include "game/app/GameStateDump.h"
#include "game/services/XRGameEvCenter.h"
#include "game/services/XRGameMgr.h"
#include "game/screens/GameLayer.h"
#include "game/screens/HomeLayer.h"
#include "game/screens/LevelLayer.h"
#include "game/screens/OverLayer.h"
#include "game/screens/PauseLayer.h"
#include "game/screens/ShopLayer.h"
#include "game/screens/StageLayer.h"
#include "game/services/SoundManager.h"
#include "game/services/XRDataUser.h"

using namespace tw;

namespace {
// The home screen's sheets first (its pictures, the backdrop); the second interface sheet
// holds the dialogs' pictures.
const char* const kSheets[5] = {"all_image.plist", "backdrop.plist", "TilePlist.plist",
                                "GuidePlist.plist", "all_image_2.plist"};
BRIXBaseScene* gMainLayer = nullptr;
} // namespace

Scene* BRIXBaseScene::createScene() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    if (BRIXBaseScene* layer = BRIXBaseScene::create()) scene->addChild(layer);
    return scene;
}

BRIXBaseScene* BRIXBaseScene::create() {
    return createObject<BRIXBaseScene>();
}

BRIXBaseScene* BRIXBaseScene::current() {
    return gMainLayer;
}

bool BRIXBaseScene::init() {
    if (!Layer::init()) return false;
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (const char* sheet : kSheets)
        frames->addSpriteFramesWithFile(sheet);
    initailUI();
    initailController();
    gMainLayer = this;
    gamestate::install();
    return true;
}

BRIXBaseScene::~BRIXBaseScene() {
    if (gMainLayer == this) gMainLayer = nullptr;
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (const char* sheet : kSheets)
        frames->removeSpriteFramesFromFile(sheet);
    delete homeLayer;
    delete stageLayer;
    delete levelLayer;
    delete gameLayer;
    delete shopLayer;
    delete pauseLayer;
    delete overLayer;
}

void BRIXBaseScene::initailUI() {
    struct Screen {
        const char* file;
        Node** field;
        int z;
    };
    const Screen screens[] = {
        {"HomeLayer.csb", &homeNode, 0},    {"StageLayer.csb", &stageNode, 3},
        {"LevelLayer.csb", &levelNode, 2},  {"GameLayer.csb", &gameNode, 1},
        {"ShopLayer_0.csb", &shopNode, 10}, {"PauseLayer.csb", &pauseNode, 11},
        {"OverLayer.csb", &overNode, 12},
    };
    for (const Screen& s : screens) {
        // A missing layout leaves its screen without a root: it then shows and does nothing.
        *s.field = LayoutLoader::createNode(s.file);
        if (*s.field) addChild(*s.field, s.z);
    }
}

void BRIXBaseScene::initailController() {
    homeLayer = new HomeLayer();
    homeLayer->registerLayer(homeNode);
    homeLayer->enter();

    stageLayer = new StageLayer();
    stageLayer->registerLayer(stageNode);
    homeLayer->regStageLayer(stageLayer);
    stageLayer->regHomeLayer(homeLayer);
    stageLayer->exit();

    levelLayer = new LevelLayer();
    levelLayer->registerLayer(levelNode);
    levelLayer->regStageLayer(stageLayer);
    stageLayer->regLevelLayer(levelLayer);
    levelLayer->exit();

    gameLayer = new GameLayer();
    gameLayer->registerLayer(gameNode);
    gameLayer->regLevelLayer(levelLayer);
    levelLayer->regGameLayer(gameLayer);
    gameLayer->exit();

    shopLayer = new ShopLayer();
    shopLayer->registerLayer(shopNode);
    homeLayer->regShopLayer(shopLayer);
    stageLayer->regShopLayer(shopLayer);
    levelLayer->regShopLayer(shopLayer);
    gameLayer->regShopLayer(shopLayer);
    shopLayer->exit();

    pauseLayer = new PauseLayer();
    pauseLayer->registerLayer(pauseNode);
    gameLayer->regPauseLayer(pauseLayer);
    pauseLayer->regGameLayer(gameLayer);
    pauseLayer->regLevelLayer(levelLayer);
    pauseLayer->regHomeLayer(homeLayer);
    pauseLayer->exit();

    overLayer = new OverLayer();
    overLayer->registerLayer(overNode);
    gameLayer->regOverLayer(overLayer);
    overLayer->regGameLayer(gameLayer);
    overLayer->regLevelLayer(levelLayer);
    overLayer->exit();
}

void BRIXBaseScene::onEnter() {
    regGameEv();
    layoutListener = EventListenerCustom::create(kEventDesignSizeChanged,
                                                 [this](EventCustom*) { relayoutScreens(); });
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(layoutListener,
                                                                                     1);
    // Opening the audio device (and the mixer library) takes several milliseconds: the screen
    // is drawn and presented first and the sound starts two frames later (the next frame's
    // update still runs before that frame is presented). Preloading again on a later entry
    // finds everything loaded.
    scheduleOnce(
        [this](float) {
            scheduleOnce(
                [](float) {
                    SoundManager::getInstance()->preload();
                    SoundManager::getInstance()->playBGM();
                },
                0.0f, "startSound");
        },
        0.0f, "startSoundSoon");
    Layer::onEnter();
}

void BRIXBaseScene::onExit() {
    unregGameEv();
    if (layoutListener)
        Director::getInstance()->getEventDispatcher()->removeEventListener(layoutListener);
    layoutListener = nullptr;
    Layer::onExit();
}

void BRIXBaseScene::relayoutScreens() {
    BRIXLayerBase* screens[] = {homeLayer, stageLayer, levelLayer, gameLayer,
                                shopLayer, pauseLayer, overLayer};
    for (BRIXLayerBase* s : screens)
        if (s) s->relayout();
}

void BRIXBaseScene::regGameEv() {
    touchListener = EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    // A touch the platform takes back (focus lost, window resized, the browser's cancel)
    // must not leave a dragged tile between two cells.
    touchListener->onTouchCancelled = [this](Touch*, Event*) {
        if (gameLayer) gameLayer->onTouchCancel();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener, this);
    videoListener = XRGameEvCenter::registerEvent(
        EVENT_GAME_UPDATE_VEDIO, [this](EventCustom* e) { onVideoUpdateEvent(e); });
    toolListener = XRGameEvCenter::registerEvent(EVENT_GAME_TOOL_CHANGE,
                                                 [this](EventCustom* e) { onRubiesPaySuccess(e); });
    keyListener =
        EventListenerCustom::create(kKeyPressedEvent, [this](EventCustom* e) { onKey(e); });
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keyListener,
                                                                                     1);
}

void BRIXBaseScene::onKey(EventCustom* event) {
    const auto* press = event ? static_cast<const KeyPress*>(event->getUserData()) : nullptr;
    if (!press) return;
    BRIXLayerBase* topFirst[] = {overLayer,  shopLayer,  pauseLayer, gameLayer,
                                 levelLayer, stageLayer, homeLayer};
    for (BRIXLayerBase* s : topFirst) {
        if (s && s->isActive()) {
            s->onKey(*press);
            return;
        }
    }
}

void BRIXBaseScene::unregGameEv() {
    if (touchListener)
        Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener);
    if (videoListener) XRGameEvCenter::unregisterEvent(videoListener);
    if (toolListener) XRGameEvCenter::unregisterEvent(toolListener);
    if (keyListener)
        Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener);
    keyListener = nullptr;
    touchListener = nullptr;
    videoListener = nullptr;
    toolListener = nullptr;
}

bool BRIXBaseScene::onTouchBegan(Touch* touch, Event*) {
    if (!XRGameMgr::getInstance()->isStarted()) return false;
    if (gameLayer) gameLayer->onTouchBegin(touch->getLocation());
    return true;
}

void BRIXBaseScene::onTouchMoved(Touch* touch, Event*) {
    if (gameLayer) gameLayer->onTouchMove(touch->getLocation());
}

void BRIXBaseScene::onTouchEnded(Touch* touch, Event*) {
    if (gameLayer) gameLayer->onTouchEnd(touch->getLocation());
}

void BRIXBaseScene::onVideoUpdateEvent(EventCustom*) {
    if (!shopLayer) return;
    log("************************* pre--> %d", XRDataUser::getRubiesNum());
    XRDataUser::addRubies(3);
    log("************************* aft--> %d", XRDataUser::getRubiesNum());
    refreshRubyLabels();
}

void BRIXBaseScene::onRubiesPaySuccess(EventCustom*) {
    if (!shopLayer) return;
    refreshRubyLabels();
}

void BRIXBaseScene::refreshRubyLabels() {
    shopLayer->updateRubiesNum();
    stageLayer->updateRubiesNum();
    levelLayer->updateRubiesNum();
    gameLayer->updateRubiesNum();
}
