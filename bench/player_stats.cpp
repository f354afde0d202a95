// What the statistics cost: reading the tally from the saved progress when the statistics
// screen opens (two values for each of the 350 levels, on the desktop store), beside the
// baseline measured in the same run: the level select's refresh of one world (a star count
// and an unlock for each of its 90 items), which every entry to it does; and one more slide
// counted (the store's read and write of one count) beside one ruby balance written.
#include "engine/assets/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/services/PlayerStats.h"
#include "game/services/XRDataUser.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A player some way in: the first 60 levels of every world finished.
void profileStore() {
    static bool made = false;
    if (made) return;
    made = true;
    const fs::path dir =
        fs::temp_directory_path() / ("tw_bench_stats_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    tw::UserDefault::destroyInstance();
    tw::FileUtils::getInstance()->setWritablePath(dir.string() + "/");
    tw::UserDefault::Batch oneTransaction;
    for (GameStage w = 0; w < 4; ++w)
        for (int n = 1; n <= 60; ++n) {
            XRDataUser::setStarNum(w, n, 1 + n % 3);
            XRDataUser::setBestMoves(w, n, 8 + n % 5);
        }
}

void BM_StatisticsTally(benchmark::State& state) {
    profileStore();
    const std::vector<int> targets(350, 10);
    for (auto _ : state)
        benchmark::DoNotOptimize(playerstats::read(targets));
}
BENCHMARK(BM_StatisticsTally)->Unit(benchmark::kMicrosecond);

void BM_Baseline_LevelSelectRefreshOneWorld(benchmark::State& state) {
    profileStore();
    for (auto _ : state) {
        int seen = 0;
        for (int n = 1; n <= 90; ++n)
            seen += XRDataUser::getStarNum(1, n) + XRDataUser::isLevelUnlock(1, n);
        benchmark::DoNotOptimize(seen);
    }
}
BENCHMARK(BM_Baseline_LevelSelectRefreshOneWorld)->Unit(benchmark::kMicrosecond);

void BM_SlideCounted(benchmark::State& state) {
    profileStore();
    for (auto _ : state)
        playerstats::countSlide();
}
BENCHMARK(BM_SlideCounted)->Unit(benchmark::kMicrosecond);

void BM_Baseline_RubyBalanceWritten(benchmark::State& state) {
    profileStore();
    int rubies = 20;
    for (auto _ : state)
        XRDataUser::setRubiesNum(++rubies);
}
BENCHMARK(BM_Baseline_RubyBalanceWritten)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
