#pragma once

#include "engine/events/Event.h"
#include "engine/scene/Scene.h"

namespace tw {
class EventListenerCustom;
class EventListenerTouchOneByOne;
class Touch;
} // namespace tw

class HomeLayer;
class StageLayer;
class LevelLayer;
class GameLayer;
class ShopLayer;
class PauseLayer;
class OverLayer;

// The one main layer: loads the sheets, builds the seven screens once, links them, routes
// unclaimed touches to the game screen and reacts to the ruby events.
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

    // For state dumps and tests.
    HomeLayer* getHomeLayer() const { return homeLayer; }
    StageLayer* getStageLayer() const { return stageLayer; }
    LevelLayer* getLevelLayer() const { return levelLayer; }
    GameLayer* getGameLayer() const { return gameLayer; }
    ShopLayer* getShopLayer() const { return shopLayer; }
    PauseLayer* getPauseLayer() const { return pauseLayer; }
    OverLayer* getOverLayer() const { return overLayer; }
    static BRIXBaseScene* current(); // the live main layer, or null

  private:
    void refreshRubyLabels();

    tw::Node* homeNode = nullptr;
    tw::Node* stageNode = nullptr;
    tw::Node* levelNode = nullptr;
    tw::Node* gameNode = nullptr;
    tw::Node* shopNode = nullptr;
    tw::Node* pauseNode = nullptr;
    tw::Node* overNode = nullptr;
    HomeLayer* homeLayer = nullptr;
    StageLayer* stageLayer = nullptr;
    LevelLayer* levelLayer = nullptr;
    GameLayer* gameLayer = nullptr;
    ShopLayer* shopLayer = nullptr;
    PauseLayer* pauseLayer = nullptr;
    OverLayer* overLayer = nullptr;
    tw::EventListenerCustom* videoListener = nullptr;
    tw::EventListenerCustom* toolListener = nullptr;
    tw::EventListenerTouchOneByOne* touchListener = nullptr;
    tw::EventListenerCustom* layoutListener = nullptr;
    tw::EventListenerCustom* keyListener = nullptr;
};
