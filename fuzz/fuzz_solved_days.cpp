// libFuzzer target: the saved record of the days the player solved, on any bytes, as the save
// store hands its text back. Whatever reads is a record of valid days within the cap, each
// solved in at least its target; its text reads back the same record; a dropped entry has
// its reason; the streaks never exceed the days kept.

#include "game/core/daily/SolvedDays.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
void check(bool ok) {
    if (!ok) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tw::core;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const daily::SolvedDaysRead read = daily::readSolvedDays(text);
    check((read.dropped == 0) == read.message.empty());
    const daily::SolvedDays& s = read.solved;
    check(s.days.size() <= daily::kMaxSolvedDays);
    for (const auto& [day, r] : s.days) {
        check(gen::validDate(gen::dateOfDay(day)));
        check(r.target >= 1 && r.moves >= r.target);
    }
    const std::string again = daily::writeSolvedDays(s);
    const daily::SolvedDaysRead back = daily::readSolvedDays(again);
    check(back.dropped == 0 && back.solved.days.size() == s.days.size());
    check(daily::writeSolvedDays(back.solved) == again);
    const int longest = s.longestStreak();
    check(longest >= 0 && size_t(longest) <= s.days.size());
    if (!s.days.empty()) {
        const gen::CivilDate last = gen::dateOfDay(s.days.rbegin()->first);
        check(s.streak(last) >= 1 && s.streak(last) <= longest);
    }
    return 0;
}
