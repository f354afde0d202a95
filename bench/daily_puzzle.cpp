// Making one puzzle on the device (game/core/generate/Puzzle.h): for every rung of difficulty,
// the puzzles of `count` days are made and timed. Beside each, in the same run, the baseline:
// the solver's proof (share::certify, what opening a shared code costs) of the shipped levels
// whose optimum lies in the rung's band. Built natively and, by the browser build, as
// WebAssembly for node (goals: 150 ms natively, 250 ms under node for the slowest day):
//   build/default/bench/bench_daily_puzzle [days (28)]
//   node build/web/bench/bench_daily_puzzle.js [days (28)]
// With --codes N FROM it prints the day's puzzle of N dates from FROM instead, one line each
// (date, share code, proven slides, the solver's solution): the list the browser build is compared
// with, byte for byte (tests/core/data/daily_codes.txt, made by this program natively).
#include "game/core/LevelReader.h"
#include "game/core/generate/Daily.h"
#include "game/core/generate/Puzzle.h"
#include "game/core/share/Certify.h"

#include "Timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace tw::core;
using bench::Clock;
using bench::msSince;

struct Figures {
    std::vector<double> ms;
    void print(const char* what) {
        if (ms.empty()) {
            std::printf("  %-30s none\n", what);
            return;
        }
        std::sort(ms.begin(), ms.end());
        auto at = [&](double q) { return bench::quantileOfSorted(ms, q); };
        std::printf("  %-30s %4zu: median %7.2f ms, p95 %7.2f ms, max %7.2f ms\n", what, ms.size(),
                    at(0.5), at(0.95), ms.back());
    }
};

} // namespace

int printCodes(int count, const char* from) {
    gen::CivilDate date;
    std::string why;
    if (count < 1 || !gen::parseDate(from, date, &why)) {
        std::printf("--codes N FROM: %s\n", why.c_str());
        return 2;
    }
    const int64_t first = gen::dayNumber(date);
    for (int k = 0; k < count; ++k) {
        const gen::CivilDate d = gen::dateOfDay(first + k);
        std::printf("%s\n", gen::describeDay(d, gen::dailyPuzzle(d)).c_str());
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--codes")
        return printCodes(std::atoi(argv[2]), argv[3]);
    const int days = argc > 1 ? std::max(1, std::atoi(argv[1])) : 28;
    const auto read = readLevelFile(TW_ASSETS_DIR "/lv.json");
    if (read.fault != LevelFileFault::None) {
        std::printf("cannot read the levels: %s\n", describeFault(read).c_str());
        return 1;
    }
    const int64_t first = gen::dayNumber({2027, 1, 4});
    Figures all;
    for (int rung = 0; rung < gen::kRungCount; ++rung) {
        const gen::RungTargets& t = gen::rungTargets(rung);
        Figures made, proofs;
        int below = 0, above = 0, attempts = 0;
        std::vector<uint32_t> greedy;
        for (int k = 0; k < days; ++k) {
            const auto t0 = Clock::now();
            const gen::Puzzle p = gen::makePuzzle(gen::dailySeed(gen::dateOfDay(first + k)), rung);
            made.ms.push_back(msSince(t0));
            if (!p.ok) {
                std::printf("rung %d day %d: no puzzle\n", rung, k);
                return 1;
            }
            const uint32_t effort = p.efforts[gen::PlayerGreedy];
            below += effort < t.greedyLo;
            above += effort > t.greedyHi;
            attempts += p.attempts;
            greedy.push_back(effort);
        }
        all.ms.insert(all.ms.end(), made.ms.begin(), made.ms.end());
        for (const auto& level : read.levels) {
            const int optimum = level.record.targetMoves;
            if (optimum < t.optimumLo || optimum > t.optimumHi) continue;
            const auto t0 = Clock::now();
            const auto proof = share::certify(level.record.board);
            proofs.ms.push_back(msSince(t0));
            if (!proof.ok() || proof.record.targetMoves != optimum) {
                std::printf("a shipped level of %d slides is proved at %d\n", optimum,
                            proof.record.targetMoves);
                return 1;
            }
        }
        std::sort(greedy.begin(), greedy.end());
        std::printf("rung %d (%d-%d slides, greedy %u-%u): greedy median %u, %d below and %d "
                    "above the band, %.1f boards built per puzzle\n",
                    rung, t.optimumLo, t.optimumHi, t.greedyLo, t.greedyHi,
                    greedy[greedy.size() / 2], below, above, double(attempts) / days);
        made.print("one puzzle made");
        proofs.print("baseline: a level's proof");
    }
    all.print("every rung");
    return 0;
}
