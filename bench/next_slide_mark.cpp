// What the hint's mark costs the frame of a slide. A player is played on the shipped levels:
// from each level's own board a walk of seeded choices (follow the mark, some other slide, or
// undo back), and between two slides the idle frames search the boards one slide away, one
// search per frame, as the game does (NextSlideMemo). Printed: the search in the slide's
// frame with the boards searched ahead (what the game does), beside the same boards searched
// only when reached (the baseline: no memo), and the longest idle frame's one search. Built
// natively and, by the browser build, as WebAssembly for node:
//   build/default/bench/bench_next_slide_mark [level stride (5)] [slides per walk (12)]
//   node build/web/bench/bench_next_slide_mark.js [level stride] [slides per walk]
#include "game/core/LevelReader.h"
#include "game/core/Slide.h"
#include "game/core/search/NextSlide.h"
#include "game/core/search/NextSlideMemo.h"

#include "Timing.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace tw::core;
using bench::Clock;
using bench::msSince;

struct Figures {
    std::vector<double> ms;
    void print(const char* what) {
        std::sort(ms.begin(), ms.end());
        auto at = [&](double q) { return bench::quantileOfSorted(ms, q); };
        const size_t over16 =
            size_t(std::count_if(ms.begin(), ms.end(), [](double m) { return m > 16.7; }));
        std::printf("%-44s %6zu: median %7.3f ms, p95 %7.3f ms, max %8.3f ms, %zu over 16.7 ms\n",
                    what, ms.size(), at(0.5), at(0.95), ms.back(), over16);
    }
};

struct Walker {
    uint64_t seed;
    unsigned next(unsigned n) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return unsigned((seed >> 33) % n);
    }
};

std::vector<Slide> legalSlides(const Board& board) {
    std::vector<Slide> out;
    for (int cell = 0; cell < kCellCount; ++cell)
        for (EnumDirection d : kDirections)
            if (canSlide(board, cell, d)) out.push_back({cell, d});
    return out;
}

} // namespace

int main(int argc, char** argv) {
    const long stride = argc > 1 ? std::max(1L, std::atol(argv[1])) : 5;
    const int walk = argc > 2 ? std::max(1, std::atoi(argv[2])) : 12;
    const auto read = readLevelFile(TW_ASSETS_DIR "/lv.json");
    if (read.fault != LevelFileFault::None) {
        std::printf("cannot read the levels: %s\n", describeFault(read).c_str());
        return 1;
    }
    Figures withMemo, without, idle;
    size_t waiting = 0, slides = 0;
    for (size_t k = 0; k < read.levels.size(); k += size_t(stride)) {
        NextSlideMemo memo;
        Walker w{k + 1};
        std::vector<Board> behind;
        Board board = read.levels[k].record.board;
        memo.answer(board); // the purchase's own search, on the press
        for (int n = 0; n < walk; ++n) {
            // The player looks: the idle frames search ahead, one search each.
            for (;;) {
                const auto t0 = Clock::now();
                if (!memo.searchAhead(board)) break;
                idle.ms.push_back(msSince(t0));
            }
            // Then follows the mark, makes another slide or undoes one.
            const NextSlide here = memo.answer(board);
            const unsigned choice = w.next(20);
            Board next = board;
            if (choice < 3 && !behind.empty()) {
                next = behind.back();
                behind.pop_back();
            } else {
                const std::vector<Slide> legal = legalSlides(board);
                if (legal.empty()) break;
                const Slide s = choice < 12 && here.outcome == SearchOutcome::Found
                                    ? here.slide
                                    : legal[w.next(unsigned(legal.size()))];
                next = *slide(board, s.cell, s.dir);
                behind.push_back(board);
            }
            ++slides;
            waiting += memo.remembers(next) ? 1 : 0;
            auto t0 = Clock::now();
            const NextSlide got = memo.answer(next);
            withMemo.ms.push_back(msSince(t0));
            t0 = Clock::now();
            const NextSlide fresh = bestNextSlide(next);
            without.ms.push_back(msSince(t0));
            if (got.outcome != fresh.outcome || got.remaining != fresh.remaining ||
                (got.outcome == SearchOutcome::Found && got.slide != fresh.slide)) {
                std::printf("level %zu: the remembered answer differs from a fresh search\n",
                            k + 1);
                return 1;
            }
            board = next;
            if (got.outcome == SearchOutcome::Joined) break;
        }
    }
    std::printf(
        "levels 1, %ld, %ld, ..: %zu slides, undos and redos made, %zu (%.1f%%) found their "
        "answer searched ahead\n",
        1 + stride, 1 + 2 * stride, slides, waiting,
        slides ? 100.0 * double(waiting) / double(slides) : 0.0);
    withMemo.print("mark in the slide's frame (searched ahead)");
    without.print("baseline: searched in the slide's frame");
    idle.print("one idle frame's search ahead");
    return 0;
}
