// CPU time and draw calls per frame of a board while the ball rolls, beside the same board
// standing idle, both drawn headless with the game's real sprite sheets.
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/board/TileMatrix.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace tw;

namespace {

// A snake over the whole grid: start (0, 0), twelve track tiles, the goal one cell short of
// home at (0, 3). Sliding the goal right closes the track: a run of 2.8 s.
std::vector<dataConfig> snakeLevel() {
    const dataConfig rows[4][4] = {
        {{2, 0, true, true}, {4, 0, false, true}, {4, 0, false, true}, {5, 1, false, true}},
        {{5, 0, false, true}, {4, 0, false, true}, {4, 0, false, true}, {5, 2, false, true}},
        {{5, 3, false, true}, {4, 0, false, true}, {4, 0, false, true}, {5, 1, false, true}},
        {{3, 0, false, true}, {0, 0, false, false}, {4, 0, false, true}, {5, 2, false, true}},
    };
    std::vector<dataConfig> cells(16);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            cells[size_t(i * 4 + j)] = rows[j][i];
    return cells;
}

struct Rig {
    Rig() : host(std::make_unique<HeadlessHost>(720, 1280)) {
        setLogSink([](const std::string&) {});
        FileUtils* files = FileUtils::getInstance();
        files->setDefaultResourceRootPath(std::string(TW_ASSETS_DIR) + "/");
        for (const char* folder : {"ui", "res", "tile", "guide"})
            files->addSearchPath(folder, true);
        for (const char* sheet : {"all_image.plist", "backdrop.plist", "TilePlist.plist",
                                  "GuidePlist.plist", "all_image_2.plist"})
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        host->step();
    }
    ~Rig() {
        Director::getInstance()->reset();
        AutoreleasePool::getInstance()->clear();
        host.reset();
        setLogSink(nullptr);
    }
    // A fresh board in the middle of the window; with `roll`, the closing slide is made.
    TileMatrix* board(bool roll) {
        if (current) current->removeFromParent();
        current = TileMatrix::create(nullptr, snakeLevel(), {});
        current->setPosition(Vec2(96, 904));
        scene->addChild(current);
        if (roll) {
            const Vec2 goal = current->convertToWorldSpace(current->getPosByIndex(0, 3));
            current->onTouchBegin(goal);
            current->onTouchMove(goal + Vec2(41, 0));
            current->onTouchEnd(goal + Vec2(41, 0));
        }
        return current;
    }
    std::unique_ptr<HeadlessHost> host;
    Scene* scene = nullptr;
    TileMatrix* current = nullptr;
};

enum class Mode { Empty, Idle, Rolling };

void runFrames(benchmark::State& state, Mode mode) {
    Rig rig;
    const bool roll = mode == Mode::Rolling;
    TileMatrix* board = mode == Mode::Empty ? nullptr : rig.board(roll);
    if (roll && !board->isTrackComplete()) {
        state.SkipWithError("the closing slide did not complete the track");
        return;
    }
    constexpr int kRunFrames = 160; // the ball is still rolling at this frame
    int frame = 0;
    long drawCalls = 0;
    for (auto _ : state) {
        if (++frame > kRunFrames && board) {
            state.PauseTiming();
            board = rig.board(roll);
            frame = 1;
            state.ResumeTiming();
        }
        rig.host->step();
        drawCalls += rig.host->lastFrameDrawCalls();
    }
    state.counters["draw_calls_per_frame"] =
        benchmark::Counter(double(drawCalls) / double(state.iterations()));
}

// The frame of an empty scene: what the headless surface costs before any board is drawn.
void BM_EmptySceneFrame(benchmark::State& state) {
    runFrames(state, Mode::Empty);
}
void BM_IdleBoardFrame(benchmark::State& state) {
    runFrames(state, Mode::Idle);
}
void BM_BallRunFrame(benchmark::State& state) {
    runFrames(state, Mode::Rolling);
}

} // namespace

BENCHMARK(BM_EmptySceneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleBoardFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BallRunFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
