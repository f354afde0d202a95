/*
 * Keeps the best result of each solved day, counts runs of consecutive days and converts the
 * record to and from comma-separated text. The map is ordered by day number and much rests on
 * that: its first entry is the oldest and goes first beyond the cap, runs show up as neighbouring
 * keys, and the text comes out oldest first.
 */
#include "game/core/daily/SolvedDays.h"

#include <algorithm>
#include <cstdio>

namespace tw::core::daily {

namespace {

constexpr int kMaxSlides = 9999; // a count of slides beyond this is no result of a real play

// A whole number of 1 to 4 digits between 1 and kMaxSlides; false otherwise.
bool readCount(std::string_view text, int& out) {
    if (text.empty() || text.size() > 4) return false;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > kMaxSlides) return false;
    out = n;
    return true;
}

// "YYYY-MM-DD:M/T"; the reason in `why` when it does not read.
bool readEntry(std::string_view entry, int64_t& day, DayResult& r, std::string& why) {
    const size_t colon = entry.find(':');
    const size_t slash = entry.find('/');
    // The order matters as well as the presence: the length of the moves field is slash - colon -
    // 1, which would wrap around if the slash came first.
    if (colon == std::string_view::npos || slash == std::string_view::npos || slash < colon) {
        why = "an entry is not DATE:MOVES/TARGET";
        return false;
    }
    CivilDate date;
    if (!gen::parseDate(entry.substr(0, colon), date, &why)) return false;
    if (!readCount(entry.substr(colon + 1, slash - colon - 1), r.moves) ||
        !readCount(entry.substr(slash + 1), r.target)) {
        why = "an entry's moves or target is not a count of slides";
        return false;
    }
    if (r.moves < r.target) {
        why = "an entry took fewer slides than its board's optimum";
        return false;
    }
    day = gen::dayNumber(date);
    return true;
}

} // namespace

bool SolvedDays::record(const CivilDate& date, int moves, int target) {
    // The same limits as readEntry applies, so a recorded result also passes when it is read back.
    // Since target is at least 1, moves is too.
    if (!gen::validDate(date) || target < 1 || moves < target || moves > kMaxSlides) return false;
    const int64_t day = gen::dayNumber(date);
    auto it = days.find(day);
    // An equal result changes nothing. A better one replaces the target along with the moves.
    if (it != days.end() && it->second.moves <= moves) return false;
    days[day] = DayResult{moves, target};
    while (days.size() > kMaxSolvedDays)
        days.erase(days.begin());
    return true;
}

// The pointer leads into the map, so it must not be used after that day has been erased.
const DayResult* SolvedDays::find(const CivilDate& date) const {
    auto it = days.find(gen::dayNumber(date));
    return it == days.end() ? nullptr : &it->second;
}

int SolvedDays::streak(const CivilDate& today) const {
    int64_t day = gen::dayNumber(today);
    // With days 10 and 11 solved and today being 12, counting starts at 11 and gives 2. If 11 were
    // missing as well, the result would be 0.
    if (!days.count(day)) --day; // today is still open
    int n = 0;
    while (days.count(day - n))
        ++n;
    return n;
}

int SolvedDays::longestStreak() const {
    int best = 0, run = 0;
    int64_t last = 0;
    for (const auto& [day, result] : days) {
        // run > 0 tells that `last` holds a real day. Days 5, 6 and 8 give runs of 1, 2 and 1, so
        // the best is 2.
        run = run > 0 && day == last + 1 ? run + 1 : 1;
        best = std::max(best, run);
        last = day;
    }
    return best;
}

SolvedDaysRead readSolvedDays(std::string_view text) {
    SolvedDaysRead out;
    size_t at = 0;
    // Empty text yields no entries and a comma at the very end adds none, but an empty entry
    // between two commas counts as dropped.
    while (at < text.size()) {
        size_t end = text.find(',', at);
        if (end == std::string_view::npos) end = text.size();
        // An entry is at most "YYYY-MM-DD:MMMM/TTTT"; a longer one is not read at all.
        const std::string_view entry = text.substr(at, end - at);
        int64_t day = 0;
        DayResult r;
        std::string why;
        const bool ok = entry.size() <= 20 && readEntry(entry, day, r, why);
        // `day` is set only when the entry was read, so ok is tested first. Of two entries for one
        // day the earlier in the text stays, even if the later is better.
        if (!ok || out.solved.days.count(day)) {
            if (ok) why = "a day is listed twice";
            if (entry.size() > 20) why = "an entry is too long";
            if (out.message.empty()) out.message = why;
            ++out.dropped;
        } else {
            out.solved.days[day] = r;
        }
        at = end + 1;
    }
    // As when a day is recorded: the oldest go beyond the cap.
    while (out.solved.days.size() > kMaxSolvedDays) {
        out.solved.days.erase(out.solved.days.begin());
        if (out.message.empty()) out.message = "more days than are kept";
        ++out.dropped;
    }
    return out;
}

std::string writeSolvedDays(const SolvedDays& solved) {
    std::string out;
    for (const auto& [day, r] : solved.days) {
        char entry[40];
        std::snprintf(entry, sizeof entry, "%s%s:%d/%d", out.empty() ? "" : ",",
                      gen::formatDate(gen::dateOfDay(day)).c_str(), r.moves, r.target);
        out += entry;
    }
    return out;
}

} // namespace tw::core::daily
