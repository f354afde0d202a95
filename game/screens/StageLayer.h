/*
 * Declares the screen between home and a world's levels. Its enter(mode) stores the mode, brings
 * the ruby count and progress figures up to date and starts the buttons' slide-in; picking a world
 * passes its index to the level layer while this screen slides away. The neighbouring screens are
 * handed in through the reg methods, and one that was not registered is skipped.
 */
#pragma once

#include "game/screens/BRIXLayerBase.h"
#include "game/screens/GameTypes.h"
#include "game/screens/ScreenCommon.h"
#include "game/screens/WindowFit.h"

class HomeLayer;
class LevelLayer;
class ShopLayer;
class StatsLayer;

// The world select: four world buttons with their progress, back, shop and free rubies.
class StageLayer : public BRIXLayerBase {
  public:
    using BRIXLayerBase::enter;
    void exit() override;
    void initial() override;
    // An overload, not an override: the base's plain enter() stays callable but skips the figures
    // and the slide-in.
    virtual void enter(GameMode mode);

    void regHomeLayer(HomeLayer* layer) { homeLayer = layer; }
    void regLevelLayer(LevelLayer* layer) { levelLayer = layer; }
    void regShopLayer(ShopLayer* layer) { shopLayer = layer; }
    void regStatsLayer(StatsLayer* layer) { statsLayer = layer; }
    void updateRubiesNum();
    void dealBtnClick(tw::Ref* sender, screen::TouchType type);
    GameMode getCurGameMode() const { return curGameMode; }
    // Tab rings every button; the arrows walk the column of worlds.
    bool onKey(const tw::KeyPress& press) override;

  protected:
    void layoutToWindow() override;

  private:
    screen::WindowFit fit;
    void flyInWorldButtons();
    // Worlds count from 0, so the third button passes 2.
    void changeWorld(GameStage stage);

    HomeLayer* homeLayer = nullptr;
    LevelLayer* levelLayer = nullptr;
    ShopLayer* shopLayer = nullptr;
    StatsLayer* statsLayer = nullptr;
    tw::Node* rubiesLabel = nullptr;
    tw::Node* progressLabels[4] = {};
    tw::ui::Button* stageButtons[4] = {};
    tw::ui::Button* freeButton = nullptr;
    GameMode curGameMode = 0;
};
