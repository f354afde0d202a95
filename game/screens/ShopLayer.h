#pragma once

#include "game/screens/BRIXLayerBase.h"
#include "game/screens/ScreenCommon.h"
#include "game/screens/WindowFit.h"

namespace tw {
class Sprite;
}

// The shop dialog: ruby balance, three pack buttons (feedback only) and free rubies.
class ShopLayer : public BRIXLayerBase {
  public:
    void enter() override;
    void exit() override;
    void initial() override;

    void updateRubiesNum();
    void dealBtnClick(tw::Ref* sender, screen::TouchType type);

  protected:
    void layoutToWindow() override;

  private:
    screen::WindowFit fit;
    tw::Node* rubiesLabel = nullptr;
    tw::Node* dialog = nullptr;
    tw::ui::Button* freeButton = nullptr;
    tw::Sprite* freeIcon = nullptr;
};
