#include "engine/base/Clock.h"
#include "engine/events/EventListener.h"
#include "engine/jni/HostCallRegistry.h"
#include "engine/jni/JniHelper.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "game/services/XRGameEvCenter.h"
#include "game/host/AdLayer.h"
#include "game/host/HostCallbacks.h"
#include "game/services/XRDataUser.h"
#include "shell_support.h"

#include <functional>
#include <thread>
#include <vector>

namespace {

using shelltest::LogCapture;

// A host that records when it was asked, driven by a wall clock the test sets.
class HostBridge : public shelltest::FreshStore {
  protected:
    void SetUp() override {
        FreshStore::SetUp();
        m_curTime = 0;
        tw::JniHelper::unregisterAll();
    }
    void TearDown() override {
        tw::JniHelper::unregisterAll();
        tw::Clock::restoreSystemClock();
        FreshStore::TearDown();
    }
    void offerInterstitials() {
        tw::JniHelper::registerStaticMethod(
            kHostActivityClass, "showInterAd", "()V",
            std::function<void()>([this] { shownAt.push_back(now); }));
    }
    std::vector<int> requestAt(std::initializer_list<int> seconds) {
        for (int s : seconds) {
            now = s;
            tw::Clock::pin(s + 0.25);
            AdLayer::showIntersAd();
        }
        return shownAt;
    }
    int64_t now = 0;
    std::vector<int> shownAt;
};

TEST_F(HostBridge, InterstitialsAreSpacedByMoreThanThirtySeconds) {
    offerInterstitials();
    LogCapture log;
    EXPECT_EQ(requestAt({100, 120, 131}), (std::vector<int>{100, 131}));
    EXPECT_EQ(log.count("adtime-->100"), 1);
    EXPECT_EQ(log.count("adtime-->20"), 1);
    EXPECT_EQ(log.count("adtime-->31"), 1);
}

TEST_F(HostBridge, ThirtySecondsExactlyIsStillTooSoon) {
    offerInterstitials();
    EXPECT_EQ(requestAt({1000, 1030, 1031}), (std::vector<int>{1000, 1031}));
}

TEST_F(HostBridge, ClockSetBackWaitsUntilItPassesTheLastRequest) {
    offerInterstitials();
    LogCapture log;
    EXPECT_EQ(requestAt({5000, 200, 4000, 5030, 5031}), (std::vector<int>{5000, 5031}));
    EXPECT_EQ(log.count("adtime-->-4800"), 1);
}

TEST_F(HostBridge, MissingHostMethodStillMovesTheGate) {
    requestAt({100}); // no host method: nothing shown, gate moves
    EXPECT_EQ(m_curTime, 100);
    offerInterstitials();
    EXPECT_EQ(requestAt({120, 131}), (std::vector<int>{131}));
}

TEST_F(HostBridge, RewardedVideoLookups) {
    EXPECT_FALSE(AdLayer::hasAwardRedeo());
    AdLayer::showAwardRedeo(); // nothing to call, nothing happens

    bool ready = false;
    int played = 0;
    tw::JniHelper::registerStaticMethod(kHostActivityClass, "hasVideoAd", "()Z",
                                        std::function<bool()>([&] { return ready; }));
    tw::JniHelper::registerStaticMethod(kHostActivityClass, "playVideoAd", "()V",
                                        std::function<void()>([&] { ++played; }));
    EXPECT_FALSE(AdLayer::hasAwardRedeo());
    ready = true;
    EXPECT_TRUE(AdLayer::hasAwardRedeo());
    AdLayer::showAwardRedeo();
    EXPECT_EQ(played, 1);
}

// The main scene's reward: +3 rubies per closed video.
class RewardListener {
  public:
    RewardListener() {
        listener = XRGameEvCenter::registerEvent(EVENT_GAME_UPDATE_VEDIO, [this](tw::EventCustom*) {
            ++calls;
            XRDataUser::addRubies(3);
        });
    }
    ~RewardListener() { XRGameEvCenter::unregisterEvent(listener); }
    tw::EventListenerCustom* listener;
    int calls = 0;
};

TEST_F(HostBridge, TwoClosedVideosCreditSixRubies) {
    RewardListener reward;
    Java_com_vantor_tilewend_AppActivity_closeVideo(nullptr, nullptr);
    Java_com_vantor_tilewend_AppActivity_closeVideo(nullptr, nullptr);
    EXPECT_EQ(reward.calls, 2);
    EXPECT_EQ(XRDataUser::getRubiesNum(), 26);
}

TEST_F(HostBridge, PurchaseResultChangesNothing) {
    RewardListener reward;
    int anyEvent = 0;
    std::vector<tw::EventListenerCustom*> all;
    for (int e = 0; e <= 8; ++e)
        all.push_back(
            XRGameEvCenter::registerEvent(EnumGameEvent(e), [&](tw::EventCustom*) { ++anyEvent; }));
    for (jint result : {0, 1, -1, 2147483647})
        Java_com_vantor_tilewend_AppActivity_paypResult(nullptr, nullptr, result);
    HostCallbacks::drainQueue();
    EXPECT_EQ(anyEvent, 0);
    EXPECT_EQ(XRDataUser::getRubiesNum(), 20);
    for (auto* l : all)
        XRGameEvCenter::unregisterEvent(l);
}

// Hosts that deliver by name go through the same entry points; bad arguments are refused.
TEST_F(HostBridge, EntryPointsByName) {
    using R = tw::HostCallRegistry::Result;
    HostCallbacks::bindMainThread();
    RewardListener reward;
    EXPECT_EQ(tw::HostCallRegistry::deliver("closeVideo"), R::Delivered);
    EXPECT_EQ(tw::HostCallRegistry::deliver("closeVideo", "3"), R::Rejected);
    for (const char* ok : {"0", "1", "-7", "2147483647"})
        EXPECT_EQ(tw::HostCallRegistry::deliver("paypResult", ok), R::Delivered) << ok;
    for (const char* bad : {"", "1.5", "x", "12abc", "99999999999", " 1"})
        EXPECT_EQ(tw::HostCallRegistry::deliver("paypResult", bad), R::Rejected) << bad;
    EXPECT_EQ(reward.calls, 1);
    EXPECT_EQ(XRDataUser::getRubiesNum(), 23);
}

// A host that calls back from its own thread: the reward waits for the main thread's next
// frame instead of touching the game from the wrong thread.
TEST_F(HostBridge, CallbackFromAnotherThreadIsDeliveredOnTheMainThread) {
    HostCallbacks::bindMainThread();
    RewardListener reward;
    std::thread::id deliveredOn;
    auto* probe = XRGameEvCenter::registerEvent(EVENT_GAME_UPDATE_VEDIO, [&](tw::EventCustom*) {
        deliveredOn = std::this_thread::get_id();
    });

    std::thread host([] {
        EXPECT_FALSE(HostCallbacks::isMainThread());
        Java_com_vantor_tilewend_AppActivity_closeVideo(nullptr, nullptr);
    });
    host.join();
    EXPECT_EQ(reward.calls, 0); // queued, not run on the host's thread

    tw::Director::getInstance()->getScheduler()->update(1.0f / 60);
    EXPECT_EQ(reward.calls, 1);
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    EXPECT_EQ(XRDataUser::getRubiesNum(), 23);

    tw::Director::getInstance()->getScheduler()->update(1.0f / 60);
    EXPECT_EQ(reward.calls, 1); // delivered once
    XRGameEvCenter::unregisterEvent(probe);
}

} // namespace
