// The day's puzzle screen: the date, the board's difficulty, PLAY, the result and the streak;
// the calendar is in DailyCalendar.cpp. The board is the core's (game/core/generate/Daily.h),
// the record of solved days the player's own (MadePuzzles).
#include "game/screens/DailyLayer.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/events/Keyboard.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/share/ShareCode.h"
#include "game/screens/EndlessLayer.h"
#include "game/screens/GameLayer.h"
#include "game/screens/HomeLayer.h"
#include "game/services/LocalDate.h"
#include "game/services/MadePuzzles.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace tw;
using namespace tw::core;

namespace {
// initial gives each button one of these tags, and dealBtnClick chooses the action by it.
enum DailyTag {
    kBack = 7201,
    kPlay = 7202,
    kPrevMonth = 7203,
    kNextMonth = 7204,
    kEndless = 7205,
};
// The same key starts and stops the timer, so exit can cancel what watchMidnight scheduled.
const char* const kMidnightKey = "dailyMidnight";
constexpr float kLongestWait = 60.0f; // seconds between looks at the date, at most

// Indexed by gen::weekday, so Monday must stay at 0.
const char* const kWeekdays[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                  "Friday", "Saturday", "Sunday"};
const char* const kMonths[12] = {"January",   "February", "March",    "April",
                                 "May",       "June",     "July",     "August",
                                 "September", "October",  "November", "December"};
// What each rung of the week feels like, Monday's easy to Sunday's hard.
const char* const kRungWords[gen::kRungCount] = {"EASY",   "GENTLE", "STEADY", "MEDIUM",
                                                 "TRICKY", "TOUGH",  "HARD",   "EXPERT"};

// A missing label, or a node that is not a text, is passed over without error, since the cast then
// gives null.
void setText(Node* label, const std::string& s) {
    if (auto* text = dynamic_cast<ui::Text*>(label)) text->setString(s);
}

// Seconds until the next local midnight, from the clock the game reads.
float secondsToMidnight() {
    const std::time_t now = static_cast<std::time_t>(Clock::now().seconds);
    std::tm local{};
    // Without a local time there is nothing to count from, so the date is simply looked at again
    // after the longest wait.
    if (!localtime_r(&now, &local)) return kLongestWait;
    const int into = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    // At 23:59:30, 86370 seconds have gone and 30 are left. The floor of 1 covers a leap second,
    // when the count reaches 86400. A day is taken as 24 hours even when the clocks change; the
    // cap in watchMidnight keeps that from delaying the next look by more than a minute.
    return float(std::max(1, 86400 - into));
}
} // namespace

// Needs the loaded scene in rootNode. The nodes are looked up once here, and the other methods use
// the stored pointers.
void DailyLayer::initial() {
    if (!rootNode) return;
    auto handler = [this](Ref* sender, screen::TouchType type) { dealBtnClick(sender, type); };
    auto* back = screen::wireButton(rootNode, "btn_back", kBack, handler);
    playButton = screen::wireButton(rootNode, "play/btn_play", kPlay, handler);
    screen::wireButton(rootNode, "btn_prev", kPrevMonth, handler);
    nextMonthButton = screen::wireButton(rootNode, "btn_next", kNextMonth, handler);
    screen::wireButton(rootNode, "endless/btn_endless", kEndless, handler);
    dateLabel = screen::find(rootNode, "txt_date");
    rungLabel = screen::find(rootNode, "txt_rung");
    resultLabel = screen::find(rootNode, "txt_result");
    streakLabel = screen::find(rootNode, "txt_streak");
    monthLabel = screen::find(rootNode, "txt_month");
    calendar = screen::find(rootNode, "calendar");
    screen::pinTopBar(fit, rootNode, back, nullptr);
    layoutToWindow();
}

void DailyLayer::layoutToWindow() {
    fit.apply(rootNode);
}

