// The save store while another program holds its lock, beside the same work with no lock, in
// the same run: one write from a frame (another connection holds the WAL write lock), and
// opening the store (another connection holds an exclusive lock in rollback-journal mode, so
// it can only be read as the file stands). A locked write must cost a frame a few
// milliseconds at most; the value is kept and saved later.
#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A store folder with a few hundred values, like a player's after a while.
std::string freshStore(const char* name) {
    const fs::path dir =
        fs::temp_directory_path() / ("tw_bench_store_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    tw::UserDefault::destroyInstance();
    tw::FileUtils::getInstance()->setWritablePath(dir.string() + "/");
    {
        tw::UserDefault::Batch all;
        for (int k = 0; k < 300; ++k)
            tw::UserDefault::getInstance()->setIntegerForKey(
                ("user_data_level_stars_0_" + std::to_string(k)).c_str(), k % 4);
    }
    tw::UserDefault::destroyInstance();
    return tw::UserDefault::getStorePath();
}

// Another program's connection, holding `lock` ("" for none) for as long as it lives.
class OtherProgram {
  public:
    OtherProgram(const std::string& path, const char* lock, bool rollbackJournal) {
        sqlite3_open(path.c_str(), &_db);
        if (rollbackJournal)
            sqlite3_exec(_db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        if (*lock) sqlite3_exec(_db, lock, nullptr, nullptr, nullptr);
    }
    ~OtherProgram() {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(_db);
    }

  private:
    sqlite3* _db = nullptr;
};

void BM_WriteFromAFrame(benchmark::State& state) {
    const bool locked = state.range(0) != 0;
    state.SetLabel(locked ? "write lock held elsewhere" : "baseline: no lock");
    const std::string path = freshStore(locked ? "write_locked" : "write");
    tw::setLogSink([](const std::string&) {});
    tw::UserDefault* store = tw::UserDefault::getInstance();
    {
        OtherProgram other(path, locked ? "BEGIN IMMEDIATE" : "", false);
        int n = 0;
        for (auto _ : state)
            store->setIntegerForKey("user_data_rubies", ++n);
    }
    tw::UserDefault::destroyInstance(); // the kept values are saved here
    tw::setLogSink(nullptr);
    fs::remove_all(fs::path(path).parent_path());
}
BENCHMARK(BM_WriteFromAFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OpenAtStart(benchmark::State& state) {
    const bool locked = state.range(0) != 0;
    state.SetLabel(locked ? "exclusive lock held elsewhere" : "baseline: no lock");
    const std::string path = freshStore(locked ? "open_locked" : "open");
    tw::setLogSink([](const std::string&) {});
    {
        OtherProgram other(path, locked ? "BEGIN EXCLUSIVE" : "", true);
        for (auto _ : state) {
            benchmark::DoNotOptimize(
                tw::UserDefault::getInstance()->getIntegerForKey("user_data_level_stars_0_7"));
            tw::UserDefault::destroyInstance();
        }
    }
    tw::setLogSink(nullptr);
    fs::remove_all(fs::path(path).parent_path());
}
BENCHMARK(BM_OpenAtStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
