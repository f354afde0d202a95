#pragma once

#include "game/core/generate/Puzzle.h"
#include "game/screens/BRIXLayerBase.h"
#include "game/screens/ScreenCommon.h"
#include "game/screens/WindowFit.h"

#include <string>

class HomeLayer;
class GameLayer;
class DailyLayer;

// Endless puzzles: the player picks a difficulty (easy, medium, hard, expert) and the device
// makes a fresh board at it, proven and graded as any level, and plays it on the game screen.
// Reached from the daily screen, and from home once every level is finished.
class EndlessLayer : public BRIXLayerBase {
  public:
    void enter() override;
    void initial() override;
    bool onKey(const tw::KeyPress& press) override;

    void regHomeLayer(HomeLayer* layer) { homeLayer = layer; }
    void regGameLayer(GameLayer* layer) { gameLayer = layer; }
    void regDailyLayer(DailyLayer* layer) { dailyLayer = layer; }
    // Back goes where the screen was entered from.
    void enterFrom(BRIXLayerBase* from);

    // Makes and plays a fresh board at the difficulty; false when none could be made.
    bool play(tw::core::gen::Difficulty d);
    const std::string& getLastCode() const { return lastCode; }

  protected:
    void layoutToWindow() override;

  private:
    void dealBtnClick(tw::Ref* sender, screen::TouchType type);
    void goBack();

    screen::WindowFit fit;
    HomeLayer* homeLayer = nullptr;
    GameLayer* gameLayer = nullptr;
    DailyLayer* dailyLayer = nullptr;
    BRIXLayerBase* cameFrom = nullptr;
    tw::Node* countLabel = nullptr;
    std::string lastCode; // the board last made here
};