// The date must be set before refresh, which draws from it. Each entry also brings the calendar
// back to today's month, wherever it was left.
void DailyLayer::enter() {
    BRIXLayerBase::enter();
    today = LocalDate::today();
    shownYear = today.year;
    shownMonth = today.month;
    refresh();
    watchMidnight();
}

void DailyLayer::exit() {
    // The timer sets itself again after each run, so without this it would go on redrawing a
    // closed screen.
    if (rootNode) rootNode->unschedule(kMidnightKey);
    BRIXLayerBase::exit();
}

void DailyLayer::watchMidnight() {
    if (!rootNode) return;
    // Waits until one second past midnight, but never more than a minute: 31 seconds at 23:59:30,
    // 60 at noon. The extra second puts the look safely inside the new day.
    rootNode->scheduleOnce(
        [this](float) {
            const gen::CivilDate now = LocalDate::today();
            if (!(now == today)) {
                log("daily: the day turned to %s", gen::formatDate(now).c_str());
                // The calendar follows the new day when it showed the old one's month.
                if (shownYear == today.year && shownMonth == today.month)
                    shownYear = now.year, shownMonth = now.month;
                // Replaced only after the month test above, which needs the old day: a calendar on
                // January moves on with the night of the 31st, while one turned back to December
                // stays there.
                today = now;
                refresh();
            }
            // Each timer runs once, so the next is set whether or not the day changed.
            watchMidnight();
        },
        std::min(kLongestWait, secondsToMidnight() + 1.0f), kMidnightKey);
}

// Keeps one board, that of the last date asked for. The reference points to that single copy, so
// asking for another date overwrites what an earlier caller still holds.
const gen::Puzzle& DailyLayer::puzzleOf(const gen::CivilDate& date) {
    if (!madeFor || !(*madeFor == date)) {
        made = gen::dailyPuzzle(date);
        madeFor = date;
    }
    return made;
}

void DailyLayer::refresh() {
    // Reloaded first, since both the result lines and the calendar read it.
    solved = MadePuzzles::solvedDays();
    showToday();
    showCalendar();
}

void DailyLayer::showToday() {
    // The weekday and month tables further down are indexed from the date, so an invalid one has
    // to leave before them.
    if (!gen::validDate(today)) {
        // A clock outside the calendar the game offers: nothing to play, said plainly.
        setText(dateLabel, "No puzzle for this date");
        setText(rungLabel, "Check the device's clock");
        setText(resultLabel, "");
        setText(streakLabel, "");
        screen::setVisible(playButton, false);
        return;
    }
    char line[96];
    std::snprintf(line, sizeof line, "%s %d %s %d", kWeekdays[gen::weekday(today)], today.day,
                  kMonths[today.month - 1], today.year);
    setText(dateLabel, line);
    const gen::Puzzle& p = puzzleOf(today);
    // Set both ways, so the button returns after a date that had hidden it.
    screen::setVisible(playButton, p.ok);
    if (p.ok)
        std::snprintf(line, sizeof line, "Today's board: %s, %d slides at best", kRungWords[p.rung],
                      p.record.targetMoves);
    else
        std::snprintf(line, sizeof line, "Today's board could not be made");
    setText(rungLabel, line);
    // The same buffer serves each line in turn; setText makes a string of it before the next one
    // is written.
    if (const daily::DayResult* r = solved.find(today))
        std::snprintf(line, sizeof line, "Solved in %d slides (target %d)", r->moves, r->target);
    else
        std::snprintf(line, sizeof line, "Not solved yet today");
    setText(resultLabel, line);
    std::snprintf(line, sizeof line, "STREAK %d   BEST %d", solved.streak(today),
                  solved.longestStreak());
    setText(streakLabel, line);
}

