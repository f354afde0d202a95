// The hint's solver (game/core/search/NextSlide.h) on the boards a player can reach: for each
// shipped level every board of its reachable set is found, and every `stride`-th of them in
// order of discovery (the level's own board always among them) is asked for its best next
// slide and the slides remaining. Beside it, in the same run and on the same boards, the same
// search from the board alone (no search back from the joined boards), a plain
// breadth-first search as one writes it with the standard library (packed boards, an
// unordered_set, stopping at the first joined board: the length only, no choice among ties),
// and on every tenth level's own board the search the game used before (whole boards keyed by
// their bytes). All must agree, or the program exits with 1. Built natively and, by the
// browser build, as WebAssembly for node, where the goal (30 ms at the 95th percentile) holds:
//   build/default/bench/bench_next_slide [stride (4001)]
//   node build/web/bench/bench_next_slide.js [stride (4001)]
#include "../tests/support/WholeBoardSearch.h"
#include "game/core/LevelReader.h"
#include "game/core/Slide.h"
#include "game/core/TrackRules.h"
#include "game/core/search/FlatSet.h"
#include "game/core/search/NextSlide.h"
#include "game/core/search/TrackBoard.h"

#include "Timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using namespace tw::core;
using bench::Clock;
using bench::msSince;

// Every board reachable from the level's own, in order of discovery.
std::vector<uint64_t> reachable(uint64_t start, uint64_t fixedBits) {
    std::vector<uint64_t> boards{start};
    packed::FlatMap64 seen(4096);
    bool fresh = false;
    seen.insert(start, 0, fresh);
    for (size_t k = 0; k < boards.size(); ++k)
        packed::forEachSlide(boards[k], fixedBits, [&](uint64_t next, packed::Slide) {
            seen.insert(next, 0, fresh);
            if (fresh) boards.push_back(next);
        });
    return boards;
}

int plainSearch(uint64_t start, const packed::TrackRules& rules) {
    if (rules.isComplete(start)) return 0;
    std::unordered_set<uint64_t> seen{start};
    std::vector<uint64_t> layer{start}, next;
    for (int depth = 1; !layer.empty(); ++depth) {
        next.clear();
        for (uint64_t s : layer) {
            bool joined = false;
            packed::forEachSlide(s, rules.fixedBits, [&](uint64_t n, packed::Slide) {
                if (joined || !seen.insert(n).second) return;
                joined = rules.isComplete(n);
                next.push_back(n);
            });
            if (joined) return depth;
        }
        layer.swap(next);
    }
    return -1;
}

struct Figures {
    std::vector<double> ms;
    void print(const char* what) {
        std::sort(ms.begin(), ms.end());
        auto at = [&](double q) { return bench::quantileOfSorted(ms, q); };
        double sum = 0;
        for (double m : ms)
            sum += m;
        std::printf(
            "%-34s %6zu boards: median %7.3f ms, p95 %8.3f ms, max %8.3f ms, total %.1f s\n", what,
            ms.size(), at(0.5), at(0.95), ms.back(), sum / 1000);
    }
};

} // namespace

int main(int argc, char** argv) {
    const long stride = argc > 1 ? std::max(1L, std::atol(argv[1])) : 4001;
    const auto read = readLevelFile(TW_ASSETS_DIR "/lv.json");
    if (read.fault != LevelFileFault::None) {
        std::printf("cannot read the levels: %s\n", describeFault(read).c_str());
        return 1;
    }
    Figures fast, alone, plain, old, oldFast;
    size_t all = 0, mostStored = 0, mostBytes = 0;
    for (size_t k = 0; k < read.levels.size(); ++k) {
        const Board& own = read.levels[k].record.board;
        const packed::TrackRules rules = packed::TrackRules::of(own);
        const std::vector<uint64_t> boards = reachable(packed::pack(own), rules.fixedBits);
        all += boards.size();
        for (size_t b = 0; b < boards.size(); b += size_t(stride)) {
            // The board itself keeps its level's codes; the others are unpacked from classes.
            const Board board = b == 0 ? own : packed::unpack(boards[b], rules.fixedBits);
            auto t0 = Clock::now();
            const NextSlide next = bestNextSlide(board);
            fast.ms.push_back(msSince(t0));
            mostStored = std::max(mostStored, next.boards);
            mostBytes = std::max(mostBytes, next.bytes);
            t0 = Clock::now();
            const NextSlide single = bestNextSlide(board, {.bothEnds = false});
            alone.ms.push_back(msSince(t0));
            if (single.outcome != next.outcome || single.slide != next.slide ||
                single.remaining != next.remaining) {
                std::printf("level %zu board %zu: the search from the board alone differs\n", k + 1,
                            b);
                return 1;
            }
            t0 = Clock::now();
            const int length = plainSearch(boards[b], rules);
            plain.ms.push_back(msSince(t0));
            const int remaining = next.outcome == SearchOutcome::Joined ? 0 : next.remaining;
            if (remaining != length) {
                std::printf("level %zu board %zu: %d slides, the plain search %d\n", k + 1, b,
                            remaining, length);
                return 1;
            }
        }
        if (k % 10 != 9) continue;
        oldFast.ms.push_back(fast.ms[fast.ms.size() - (boards.size() + stride - 1) / stride]);
        auto t0 = Clock::now();
        const auto before = twtest::wholeBoardSearch(own, kNoSlideBound);
        old.ms.push_back(msSince(t0));
        const NextSlide now = bestNextSlide(own);
        if (!before || now.slide != before->first || now.remaining != before->slides) {
            std::printf("level %zu: the search before chose another slide\n", k + 1);
            return 1;
        }
    }
    std::printf("%zu levels, %zu reachable boards, every %ld-th asked (each level's own board "
                "included); at most %zu boards stored by one search (cap %zu), %.1f MB held\n",
                read.levels.size(), all, stride, mostStored, kSearchBoardCap,
                double(mostBytes) / (1 << 20));
    fast.print("best next slide (core)");
    alone.print("same, from the board alone");
    plain.print("baseline: plain BFS, unordered_set");
    oldFast.print("best next slide, levels 10, 20..");
    old.print("baseline: string-keyed, same boards");
    return 0;
}
