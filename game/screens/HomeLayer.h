#pragma once

#include "game/screens/BRIXLayerBase.h"
#include "game/screens/ScreenCommon.h"
#include "game/screens/WindowFit.h"

class StageLayer;
class ShopLayer;

// The first screen: title, play, shop and the music and sound switch pairs.
class HomeLayer : public BRIXLayerBase {
  public:
    void enter() override;
    void exit() override;
    void initial() override;

    void regStageLayer(StageLayer* layer) { stageLayer = layer; }
    void regShopLayer(ShopLayer* layer) { shopLayer = layer; }
    void dealBtnClick(tw::Ref* sender, screen::TouchType type);
    // Enter with no button ringed presses play, the screen's default.
    bool onKey(const tw::KeyPress& press) override;

  protected:
    void layoutToWindow() override;

  private:
    void refreshSwitches();

    screen::WindowFit fit;
    StageLayer* stageLayer = nullptr;
    ShopLayer* shopLayer = nullptr;
    tw::ui::Button* musicOnButton = nullptr;
    tw::ui::Button* musicOffButton = nullptr;
    tw::ui::Button* soundOnButton = nullptr;
    tw::ui::Button* soundOffButton = nullptr;
};
