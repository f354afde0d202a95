#pragma once

#include "game/screens/BRIXLayerBase.h"
#include "game/screens/ScreenCommon.h"
#include "game/screens/WindowFit.h"
#include "game/services/PlayerStats.h"

#include <array>

// The statistics: levels done, stars and levels finished within the target, in all and
// per world, and the slides made and hints bought. It covers the screen that opened it (the
// world select, the settings) and its back button uncovers that screen again.
class StatsLayer : public BRIXLayerBase {
  public:
    // Reads the saved progress and shows it.
    void enter() override;
    void initial() override;

    // For state dumps and tests: the figures last shown.
    const playerstats::Tally& getShown() const { return shown; }

  protected:
    void layoutToWindow() override;

  private:
    struct Figures {
        tw::Node* done = nullptr;
        tw::Node* stars = nullptr;
        tw::Node* target = nullptr;
    };
    void dealBtnClick(tw::Ref* sender, screen::TouchType type);
    static Figures findFigures(tw::Node* card);
    static void showFigures(const Figures& f, const playerstats::WorldTally& w);

    screen::WindowFit fit;
    Figures totals;
    std::array<Figures, 4> worlds;
    tw::Node* slides = nullptr;
    tw::Node* hints = nullptr;
    playerstats::Tally shown;
};
