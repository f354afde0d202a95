#include "game/services/MadePuzzles.h"

#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"
#include "game/core/generate/Rng.h"

#include <climits>
#include <set>
#include <string>

namespace MadePuzzles {

namespace {
const char* const kSolvedDaysKey = "dailySolved";
const char* const kEndlessCountKey = "endlessCount";
const char* const kEndlessSolvedKey = "endlessSolved";
constexpr uint64_t kEndlessSalt = 0x656e646c657373ull;

// A count from the store: a negative one or one that is no number (a damaged value) counts
// as none, said once per key.
int readCount(const char* key) {
    tw::UserDefault* store = tw::UserDefault::getInstance();
    const int n = store->getIntegerForKey(key, -1);
    if (n >= 0) return n;
    static std::set<std::string> reported;
    if (!store->getStringForKey(key).empty() && reported.insert(key).second)
        tw::log("daily: saved %s is not a count; read as 0", key);
    return 0;
}
} // namespace

tw::core::daily::SolvedDays solvedDays() {
    const std::string text = tw::UserDefault::getInstance()->getStringForKey(kSolvedDaysKey);
    tw::core::daily::SolvedDaysRead read = tw::core::daily::readSolvedDays(text);
    if (read.dropped > 0)
        tw::log("daily: %d saved day(s) damaged, dropped: %s", read.dropped, read.message.c_str());
    return std::move(read.solved);
}

bool recordDay(const tw::core::gen::CivilDate& date, int moves, int target) {
    tw::core::daily::SolvedDays days = solvedDays();
    if (!days.record(date, moves, target)) return false;
    tw::UserDefault::getInstance()->setStringForKey(kSolvedDaysKey,
                                                    tw::core::daily::writeSolvedDays(days));
    return true;
}

uint64_t nextEndlessSeed(tw::core::gen::Difficulty d) {
    const int begun = readCount(kEndlessCountKey);
    tw::UserDefault::getInstance()->setIntegerForKey(kEndlessCountKey,
                                                     begun == INT_MAX ? 0 : begun + 1);
    return tw::core::gen::mixSeed(kEndlessSalt, static_cast<uint64_t>(begun),
                                  static_cast<uint64_t>(d));
}

int endlessBegun() {
    return readCount(kEndlessCountKey);
}

int endlessSolved() {
    return readCount(kEndlessSolvedKey);
}

void countEndlessSolved() {
    const int solved = endlessSolved();
    tw::UserDefault::getInstance()->setIntegerForKey(kEndlessSolvedKey,
                                                     solved == INT_MAX ? solved : solved + 1);
}

} // namespace MadePuzzles
