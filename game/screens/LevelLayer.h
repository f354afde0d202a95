#pragma once

#include "engine/base/Vector.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "game/screens/BRIXLayerBase.h"
#include "game/screens/GameTypes.h"
#include "game/screens/ScreenCommon.h"
#include "game/screens/WindowFit.h"
#include "game/screens/WorldLook.h"

class StageLayer;
class GameLayer;
class ShopLayer;

// The level select: a scrolling grid of 96 level items shared by every world.
class LevelLayer : public BRIXLayerBase {
  public:
    using BRIXLayerBase::enter;
    void exit() override;
    void initial() override;
    // An overload beside the base's enter(), not an override; without the using line above, this
    // declaration would hide the base's.
    virtual void enter(GameStage stage);

    void regStageLayer(StageLayer* layer) { stageLayer = layer; }
    void regGameLayer(GameLayer* layer) { gameLayer = layer; }
    void regShopLayer(ShopLayer* layer) { shopLayer = layer; }
    void createLevelItem();
    void updateLevelItem();
    void updateRubiesNum();
    void dealLvBtnClick(tw::Ref* sender, screen::TouchType type);
    void dealBtnClick(tw::Ref* sender, screen::TouchType type);
    GameStage getCurGameStage() const { return curGameStage; }
    const WorldLook& getWorldLook() const { return worldLook; }
    const tw::Vector<tw::ui::Button*>& getLevelItems() const { return levelItems; }
    // Tab rings every button; the arrows walk the grid, a row or a column at a time.
    bool onKey(const tw::KeyPress& press) override;

  protected:
    void layoutToWindow() override;

  private:
    void keepGridPlace();
    tw::ui::Button* levelItem(int number) const;
    tw::ui::Button* firstItemInView() const;
    void scrollIntoView(const tw::ui::Button* item);
    void shakeItem(tw::ui::Button* item);
    void fitGridToWindow();

    screen::WindowFit fit;
    WorldLook worldLook; // the world's name, emblem and colour
    tw::ui::ScrollView* gridView = nullptr;
    tw::Rect gridHome;       // the view's place in the layout
    float gridInset = 0;     // from the inner container's top to the first row's
    float gridRowHeight = 0; // an item's height
    tw::Vec2 itemHome;       // a level button's place in its item (the same in every item)
    StageLayer* stageLayer = nullptr;
    GameLayer* gameLayer = nullptr;
    ShopLayer* shopLayer = nullptr;
    int moveCount = 0;
    tw::Node* rubiesLabel = nullptr;
    int levelCount = 0;
    tw::Vector<tw::ui::Button*> levelItems;
    tw::ui::Button* freeButton = nullptr;
    GameStage curGameStage = 0;
};
