#include "game/services/XRGameMgr.h"

#include "game/services/XRGameEvCenter.h"

XRGameMgr* gManager = nullptr;

XRGameMgr* XRGameMgr::getInstance() {
    if (!gManager) {
        gManager = new XRGameMgr();
        gManager->init();
    }
    return gManager;
}

void XRGameMgr::readyGame() {
    XRGameEvCenter::throwEvent(EVENT_GAME_READY, nullptr);
}

void XRGameMgr::startGame() {
    started = true;
    paused = false;
    over = false;
}

void XRGameMgr::pauseGame() {
    paused = true;
    XRGameEvCenter::throwEvent(EVENT_GAME_PAUSE, nullptr);
}

void XRGameMgr::resumeGame() {
    paused = false;
    XRGameEvCenter::throwEvent(EVENT_GAME_RESUME, nullptr);
}

void XRGameMgr::overGame() {
    if (!started) return;
    started = false;
    paused = false;
    over = true;
    XRGameEvCenter::throwEvent(EVENT_GAME_OVER, nullptr);
}

void XRGameMgr::backHome() {
    started = false;
    paused = false;
    over = true;
    XRGameEvCenter::throwEvent(EVENT_GAME_BACK_HOME, nullptr);
}
