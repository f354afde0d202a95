// The daily screen's calendar: the shown month in seven columns under the weekdays (Monday
// first), one cell per day with its number. A solved day carries a star and its slides
// against its target ("9/9"); today is ringed; days to come are dimmed.
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/screens/DailyLayer.h"
#include "game/screens/FocusRing.h"

#include <cstdio>
#include <string>

using namespace tw;
using namespace tw::core;

namespace {
// The steps are distances between cell centres; the ring for today is sized from them, so it
// follows when they change.
constexpr float kCellStep = 88.0f;  // between columns
constexpr float kRowStep = 70.0f;   // between weeks
constexpr float kFirstX = 96.0f;    // Monday's column
constexpr float kTopRowY = 0.0f;    // the first week, in the calendar node
constexpr float kResultDy = -22.0f; // the slides under the day's number
constexpr float kStarScale = 0.34f;
const Vec2 kStarAt{27.0f, 18.0f}; // in the cell's top right corner, clear of the number
const char* const kFont = "fonts/LeagueSpartan-Bold.otf";
const char* const kSmallFont = "fonts/Quicksand-Bold.ttf";
const Color4B kDay{255, 246, 226, 255};
const Color4B kFuture{255, 255, 255, 90};
const Color4B kResult{255, 212, 96, 255};
const Color3B kTodayRing{255, 214, 90};
const char* const kMonths[12] = {"January",   "February", "March",    "April",
                                 "May",       "June",     "July",     "August",
                                 "September", "October",  "November", "December"};

// Returns null when the text could not be made; callers test for that before placing it.
ui::Text* label(const std::string& s, const char* font, float size, const Color4B& colour) {
    ui::Text* t = ui::Text::create(s, font, size);
    if (t) t->setTextColor(colour);
    return t;
}
} // namespace

// Draws from shownYear, shownMonth, today and solved, which must be set beforehand: refresh
// reloads the solved days first, while turnMonth changes only the month. The title and the next
// button are updated even when there is no calendar node.
void DailyLayer::showCalendar() {
    char title[32];
    // shownMonth counts from 1 and must stay within 1 to 12, as it picks the name from the table.
    std::snprintf(title, sizeof title, "%s %d", kMonths[shownMonth - 1], shownYear);
    if (auto* t = dynamic_cast<ui::Text*>(monthLabel)) t->setString(title);
    // Shown only while the month lies before today's. The year is compared first: December 2026
    // seen from January 2027 still has a next month.
    screen::setVisible(nextMonthButton, shownYear < today.year ||
                                            (shownYear == today.year && shownMonth < today.month));
    if (!calendar) return;
    // The cells are built anew each time, so the old ones must go first or two months would
    // overlap.
    calendar->removeAllChildren();
    const gen::CivilDate first{shownYear, shownMonth, 1};
    if (!gen::validDate(first)) return;
    const int64_t firstDay = gen::dayNumber(first);
    // Empty slots before the 1st, counted from Monday as 0.
    const int lead = gen::weekday(first);
    const int64_t todayNumber = gen::validDate(today) ? gen::dayNumber(today) : -1;
    for (int d = 1; d <= 31; ++d) {
        const gen::CivilDate date{shownYear, shownMonth, d};
        // The first date that does not exist ends the month, so no table of month lengths is
        // needed.
        if (!gen::validDate(date)) break;
        const int slot = lead + d - 1;
        // In a month starting on a Wednesday, lead is 2: the 1st takes slot 2, at x 96 + 2 * 88 =
        // 272 in the top row, and the 6th takes slot 7, at x 96 one row down, y -70.
        const Vec2 at(kFirstX + kCellStep * float(slot % 7), kTopRowY - kRowStep * float(slot / 7));
        Node* cell = Node::create();
        if (!cell) continue;
        cell->setName("day" + std::to_string(d));
        cell->setPosition(at);
        calendar->addChild(cell);
        const int64_t number = firstDay + d - 1;
        const daily::DayResult* r = solved.find(date);
        // Null for a day not solved; otherwise it decides the star, the raised number and the
        // result line below.
        if (r) {
            if (Sprite* star = Sprite::createWithSpriteFrameName("res/3star_medium.png")) {
                star->setScale(kStarScale);
                star->setPosition(kStarAt);
                star->setName("star");
                cell->addChild(star);
            }
        }
        if (ui::Text* n =
                label(std::to_string(d), kFont, 30, number > todayNumber ? kFuture : kDay)) {
            n->setName("txt_day");
            // A solved day's number moves up 6 points to leave room for the result beneath it.
            n->setPosition(Vec2(0, r ? 6.0f : 0.0f));
            cell->addChild(n);
        }
        if (r) {
            char result[16];
            std::snprintf(result, sizeof result, "%d/%d", r->moves, r->target);
            if (ui::Text* m = label(result, kSmallFont, 18, kResult)) {
                m->setName("txt_result");
                m->setPosition(Vec2(0, kResultDy));
                cell->addChild(m);
            }
        }
        if (number == todayNumber)
            if (Sprite* ring = screen::makeRing(Size(kCellStep - 8, kRowStep - 6), 4.0f, 14.0f)) {
                // The ring measures 80 by 64, smaller than the 88 by 70 step, so it stays clear of
                // the neighbouring cells.
                ring->setColor(kTodayRing);
                ring->setName("today");
                cell->addChild(ring);
            }
    }
}
