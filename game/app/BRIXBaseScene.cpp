#include "game/app/BRIXBaseScene.h"
#include "game/app/PuzzleOpener.h"

#include "engine/ui/LayoutLoader.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Keyboard.h"
#include "engine/scene/Director.h"
#include "game/app/DailyStateDump.h"
#include "game/app/EditorStateDump.h"
#include "game/app/GameStateDump.h"
#include "game/app/StatsStateDump.h"
#include "game/services/XRGameEvCenter.h"
#include "game/services/XRGameMgr.h"
#include "game/screens/GameLayer.h"
#include "game/screens/LevelLayer.h"
#include "game/screens/SaveNotice.h"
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
constexpr int kSaveNoticeZ = 100; // above the level-complete dialog (12)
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
    // Over every screen and dialog: the word that progress cannot be saved yet.
    if (SaveNotice* notice = SaveNotice::create()) addChild(notice, kSaveNoticeZ);
    gMainLayer = this;
    gamestate::install();
    editorstate::install();
    dailystate::install();
    statsstate::install();
    return true;
}

BRIXBaseScene::~BRIXBaseScene() {
    if (gMainLayer == this) gMainLayer = nullptr;
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (const char* sheet : kSheets)
        frames->removeSpriteFramesFromFile(sheet);
    screens.clear();
}

void BRIXBaseScene::initailUI() {
    const std::span<const ScreenRow> rows = screenTable();
    for (size_t row = 0; row < rows.size(); ++row) {
        // A missing layout leaves its screen without a root: it then shows and does nothing.
        Node* root = LayoutLoader::createNode(rows[row].layout);
        screens.setRoot(row, root);
        if (root) addChild(root, rows[row].z);
    }
}

// Each screen's initial() runs before any of its links is set, and home is entered before the
// other screens exist.
void BRIXBaseScene::initailController() {
    for (size_t row = 0; row < screenTable().size(); ++row)
        screens.make(row);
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
    PuzzleOpener::openPending(); // a code the program was started with opens over home
}

void BRIXBaseScene::onExit() {
    unregGameEv();
    if (layoutListener)
        Director::getInstance()->getEventDispatcher()->removeEventListener(layoutListener);
    layoutListener = nullptr;
    Layer::onExit();
}

void BRIXBaseScene::relayoutScreens() {
    for (size_t row = 0; row < screenTable().size(); ++row)
        if (BRIXLayerBase* s = screens.layer(row)) s->relayout();
}

void BRIXBaseScene::regGameEv() {
    touchListener = EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    // A touch the platform takes back (focus lost, window resized, the browser's cancel)
    // must not leave a dragged tile between two cells.
    touchListener->onTouchCancelled = [this](Touch*, Event*) {
        if (GameLayer* game = screen<GameLayer>()) game->onTouchCancel();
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
    if (BRIXLayerBase* top = screens.topShown()) top->onKey(*press);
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
    if (GameLayer* game = screen<GameLayer>()) game->onTouchBegin(touch->getLocation());
    return true;
}

void BRIXBaseScene::onTouchMoved(Touch* touch, Event*) {
    if (GameLayer* game = screen<GameLayer>()) game->onTouchMove(touch->getLocation());
}

void BRIXBaseScene::onTouchEnded(Touch* touch, Event*) {
    if (GameLayer* game = screen<GameLayer>()) game->onTouchEnd(touch->getLocation());
}

void BRIXBaseScene::onVideoUpdateEvent(EventCustom*) {
    if (!screen<ShopLayer>()) return;
    log("************************* pre--> %d", XRDataUser::getRubiesNum());
    XRDataUser::addRubies(3);
    log("************************* aft--> %d", XRDataUser::getRubiesNum());
    refreshRubyLabels();
}

void BRIXBaseScene::onRubiesPaySuccess(EventCustom*) {
    if (!screen<ShopLayer>()) return;
    refreshRubyLabels();
}

// The four ruby labels, in this order: the shop's, the world and level selects', the game's.
void BRIXBaseScene::refreshRubyLabels() {
    screen<ShopLayer>()->updateRubiesNum();
    screen<StageLayer>()->updateRubiesNum();
    screen<LevelLayer>()->updateRubiesNum();
    screen<GameLayer>()->updateRubiesNum();
}
