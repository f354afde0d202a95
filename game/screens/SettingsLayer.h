#pragma once

#include "game/screens/BRIXLayerBase.h"
#include "game/screens/ScreenCommon.h"
#include "game/screens/SoundSwitches.h"
#include "game/screens/WindowFit.h"

#include <string>

class HomeLayer;
class PauseLayer;
class GameLayer;
class StatsLayer;

// Settings: the music and sound switches (the same ones home and the pause dialog show),
// reduced motion, vibration where the device has it, the credits with every notice of the
// software the game is built on, resetting to a new player's progress in two steps, and the
// version. Entered from home or over the pause dialog, and back to where it came from.
class SettingsLayer : public BRIXLayerBase {
  public:
    enum class From { Home, Pause };
    enum class View { Main, Confirm, Credits };

    ~SettingsLayer() override;
    void enter() override; // from home
    void enterFrom(From from);
    void exit() override;
    void initial() override;
    bool onKey(const tw::KeyPress& press) override;

    void regHomeLayer(HomeLayer* layer) { homeLayer = layer; }
    void regPauseLayer(PauseLayer* layer) { pauseLayer = layer; }
    void regGameLayer(GameLayer* layer) { gameLayer = layer; }
    void regStatsLayer(StatsLayer* layer) { statsLayer = layer; }

    From getFrom() const { return from; }
    View getView() const { return view; }
    int getCreditsBlocks() const { return creditsBlocks; }
    // The credits show their first line (they open there).
    bool creditsAtTop() const;
    // The version the build stamps on the game ("1.0").
    static const char* version();

  protected:
    void layoutToWindow() override;

  private:
    void dealBtnClick(tw::Ref* sender, screen::TouchType type);
    void back();
    void show(View next);
    void refresh();
    void refreshMotion();
    void refreshVibration();
    // The reset's two steps (SettingsReset.cpp).
    void askReset();
    void confirmReset();
    // The credits (SettingsCredits.cpp).
    void openCredits();
    void fillCredits();
    void scrollCredits(float by);
    // The credits' scroll view reaches from the window's bottom to the header, whatever its
    // shape; the notices are laid out again when it changes.
    void fitCredits();
    void installState();

    screen::WindowFit fit;
    From from = From::Home;
    View view = View::Main;
    HomeLayer* homeLayer = nullptr;
    PauseLayer* pauseLayer = nullptr;
    GameLayer* gameLayer = nullptr;
    StatsLayer* statsLayer = nullptr;

    tw::Node* mainView = nullptr;
    tw::Node* confirmView = nullptr;
    tw::Node* creditsView = nullptr;
    tw::Node* title = nullptr;
    tw::Node* note = nullptr;
    tw::Node* motionRow = nullptr;
    tw::Node* vibrationRow = nullptr;
    SoundSwitches switches;
    tw::Node* confirmDialog = nullptr;
    int creditsBlocks = 0; // the notices' paragraphs and headings shown; 0 until read
    float creditsBottom = -1, creditsHeight = -1; // the view as the layout places it
};
