// The desktop program's host glue is not part of a library, so its source is compiled here.
#include "apps/desktop/DesktopHost.cpp"

#include "engine/events/EventDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Platform.h"
#include "game/services/XRGameEvCenter.h"
#include "game/host/AdLayer.h"
#include "game/host/HostCallbacks.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DesktopAds : public ::testing::Test {
  protected:
    void SetUp() override {
        host = std::make_unique<tw::HeadlessHost>(360, 640);
        ASSERT_TRUE(host->ok());
        host->getView()->setDesignResolutionSize(720, 1280, tw::ResolutionPolicy::SHOW_ALL);
        scene = tw::Scene::create();
        tw::Director::getInstance()->runWithScene(scene);
        host->step(1);
        HostCallbacks::bindMainThread();
        m_curTime = 0;
        reward = XRGameEvCenter::registerEvent(EVENT_GAME_UPDATE_VEDIO,
                                               [this](tw::EventCustom*) { ++rewards; });
        // Stands for the game under the card: it must not see touches while an ad is up.
        under = tw::EventListenerTouchOneByOne::create();
        under->onTouchBegan = [this](tw::Touch*, tw::Event*) { return ++touchesUnder, true; };
        dispatcher()->addEventListenerWithFixedPriority(under, 1);
        // The game's keys arrive the same way, through its one fixed-priority listener.
        keysUnder = tw::EventListenerCustom::create(tw::kKeyPressedEvent,
                                                    [this](tw::EventCustom*) { ++keysSeenUnder; });
        dispatcher()->addEventListenerWithFixedPriority(keysUnder, 1);
    }
    void TearDown() override {
        dispatcher()->removeEventListener(keysUnder);
        dispatcher()->removeEventListener(under);
        XRGameEvCenter::unregisterEvent(reward);
        tw::JniHelper::unregisterAll();
        tw::Director::getInstance()->reset();
        host.reset();
    }
    static tw::EventDispatcher* dispatcher() {
        return tw::Director::getInstance()->getEventDispatcher();
    }
    void install(bool ads) {
        char name[] = "tilewend", flag[] = "--no-ads";
        char* argv[] = {name, flag};
        DesktopHost::install(ads ? 1 : 2, argv);
        EXPECT_EQ(DesktopHost::adsEnabled(), ads);
    }
    tw::Node* card() const {
        for (tw::Node* child : scene->getChildren())
            if (std::string(child->getTypeName()) == "AdCard") return child;
        return nullptr;
    }
    void seconds(double s) { host->step(static_cast<int>(s * 60 + 0.5)); }
    void key(tw::KeyCode code) { dispatcher()->keyPressed({code, false, false}); }
    void tap() {
        host->touchDown({360, 640});
        host->touchUp({360, 640});
    }

    std::unique_ptr<tw::HeadlessHost> host;
    tw::Scene* scene = nullptr;
    tw::EventListenerCustom* reward = nullptr;
    tw::EventListenerTouchOneByOne* under = nullptr;
    tw::EventListenerCustom* keysUnder = nullptr;
    int keysSeenUnder = 0;
    int rewards = 0;
    int touchesUnder = 0;
};

TEST_F(DesktopAds, InterstitialCardClosesItselfAfterThreeSeconds) {
    install(true);
    AdLayer::showIntersAd();
    ASSERT_NE(card(), nullptr);
    EXPECT_GE(card()->getLocalZOrder(), 100000);
    host->step(1);
    host->screenshot("desktop_ad_card.png"); // beside the test binary, for review
    seconds(2.8);
    EXPECT_NE(card(), nullptr);
    seconds(0.2);
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(rewards, 0);
}

TEST_F(DesktopAds, InterstitialCardClosesOnATapThatTheGameDoesNotSee) {
    install(true);
    AdLayer::showIntersAd();
    ASSERT_NE(card(), nullptr);
    tap();
    host->step(1);
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(touchesUnder, 0);
    tap(); // with the card gone the game gets its touches again
    EXPECT_EQ(touchesUnder, 1);
}

// Esc, Enter and Space each close an ad break by themselves; no key reaches the game while
// the card is up, and keys reach it again once it is gone.
TEST_F(DesktopAds, InterstitialCardTakesEveryKeyAndClosesOnEscEnterOrSpace) {
    install(true);
    for (tw::KeyCode closer : {tw::KeyCode::Escape, tw::KeyCode::Enter, tw::KeyCode::Space}) {
        m_curTime = 0;
        AdLayer::showIntersAd();
        ASSERT_NE(card(), nullptr);
        for (tw::KeyCode other : {tw::KeyCode::Tab, tw::KeyCode::Left, tw::KeyCode::H,
                                  tw::KeyCode::U, tw::KeyCode::Other})
            key(other);
        host->step(1);
        EXPECT_NE(card(), nullptr);
        key(closer);
        host->step(1);
        EXPECT_EQ(card(), nullptr);
        EXPECT_EQ(keysSeenUnder, 0);
    }
    key(tw::KeyCode::Escape);
    EXPECT_EQ(keysSeenUnder, 1);
}

TEST_F(DesktopAds, RewardedVideoCardTakesEveryKeyAndPlaysOn) {
    install(true);
    AdLayer::showAwardRedeo();
    ASSERT_NE(card(), nullptr);
    for (tw::KeyCode code : {tw::KeyCode::Escape, tw::KeyCode::Enter, tw::KeyCode::Space,
                             tw::KeyCode::Tab, tw::KeyCode::Down})
        key(code);
    host->step(1);
    EXPECT_NE(card(), nullptr);
    EXPECT_EQ(keysSeenUnder, 0);
    seconds(3.1);
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(rewards, 1);
}

TEST_F(DesktopAds, RewardedVideoCountsDownThenRewardsOnce) {
    install(true);
    ASSERT_TRUE(AdLayer::hasAwardRedeo());
    AdLayer::showAwardRedeo();
    ASSERT_NE(card(), nullptr);
    tap(); // a video cannot be skipped
    seconds(2.9);
    EXPECT_NE(card(), nullptr);
    EXPECT_EQ(rewards, 0);
    seconds(0.2);
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(rewards, 1);
    seconds(5);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(touchesUnder, 0);
}

TEST_F(DesktopAds, NoAdsSkipsInterstitialsAndGrantsVideosAtOnce) {
    install(false);
    AdLayer::showIntersAd();
    EXPECT_EQ(card(), nullptr);
    ASSERT_TRUE(AdLayer::hasAwardRedeo());
    AdLayer::showAwardRedeo();
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(rewards, 1);
}

} // namespace
