#pragma once

#include "game/screens/BRIXLayerBase.h"
#include "game/screens/ScreenCommon.h"
#include "game/screens/WindowFit.h"

class GameLayer;
class LevelLayer;
class HomeLayer;

// The pause dialog: music and sound check boxes, continue, to the level select, to home;
// and beside them, sharing the board's code.
class PauseLayer : public BRIXLayerBase {
  public:
    void enter() override;
    void exit() override;
    void initial() override;

    void regGameLayer(GameLayer* layer) { gameLayer = layer; }
    void regLevelLayer(LevelLayer* layer) { levelLayer = layer; }
    void regHomeLayer(HomeLayer* layer) { homeLayer = layer; }
    void dealBtnClick(tw::Ref* sender, screen::TouchType type);
    bool onKey(const tw::KeyPress& press) override;

  protected:
    void layoutToWindow() override;

  private:
    static constexpr int kShareTag = 6006;
    screen::WindowFit fit;
    void refreshCheckmarks();
    // The share button under the dialog and the code it shared (PauseShare.cpp).
    void addShareControl(const screen::ButtonHandler& handler);
    void shareBoard();

    GameLayer* gameLayer = nullptr;
    LevelLayer* levelLayer = nullptr;
    HomeLayer* homeLayer = nullptr;
    tw::Node* musicCheckmark = nullptr;
    tw::Node* soundCheckmark = nullptr;
    tw::Node* dialog = nullptr;
    tw::Node* shareLabel = nullptr;
};
