#pragma once

#include "game/core/daily/SolvedDays.h"
#include "game/core/generate/Daily.h"
#include "game/screens/BRIXLayerBase.h"
#include "game/screens/ScreenCommon.h"
#include "game/screens/WindowFit.h"

#include <optional>
#include <string>

class HomeLayer;
class GameLayer;
class EndlessLayer;

// The day's puzzle: today's date and how hard its board is, PLAY, the streak of days solved
// in a row and a calendar of the month with each solved day's moves against its target; the
// door to the endless puzzles. The date is the player's own (LocalDate): at midnight the
// screen turns to the new day, while a board already in play stays the day it was.
class DailyLayer : public BRIXLayerBase {
  public:
    void enter() override;
    void exit() override;
    void initial() override;
    bool onKey(const tw::KeyPress& press) override;

    void regHomeLayer(HomeLayer* layer) { homeLayer = layer; }
    void regGameLayer(GameLayer* layer) { gameLayer = layer; }
    void regEndlessLayer(EndlessLayer* layer) { endlessLayer = layer; }

    // Makes a date's board and plays it on the game screen; solving it records that date.
    // False, with the reason in `why`, for a date the game offers no puzzle for.
    bool playDay(const tw::core::gen::CivilDate& date, std::string* why = nullptr);

    // For the state dump.
    const tw::core::gen::CivilDate& getToday() const { return today; }
    int getShownYear() const { return shownYear; }
    int getShownMonth() const { return shownMonth; }
    const tw::core::daily::SolvedDays& getSolved() const { return solved; }

  protected:
    void layoutToWindow() override;

  private:
    void dealBtnClick(tw::Ref* sender, screen::TouchType type);
    // Today's board, made once a day (and once for each date played from elsewhere).
    const tw::core::gen::Puzzle& puzzleOf(const tw::core::gen::CivilDate& date);
    void refresh();
    void showToday();
    // The calendar (DailyCalendar.cpp): the shown month's days in a grid under the weekdays,
    // each solved day starred with its moves against its target, today ringed.
    void showCalendar();
    void turnMonth(int step);
    // Looks at the date again at the next local midnight (and at least each minute).
    void watchMidnight();

    screen::WindowFit fit;
    HomeLayer* homeLayer = nullptr;
    GameLayer* gameLayer = nullptr;
    EndlessLayer* endlessLayer = nullptr;
    tw::core::gen::CivilDate today;
    int shownYear = 2027, shownMonth = 1;
    tw::core::daily::SolvedDays solved;
    std::optional<tw::core::gen::CivilDate> madeFor;
    tw::core::gen::Puzzle made;

    tw::Node* dateLabel = nullptr;
    tw::Node* rungLabel = nullptr;
    tw::Node* resultLabel = nullptr;
    tw::Node* streakLabel = nullptr;
    tw::Node* monthLabel = nullptr;
    tw::Node* calendar = nullptr;
    tw::ui::Button* playButton = nullptr;
    tw::ui::Button* nextMonthButton = nullptr;
};
