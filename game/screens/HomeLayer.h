#pragma once

#include "game/screens/BRIXLayerBase.h"
#include "game/screens/ScreenCommon.h"
#include "game/screens/SoundSwitches.h"
#include "game/screens/WindowFit.h"

#include <vector>

class GameLayer;
class StageLayer;
class ShopLayer;
class EditorLayer;
class SettingsLayer;
class DailyLayer;
class EndlessLayer;

// The first screen: title, play, shop, the music and sound switch pairs, and the door to
// the board editor.
class HomeLayer : public BRIXLayerBase {
  public:
    void enter() override;
    void exit() override;
    void initial() override;

    void regStageLayer(StageLayer* layer) { stageLayer = layer; }
    void regShopLayer(ShopLayer* layer) { shopLayer = layer; }
    void regEditorLayer(EditorLayer* layer) { editorLayer = layer; }
    void regGameLayer(GameLayer* layer) { gameLayer = layer; }
    void regSettingsLayer(SettingsLayer* layer) { settingsLayer = layer; }
    void regDailyLayer(DailyLayer* layer) { dailyLayer = layer; }
    void regEndlessLayer(EndlessLayer* layer) { endlessLayer = layer; }
    void dealBtnClick(tw::Ref* sender, screen::TouchType type);
    // Enter with no button ringed presses play, the screen's default.
    bool onKey(const tw::KeyPress& press) override;

  protected:
    void layoutToWindow() override;

  private:
    // The row of offers under the play button (HomeLayerOffers.cpp): each shown only when it
    // has something to offer; one is centred, two share the row.
    void wireOffers();
    void refreshOffers();
    void placeOfferRow();
    void pressContinue();
    // The day's puzzle and the endless ones (HomeLayerDaily.cpp): DAILY always, ENDLESS in
    // the row of offers once every level is finished.
    void wireMadePuzzles();
    void refreshEndlessOffer();

    screen::WindowFit fit;
    StageLayer* stageLayer = nullptr;
    ShopLayer* shopLayer = nullptr;
    SoundSwitches switches;
    EditorLayer* editorLayer = nullptr;     // the board editor, behind the small corner button
    SettingsLayer* settingsLayer = nullptr; // behind the gear beside the sound switch
    DailyLayer* dailyLayer = nullptr;
    EndlessLayer* endlessLayer = nullptr;
    tw::ui::Button* endlessButton = nullptr;
    GameLayer* gameLayer = nullptr;
    std::vector<tw::ui::Button*> offerRow; // in the row's order, left to right
    tw::ui::Button* continueButton = nullptr;
};
