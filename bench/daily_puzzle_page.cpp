// The generator of the day's and endless puzzles compiled for a web page, so bench/web_daily.mjs
// can time it in Chromium under the CPU throttle a slow phone is measured at. The page calls
// tw_bench_puzzle and times it itself (performance.now()); only the board's making is inside.
#include "game/core/generate/Daily.h"
#include "game/core/generate/Puzzle.h"

#include <emscripten/emscripten.h>

using namespace tw::core;

// The puzzle at `rung` for the date `day` days after 2027-01-04 (as
// bench_daily_puzzle makes them): its proven slides, or -1 when none was made.
extern "C" EMSCRIPTEN_KEEPALIVE int tw_bench_puzzle(int day, int rung) {
    const int64_t first = gen::dayNumber({2027, 1, 4});
    const gen::Puzzle p = gen::makePuzzle(gen::dailySeed(gen::dateOfDay(first + day)), rung);
    return p.ok ? p.optimum : -1;
}

// The day's own puzzle (its weekday's rung), what the daily screen makes.
extern "C" EMSCRIPTEN_KEEPALIVE int tw_bench_daily(int day) {
    const int64_t first = gen::dayNumber({2027, 1, 4});
    const gen::Puzzle p = gen::dailyPuzzle(gen::dateOfDay(first + day));
    return p.ok ? p.optimum : -1;
}

int main() {
    return 0;
}
