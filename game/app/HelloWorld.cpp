#include "game/app/HelloWorld.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "game/app/BRIXBaseScene.h"
#include "game/app/XRResourceUtil.h"
#include "game/host/Analytics.h"
#include "game/level/BRIXLvData.h"
#include "game/services/NewPlayer.h"
#include "game/services/XRUtilGame.h"

#include <new>

tw::Scene* HelloWorld::createScene() {
    tw::Scene* scene = tw::Scene::create();
    if (!scene) return nullptr;
    if (HelloWorld* layer = HelloWorld::create()) scene->addChild(layer);
    return scene;
}

HelloWorld* HelloWorld::create() {
    HelloWorld* layer = new (std::nothrow) HelloWorld();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool HelloWorld::init() {
    if (!Layer::init()) return false;
    XRResourceUtil::initLocal();
    scheduleOnce([this](float) { startGame(); }, 0.001f, "initGame");
    return true;
}

void HelloWorld::recordLaunch() {
    NewPlayer::recordLaunch();
}

void HelloWorld::startGame() {
    if (!_started) initGame(0);
}

void HelloWorld::initGame(float) {
    _started = true;
    recordLaunch();
    BRIXLvData::getInstance()->parseJsonFile();
    XRUtilGame::initRandSeed();
    Analytics::setAccount();

    tw::Scene* mainScene = BRIXBaseScene::createScene();
    if (!mainScene) {
        tw::log("HelloWorld: the main scene could not be built\n");
        return;
    }
    tw::Director::getInstance()->replaceScene(mainScene);
}
