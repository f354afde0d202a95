// The editor's verdict (share::assess, run after every edit) on every shipped level's board
// and on boards an editor makes that no level is: a far board the search gives up on at its
// cap and a wide unsolvable one. Beside it, in the same run on the same boards, the share
// code's certification alone (share::certify), which is what opening a code costs; the
// verdict adds the code and the difficulty to it. Prints the median, 95th percentile and
// worst time of each.
//   build/default/bench/bench_editor_verdict
#include "game/core/LevelReader.h"
#include "game/core/share/BoardEdit.h"
#include "game/core/share/Certify.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace tw::core;
using namespace tw::core::share;
using Clock = std::chrono::steady_clock;

struct Times {
    std::vector<double> ms;
    void add(Clock::time_point start) {
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    double at(double q) {
        std::sort(ms.begin(), ms.end());
        return ms.empty() ? 0 : ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))];
    }
};

void report(const char* what, Times verdict, Times certified) {
    std::printf("%-28s verdict  median %7.2f ms  p95 %7.2f ms  max %7.2f ms\n", what,
                verdict.at(0.5), verdict.at(0.95), verdict.at(1.0));
    std::printf("%-28s certify  median %7.2f ms  p95 %7.2f ms  max %7.2f ms  (baseline)\n", "",
                certified.at(0.5), certified.at(0.95), certified.at(1.0));
}

void measure(const char* what, const std::vector<Board>& boards) {
    Times verdict, certified;
    for (const Board& b : boards) {
        auto t0 = Clock::now();
        const Assessment a = assess(b);
        verdict.add(t0);
        t0 = Clock::now();
        const Certified c = certify(b);
        certified.add(t0);
        if (a.solvable() != c.ok()) {
            std::printf("verdict and certification disagree\n");
            std::exit(1);
        }
    }
    report(what, verdict, certified);
}

// Built as a player would: a start, a goal facing off the board, `empties` empty cells and
// three straights.
Board edited(int empties) {
    BoardEdit e;
    e.cycle(0);
    e.cycle(15);
    e.cycle(15);
    for (int k = 0; k < empties; ++k)
        for (int t = 0; t < 5; ++t)
            e.cycle(1 + k);
    for (int c = 12; c <= 14; ++c)
        for (int t = 0; t < 3; ++t)
            e.cycle(c);
    return e.board();
}

} // namespace

int main() {
    const auto read = readLevelFile(TW_ASSETS_DIR "/lv.json", {});
    std::vector<Board> levels;
    for (const LevelSlot& slot : read.levels)
        levels.push_back(slot.record.board);
    measure("350 shipped boards", levels);
    measure("unsolvable, one empty", {edited(1), edited(1), edited(1)});
    measure("beyond the cap, 4-8 empty", {edited(4), edited(6), edited(8)});
    return 0;
}
