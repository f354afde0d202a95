#include "apps/desktop/DesktopHost.h"

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Keyboard.h"
#include "engine/jni/JniHelper.h"
#include "engine/platform/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/host/AdLayer.h"
#include "game/host/HostCallbacks.h"

#include <cstring>
#include <functional>
#include <new>
#include <string>

namespace {

constexpr int kCardZOrder = 100000; // above every screen and dialog
constexpr float kInterstitialSeconds = 3;
constexpr int kVideoSeconds = 3;
const char* const kFont = "fonts/Quicksand-Bold.ttf";

bool g_adsEnabled = true;
bool g_cardShown = false; // one simulated ad at a time

// A full-window card that stands for an ad: it dims the game, swallows every touch and key
// while it is up, and removes itself when done.
class AdCard : public tw::Node {
  public:
    static AdCard* create(bool tapToClose) {
        AdCard* card = new (std::nothrow) AdCard();
        if (card && card->initCard(tapToClose)) {
            card->autorelease();
            return card;
        }
        delete card;
        return nullptr;
    }

    bool initCard(bool tapToClose) {
        if (!Node::init()) return false;
        closeOnTap = tapToClose;
        tw::Size win = tw::Director::getInstance()->getWinSize();
        setContentSize(win);
        title = addLabel("", 64, {win.width / 2, win.height / 2 + 40});
        hint = addLabel("", 32, {win.width / 2, win.height / 2 - 50});
        return title && hint;
    }

    void setTexts(const std::string& big, const std::string& small) {
        title->setString(big);
        hint->setString(small);
    }

    // Removes the card and then runs `done` (the card may be gone when it runs).
    void close() {
        if (closed) return;
        closed = true;
        g_cardShown = false;
        std::function<void()> after = std::move(onClosed);
        removeFromParent();
        if (after) after();
    }

    std::function<void()> onClosed;

    void onEnter() override {
        Node::onEnter();
        auto* listener = tw::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [](tw::Touch*, tw::Event*) { return true; };
        listener->onTouchEnded = [this](tw::Touch*, tw::Event*) {
            if (closeOnTap) close();
        };
        tw::EventDispatcher* dispatcher = tw::Director::getInstance()->getEventDispatcher();
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
        // Keys too end at the card (it is heard before the game's fixed-priority listener):
        // Esc, Enter and Space close an ad break as a tap does, a video plays on.
        auto* keys =
            tw::EventListenerCustom::create(tw::kKeyPressedEvent, [this](tw::EventCustom* e) {
                e->stopPropagation();
                const auto* press = static_cast<const tw::KeyPress*>(e->getUserData());
                const bool closes = press && (press->code == tw::KeyCode::Escape ||
                                              press->code == tw::KeyCode::Enter ||
                                              press->code == tw::KeyCode::Space);
                if (closes && closeOnTap) close();
            });
        dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    }

    void onExit() override {
        tw::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
        if (!closed) {
            // Taken down with its scene before it finished: the ad was not watched, so no
            // reward, but the next ad must not be blocked.
            closed = true;
            g_cardShown = false;
            onClosed = nullptr;
            tw::log("desktop host: ad card removed before it closed\n");
        }
        Node::onExit();
    }

    void draw(tw::Renderer* renderer, const tw::AffineTransform& toWorld) override {
        if (!renderer) return;
        const tw::Size& s = getContentSize();
        // Backdrop over the whole window, then the card in the middle.
        drawRect(renderer, toWorld, {0, 0, s.width, s.height}, {0, 0, 0, 170});
        drawRect(renderer, toWorld, {s.width * 0.1f, s.height / 2 - 160, s.width * 0.8f, 320},
                 {28, 30, 44, 240});
    }

    const char* getTypeName() const override { return "AdCard"; }

  private:
    tw::ui::Text* addLabel(const std::string& text, float size, const tw::Vec2& at) {
        tw::ui::Text* label = tw::ui::Text::create(text, kFont, size);
        if (!label) return nullptr;
        label->setPosition(at);
        addChild(label, 1);
        return label;
    }

    void drawRect(tw::Renderer* renderer, const tw::AffineTransform& toWorld, const tw::Rect& r,
                  tw::Color4B color) {
        color.a = static_cast<uint8_t>(color.a * getDisplayedOpacity() / 255);
        const tw::Vec2 corners[4] = {
            toWorld.apply({r.getMinX(), r.getMinY()}), toWorld.apply({r.getMaxX(), r.getMinY()}),
            toWorld.apply({r.getMaxX(), r.getMaxY()}), toWorld.apply({r.getMinX(), r.getMaxY()})};
        tw::Vertex v[4];
        for (int k = 0; k < 4; ++k)
            v[k] = {corners[k].x, corners[k].y, 0, 0, color};
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        renderer->drawTriangles(nullptr, v, 4, indices, 6);
    }

    tw::ui::Text* title = nullptr;
    tw::ui::Text* hint = nullptr;
    bool closeOnTap = false;
    bool closed = false;
};

// Puts a card over the running scene; null (and logged) when there is no scene or a card is
// already up.
AdCard* showCard(bool tapToClose) {
    tw::Scene* scene = tw::Director::getInstance()->getRunningScene();
    if (!scene) {
        tw::log("desktop host: no running scene to show an ad over\n");
        return nullptr;
    }
    if (g_cardShown) {
        tw::log("desktop host: an ad is already showing\n");
        return nullptr;
    }
    AdCard* card = AdCard::create(tapToClose);
    if (!card) return nullptr;
    scene->addChild(card, kCardZOrder);
    g_cardShown = true;
    return card;
}

void grantVideo() {
    Java_com_vantor_tilewend_AppActivity_closeVideo(nullptr, nullptr);
}

void showInterstitial() {
    if (!g_adsEnabled) {
        tw::log("desktop host: interstitial skipped (ads off)\n");
        return;
    }
    AdCard* card = showCard(true);
    if (!card) return;
    card->setTexts("Ad break", "Tap to close");
    card->scheduleOnce([card](float) { card->close(); }, kInterstitialSeconds, "close");
}

void countDown(AdCard* card, int secondsLeft) {
    if (secondsLeft <= 0) {
        card->close();
        return;
    }
    card->setTexts("Rewarded video", std::to_string(secondsLeft));
    card->scheduleOnce([card, secondsLeft](float) { countDown(card, secondsLeft - 1); }, 1.0f,
                       "tick");
}

void playVideo() {
    if (!g_adsEnabled) {
        grantVideo();
        return;
    }
    AdCard* card = showCard(false);
    if (!card) return; // nothing was shown, so nothing is granted
    // The reward arrives the way a real host sends it: through the exported entry point, on
    // the main thread, after the video has been closed.
    card->onClosed = grantVideo;
    countDown(card, kVideoSeconds);
}

} // namespace

void DesktopHost::install(int argc, char** argv) {
    g_adsEnabled = true;
    for (int k = 1; k < argc; ++k)
        if (argv[k] && std::strcmp(argv[k], "--no-ads") == 0) g_adsEnabled = false;
    tw::JniHelper::registerStaticMethod(kHostActivityClass, "showInterAd", "()V",
                                        std::function<void()>(showInterstitial));
    tw::JniHelper::registerStaticMethod(kHostActivityClass, "hasVideoAd", "()Z",
                                        std::function<bool()>([] { return true; }));
    tw::JniHelper::registerStaticMethod(kHostActivityClass, "playVideoAd", "()V",
                                        std::function<void()>(playVideo));
}

bool DesktopHost::adsEnabled() {
    return g_adsEnabled;
}
