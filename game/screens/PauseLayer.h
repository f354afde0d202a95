#pragma once

#include "game/screens/BRIXLayerBase.h"
#include "game/screens/ScreenCommon.h"
#include "game/screens/WindowFit.h"

class GameLayer;
class LevelLayer;
class HomeLayer;
class SettingsLayer;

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
    void regSettingsLayer(SettingsLayer* layer) { settingsLayer = layer; }
    void dealBtnClick(tw::Ref* sender, screen::TouchType type);
    bool onKey(const tw::KeyPress& press) override;
    // The check marks shown again from the switches (settings, opened over the dialog, may
    // have changed them).
    void refreshCheckmarks();

  protected:
    void layoutToWindow() override;

  private:
    static constexpr int kShareTag = 6006;
    static constexpr int kSettingsTag = 6007;
    screen::WindowFit fit;
    // The share button under the dialog and the code it shared (PauseShare.cpp).
    void addShareControl(const screen::ButtonHandler& handler);
    void shareBoard();

    GameLayer* gameLayer = nullptr;
    LevelLayer* levelLayer = nullptr;
    HomeLayer* homeLayer = nullptr;
    SettingsLayer* settingsLayer = nullptr; // opened over the dialog, the game held beneath
    tw::Node* musicCheckmark = nullptr;
    tw::Node* soundCheckmark = nullptr;
    tw::Node* dialog = nullptr;
    tw::Node* shareLabel = nullptr;
};
