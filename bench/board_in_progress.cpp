// What keeping the board in progress costs a slide: one write of the saved board to the
// desktop store (SQLite, one transaction) for plays of 12, 200 and 5 000 slides, beside the
// baselines measured in the same run: one ruby balance written (the store's smallest write)
// and one level's result saved (its four values in one transaction), and the reading of a
// kept board at home (the text read and checked against its level).
#include "engine/assets/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/core/LevelReader.h"
#include "game/core/SavedBoard.h"
#include "game/core/TrackRules.h"
#include "game/services/BoardInProgress.h"
#include "game/services/LevelCompletion.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace tw::core;

void freshStore(const char* name) {
    const fs::path dir =
        fs::temp_directory_path() / ("tw_bench_bip_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    tw::UserDefault::destroyInstance();
    tw::FileUtils::getInstance()->setWritablePath(dir.string() + "/");
}

const LevelRecord& level181() {
    static const LevelRecord r = readLevelFile(TW_ASSETS_DIR "/lv.json").levels.at(180).record;
    return r;
}

// A play of `n` slides on level 181: the tile of cell `a` back and forth between two cells,
// the kind of long play a player who wanders makes.
SavedBoard wanderingPlay(int n) {
    const Board& start = level181().board;
    SavedBoard b;
    b.levelId = 181;
    for (int cell = 0; cell < kCellCount && b.starCells.size() < 3; ++cell)
        if (start.cells[size_t(cell)].kind >= TileStraight) b.starCells.push_back(cell);
    Board board = start;
    while (int(b.slides.size()) < n) {
        bool moved = false;
        for (int cell = 0; cell < kCellCount && !moved; ++cell)
            for (int d = 0; d < 4 && !moved; ++d) {
                const auto next = slide(board, cell, EnumDirection(d));
                if (!next || walkSteps(*next, nullptr)) continue;
                b.slides.push_back({cell, EnumDirection(d)});
                board = *next;
                moved = true;
            }
        if (!moved) break;
    }
    b.moveCount = int(b.slides.size());
    b.applied = b.moveCount;
    return b;
}

void BM_SaveBoardPerSlide(benchmark::State& state) {
    const int n = int(state.range(0));
    state.SetLabel("a play of " + std::to_string(n) + " slides");
    freshStore(("save" + std::to_string(n)).c_str());
    const SavedBoard play = wanderingPlay(n);
    for (auto _ : state)
        BoardInProgress::save(play);
    tw::UserDefault::destroyInstance();
}
BENCHMARK(BM_SaveBoardPerSlide)->Arg(12)->Arg(200)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_BaselineRubies(benchmark::State& state) {
    state.SetLabel("baseline: one ruby balance written");
    freshStore("rubies");
    int k = 0;
    for (auto _ : state)
        tw::UserDefault::getInstance()->setIntegerForKey("user_data_rubies", ++k);
    tw::UserDefault::destroyInstance();
}
BENCHMARK(BM_BaselineRubies)->Unit(benchmark::kMicrosecond);

void BM_BaselineLevelResult(benchmark::State& state) {
    state.SetLabel("baseline: one level's result (four values)");
    freshStore("result");
    int moves = 100000;
    for (auto _ : state)
        saveLevelCompletion({{2, 1}, 3, --moves});
    tw::UserDefault::destroyInstance();
}
BENCHMARK(BM_BaselineLevelResult)->Unit(benchmark::kMicrosecond);

void BM_LoadAtHome(benchmark::State& state) {
    const int n = int(state.range(0));
    state.SetLabel("home reads and checks a kept play of " + std::to_string(n) + " slides");
    freshStore(("load" + std::to_string(n)).c_str());
    BoardInProgress::save(wanderingPlay(n));
    const Board& start = level181().board;
    for (auto _ : state)
        benchmark::DoNotOptimize(BoardInProgress::load([&](int) { return &start; }));
    tw::UserDefault::destroyInstance();
}
BENCHMARK(BM_LoadAtHome)->Arg(12)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