// Every refusal comes before exit, so the screen stays as it was when no board can be played.
// `why` may be null and is written only on failure.
bool DailyLayer::playDay(const gen::CivilDate& date, std::string* why) {
    if (!gen::validDate(date)) {
        if (why) *why = "no puzzle for that date";
        return false;
    }
    const gen::Puzzle& p = puzzleOf(date);
    const share::Encoded code = share::encode(p.record.board);
    // Needs a board, its share code and a game screen to go to; lacking any one gives the same
    // answer.
    if (!p.ok || !code.ok() || !gameLayer) {
        if (why) *why = "the day's board could not be made";
        log("daily: %s: no board", gen::formatDate(date).c_str());
        return false;
    }
    log("daily: %s, %s, %d slides at best", gen::formatDate(date).c_str(), kRungWords[p.rung],
        p.record.targetMoves);
    PuzzleOrigin origin;
    origin.world = "DAILY";
    char caption[16];
    // Takes the first three letters of the month: 31 January becomes "31 Jan".
    std::snprintf(caption, sizeof caption, "%d %.3s", date.day, kMonths[date.month - 1]);
    origin.level = caption;
    const int target = p.record.targetMoves;
    // The board keeps its own date: solved after midnight, it still counts for its day.
    origin.solved = [date, target](int moves) {
        if (MadePuzzles::recordDay(date, moves, target))
            log("daily: %s solved in %d slides, target %d", gen::formatDate(date).c_str(), moves,
                target);
    };
    // The call can also come while this screen is not the one showing; then there is nothing to
    // leave.
    if (isActive()) exit();
    gameLayer->enterPuzzle(p.record, code.code, std::move(origin));
    return true;
}

void DailyLayer::turnMonth(int step) {
    // Works with months from 0. January and -1 give m = -1, so the year drops by one and (-1 + 12)
    // % 12 = 11 is December; December and +1 give 12, so the year rises and m becomes 0. The year
    // moves by one at most, which suits the single steps used here.
    int m = shownMonth - 1 + step;
    int y = shownYear + (m < 0 ? -1 : m > 11 ? 1 : 0);
    m = (m + 12) % 12;
    if (y < gen::kFirstYear || y > gen::kLastYear) return;
    // Nothing lies ahead of today's month.
    if (y > today.year || (y == today.year && m + 1 > today.month)) return;
    // Stored only after both limits have passed, so a refused step leaves the shown month alone.
    // Only the calendar is redrawn, as the lines above it are about today.
    shownYear = y;
    shownMonth = m + 1;
    showCalendar();
}

// Any tag that is not listed falls to the default and does nothing.
void DailyLayer::dealBtnClick(Ref* sender, screen::TouchType type) {
    switch (screen::pressedTag(sender, type)) {
    case kBack:
        exit();
        if (homeLayer) homeLayer->enter();
        break;
    case kPlay:
        playDay(today);
        break;
    case kPrevMonth:
        turnMonth(-1);
        break;
    case kNextMonth:
        turnMonth(+1);
        break;
    case kEndless:
        exit();
        // Hands over this screen as the one the player came from.
        if (endlessLayer) endlessLayer->enterFrom(this);
        break;
    default:
        break;
    }
}

// Tab rings the buttons as on every screen and Enter presses the ringed one; Enter with none
// ringed plays the day, Left and Right turn the calendar's month, Esc goes home.
bool DailyLayer::onKey(const KeyPress& press) {
    // Once a button is ringed, every key goes to the focus code: Left and Right no longer turn the
    // month, Enter presses the ringed button and Esc presses the back button.
    if (isFocusShown() || press.code == KeyCode::Tab) return focusKey(press);
    switch (press.code) {
    case KeyCode::Enter:
    case KeyCode::Space:
        // Pressing the button, rather than calling playDay, takes the same path as a touch. With
        // no button to press, the key still counts as used.
        if (playButton && playButton->isVisible()) playButton->pressByKey();
        return true;
    case KeyCode::Left:
        turnMonth(-1);
        return true;
    case KeyCode::Right:
        turnMonth(+1);
        return true;
    case KeyCode::Escape:
        exit();
        if (homeLayer) homeLayer->enter();
        return true;
    default:
        return focusKey(press);
    }
}
