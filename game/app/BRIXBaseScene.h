#pragma once

#include "engine/events/Event.h"
#include "engine/scene/Scene.h"
#include "game/app/ScreenTable.h"

namespace tw {
class EventListenerCustom;
class EventListenerTouchOneByOne;
class Touch;
} // namespace tw

// The one main layer: loads the sheets, builds the screens of screenTable() once, links them,
// routes unclaimed touches to the game screen and reacts to the ruby events.
class BRIXBaseScene : public tw::Layer {
  public:
    static tw::Scene* createScene();
    static BRIXBaseScene* create();
    bool init() override;
    ~BRIXBaseScene() override;

    void onEnter() override;
    void onExit() override;

    void initailUI();
    void initailController();
    void regGameEv();
    void unregGameEv();

    bool onTouchBegan(tw::Touch* touch, tw::Event* event);
    void onTouchMoved(tw::Touch* touch, tw::Event* event);
    void onTouchEnded(tw::Touch* touch, tw::Event* event);
    void onVideoUpdateEvent(tw::EventCustom* event);
    void onRubiesPaySuccess(tw::EventCustom* event);
    // A key goes to the top screen shown: a dialog before the screen beneath it.
    void onKey(tw::EventCustom* event);
    // The window changed shape (the design size followed it): every screen places itself
    // anew, shown or hidden, so switching later finds it right too.
    void relayoutScreens();

    // The screen of type T (a screen's header makes it complete), or null. For the state
    // dump and tests.
    template <class T> T* screen() const { return screens.find<T>(); }
    const ScreenSet& getScreens() const { return screens; }
    static BRIXBaseScene* current(); // the live main layer, or null

  private:
    void refreshRubyLabels();

    ScreenSet screens; // one root and one screen object per row of screenTable()
    tw::EventListenerCustom* videoListener = nullptr;
    tw::EventListenerCustom* toolListener = nullptr;
    tw::EventListenerTouchOneByOne* touchListener = nullptr;
    tw::EventListenerCustom* layoutListener = nullptr;
    tw::EventListenerCustom* keyListener = nullptr;
};
