#include "game/services/PlayerStats.h"

#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"
#include "game/core/Progress.h"
#include "game/services/XRDataUser.h"

#include <algorithm>
#include <climits>
#include <set>
#include <string>

namespace playerstats {
namespace {

const char* const kSlidesKey = "tw_stats_slides";
const char* const kHintsKey = "tw_stats_hints_bought";

// A count only ever grows from 0; a damaged or hand-edited save may hold anything, which is
// read as the nearest count the game could have made, said once per key.
int readCount(const char* key) {
    const long long saved = tw::UserDefault::getInstance()->getInteger64ForKey(key, 0);
    const int kept = int(std::clamp<long long>(saved, 0, INT_MAX));
    static std::set<std::string> reported;
    if (kept != saved && reported.insert(key).second)
        tw::log("stats: saved %s = %lld is not a count, using %d", key, saved, kept);
    return kept;
}

void raise(const char* key) {
    const int now = readCount(key);
    if (now < INT_MAX) tw::UserDefault::getInstance()->setIntegerForKey(key, now + 1);
}

void add(WorldTally& into, const WorldTally& w) {
    into.levels += w.levels;
    into.done += w.done;
    into.stars += w.stars;
    into.withinTarget += w.withinTarget;
}

} // namespace

Tally read(const std::vector<int>& targets) {
    Tally t;
    for (GameStage world = 0; world < tw::core::kWorldCount; ++world) {
        WorldTally& w = t.worlds[size_t(world)];
        w.levels = tw::core::levelsInWorld(world);
        for (int n = 1; n <= w.levels; ++n) {
            const int best = XRDataUser::getBestMoves(world, n);
            const int stars = std::clamp(XRDataUser::getStarNum(world, n), 0, 3);
            // Every finish saves a best; stars alone mark a finish saved before bests were.
            if (best <= 0 && stars == 0) continue;
            w.done += 1;
            w.stars += stars;
            const size_t index = size_t(tw::core::fileIndex({world, n}));
            const int target = index < targets.size() ? targets[index] : 0;
            if (best > 0 && target > 0 && best <= target) w.withinTarget += 1;
        }
        add(t.total, w);
    }
    t.slides = slidesMade();
    t.hintsBought = hintsBought();
    return t;
}

int slidesMade() {
    return readCount(kSlidesKey);
}

int hintsBought() {
    return readCount(kHintsKey);
}

void countSlide() {
    raise(kSlidesKey);
}

void countHintBought() {
    raise(kHintsKey);
}

PlayScore scorePlay(int moves, int target, int bestBefore) {
    PlayScore s;
    s.moves = moves;
    s.target = std::max(target, 0);
    const bool beats = tw::core::beatsBest(bestBefore, moves);
    s.best = beats ? moves : bestBefore;
    s.newBest = bestBefore > 0 && beats;
    s.withinTarget = s.target > 0 && moves <= s.target;
    return s;
}

} // namespace playerstats
