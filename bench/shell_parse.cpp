// The level store's whole load of the shipped lv.json (what start-up does: find the file on
// the search paths, read it, build every record), beside the least a program could do with
// it: one read of the file into a buffer of its size. The two run in turns, many rounds, and
// the medians are compared. Goal: the load within 15 times the read and under 1 ms.
//
// Usage: bench_shell_parse [ROUNDS]   (default 301)
#include "engine/assets/FileUtils.h"
#include "engine/base/Ref.h"
#include "game/core/LevelReader.h"
#include "game/level/BRIXLvData.h"

#include <rapidjson/reader.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const std::string kFile = std::string(TW_ASSETS_DIR) + "/lv.json";

using Clock = std::chrono::steady_clock;

template <class Work> double microseconds(Work&& work) {
    const Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Baseline: the size, a new buffer of it, one fread.
size_t singleRead() {
    std::FILE* f = std::fopen(kFile.c_str(), "rb");
    if (!f) std::abort();
    struct stat info {};
    fstat(fileno(f), &info);
    const size_t size = static_cast<size_t>(info.st_size);
    std::unique_ptr<char[]> buffer(new char[size]);
    if (std::fread(buffer.get(), 1, size, f) != size) std::abort();
    std::fclose(f);
    return size;
}

// What RapidJSON costs by itself: the same pass over the bytes, in place as the reader does,
// no record built. The reader's mode (recursive, its depth bounded by the handler) and the
// iterative one.
struct CountTokens : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, CountTokens> {
    size_t tokens = 0;
    bool Default() {
        ++tokens;
        return true;
    }
};

template <unsigned kFlags> size_t parseOnly() {
    std::FILE* f = std::fopen(kFile.c_str(), "rb");
    if (!f) std::abort();
    struct stat info {};
    fstat(fileno(f), &info);
    const size_t size = static_cast<size_t>(info.st_size);
    std::unique_ptr<char[]> buffer(new char[size + 1]);
    if (std::fread(buffer.get(), 1, size, f) != size) std::abort();
    std::fclose(f);
    buffer[size] = '\0';
    CountTokens counter;
    rapidjson::InsituStringStream stream(buffer.get());
    rapidjson::Reader reader;
    if (!reader.Parse<kFlags | rapidjson::kParseInsituFlag>(stream, counter)) std::abort();
    return counter.tokens;
}

} // namespace

int main(int argc, char** argv) {
    if (!std::filesystem::exists(kFile)) {
        std::printf("bench_shell_parse: %s is not there yet, nothing to measure\n", kFile.c_str());
        return 0;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 301;
    tw::FileUtils::getInstance()->setDefaultResourceRootPath(std::string(TW_ASSETS_DIR) + "/");
    BRIXLvData* store = BRIXLvData::getInstance();

    std::vector<double> read, parser, iterative, reader, load;
    size_t bytes = 0, tokens = 0, levels = 0;
    for (int r = -10; r < rounds; ++r) { // the first ten warm the caches and are dropped
        const double readUs = microseconds([&] { bytes = singleRead(); });
        const double parserUs = microseconds([&] { tokens = parseOnly<0>(); });
        const double iterativeUs =
            microseconds([&] { parseOnly<rapidjson::kParseIterativeFlag>(); });
        // The core's reader alone, records as values, no engine objects.
        const double readerUs = microseconds([&] {
            const auto contents = tw::core::readLevelFile(kFile);
            levels = contents.levels.size();
        });
        const double loadUs = microseconds([&] { store->parseJsonFile(); });
        if (store->getLevelDataVec().size() != levels) std::abort();
        store->clear();
        tw::AutoreleasePool::getInstance()->clear();
        if (r < 0) continue;
        read.push_back(readUs);
        parser.push_back(parserUs);
        iterative.push_back(iterativeUs);
        reader.push_back(readerUs);
        load.push_back(loadUs);
    }
    const double base = median(read), parse = median(parser), core = median(reader);
    const double whole = median(load);
    std::printf("lv.json: %zu bytes, %zu tokens, %zu levels, %d interleaved rounds, medians\n",
                bytes, tokens, levels, rounds);
    std::printf("single read into a new buffer of its size: %8.1f us\n", base);
    std::printf("read + RapidJSON pass, in place, no work:  %8.1f us  %5.1fx the read\n", parse,
                parse / base);
    std::printf("  the same, RapidJSON's iterative mode:    %8.1f us  %5.1fx the read\n",
                median(iterative), median(iterative) / base);
    std::printf("level reader (game/core), values only:     %8.1f us  %5.1fx the read\n", core,
                core / base);
    std::printf("whole load (BRIXLvData::parseJsonFile):    %8.1f us  %5.1fx the read\n", whole,
                whole / base);
    std::printf("goal: whole load within 15x the read (%s) and under 1 ms (%s)\n",
                whole <= 15 * base ? "met" : "NOT met", whole < 1000 ? "met" : "NOT met");
    return 0;
}
