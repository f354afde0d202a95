#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "game/services/XRGameEvCenter.h"
#include "game/services/XRGameMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Listens to all nine events and records which names arrive.
class EventLog {
  public:
    EventLog() {
        for (int e = 0; e <= 8; ++e)
            listeners.push_back(
                XRGameEvCenter::registerEvent(EnumGameEvent(e), [this](tw::EventCustom* ev) {
                    names.push_back(ev->getEventName());
                    userData.push_back(ev->getUserData());
                }));
    }
    ~EventLog() {
        for (auto* l : listeners)
            XRGameEvCenter::unregisterEvent(l);
    }
    std::vector<tw::EventListenerCustom*> listeners;
    std::vector<std::string> names;
    std::vector<void*> userData;
};

TEST(GameEvents, EachEventReachesItsListenersByName) {
    EventLog log;
    for (auto* l : log.listeners)
        ASSERT_NE(l, nullptr);
    int marker = 0;
    XRGameEvCenter::throwEvent(EVENT_GAME_TOOL_CHANGE, &marker);
    XRGameEvCenter::throwEvent(EVENT_GAME_UPDATE_VEDIO, nullptr);
    EXPECT_EQ(log.names,
              (std::vector<std::string>{"EVENT_GAME_TOOL_CHANGE", "EVENT_GAME_UPDATE_VEDIO"}));
    EXPECT_EQ(log.userData, (std::vector<void*>{&marker, nullptr}));
    EXPECT_EQ(log.listeners[7]->getFixedPriority(), 12);
}

TEST(GameEvents, IdsOutsideTheTableAreRefused) {
    EventLog log;
    for (int bad : {-1, 9, 100, -2147483647 - 1}) {
        int called = 0;
        EXPECT_EQ(
            XRGameEvCenter::registerEvent(EnumGameEvent(bad), [&](tw::EventCustom*) { ++called; }),
            nullptr)
            << bad;
        XRGameEvCenter::throwEvent(EnumGameEvent(bad), nullptr);
        EXPECT_EQ(called, 0) << bad;
    }
    EXPECT_TRUE(log.names.empty());
}

TEST(GameEvents, UnregisteredListenerHearsNothing) {
    int called = 0;
    auto* listener =
        XRGameEvCenter::registerEvent(EVENT_GAME_READY, [&](tw::EventCustom*) { ++called; });
    XRGameEvCenter::throwEvent(EVENT_GAME_READY, nullptr);
    XRGameEvCenter::unregisterEvent(listener);
    XRGameEvCenter::throwEvent(EVENT_GAME_READY, nullptr);
    EXPECT_EQ(called, 1);
}

TEST(GameState, OverOnlyEndsAStartedGame) {
    EventLog log;
    XRGameMgr mgr;
    mgr.overGame();
    EXPECT_FALSE(mgr.isOver());
    EXPECT_TRUE(log.names.empty());

    mgr.startGame();
    EXPECT_TRUE(mgr.isStarted());
    mgr.overGame();
    EXPECT_FALSE(mgr.isStarted());
    EXPECT_TRUE(mgr.isOver());
    EXPECT_EQ(log.names, std::vector<std::string>{"EVENT_GAME_OVER"});
}

TEST(GameState, FlagTransitions) {
    EventLog log;
    XRGameMgr mgr;
    mgr.pauseGame(); // allowed with no game started
    EXPECT_TRUE(mgr.isPaused());
    EXPECT_FALSE(mgr.isStarted());
    mgr.startGame(); // a new level clears pause and over
    EXPECT_FALSE(mgr.isPaused());
    mgr.pauseGame();
    mgr.resumeGame();
    EXPECT_FALSE(mgr.isPaused());
    EXPECT_TRUE(mgr.isStarted());
    mgr.readyGame();
    mgr.backHome();
    EXPECT_FALSE(mgr.isStarted());
    EXPECT_TRUE(mgr.isOver());
    EXPECT_EQ(log.names,
              (std::vector<std::string>{"EVENT_GAME_PAUSE", "EVENT_GAME_PAUSE", "EVENT_GAME_RESUME",
                                        "EVENT_GAME_READY", "EVENT_GAME_BACK_HOME"}));
}

TEST(GameState, OneSharedInstance) {
    XRGameMgr* mgr = XRGameMgr::getInstance();
    EXPECT_EQ(mgr, gManager);
    EXPECT_EQ(XRGameMgr::getInstance(), mgr);
}

} // namespace
