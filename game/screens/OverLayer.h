#pragma once

#include "game/screens/BRIXLayerBase.h"
#include "game/screens/GameTypes.h"
#include "game/screens/OverScore.h"
#include "game/screens/ScreenCommon.h"
#include "game/screens/WindowFit.h"

class GameLayer;
class HomeLayer;
class LevelLayer;

// The level-complete dialog: stores the result, reveals the stars, offers menu/restart/next.
class OverLayer : public BRIXLayerBase {
  public:
    using BRIXLayerBase::enter;
    void exit() override;
    void initial() override;
    virtual void enter(GameStage stage, int levelId, int level, int stars);
    // The result of a board from a code: the stars as for a level, nothing stored; menu goes
    // home, restart plays the same board again, and there is no next level.
    void enterPuzzle(int stars);
    // Beside the stars: the play's moves against the target and the best, with its mark.
    // Shown after enter(); every enter hides the last play's until it is given.
    void showScore(const playerstats::PlayScore& score) { playScore.show(score); }
    const OverScore& getScore() const { return playScore; }

    void regGameLayer(GameLayer* layer) { gameLayer = layer; }
    void regLevelLayer(LevelLayer* layer) { levelLayer = layer; }
    void regHomeLayer(HomeLayer* layer) { homeLayer = layer; }
    void playStarEffect();
    void dealBtnClick(tw::Ref* sender, screen::TouchType type);
    bool onKey(const tw::KeyPress& press) override;

  protected:
    void layoutToWindow() override;

  private:
    void showResult(int stars);
    screen::WindowFit fit;
    OverScore playScore;
    GameLayer* gameLayer = nullptr;
    LevelLayer* levelLayer = nullptr;
    HomeLayer* homeLayer = nullptr;
    bool puzzleResult = false; // the dialog shows a board from a code, not a level
    tw::Node* nextButton = nullptr;
    tw::Node* levelLabel = nullptr;
    tw::Node* starTip = nullptr; // "Lead the track over the stars..."
    tw::Node* starIcons[3] = {};
    GameStage curGameStage = 0;
    int curLevel = 0;
    int levelId = 0;
    int starNum = 0;
    tw::Node* dialog = nullptr;
};
